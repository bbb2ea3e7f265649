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

// What the figures rest on, one sentence a line: payments at the end of each
// year, each period, the inflation rate behind today's money, the cut. With
// no year to show, a line that says to press Calculate.
QStringList assumptionLines(const std::vector<Period>& periods, const Schedule& schedule, int inflationPercent,
                            const LocaleSettings& locale);

} // namespace tamsel::ui
