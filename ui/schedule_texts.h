#pragma once
// The texts of the Year by Year window: money and rates in the user's number
// format (never Qt's or the C library's), and the plain-words assumptions
// above the chart.
#include "calc/locale_settings.h"
#include "calc/schedule.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tamsel::ui {

// The currency text of a figure; "-" for one whose computation failed.
QString moneyText(const std::optional<Ext>& value, const LocaleSettings& locale);
// A fraction as a percent with two decimals: 0.05 is "5.00%".
QString rateText(Ext fraction, const LocaleSettings& locale);
// A currency text of a whole amount without its ".00", for axis labels.
QString wholeMoneyText(double amount, const LocaleSettings& locale);

// The columns of the year-by-year table, on screen and in the printed
// report; Difference is there only when a plan is pinned.
struct ScheduleColumns {
    enum Column { Year, Rate, PaidThisYear, PaidToDate, Value, Today, Difference };
};
QString scheduleHeaderText(int column);
// The text of one cell of a year's row (row indexes current's rows): "-" for
// a failed figure, and an empty Difference where the pinned plan has no
// such year.
QString scheduleCellText(const Schedule& current, const std::optional<Schedule>& pinned, std::size_t row, int column,
                         const LocaleSettings& locale);
// The sentence that says years beyond the cut were left out.
QString scheduleCutNote();

// What the figures rest on, one sentence a line: payments at the end of each
// year, each period, the inflation rate behind today's money, the cut. With
// no year to show, a line that says to press Calculate.
QStringList assumptionLines(const std::vector<Period>& periods, const Schedule& schedule, int inflationPercent,
                            const LocaleSettings& locale);

} // namespace tamsel::ui
