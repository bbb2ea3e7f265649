#pragma once
// Every text of the year-by-year schedule, in one place: the column headers,
// the cells, the notes and the sentences. The Year by Year window's table
// and chart, the PDF report and the CSV file all take theirs from here (the
// Qt side only converts them), so no wording is written twice. Money and
// rates are in the user's number format from the program's own number texts.
#include "calc/plan/comparison.h"
#include "calc/plan/costs.h"
#include "calc/numbers/locale_settings.h"
#include "calc/plan/schedule.h"

#include <optional>
#include <string>
#include <vector>

namespace tamsel {

// A fraction as a percent with two decimals: 0.05 is "5.00%"; "-" when it fails.
std::string rateText(Ext fraction, const LocaleSettings& locale);
// A currency text of a whole amount without its decimals, for axis labels.
std::string wholeMoneyText(double amount, const LocaleSettings& locale);

// The columns of the year-by-year table, on screen, on paper and in the
// CSV file; Difference is there only when a plan is pinned, the last three
// only with costs (a costed schedule), in this order.
enum class ScheduleColumn {
    Year, Rate, PaidThisYear, PaidToDate, Value, Today, Difference, AfterCosts, CostsToDate, AfterCostsToday
};
int scheduleColumnCount(bool compared, bool costed = false);
// The column at an index: 0 is Year; past the last, the last.
ScheduleColumn scheduleColumn(int index, bool compared, bool costed);
inline ScheduleColumn scheduleColumn(int index) { return scheduleColumn(index, true, false); }

// The columns of the costs table that follows the plan in the files and the
// report: the year, then the fund without and after costs, the costs to
// date and the fund after costs in today's money.
inline constexpr ScheduleColumn costsColumns[] = {ScheduleColumn::Year, ScheduleColumn::Value,
                                                  ScheduleColumn::AfterCosts, ScheduleColumn::CostsToDate,
                                                  ScheduleColumn::AfterCostsToday};

std::string scheduleHeader(ScheduleColumn column);
// The CSV's header: the rate there is a plain number in percent.
std::string scheduleCsvHeader(ScheduleColumn column);

// The number behind a cell of a year's row (row indexes current's rows):
// the rate in percent, empty for a failed figure and for a Difference where
// there is nothing to compare. Year is the year's number.
std::optional<Ext> scheduleFigure(const Schedule& current, const Schedule* pinned, std::size_t row,
                                  ScheduleColumn column);
// The cell as shown: "-" for a failed figure, and an empty Difference where
// the pinned plan has no such year (a difference that failed is "-").
std::string scheduleCellText(const Schedule& current, const Schedule* pinned, std::size_t row,
                             ScheduleColumn column, const LocaleSettings& locale);

// The sentence that says years beyond the cut were left out.
std::string scheduleCutNote();
// What the chart and the report's table say when there is no year to show.
std::string noYearsNote();

// What the pinned plan is: its years and its fund value at the end (the
// whole plan, also when the table shows only its first years), after its
// costs when it had any.
std::string comparisonSentence(const std::vector<Period>& pinned, const LocaleSettings& locale,
                               const Costs& pinnedCosts = {}, bool currentCosted = false);

// What the figures rest on, one sentence a line: payments at the end of each
// year, each period, the inflation rate behind today's money, the cut, and
// the costs when they count, and the pinned plan when there is one. With no
// year to show, a line that says to press Calculate.
std::vector<std::string> assumptionLines(const std::vector<Period>& periods, const Schedule& schedule,
                                         int inflationPercent, const LocaleSettings& locale,
                                         const std::vector<Period>* pinned = nullptr, const Costs& costs = {},
                                         const Costs& pinnedCosts = {});

// The headings of the report and of the spreadsheet's Plan sheet: the title,
// the inputs and results, the assumptions.
std::string reportTitle();
std::string resultsHeading();
std::string assumptionsHeading();

// ---- the chart's texts ----
// The names of its curves.
std::string pinnedValueName();
// "Period 2" for the period of index 1.
std::string periodName(std::size_t period);
// A year's figures, one "name: figure" line each, joined by "\n"; empty for
// year 0.
std::string scheduleYearText(const Schedule& current, const Schedule* pinned, int year,
                             const LocaleSettings& locale);
// What the chart shows, for screen readers: the start and end figures.
std::string scheduleDescription(const Schedule& current, const Schedule* pinned, const LocaleSettings& locale);

} // namespace tamsel
