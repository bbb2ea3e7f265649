#pragma once
// The schedule as a chart, painted: the fund value, what was paid in to date
// and the value in today's money over the years (and a pinned plan's fund
// value, dashed), with money axes in the user's currency format. Anything
// with a QPainter draws it the same way: the Year by Year window's chart and
// the printed report. No widget here.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/costs_plan.h"
#include "calc/plan/retirement_plan.h"
#include "calc/plan/schedule.h"

#include "calc/plan/varying.h"

#include <QColor>
#include <QPalette>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QFontMetricsF;
class QPainter;

namespace tamsel::ui {

struct ChartData {
    Schedule current;
    std::optional<Schedule> pinned;
    LocaleSettings locale;
    // The figures as drawing positions (NaN where a figure failed), by year - 1.
    // afterCosts only with costs.
    std::vector<double> value, paid, today, pinnedValue, afterCosts;
    // The first year of each period after the first: where the chain links.
    std::vector<std::int32_t> periodStarts;
    // The retirement years after the saving years, when they are shown: the
    // balance from the last saving year's value on (so retirement[0] is that
    // value), the year the fund runs out (0 when it does not) and the
    // outcome behind them, for the tooltips.
    std::vector<double> retirement;
    int runsOutYear = 0;
    std::optional<RetirementOutcome> retirementOutcome;
    // The trials of returns that vary, when they are shown: each year's
    // low, middle and high, by year - 1, the saving years and then the
    // retirement years the trials went on into.
    std::vector<double> bandLow, bandMiddle, bandHigh;
    // The figures behind them, for the tooltips.
    std::vector<Band> bands;

    // The years along the axis: the longer of the two plans, retirement
    // included, and of the trials.
    int years() const
    {
        const std::size_t own = value.size() + (retirement.empty() ? 0 : retirement.size() - 1);
        return static_cast<int>(std::max({own, pinnedValue.size(), bandHigh.size()}));
    }
    const Schedule* pinnedOrNull() const { return pinned ? &*pinned : nullptr; }
};

ChartData makeChartData(Schedule current, std::optional<Schedule> pinned, const LocaleSettings& locale);
// Adds the retirement years of the outcome after the saving years (none
// when it has no drawdown or the saving years were cut); replaces any before.
void setRetirement(ChartData& data, std::optional<RetirementOutcome> outcome);
// The band of the trials (none to drop it), year by year, and on through
// the retirement years when given (after saving years that were not cut);
// replaces any before.
void setBand(ChartData& data, const std::vector<VaryYear>* years, const std::vector<LastsYear>* retirement = nullptr);

// The series' colours, chosen to keep their contrast on the palette's base
// colour, light or dark.
struct ChartColours {
    QColor value, paid, today, pinned, retirement, afterCosts;
};
ChartColours chartColours(const QPalette& palette);

// Where things go in a rect, for the painter and for finding the year under
// the mouse.
struct ChartGeometry {
    QRectF plot;             // the area inside the axes
    double low = 0, high = 1; // the money range of the vertical axis
    double step = 1;         // between money ticks
    int years = 0;
    int yearStep = 1;        // between year ticks
    double legendBottom = 0;

    double xOfYear(double year) const;
    double yOfMoney(double amount) const;
    // The money values with a tick and a label, from low to high.
    std::vector<double> moneyTicks() const;
    // The year whose point is nearest to x, or 0 outside the plot.
    int yearAt(double x) const;
};

ChartGeometry chartGeometry(const QFontMetricsF& metrics, const QRectF& rect, const ChartData& data);

// Paints the whole chart into rect with the painter's font (the caller sets
// its body text's font), in the palette's colours (light or dark). Sizes
// follow the font, so it reads the same on a screen at any scale and on
// paper.
void paintScheduleChart(QPainter& painter, const QRectF& rect, const ChartData& data, const QPalette& palette);

// The same colours as on paper: dark on white, whatever the screen's.
QPalette paperPalette(QPalette palette = {});
// A painter of the chart of `data` for any QPainter and rect (a page of a
// report, say), in the palette's colours.
std::function<void(QPainter&, const QRectF&)> chartPainter(ChartData data, const QPalette& palette);

} // namespace tamsel::ui
