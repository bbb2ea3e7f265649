/*
 * Turns a schedule into parallel arrays of drawing positions, works out where everything goes in a
 * rect, and paints it with any QPainter. makeChartData builds the ChartData; setRetirement
 * compares against its saving years, so it must come afterwards. Painting goes through seriesOf,
 * which fixes what is drawn and in what order, and chartGeometry, which maps years and money to
 * coordinates. The geometry and the painters lay out the same legend from the same series and font
 * metrics, so their results agree. A figure that can't be drawn is NaN and keeps its slot, because
 * an array index stands for a year.
 */
#include "chart_painting.h"

#include "texts.h"

#include "calc/numbers/numtext.h"
#include "calc/texts/schedule_texts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace tamsel::ui {

// The initialisers are positional: value, paid, today, pinned, retirement, afterCosts, as
// ChartColours declares them. Reordering its fields would silently swap colours. A dark base gets
// the lighter set.
ChartColours chartColours(const QPalette& palette)
{
    if (palette.color(QPalette::Base).lightness() < 128)
        return {QColor(0x7f, 0xb2, 0xff), QColor(0xff, 0xb0, 0x60), QColor(0x80, 0xd8, 0x80), QColor(0xd8, 0xa8, 0xff),
                QColor(0xff, 0x8a, 0xa8), QColor(0x60, 0xd8, 0xd0)};
    return {QColor(0x1f, 0x5f, 0xbf), QColor(0xb8, 0x52, 0x00), QColor(0x2a, 0x7f, 0x2a), QColor(0x7b, 0x3f, 0xa0),
            QColor(0xb0, 0x1a, 0x48), QColor(0x00, 0x70, 0x78)};
}

namespace {

// Marks a gap. It fails std::isfinite, which the range search and the curve painters test before
// using a figure.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A figure as a drawing position: only finite values can be drawn.
double position(const std::optional<Ext>& v)
{
    if (!v)
        return NaN;
    // A figure that ends up infinite as a double counts as failed too, otherwise it would stretch
    // the money range without limit.
    const double d = static_cast<double>(*v);
    return std::isfinite(d) ? d : NaN;
}

// Points into the ChartData it was made from and owns no figures, so that data must outlive it and
// its vectors must not change meanwhile.
struct Series {
    const std::vector<double>* points;
    QString name;
    QColor color;
    bool dashed;
    // Point i is drawn at year first + i.
    int first = 1; // the year of points[0]
    // A band from `lows` up to `points`, hatched, instead of a line.
    const std::vector<double>* lows = nullptr;
};

// The order of this list is the painting order, later ones on top. The legend walks it backwards,
// so a change here moves both. Optional series are added when their data is there.
std::vector<Series> seriesOf(const ChartData& data, const ChartColours& colours)
{
    std::vector<Series> series;
    // Drawn in this order: the fund value last, on top.
    if (data.pinned)
        series.push_back({&data.pinnedValue, qs(pinnedValueName()), colours.pinned, true});
    series.push_back({&data.today, qs(scheduleHeader(ScheduleColumn::Today)), colours.today, false});
    series.push_back({&data.paid, qs(scheduleHeader(ScheduleColumn::PaidToDate)), colours.paid, false});
    if (!data.afterCosts.empty())
        series.push_back({&data.afterCosts, qs(afterCostsName()), colours.afterCosts, false});
    // Inserted at the front even when a pinned plan is already in the list, so the filled area
    // covers no line.
    if (!data.bandHigh.empty()) {
        // The band beneath the plan's lines, hatched; the middle dashed.
        series.insert(series.begin(), {&data.bandHigh, QStringLiteral("Trials, low to high"), colours.value, false, 1,
                                       &data.bandLow});
        series.push_back({&data.bandMiddle, QStringLiteral("Trials, middle"), colours.value, true});
    }
    series.push_back({&data.value, qs(scheduleHeader(ScheduleColumn::Value)), colours.value, false});
    // Starts on the last saving year, not the one after, because retirement[0] repeats that year's
    // value and so joins the two curves. With 30 saving years, retirement[0] is at year 30 and
    // retirement[1] at year 31.
    if (!data.retirement.empty())
        series.push_back({&data.retirement, qs(retirementBalanceName()), colours.retirement, false,
                          static_cast<int>(data.value.size())});
    return series;
}

// The band's fill: a light tint, and over it the hatching that tells it
// from the lines without its colour.
QBrush bandBrush(QColor color, bool tint)
{
    color.setAlphaF(tint ? 0.15f : 0.55f);
    return QBrush(color, tint ? Qt::SolidPattern : Qt::BDiagPattern);
}

// 1, 2 or 5 times a power of ten, at least `raw`.
double niceStep(double raw)
{
    // Zero, a negative or a NaN would break the logarithm, so they get a step of 1.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    // For 340 the magnitude is 100 and norm 3.4, which goes up to 5 and gives 500. For 0.003 the
    // result would be 0.005 and is raised to 0.01.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    const double nice = norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10;
    return std::max(nice * magnitude, 0.01); // no ticks finer than a cent
}

// Steps of 1 and more are whole numbers and the ticks are multiples of them, so the cents can go.
// A finer step needs them, or neighbouring ticks would read the same.
QString moneyTick(double amount, double step, const LocaleSettings& locale)
{
    return qs(step >= 1 ? wholeMoneyText(amount, locale) : moneyText(std::optional<Ext>(Ext(amount)), locale));
}

// Entries are in legend order, the reverse of the series list.
struct LegendEntry {
    QRectF sample; // where its line is drawn
    QPointF text;  // baseline start of its name
};

// The legend's entries laid out in rows from the rect's top left.
std::vector<LegendEntry> legendLayout(const QFontMetricsF& fm, const QRectF& rect, const std::vector<Series>& series,
                                      double* bottom)
{
    std::vector<LegendEntry> entries;
    const double pad = fm.height() * 0.5;
    const double sample = fm.height() * 2;
    double x = rect.left() + pad, y = rect.top() + pad;
    // The legend reads in the order a person looks for: the fund value first.
    for (auto it = series.rbegin(); it != series.rend(); ++it) {
        const double width = sample + pad * 0.6 + fm.horizontalAdvance(it->name);
        // The first entry of a row stays there even when it is too wide, since wrapping it would
        // only leave an empty row above.
        if (x > rect.left() + pad && x + width > rect.right() - pad) {
            x = rect.left() + pad;
            y += fm.height() * 1.3;
        }
        LegendEntry e;
        e.sample = QRectF(x, y, sample, fm.height());
        // Text is placed by its baseline, hence the ascent below the row's top.
        e.text = QPointF(x + sample + pad * 0.6, y + fm.ascent());
        entries.push_back(e);
        x += width + pad * 2;
    }
    *bottom = y + fm.height() + pad;
    return entries;
}

} // namespace

// The schedules are read first and moved into the result last; moving them earlier would leave the
// loops without rows.
ChartData makeChartData(Schedule current, std::optional<Schedule> pinned, const LocaleSettings& locale)
{
    ChartData data;
    data.locale = locale;
    // A failed figure is pushed as NaN, not skipped, so index i stays year i + 1 in each array.
    // Periods of 10 and 5 years give one entry in periodStarts, 11.
    for (const ScheduleRow& row : current.rows) {
        data.value.push_back(position(row.value));
        data.paid.push_back(position(row.paidToDate));
        data.today.push_back(position(row.today));
        if (current.costed)
            data.afterCosts.push_back(position(row.afterCosts));
        if (row.yearOfPeriod == 1 && row.year > 1)
            data.periodStarts.push_back(row.year);
    }
    if (pinned)
        for (const ScheduleRow& row : pinned->rows)
            data.pinnedValue.push_back(position(keptValue(*pinned, row)));
    data.current = std::move(current);
    data.pinned = std::move(pinned);
    return data;
}

// The four arrays are cleared and filled together, so one index finds a year's band and its three
// positions.
void setBand(ChartData& data, const std::vector<VaryYear>* years, const std::vector<LastsYear>* retirement)
{
    data.bandLow.clear();
    data.bandMiddle.clear();
    data.bandHigh.clear();
    data.bands.clear();
    if (!years)
        return;
    auto add = [&](const Band& band) {
        data.bands.push_back(band);
        data.bandLow.push_back(position(band.low));
        data.bandMiddle.push_back(position(band.middle));
        data.bandHigh.push_back(position(band.high));
    };
    // Positions come from the index alone. After 30 saving years the retirement years must begin
    // at 31, or they would be drawn at the wrong years.
    for (const VaryYear& y : *years)
        add(y.band);
    // Retirement follows on the axis only where it starts the year after.
    if (retirement && !retirement->empty() && retirement->front().year == static_cast<std::int64_t>(years->size()) + 1)
        for (const LastsYear& y : *retirement)
            add(y.band);
}

// Needs data.value and data.current filled in. The old retirement is cleared before the checks, so
// an outcome that doesn't fit leaves none shown.
void setRetirement(ChartData& data, std::optional<RetirementOutcome> outcome)
{
    data.retirement.clear();
    data.runsOutYear = 0;
    data.retirementOutcome.reset();
    // Cut saving years leave no place on the axis where retirement starts.
    if (!outcome || !outcome->hasDrawdown() || data.current.cut || data.value.empty() ||
        outcome->fund->years != static_cast<std::int64_t>(data.value.size()))
        return;
    // From the fund it draws on: after costs when they count.
    data.retirement.push_back(position(outcome->fund->value));
    for (const RetirementYear& y : outcome->drawdown.years)
        data.retirement.push_back(position(y.balance));
    // The last year of the drawdown is taken as the year the fund runs out; paintRunsOut places it
    // on the axis as it is.
    if (outcome->drawdown.end == DrawdownEnd::RunsOut && !outcome->drawdown.years.empty())
        data.runsOutYear = static_cast<int>(outcome->drawdown.years.back().year);
    // Moved last, because the lines above still read the outcome.
    data.retirementOutcome = std::move(outcome);
}

// ---- geometry ----

double ChartGeometry::xOfYear(double year) const { return plot.left() + plot.width() * year / std::max(years, 1); }

// Painter coordinates grow downwards, so money is measured up from the bottom. With a range of 0
// to 1000 and a plot from 20 to 220, 250 lands at 170. Needs high above low, as it divides by the
// difference.
double ChartGeometry::yOfMoney(double amount) const
{
    return plot.bottom() - plot.height() * (amount - low) / (high - low);
}

std::vector<double> ChartGeometry::moneyTicks() const
{
    std::vector<double> ticks;
    // Each tick a whole multiple of the step, so no error adds up; a range
    // too wide for doubles still ends.
    for (int i = 0; i <= 100; ++i) {
        const double t = low + i * step;
        // Half a step of slack keeps the top tick when rounding puts it slightly past high; the
        // tick after it is a whole step further and ends the loop.
        if (t > high + step / 2)
            break;
        ticks.push_back(t);
    }
    return ticks;
}

// Each year owns half a year's width on both sides of its point. With the plot's left at 100, 300
// wide and 30 years, year 1 is at 110 and answers from 105 on, and 157 gives year 6.
int ChartGeometry::yearAt(double x) const
{
    if (years <= 0 || plot.width() <= 0)
        return 0;
    const double half = plot.width() / years / 2;
    if (x < xOfYear(1) - half || x > plot.right() + half)
        return 0;
    // The clamp matters at the right edge: half a year past the last point would round up to a
    // year that doesn't exist.
    const double year = std::round((x - plot.left()) / plot.width() * years);
    return static_cast<int>(std::clamp(year, 1.0, static_cast<double>(years)));
}

// The steps depend on each other in this order: the legend's height gives the plot's height, that
// gives the money step, the step gives the label texts, their width gives the plot's left edge,
// and the plot's width gives the year step. The metrics must be those of the font that paints.
ChartGeometry chartGeometry(const QFontMetricsF& fm, const QRectF& rect, const ChartData& data)
{
    ChartGeometry g;
    g.years = data.years();
    const double pad = fm.height() * 0.5;
    // Colours play no part in the layout, so empty ones will do.
    const std::vector<Series> series = seriesOf(data, ChartColours{});
    legendLayout(fm, rect, series, &g.legendBottom);

    // The money range: every drawn figure, and 0.
    double low = 0, high = 0;
    for (const Series& s : series)
        for (const std::vector<double>* points : {s.points, s.lows})
            if (points)
                for (double v : *points)
                    if (std::isfinite(v)) {
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
    // With nothing but zeros or failed figures the range would have no height to divide by, so it
    // becomes 0 to 1.
    if (!(high > low) || !std::isfinite(high - low))
        high = low + 1;

    // Room above for the legend and the period names; below for the years
    // and the axis title.
    const double top = g.legendBottom + fm.height() * 1.2;
    const double bottom = rect.bottom() - pad - fm.height() * 2.4;
    // A rect too low for the legend and labels still gets a plot one text line high, never a
    // negative one.
    const double height = std::max(bottom - top, fm.height());
    // One tick for every two and a half text lines, at least two. A height of 300 with text 16
    // high gives 7; for figures up to 123456 the raw step of about 17637 becomes 20000.
    const double ticks = std::max(2.0, std::floor(height / (fm.height() * 2.5)));
    g.step = niceStep((high - low) / ticks);
    // Both ends are rounded outwards to whole steps, so the figures stay inside and 0 falls on a
    // tick. In the example above the axis ends at 140000.
    g.low = std::floor(low / g.step) * g.step;
    g.high = std::ceil(high / g.step) * g.step;
    if (!(g.high > g.low))
        g.high = g.low + g.step;

    double labels = 0;
    // Measures the same texts paintMoneyAxis draws, so the widest one fits left of the plot.
    for (double t : g.moneyTicks())
        labels = std::max(labels, fm.horizontalAdvance(moneyTick(t, g.step, data.locale)));
    const double left = rect.left() + pad + labels + pad;
    // The last year's label may stand out past the plot by half its width.
    const double right = rect.right() - pad - fm.horizontalAdvance(QString::number(std::max(g.years, 1))) / 2;
    g.plot = QRectF(QPointF(left, top), QPointF(std::max(right, left + fm.height()), top + height));

    // Year labels need their width and a gap between them.
    const double yearLabel = fm.horizontalAdvance(QString::number(std::max(g.years, 1))) + fm.height();
    // With 15 units a year and labels needing 36, steps of 1 and 2 give 15 and 30, too little, so
    // 5 is taken with 75.
    const double perYear = g.plot.width() / std::max(g.years, 1);
    static constexpr int Steps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 5000};
    // The largest step stands when none is wide enough.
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
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    return palette;
}

// The returned function owns its data, so it can run after the caller's is gone. Copies of it
// share one constant ChartData instead of copying the arrays.
std::function<void(QPainter&, const QRectF&)> chartPainter(ChartData data, const QPalette& palette)
{
    auto shared = std::make_shared<const ChartData>(std::move(data));
    return [shared, palette](QPainter& painter, const QRectF& rect) {
        paintScheduleChart(painter, rect, *shared, palette);
    };
}

namespace {

// What every phase of the painting uses: sizes follow the font.
struct Pens {
    // Members are initialised in the order they are declared, not as listed here: line needs fm,
    // thin needs line, and series needs colours. Keep the declarations in that order. The metrics
    // are taken for the painter's device, so sizes suit a screen or a page.
    Pens(QPainter& p, const ChartData& d, const QPalette& palette)
        : painter(p), data(d), fm(p.font(), p.device()), base(palette.color(QPalette::Base)),
          text(palette.color(QPalette::Text)), line(std::max(1.0, fm.height() / 7)), thin(std::max(0.5, line / 2)),
          colours(chartColours(palette)), series(seriesOf(d, colours))
    {
    }
    QPainter& painter;
    const ChartData& data;
    const QFontMetricsF fm;
    const QColor base, text;
    const double line, thin;
    const ChartColours colours;
    const std::vector<Series> series;
};

void paintLegend(const Pens& p, const QRectF& rect)
{
    double bottom = 0;
    const std::vector<LegendEntry> legend = legendLayout(p.fm, rect, p.series, &bottom);
    for (std::size_t i = 0; i < legend.size(); ++i) {
        // The layout went through the series from last to first, so the index is turned round to
        // find the one that belongs to this entry.
        const Series& s = p.series[p.series.size() - 1 - i];
        if (s.lows) {
            p.painter.fillRect(legend[i].sample, bandBrush(s.color, true));
            p.painter.fillRect(legend[i].sample, bandBrush(s.color, false));
        } else {
            p.painter.setPen(QPen(s.color, p.line * 1.5, s.dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap));
            const double y = legend[i].sample.center().y();
            p.painter.drawLine(QPointF(legend[i].sample.left(), y), QPointF(legend[i].sample.right(), y));
        }
        p.painter.setPen(p.text);
        p.painter.drawText(legend[i].text, s.name);
    }
}

// Money ticks, their labels and the grid.
void paintMoneyAxis(const Pens& p, const QRectF& rect, const ChartGeometry& g)
{
    // Thinned text colour, so the grid stays faint on a light base and a dark one.
    QColor grid = p.text;
    grid.setAlphaF(0.18f);
    for (double t : g.moneyTicks()) {
        const double y = g.yOfMoney(t);
        p.painter.setPen(QPen(grid, p.thin));
        p.painter.drawLine(QPointF(g.plot.left(), y), QPointF(g.plot.right(), y));
        p.painter.setPen(p.text);
        // The box stops half a text height short of the axis, the gap chartGeometry left between
        // labels and plot.
        const QRectF box(rect.left(), y - p.fm.height() / 2, g.plot.left() - rect.left() - p.fm.height() * 0.5,
                         p.fm.height());
        p.painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, moneyTick(t, g.step, p.data.locale));
    }
}

// Year ticks, their labels and the axis title.
void paintYearAxis(const Pens& p, const ChartGeometry& g)
{
    const double tick = p.fm.height() * 0.3;
    // Starts at the first step, not at year 1: 32 years in steps of 5 are labelled 5 to 30.
    for (int y = g.yearStep; y <= g.years; y += g.yearStep) {
        const double x = g.xOfYear(y);
        p.painter.setPen(QPen(p.text, p.thin));
        p.painter.drawLine(QPointF(x, g.plot.bottom()), QPointF(x, g.plot.bottom() + tick));
        const QString label = QString::number(y);
        const double w = p.fm.horizontalAdvance(label);
        p.painter.drawText(QPointF(x - w / 2, g.plot.bottom() + tick + p.fm.ascent()), label);
    }
    p.painter.setPen(p.text);
    p.painter.drawText(
        QRectF(g.plot.left(), g.plot.bottom() + tick + p.fm.height(), g.plot.width(), p.fm.height() * 1.2),
        Qt::AlignHCenter | Qt::AlignVCenter, qs(scheduleHeader(ScheduleColumn::Year)));
}

// A dashed line where each period of the chain ends and the next starts
// from its fund value, named where there is room.
void paintPeriodBoundaries(const Pens& p, const QRectF& rect, const ChartGeometry& g)
{
    QColor boundary = p.text;
    boundary.setAlphaF(0.55f);
    // Lets the first name pass the overlap test wherever it stands.
    double lastLabelRight = -std::numeric_limits<double>::infinity();
    for (const std::int32_t start : p.data.periodStarts) {
        // The line stands on the last year of the period that ends: a period starting in year 11
        // is marked at year 10. The row at index start - 1 is year 11 itself, so the name is that
        // of the period that begins.
        const double x = g.xOfYear(start - 1);
        p.painter.setPen(QPen(boundary, p.thin, Qt::DashLine));
        p.painter.drawLine(QPointF(x, g.plot.top()), QPointF(x, g.plot.bottom()));
        const std::size_t period = p.data.current.rows[static_cast<std::size_t>(start - 1)].period;
        const QString name = qs(periodName(period));
        const double w = p.fm.horizontalAdvance(name);
        if (x + p.fm.height() * 0.2 > lastLabelRight && x + w < rect.right()) {
            p.painter.setPen(p.text);
            p.painter.drawText(QPointF(x + p.fm.height() * 0.2, g.plot.top() - p.fm.descent() - p.fm.height() * 0.1),
                               name);
            // The extra text height keeps a gap before the next name; a name that doesn't fit is
            // left out, but its line is still drawn.
            lastLabelRight = x + w + p.fm.height();
        }
    }
}

void paintAxes(const Pens& p, const ChartGeometry& g)
{
    p.painter.setPen(QPen(p.text, p.thin));
    p.painter.drawLine(g.plot.bottomLeft(), g.plot.bottomRight());
    p.painter.drawLine(g.plot.bottomLeft(), g.plot.topLeft());
    if (g.low < 0)
        p.painter.drawLine(QPointF(g.plot.left(), g.yOfMoney(0)), QPointF(g.plot.right(), g.yOfMoney(0)));
}

// The curves, each unbroken run of figures as one line.
// Each run of years whose low and high both drew, as one filled shape.
void paintBand(const Pens& p, const ChartGeometry& g, const Series& s)
{
    const std::size_t n = std::min(s.points->size(), s.lows->size());
    std::size_t i = 0;
    p.painter.setPen(Qt::NoPen);
    while (i < n) {
        std::size_t end = i;
        // Stops at the first year that lacks either edge, or at n. When year i itself is a gap,
        // end stays at i and no shape is drawn.
        while (end < n && std::isfinite((*s.points)[end]) && std::isfinite((*s.lows)[end]))
            ++end;
        if (end > i) {
            QPolygonF shape;
            for (std::size_t k = i; k < end; ++k)
                shape << QPointF(g.xOfYear(static_cast<double>(s.first + static_cast<int>(k))),
                                 g.yOfMoney((*s.points)[k]));
            // Back along the lows from the last year to the first, so the outline closes without
            // crossing itself. The test comes before the decrement, so the unsigned index also
            // ends properly when i is 0.
            for (std::size_t k = end; k-- > i;)
                shape << QPointF(g.xOfYear(static_cast<double>(s.first + static_cast<int>(k))),
                                 g.yOfMoney((*s.lows)[k]));
            // The tint goes first, with the hatching over it.
            for (const bool tint : {true, false}) {
                p.painter.setBrush(bandBrush(s.color, tint));
                p.painter.drawPolygon(shape);
            }
        }
        i = end + 1;
    }
    // A brush left set would make drawPath fill the area under the curves that follow.
    p.painter.setBrush(Qt::NoBrush);
}

void paintCurves(const Pens& p, const ChartGeometry& g)
{
    for (const Series& s : p.series) {
        if (s.lows) {
            paintBand(p, g, s);
            continue;
        }
        p.painter.setPen(QPen(s.color, p.line * (s.dashed ? 1.2 : 1.5), s.dashed ? Qt::DashLine : Qt::SolidLine,
                              Qt::RoundCap, Qt::RoundJoin));
        // Holds all runs of one series: a gap closes the run and the next figure starts another
        // with moveTo, so no line bridges a failed year.
        QPainterPath path;
        bool open = false;
        int runLength = 0;
        for (std::size_t i = 0; i < s.points->size(); ++i) {
            const double v = (*s.points)[i];
            if (!std::isfinite(v)) {
                open = false;
                continue;
            }
            const QPointF point(g.xOfYear(static_cast<double>(s.first + static_cast<int>(i))), g.yOfMoney(v));
            if (open) {
                path.lineTo(point);
                ++runLength;
            } else {
                path.moveTo(point);
                open = true;
                runLength = 1;
            }
            // A lone year shows as a dot.
            const bool alone = runLength == 1 && (i + 1 == s.points->size() || !std::isfinite((*s.points)[i + 1]));
            if (alone) {
                p.painter.setBrush(s.color);
                p.painter.drawEllipse(point, p.line * 1.6, p.line * 1.6);
                p.painter.setBrush(Qt::NoBrush);
            }
        }
        p.painter.drawPath(path);
    }
}

// The links of the chain: each period's last fund value, carried into the next.
void paintChainLinks(const Pens& p, const ChartGeometry& g)
{
    p.painter.setPen(QPen(p.colours.value, p.thin));
    // Filled with the background, so the circle reads as a ring over the curve; this has to run
    // after paintCurves.
    p.painter.setBrush(p.base);
    for (const std::int32_t start : p.data.periodStarts) {
        // Index start - 2 is the year before the new period. It can't go below 0, because
        // makeChartData records only starts after year 1.
        const double v = p.data.value[static_cast<std::size_t>(start - 2)];
        if (std::isfinite(v))
            p.painter.drawEllipse(QPointF(g.xOfYear(start - 1), g.yOfMoney(v)), p.line * 2, p.line * 2);
    }
}

// Where the fund runs out in retirement: a line down to the year axis and
// its name, on the side of the line with room for it.
void paintRunsOut(const Pens& p, const QRectF& rect, const ChartGeometry& g)
{
    if (p.data.runsOutYear <= 0 || !p.data.retirementOutcome)
        return;
    const double x = g.xOfYear(p.data.runsOutYear);
    p.painter.setPen(QPen(p.colours.retirement, p.thin * 2, Qt::DashLine));
    // Begins below the plot's top to leave a text line free for the mark.
    p.painter.drawLine(QPointF(x, g.plot.top() + p.fm.height() * 1.2), QPointF(x, g.plot.bottom()));
    p.painter.setPen(QPen(p.colours.retirement, p.thin));
    p.painter.setBrush(p.colours.retirement);
    p.painter.drawEllipse(QPointF(x, g.yOfMoney(0)), p.line * 2, p.line * 2);
    p.painter.setBrush(Qt::NoBrush);
    const QString mark = qs(runsOutMark(*p.data.retirementOutcome));
    const double w = p.fm.horizontalAdvance(mark);
    const double gap = p.fm.height() * 0.3;
    // Right of the line if the name fits in the rect, else left of it, but not beyond the rect's
    // left edge.
    const double left = x + gap + w <= rect.right() ? x + gap : std::max(rect.left(), x - gap - w);
    p.painter.setPen(p.text);
    p.painter.drawText(QPointF(left, g.plot.top() + p.fm.ascent()), mark);
}

} // namespace

void paintScheduleChart(QPainter& painter, const QRectF& rect, const ChartData& data, const QPalette& palette)
{
    // Both ways out restore the painter, so the caller gets its clip, pen, brush and hints back.
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect, palette.color(QPalette::Base));
    const Pens pens(painter, data, palette);
    if (data.years() == 0) {
        painter.setPen(pens.text);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, qs(noYearsNote()));
        painter.restore();
        return;
    }
    const ChartGeometry g = chartGeometry(pens.fm, rect, data);
    paintLegend(pens, rect);
    paintMoneyAxis(pens, rect, g);
    paintYearAxis(pens, g);
    paintPeriodBoundaries(pens, rect, g);
    paintAxes(pens, g);
    paintRunsOut(pens, rect, g);
    // Replaces the clip on the whole rect, and so must wait until the legend and axis labels,
    // which lie outside the plot, are done. The margin of three line widths leaves room for thick
    // strokes and for the rings, whose radius is two, at the plot's edges.
    painter.setClipRect(g.plot.adjusted(-pens.line * 3, -pens.line * 3, pens.line * 3, pens.line * 3));
    paintCurves(pens, g);
    paintChainLinks(pens, g);
    painter.restore();
}

} // namespace tamsel::ui
