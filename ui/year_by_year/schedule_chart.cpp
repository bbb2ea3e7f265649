/*
 * Puts the painted chart into a widget and turns the mouse, the arrow keys and tooltip requests
 * into a year. The widget keeps the data and the marked year; the geometry is worked out on each
 * use from the font, the size and the data, so that drawing and finding a year agree. Mouse moves
 * and keys both go through mark() to markYear(), which repaints when the year changes, but only
 * keys bring up a tooltip there. The mouse gets its tooltip through event().
 */
#include "schedule_chart.h"

#include "ui/shared/texts.h"

#include "calc/texts/schedule_texts.h"
#include "calc/texts/variation_texts.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>

namespace tamsel::ui {

// With 20 entries in data.value, year 20 takes the schedule's text and year 21 the retirement's;
// if that is empty, the schedule's is used after all. The bands start with year 1, so year 5 reads
// bands[4], and year 0 has no band.
QString chartYearText(const ChartData& data, int year)
{
    QString text;
    // The last saving year is also where retirement starts: its figures are
    // the schedule's.
    if (data.retirementOutcome && year > static_cast<int>(data.value.size()))
        text = qs(retirementYearText(*data.retirementOutcome, year, data.locale));
    if (text.isEmpty())
        text = qs(scheduleYearText(data.current, data.pinnedOrNull(), year, data.locale));
    // Then the trials' band, where it goes.
    if (year > 0 && static_cast<std::size_t>(year) <= data.bands.size())
        text += QLatin1Char('\n') + qs(bandYearText(data.bands[static_cast<std::size_t>(year - 1)], data.locale));
    return text;
}

QString chartDescription(const ChartData& data)
{
    return qs(scheduleDescription(data.current, data.pinnedOrNull(), data.locale));
}

// ---- the widget ----

ScheduleChart::ScheduleChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chart"));
    // Without tracking, Qt sends move events only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // the arrow keys walk the years
    setAccessibleName(QStringLiteral("Chart of the fund year by year"));
    setAccessibleDescription(chartDescription(data_));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScheduleChart::setData(ChartData data)
{
    data_ = std::move(data);
    // A mark past the new end moves back to the last year: 30 becomes 20 when 20 years are left.
    // No mark stays 0, and data without years clears it.
    marked_ = std::min(marked_, data_.years());
    // The description is a stored text, so it has to be set again with each change of data.
    setAccessibleDescription(chartDescription(data_));
    update();
}

QSize ScheduleChart::sizeHint() const
{
    // Measured in font heights so that the chart grows with the text: a height of 16 gives 768 by
    // 320.
    const int h = fontMetrics().height();
    return {h * 48, h * 20};
}

QSize ScheduleChart::minimumSizeHint() const
{
    const int h = fontMetrics().height();
    return {h * 24, h * 11};
}

bool ScheduleChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        try {
            const ChartGeometry g = geometry();
            const bool below = help->pos().y() > g.plot.bottom(); // on the year labels
            // Year 0 stands for no year here: beside or above the plot an old tooltip is hidden.
            const int year = g.plot.contains(help->pos()) || below ? g.yearAt(help->pos().x()) : 0;
            if (year > 0)
                QToolTip::showText(help->globalPos(), chartYearText(data_, year), this);
            else
                QToolTip::hideText();
        } catch (...) {
            // Out of memory for a tooltip: none is shown.
        }
        // The request counts as handled even when no text could be made.
        return true;
    }
    return QWidget::event(event);
}

ChartGeometry ScheduleChart::geometry() const
{
    return chartGeometry(QFontMetricsF(font(), this), QRectF(rect()), data_);
}

void ScheduleChart::paintEvent(QPaintEvent*)
{
    // Nothing may escape a paint event; what could not be drawn stays blank.
    try {
        paint();
    } catch (...) {
    }
}

void ScheduleChart::paint()
{
    QPainter painter(this);
    painter.setFont(font()); // the window's body text
    // The same rectangle, font and data as in geometry(), which is why the mark below falls on the
    // painted year.
    paintScheduleChart(painter, QRectF(rect()), data_, palette());
    if (marked_ > 0) {
        const ChartGeometry g = geometry();
        QColor mark = palette().color(QPalette::Text);
        mark.setAlphaF(0.45f);
        // The line gets thicker with the font but not thinner than 1: a font height of 28 gives 2,
        // one of 10 still gives 1.
        painter.setPen(QPen(mark, std::max(1.0, fontMetrics().height() / 14.0)));
        const double x = g.xOfYear(marked_);
        painter.drawLine(QPointF(x, g.plot.top()), QPointF(x, g.plot.bottom()));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void ScheduleChart::mouseMoveEvent(QMouseEvent* event)
{
    int year = 0;
    try {
        year = geometry().yearAt(event->position().x());
    } catch (...) {
        // Out of memory for the axis texts: no year under the mouse.
    }
    mark(year, false);
    QWidget::mouseMoveEvent(event);
}

void ScheduleChart::leaveEvent(QEvent* event)
{
    // With the focus the mark stays, as the arrow keys go on from it.
    if (!hasFocus())
        mark(0, false);
    QWidget::leaveEvent(event);
}

void ScheduleChart::focusOutEvent(QFocusEvent* event)
{
    QToolTip::hideText();
    QWidget::focusOutEvent(event);
    // Repaints to take away the focus frame.
    update();
}

void ScheduleChart::keyPressEvent(QKeyEvent* event)
{
    const int years = data_.years();
    // The limits below need at least one year.
    if (years == 0)
        return QWidget::keyPressEvent(event);
    // A page is a tenth of the years, at least one: 3 for 35 years, 1 for 5.
    const int page = std::max(1, years / 10);
    int year = marked_;
    switch (event->key()) {
    case Qt::Key_Left:
        // With nothing marked (0), Left gives year 1, as Right does.
        year = year <= 1 ? 1 : year - 1;
        break;
    case Qt::Key_Right:
        year = std::min(years, year + 1);
        break;
    case Qt::Key_PageUp:
        year = std::max(1, year - page);
        break;
    case Qt::Key_PageDown:
        year = std::min(years, year + page);
        break;
    case Qt::Key_Home:
        year = 1;
        break;
    case Qt::Key_End:
        year = years;
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    mark(year, true);
}

void ScheduleChart::mark(int year, bool showTip)
{
    try {
        markYear(year, showTip);
    } catch (...) {
        // Out of memory for the year's figures: no tooltip.
    }
}

void ScheduleChart::markYear(int year, bool showTip)
{
    // Only the repaint depends on a change; pressing End twice still shows the tooltip again.
    if (year != marked_) {
        marked_ = year;
        update();
    }
    if (!showTip || year <= 0)
        return;
    const ChartGeometry g = geometry();
    const QPoint at(static_cast<int>(g.xOfYear(year)), static_cast<int>(g.plot.center().y()));
    QToolTip::showText(mapToGlobal(at), chartYearText(data_, year), this);
}

} // namespace tamsel::ui
