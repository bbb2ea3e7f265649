/*
 * Turns schedules into plain drawing positions and paints them as curves over a money axis and a
 * year axis. makeChartData fills one list of doubles for each curve, and chartGeometry works out
 * the plot area, the ranges and the tick steps from the font, the rect and those lists. The
 * painter, the tooltip and the year marking each compute that geometry afresh, so they agree as
 * long as they use the same font, rect and data. The widget keeps the data and the marked year;
 * mouse and keys change the mark, and it is drawn over the finished chart.
 */
#include "schedule_chart.h"

#include "schedule_texts.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace tamsel::ui {

ChartColours chartColours(const QPalette& palette)
{
    // Lightness runs from 0 to 255, so a base colour in the darker half gets the pale curves. The
    // colours stand in the order of ChartColours: value, paid, today, pinned.
    if (palette.color(QPalette::Base).lightness() < 128)
        return {QColor(0x7f, 0xb2, 0xff), QColor(0xff, 0xb0, 0x60), QColor(0x80, 0xd8, 0x80), QColor(0xd8, 0xa8, 0xff)};
    return {QColor(0x1f, 0x5f, 0xbf), QColor(0xb8, 0x52, 0x00), QColor(0x2a, 0x7f, 0x2a), QColor(0x7b, 0x3f, 0xa0)};
}

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A figure as a drawing position: only finite values can be drawn.
double position(const std::optional<Ext>& v)
{
    if (!v)
        return NaN;
    const double d = static_cast<double>(*v);
    // Infinity becomes NaN as well, so one isfinite test is enough to find a gap later.
    return std::isfinite(d) ? d : NaN;
}

struct Series {
    // Borrowed from the ChartData, which must outlive the series.
    const std::vector<double>* points;
    QString name;
    QColor color;
    bool dashed;
};


std::vector<Series> seriesOf(const ChartData& data, const ChartColours& colours)
{
    std::vector<Series> series;
    // Drawn in this order: the fund value last, on top.
    if (data.pinned)
        series.push_back({&data.pinnedValue, QStringLiteral("Pinned fund value"), colours.pinned, true});
    series.push_back({&data.today, QStringLiteral("In today's money"), colours.today, false});
    series.push_back({&data.paid, QStringLiteral("Paid to date"), colours.paid, false});
    series.push_back({&data.value, QStringLiteral("Fund value"), colours.value, false});
    return series;
}

// 1, 2 or 5 times a power of ten, at least `raw`.
double niceStep(double raw)
{
    // The negated test also catches NaN. The result is used as a divisor, so it must be above
    // zero.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // Rounds up to the next of 1, 2, 5 or 10: for a raw step of 3400 the magnitude is 1000 and
    // norm is 3.4, which gives 5 and a step of 5000.
    const double nice = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10;
    return std::max(nice * magnitude, 0.01); // no ticks finer than a cent
}

QString moneyTick(double amount, double step, const LocaleSettings& locale)
{
    // With a step below 1 the labels all keep their decimals, so that 1.00 stands beside 1.50;
    // wholeMoneyText would drop them from the whole amounts alone.
    return step >= 1 ? wholeMoneyText(amount, locale) : moneyText(std::optional<Ext>(Ext(amount)), locale);
}

struct LegendEntry {
    QRectF sample; // where its line is drawn
    QPointF text;  // baseline start of its name
};

// The legend's entries laid out in rows from the rect's top left.
std::vector<LegendEntry> legendLayout(const QFontMetricsF& fm, const QRectF& rect, const std::vector<Series>& series,
                                      double* bottom)
{
    // The entries come out in reverse of series, so a caller has to index series from its end to
    // match them.
    std::vector<LegendEntry> entries;
    const double pad = fm.height() * 0.5;
    const double sample = fm.height() * 2;
    double x = rect.left() + pad, y = rect.top() + pad;
    // The legend reads in the order a person looks for: the fund value first.
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        const double width = sample + pad * 0.6 + fm.horizontalAdvance(it->name);
        // An entry too wide for the rest of the row starts a new row. The first one in a row stays
        // even when it is too wide, so no row is left empty.
        if (x > rect.left() + pad && x + width > rect.right() - pad) {
            x = rect.left() + pad;
            y += fm.height() * 1.3;
        }
        LegendEntry e;
        e.sample = QRectF(x, y, sample, fm.height());
        e.text = QPointF(x + sample + pad * 0.6, y + fm.ascent());
        entries.push_back(e);
        x += width + pad * 2;
    }
    *bottom = y + fm.height() + pad;
    return entries;
}

} // namespace

ChartData makeChartData(Schedule current, std::optional<Schedule> pinned, const LocaleSettings& locale)
{
    ChartData data;
    data.locale = locale;
    // A failed figure still takes its place as NaN, so that index year - 1 holds in each list and
    // the list's size is the number of rows.
    for (const ScheduleRow& row : current.rows) {
        data.value.push_back(position(row.value));
        data.paid.push_back(position(row.paidToDate));
        data.today.push_back(position(row.today));
        // The first period also begins with yearOfPeriod 1, but nothing is carried into it.
        // Periods of 3 and 4 years record one start, year 4. The painter reads the value at start
        // - 2, so a start of 1 must not get in.
        if (row.yearOfPeriod == 1 && row.year > 1)
            data.periodStarts.push_back(row.year);
    }
    if (pinned)
        for (const ScheduleRow& row : pinned->rows)
            data.pinnedValue.push_back(position(row.value));
    // Moved only now, since the loops above read the rows.
    data.current = std::move(current);
    data.pinned = std::move(pinned);
    return data;
}

// ---- geometry ----

double ChartGeometry::xOfYear(double year) const { return plot.left() + plot.width() * year / std::max(years, 1); }

double ChartGeometry::yOfMoney(double amount) const
{
    // Money grows upwards while y grows downwards, hence the subtraction from the bottom. With low
    // 0, high 1000 and a plot 200 tall, 250 lies 50 above the bottom. low and high must differ.
    return plot.bottom() - plot.height() * (amount - low) / (high - low);
}

std::vector<double> ChartGeometry::moneyTicks() const
{
    std::vector<double> ticks;
    // Each tick a whole multiple of the step, so no error adds up; a range
    // too wide for doubles still ends.
    for (int i = 0; i <= 100; ++i) {
        const double t = low + i * step;
        // Half a step of slack keeps the top tick when rounding puts it a hair above high, without
        // letting in the tick after it.
        if (t > high + step / 2)
            break;
        ticks.push_back(t);
    }
    return ticks;
}

int ChartGeometry::yearAt(double x) const
{
    if (years <= 0 || plot.width() <= 0)
        return 0;
    // Each year's point reaches half a year's width to either side. Ten years on a plot 500 wide
    // are 50 apart, so offsets from 25 to 525 count, and an offset of 130 gives round(2.6), year
    // 3.
    const double half = plot.width() / years / 2;
    if (x < xOfYear(1) - half || x > plot.right() + half)
        return 0;
    const double year = std::round((x - plot.left()) / plot.width() * years);
    // The half year past the right edge can round one too high: in the same example 525 gives
    // 10.5, then 11, and the clamp brings it back to 10.
    return static_cast<int>(std::clamp(year, 1.0, static_cast<double>(years)));
}

ChartGeometry chartGeometry(const QFontMetricsF& fm, const QRectF& rect, const ChartData& data)
{
    ChartGeometry g;
    g.years = data.years();
    const double pad = fm.height() * 0.5;
    // Default colours will do, as only the points and the names are measured here.
    const std::vector<Series> series = seriesOf(data, ChartColours{});
    // Called for the bottom edge alone. How the legend wraps decides how much height is left for
    // the plot.
    legendLayout(fm, rect, series, &g.legendBottom);

    // The money range: every drawn figure, and 0.
    double low = 0, high = 0;
    for (const Series& s : series)
        for (double v : *s.points)
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
    // With no figures, or nothing but zeros, low and high are both 0, and the axis runs from 0 to
    // 1 instead.
    if (!(high > low) || !std::isfinite(high - low))
        high = low + 1;

    // Room above for the legend and the period names; below for the years
    // and the axis title.
    const double top = g.legendBottom + fm.height() * 1.2;
    const double bottom = rect.bottom() - pad - fm.height() * 2.4;
    // A rect too low for all the texts still gets a plot one text line high, so the height can't
    // turn negative.
    const double height = std::max(bottom - top, fm.height());
    // One money step for about each two and a half text lines, and at least two: a font height of
    // 16 and a plot 400 high give 10.
    const double ticks = std::max(2.0, std::floor(height / (fm.height() * 2.5)));
    g.step = niceStep((high - low) / ticks);
    // The range is widened outwards to whole steps. Figures from 0 to 87300 over 10 ticks give a
    // raw step of 8730, a step of 10000 and a top of 90000.
    g.low = std::floor(low / g.step) * g.step;
    g.high = std::ceil(high / g.step) * g.step;
    if (!(g.high > g.low))
        g.high = g.low + g.step;

    double labels = 0;
    // The ticks need only low, high and step, so they can be listed before the plot exists; the
    // widest label then sets the plot's left edge.
    for (double t : g.moneyTicks())
        labels = std::max(labels, fm.horizontalAdvance(moneyTick(t, g.step, data.locale)));
    const double left = rect.left() + pad + labels + pad;
    // The last year's label may stand out past the plot by half its width.
    const double right = rect.right() - pad - fm.horizontalAdvance(QString::number(std::max(g.years, 1))) / 2;
    // In a very narrow rect the plot keeps a width of one font height, even if it then runs past
    // the right margin.
    g.plot = QRectF(QPointF(left, top), QPointF(std::max(right, left + fm.height()), top + height));

    // Year labels need their width and a gap between them.
    const double yearLabel = fm.horizontalAdvance(QString::number(std::max(g.years, 1))) + fm.height();
    const double perYear = g.plot.width() / std::max(g.years, 1);
    static constexpr int Steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000};
    // The smallest step whose labels fit is taken, and the largest one stands if none does. With 8
    // units a year and labels needing 30, steps 1 and 2 give 8 and 16, and 5 gives 40, so the
    // labels read 5, 10, 15.
    g.yearStep = Steps[std::size(Steps) - 1];
    for (int s : Steps)
        if (perYear * s >= yearLabel) {
            g.yearStep = s;
            break;
        }
    return g;
}

// ---- painting ----

QPalette paperPalette(QPalette palette)
{
    // These are the two roles that the chart's painting reads. A white base also makes
    // chartColours pick the darker curves.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    return palette;
}

std::function<void(QPainter&, const QRectF&)> chartPainter(ChartData data, const QPalette& palette)
{
    // Copies of the returned function share one ChartData instead of copying the schedules, and it
    // lives as long as the last of them.
    auto shared = std::make_shared<const ChartData>(std::move(data));
    return [shared, palette](QPainter& painter, const QRectF& rect) {
        paintScheduleChart(painter, rect, *shared, palette);
    };
}

void paintScheduleChart(QPainter& painter, const QRectF& rect, const ChartData& data, const QPalette& palette)
{
    // Clip, pen, brush and render hint change below; both ways out give the caller's painter back
    // its state.
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect, palette.color(QPalette::Base));

    // Measured for the painter's device, so that text sizes on paper follow the paper's resolution
    // and not the screen's.
    const QFontMetricsF fm(painter.font(), painter.device());
    const QColor text = palette.color(QPalette::Text);
    // Widths follow the font: a height of 14 gives a line of 2 and a thin line of 1.
    const double line = std::max(1.0, fm.height() / 7);
    const double thin = std::max(0.5, line / 2);
    const ChartColours colours = chartColours(palette);
    const std::vector<Series> series = seriesOf(data, colours);

    // years counts both schedules, so a pinned plan alone still gets a chart.
    if (data.years() == 0) {
        painter.setPen(text);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("No years to show: press Calculate in the calculator."));
        painter.restore();
        return;
    }

    const ChartGeometry g = chartGeometry(fm, rect, data);

    // The legend.
    double legendBottom = 0;
    const std::vector<LegendEntry> legend = legendLayout(fm, rect, series, &legendBottom);
    for (std::size_t i = 0; i < legend.size(); ++i) {
        // Entry 0 belongs to the last series, the fund value.
        const Series& s = series[series.size() - 1 - i];
        QPen pen(s.color, line * 1.5, s.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap);
        painter.setPen(pen);
        const double y = legend[i].sample.center().y();
        painter.drawLine(QPointF(legend[i].sample.left(), y), QPointF(legend[i].sample.right(), y));
        painter.setPen(text);
        painter.drawText(legend[i].text, s.name);
    }

    // Money ticks and grid.
    QColor grid = text;
    grid.setAlphaF(0.18f);
    for (double t : g.moneyTicks()) {
        const double y = g.yOfMoney(t);
        painter.setPen(QPen(grid, thin));
        painter.drawLine(QPointF(g.plot.left(), y), QPointF(g.plot.right(), y));
        painter.setPen(text);
        const QString label = moneyTick(t, g.step, data.locale);
        // The box ends half a font height before the axis, the gap that chartGeometry left beside
        // the widest label.
        const QRectF box(rect.left(), y - fm.height() / 2, g.plot.left() - rect.left() - fm.height() * 0.5,
                         fm.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label);
    }

    // Year ticks and the axis title.
    const double tick = fm.height() * 0.3;
    // The left edge of the axis is year 0, which has no figure, so the labels begin at yearStep.
    for (int y = g.yearStep; y <= g.years; y += g.yearStep) {
        const double x = g.xOfYear(y);
        painter.setPen(QPen(text, thin));
        painter.drawLine(QPointF(x, g.plot.bottom()), QPointF(x, g.plot.bottom() + tick));
        const QString label = QString::number(y);
        const double w = fm.horizontalAdvance(label);
        painter.drawText(QPointF(x - w / 2, g.plot.bottom() + tick + fm.ascent()), label);
    }
    painter.setPen(text);
    painter.drawText(QRectF(g.plot.left(), g.plot.bottom() + tick + fm.height(), g.plot.width(), fm.height() * 1.2),
                     Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Year"));

    // Period boundaries: a dashed line where each period of the chain ends
    // and the next starts from its fund value, named where there is room.
    QColor boundary = text;
    boundary.setAlphaF(0.55f);
    double lastLabelRight = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < data.periodStarts.size(); ++i) {
        const std::int32_t start = data.periodStarts[i];
        // The line stands on the last year of the period before: for a start in year 11 it is
        // drawn at year 10, where the value carried over is plotted.
        const double x = g.xOfYear(start - 1);
        painter.setPen(QPen(boundary, thin, Qt::DashLine));
        painter.drawLine(QPointF(x, g.plot.top()), QPointF(x, g.plot.bottom()));
        const std::size_t period = data.current.rows[static_cast<std::size_t>(start - 1)].period;
        const QString name = QStringLiteral("Period %1").arg(period + 1);
        const double w = fm.horizontalAdvance(name);
        // A name that would run into the one before it or past the rect is left out; its dashed
        // line is drawn all the same.
        if (x + fm.height() * 0.2 > lastLabelRight && x + w < rect.right()) {
            painter.setPen(text);
            painter.drawText(QPointF(x + fm.height() * 0.2, g.plot.top() - fm.descent() - fm.height() * 0.1), name);
            lastLabelRight = x + w + fm.height();
        }
    }

    // The axes.
    painter.setPen(QPen(text, thin));
    painter.drawLine(g.plot.bottomLeft(), g.plot.bottomRight());
    painter.drawLine(g.plot.bottomLeft(), g.plot.topLeft());
    // Below zero the bottom axis is no longer the zero line, so zero gets a line of its own.
    if (g.low < 0) {
        painter.setPen(QPen(text, thin));
        painter.drawLine(QPointF(g.plot.left(), g.yOfMoney(0)), QPointF(g.plot.right(), g.yOfMoney(0)));
    }

    // The curves, each unbroken run of figures as one line.
    painter.setClipRect(g.plot.adjusted(-line * 3, -line * 3, line * 3, line * 3));
    for (const Series& s : series) {
        QPen pen(s.color, line * (s.dashed ? 1.2 : 1.5), s.dashed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
        painter.setPen(pen);
        QPainterPath path;
        bool open = false;
        // A moveTo with no lineTo after it draws nothing, so a run of one year has to be
        // recognised. In 5, NaN, 7, 8 the 5 becomes a dot, and 7 and 8 a line.
        int runLength = 0;
        for (std::size_t i = 0; i < s.points->size(); ++i) {
            const double v = (*s.points)[i];
            if (!std::isfinite(v)) {
                // The next figure then begins with moveTo, so no line is drawn across the missing
                // years.
                open = false;
                continue;
            }
            const QPointF p(g.xOfYear(static_cast<double>(i + 1)), g.yOfMoney(v));
            if (open) {
                path.lineTo(p);
                ++runLength;
            } else {
                path.moveTo(p);
                open = true;
                runLength = 1;
            }
            // A lone year shows as a dot.
            const bool alone = runLength == 1 && (i + 1 == s.points->size() || !std::isfinite((*s.points)[i + 1]));
            if (alone) {
                painter.setBrush(s.color);
                painter.drawEllipse(p, line * 1.6, line * 1.6);
                painter.setBrush(Qt::NoBrush);
            }
        }
        painter.drawPath(path);
    }

    // The links of the chain: each period's last fund value, carried into the next.
    painter.setPen(QPen(colours.value, thin));
    // Filled with the background, so that the ring covers the curve beneath it.
    painter.setBrush(palette.color(QPalette::Base));
    for (std::int32_t start : data.periodStarts) {
        // The year before start has index start - 2: for a start in year 11 that is index 9, year
        // 10.
        const double v = data.value[static_cast<std::size_t>(start - 2)];
        if (std::isfinite(v))
            painter.drawEllipse(QPointF(g.xOfYear(start - 1), g.yOfMoney(v)), line * 2, line * 2);
    }
    painter.restore();
}

// ---- texts ----

QString chartYearText(const ChartData& data, int year)
{
    // 0 is yearAt's answer for no year, and the index below needs a year of at least 1.
    if (year <= 0)
        return {};
    const auto index = static_cast<std::size_t>(year - 1);
    QStringList lines;
    // The schedules may differ in length, so either may lack this year; its lines are then left
    // out.
    const ScheduleRow* row = index < data.current.rows.size() ? &data.current.rows[index] : nullptr;
    QString title = QStringLiteral("Year %1").arg(year);
    if (row && data.periodStarts.size() > 0)
        title += QStringLiteral(" (period %1)").arg(row->period + 1);
    lines << title;
    if (row) {
        lines << QStringLiteral("Fund value: %1").arg(moneyText(row->value, data.locale))
              << QStringLiteral("Paid to date: %1").arg(moneyText(row->paidToDate, data.locale))
              << QStringLiteral("In today's money: %1").arg(moneyText(row->today, data.locale));
    }
    if (data.pinned && index < data.pinned->rows.size()) {
        lines << QStringLiteral("Pinned fund value: %1").arg(moneyText(data.pinned->rows[index].value, data.locale));
        // A difference that could not be worked out gets no line here, whereas the table shows a
        // dash for it.
        if (row)
            if (const std::optional<Ext> d = valueDifference(data.current, *data.pinned, index))
                lines << QStringLiteral("Difference: %1").arg(moneyText(d, data.locale));
    }
    return lines.join(QLatin1Char('\n'));
}

QString chartDescription(const ChartData& data)
{
    const auto& rows = data.current.rows;
    if (rows.empty() && !(data.pinned && !data.pinned->rows.empty()))
        return QStringLiteral("No years to show: press Calculate in the calculator.");
    const LocaleSettings& l = data.locale;
    QString text;
    if (!rows.empty()) {
        const ScheduleRow& first = rows.front();
        const ScheduleRow& last = rows.back();
        // One substitution for all: a currency symbol such as "%" must not
        // be taken for a place of a later argument.
        text = QStringLiteral("Over %1 %2 the fund value goes from %3 in year 1 to %4 in year %5; paid to date "
                              "from %6 to %7; in today's money from %8 to %9.")
                   .arg(QString::number(rows.size()),
                        rows.size() == 1 ? QStringLiteral("year") : QStringLiteral("years"),
                        moneyText(first.value, l), moneyText(last.value, l), QString::number(last.year),
                        moneyText(first.paidToDate, l), moneyText(last.paidToDate, l), moneyText(first.today, l),
                        moneyText(last.today, l));
    }
    if (data.pinned && !data.pinned->rows.empty()) {
        const auto& pinned = data.pinned->rows;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QStringLiteral("The pinned plan's fund value, dashed, goes from %1 in year 1 to %2 in year %3.")
                    .arg(moneyText(pinned.front().value, l), moneyText(pinned.back().value, l),
                         QString::number(pinned.back().year));
    }
    return text;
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
    // Has to follow the move. A shorter schedule pulls the mark back to its last year, and an
    // empty one to 0, which is no mark.
    marked_ = std::min(marked_, data_.years());
    setAccessibleDescription(chartDescription(data_));
    update();
}

QSize ScheduleChart::sizeHint() const
{
    const int h = fontMetrics().height();
    // Counted in font heights, so that the legend and the labels keep their room at any text size.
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
            const ChartGeometry g = chartGeometry(QFontMetricsF(font(), this), QRectF(rect()), data_);
            const bool below = help->pos().y() > g.plot.bottom(); // on the year labels
            // The strip of year labels answers like the plot. Over the legend or the money labels
            // the year is 0, and an open tooltip is hidden.
            const int year = g.plot.contains(help->pos()) || below ? g.yearAt(help->pos().x()) : 0;
            if (year > 0)
                QToolTip::showText(help->globalPos(), chartYearText(data_, year), this);
            else
                QToolTip::hideText();
        } catch (...) {
            // Out of memory for a tooltip: none is shown.
        }
        // Handled even when no tip is shown, so the base class does not look for one of its own.
        return true;
    }
    return QWidget::event(event);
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
    // The mouse and tooltip code measures with this same font; another one here would shift the
    // years away from where they are found.
    painter.setFont(font());
    paintScheduleChart(painter, QRectF(rect()), data_, palette());
    // Has to come after the chart, which fills the whole rect first.
    if (marked_ > 0) {
        const ChartGeometry g = chartGeometry(QFontMetricsF(font(), this), QRectF(rect()), data_);
        QColor mark = palette().color(QPalette::Text);
        mark.setAlphaF(0.45f);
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
        // Only x matters here, so moving over the legend marks a year too, while the tooltip also
        // looks at y.
        year = chartGeometry(QFontMetricsF(font(), this), QRectF(rect()), data_).yearAt(event->position().x());
    } catch (...) {
        // Out of memory for the axis texts: no year under the mouse.
    }
    // No tip is asked for: Qt sends its own tooltip event once the mouse rests.
    mark(year, false);
    QWidget::mouseMoveEvent(event);
}

void ScheduleChart::leaveEvent(QEvent* event)
{
    // With the focus, the mark also serves the arrow keys and stays when the mouse leaves.
    if (!hasFocus())
        mark(0, false);
    QWidget::leaveEvent(event);
}

void ScheduleChart::focusOutEvent(QFocusEvent* event)
{
    QToolTip::hideText();
    QWidget::focusOutEvent(event);
    // Takes the focus frame away. The mark is kept, so the keys can go on from it later.
    update();
}

void ScheduleChart::keyPressEvent(QKeyEvent* event)
{
    const int years = data_.years();
    if (years == 0)
        return QWidget::keyPressEvent(event);
    // A tenth of the years at a time: 40 years move by 4, fewer than 20 by 1.
    const int page = std::max(1, years / 10);
    int year = marked_;
    switch (event->key()) {
    case Qt::Key_Left:
        // With nothing marked, year is 0, and Left begins at year 1 just as Right does.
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
    // Qt does not support exceptions leaving an event handler. markYear sets the mark before it
    // builds any text, so a failure costs only the tip.
    try {
        markYear(year, showTip);
    } catch (...) {
        // Out of memory for the year's figures: no tooltip.
    }
}

void ScheduleChart::markYear(int year, bool showTip)
{
    // The mouse sends many moves within one year; only a change of year needs a repaint.
    if (year != marked_) {
        marked_ = year;
        update();
    }
    if (!showTip || year <= 0)
        return;
    const ChartGeometry g = chartGeometry(QFontMetricsF(font(), this), QRectF(rect()), data_);
    // Half-way up the plot on the marked line, as a tip called up by a key has no mouse position
    // to go by.
    const QPoint at(static_cast<int>(g.xOfYear(year)), static_cast<int>(g.plot.center().y()));
    QToolTip::showText(mapToGlobal(at), chartYearText(data_, year), this);
}

} // namespace tamsel::ui
