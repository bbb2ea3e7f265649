/*
 * Draws the share of trials still paying as a line over a tinted area, one point a year. setYears
 * replaces the data, renews the screen reader's description and asks for a repaint. Painting and
 * tooltips both measure from plot, which is worked out afresh from the widget's size and font each
 * time; xOf turns a year's index into a position and indexAt turns a position back into an index.
 * Without years or trials only the title and the grid are drawn.
 */
#include "lasts_chart.h"

#include "ui/shared/chart_painting.h"
#include "ui/shared/texts.h"

#include "calc/plan/varying_plan.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tamsel::ui {

namespace {

QString title() { return QStringLiteral("Trials still paying the income"); }

} // namespace

LastsChart::LastsChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("variationLasts"));
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Share of the trials still paying, year by year"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void LastsChart::setYears(std::vector<LastsYear> years, std::uint32_t trials, const LocaleSettings& locale)
{
    years_ = std::move(years);
    trials_ = trials;
    locale_ = locale;
    QString description;
    // With no years or no trials the description is set to empty, so that none stays from earlier
    // data.
    if (!years_.empty() && trials_ > 0) {
        description = qs(payingText(years_.front(), trials_, locale_));
        if (years_.size() > 1)
            description += QStringLiteral("; ") + qs(payingText(years_.back(), trials_, locale_));
    }
    setAccessibleDescription(description);
    update();
}

QSize LastsChart::sizeHint() const
{
    // Sizes count in line heights, so the chart grows with the font.
    const int h = fontMetrics().height();
    return {h * 40, h * 9};
}

QSize LastsChart::minimumSizeHint() const
{
    // The title, a plot some lines high and the years under it.
    const int h = fontMetrics().height();
    return {h * 16, h * 7};
}

QRectF LastsChart::plot() const
{
    // Leaves room on the left for the widest percent label, on the right for half a four-digit
    // year, since the last label is centred on the plot's edge, above for the title and below for
    // the years. With a line height of 20 the top is 10 + 28 = 38 and the bottom is the widget's
    // height less 36.
    const QFontMetricsF fm(font(), this);
    const double pad = fm.height() * 0.5;
    const double left = pad + fm.horizontalAdvance(QStringLiteral("100 %")) + pad;
    const double top = pad + fm.height() * 1.4;
    const double right = width() - pad - fm.horizontalAdvance(QStringLiteral("0000")) / 2;
    const double bottom = height() - pad - fm.height() * 1.3;
    // At least 1 wide and high however small the widget is, so indexAt can divide by the width.
    return QRectF(QPointF(left, top), QPointF(std::max(right, left + 1), std::max(bottom, top + 1)));
}

double LastsChart::xOf(std::size_t index) const
{
    const QRectF p = plot();
    // A single year sits in the middle; the formula below would divide by zero for it.
    if (years_.size() < 2)
        return p.center().x();
    return p.left() + p.width() * static_cast<double>(index) / static_cast<double>(years_.size() - 1);
}

int LastsChart::indexAt(double x) const
{
    const QRectF p = plot();
    // One line height beyond either side still counts, so the end years are easy to hit; the clamp
    // below brings such positions back to the first or last index.
    if (years_.empty() || x < p.left() - fontMetrics().height() || x > p.right() + fontMetrics().height())
        return -1;
    if (years_.size() < 2)
        return 0;
    // Rounds to the nearest year: with 31 years on a plot 300 wide, 104 from the left gives 10.4
    // and so index 10, whose point lies at 100.
    const double at = std::round((x - p.left()) / p.width() * static_cast<double>(years_.size() - 1));
    return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(years_.size() - 1)));
}

bool LastsChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        try {
            // Only the x position counts, so a year answers over the widget's full height.
            const int i = indexAt(help->pos().x());
            if (i >= 0 && trials_ > 0)
                QToolTip::showText(help->globalPos(),
                                   qs(payingText(years_[static_cast<std::size_t>(i)], trials_, locale_)), this);
            else
                QToolTip::hideText();
        } catch (...) {
            // Out of memory for a tooltip: none is shown.
        }
        return true;
    }
    return QWidget::event(event);
}

void LastsChart::paintEvent(QPaintEvent*)
{
    // Nothing may escape a paint event; what could not be drawn stays blank.
    try {
        paint();
    } catch (...) {
    }
}

void LastsChart::paint()
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPalette pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Base));
    const QFontMetricsF fm(font(), this);
    const QColor text = pal.color(QPalette::Text);
    const QColor colour = chartColours(pal).retirement;
    const double line = std::max(1.0, fm.height() / 7);
    const QRectF p = plot();

    painter.setPen(text);
    painter.drawText(QPointF(fm.height() * 0.5, fm.height() * 0.5 + fm.ascent()), title());
    QColor grid = text;
    grid.setAlphaF(0.18f);
    for (const int percent : {0, 50, 100}) {
        const double y = p.bottom() - p.height() * percent / 100.0;
        painter.setPen(QPen(grid, line / 2));
        painter.drawLine(QPointF(p.left(), y), QPointF(p.right(), y));
        painter.setPen(text);
        const QRectF box(0, y - fm.height() / 2, p.left() - fm.height() * 0.5, fm.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 %").arg(percent));
    }
    // Must come before the code below, which takes back() of the years and divides by the trials.
    if (years_.empty() || trials_ == 0)
        return;

    // The first and the last year under the axis, and the middle one when
    // there is room for it.
    std::vector<std::size_t> labelled{0};
    if (years_.size() > 1)
        labelled.push_back(years_.size() - 1);
    // The middle label's centre is about half the plot from its neighbours', so that half must
    // hold one label and a line height of space.
    const double labelWidth = fm.horizontalAdvance(QString::number(years_.back().year)) + fm.height();
    if (years_.size() > 2 && p.width() / 2 >= labelWidth)
        labelled.push_back((years_.size() - 1) / 2);
    for (const std::size_t i : labelled) {
        const QString label = QString::number(years_[i].year);
        const double w = fm.horizontalAdvance(label);
        painter.drawText(QPointF(xOf(i) - w / 2, p.bottom() + fm.height() * 0.3 + fm.ascent()), label);
    }

    QPolygonF points;
    // The height is a double and multiplies first, so no fraction is lost to integer division: 750
    // of 1000 trials on a plot 200 high lie 150 above the bottom.
    for (std::size_t i = 0; i < years_.size(); ++i)
        points << QPointF(xOf(i), p.bottom() - p.height() * years_[i].paying / trials_);
    // The area under the line tinted, the line over it.
    QPolygonF area = points;
    // Two corners on the axis close the shape, from the last year back to the first.
    area << QPointF(points.back().x(), p.bottom()) << QPointF(points.front().x(), p.bottom());
    QColor tint = colour;
    tint.setAlphaF(0.18f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawPolygon(area);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, line * 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // One point makes no line, so a lone year is drawn as a small circle.
    if (points.size() == 1)
        painter.drawEllipse(points.front(), line * 1.6, line * 1.6);
    else
        painter.drawPolyline(points);
}

} // namespace tamsel::ui
