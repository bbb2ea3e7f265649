/*
 * Turns a schedule, an optional pinned schedule and the plan's periods into the words a reader
 * sees: table headers and cells, notes, assumption lines and the chart's sentences. For the table,
 * scheduleColumn turns a position into a column, scheduleFigure finds the number behind it and
 * scheduleCellText formats that number. Figures travel as std::optional<Ext>, where empty means
 * failed or missing, and become text as the last step. Nothing is remembered between calls, and
 * the locale is passed in wherever a number is written.
 */
#include "calc/texts/schedule_texts.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/costs_plan.h"

#include <cmath>

namespace tamsel {

std::string reportTitle() { return "Retirement Projection"; }
std::string resultsHeading() { return "Inputs and results"; }
std::string assumptionsHeading() { return "Assumptions"; }

namespace {

// Takes a figure already in percent, not a fraction. An empty figure and a Failure thrown while
// formatting both come out as "-", so one bad rate does not stop the text around it.
std::string percentText(const std::optional<Ext>& percent, const LocaleSettings& locale)
{
    if (!percent)
        return "-";
    try {
        return fixedText(*percent, locale) + "%";
    } catch (const Failure&) {
        return "-";
    }
}

std::optional<Ext> percentOf(Ext fraction)
{
    return figureOrEmpty([&] { return mul(fraction, 100); });
}

} // namespace

std::string rateText(Ext fraction, const LocaleSettings& locale)
{
    return percentText(percentOf(fraction), locale);
}

// Formats with the full currency pattern first and then cuts the decimals out, so the symbol and
// the grouping stay as moneyText put them. 1500 shown as "$1,500.00" becomes "$1,500", while
// 1500.5 keeps its decimals.
std::string wholeMoneyText(double amount, const LocaleSettings& locale)
{
    std::string text = moneyText(std::optional<Ext>(Ext(amount)), locale);
    // With equal separators, a group of thousands could be mistaken for the decimals, so the text
    // stays whole. NaN leaves here too, since it never equals its own floor.
    if (locale.decimalSeparator == locale.thousandSeparator || amount != std::floor(amount))
        return text;
    // The two zero decimals go, wherever the pattern put the number.
    const std::string zeros = toUtf8(locale.decimalSeparator) + "00";
    const std::size_t at = text.rfind(zeros);
    if (at != std::string::npos) {
        const std::size_t after = at + zeros.size();
        // A digit right after the match means the zeros belong to a longer number and must stay. A
        // space or symbol may follow: "1.500,00 €" becomes "1.500 €".
        if (after == text.size() || !(text[after] >= '0' && text[after] <= '9'))
            text.erase(at, zeros.size());
    }
    return text;
}

int scheduleColumnCount(bool compared, bool costed)
{
    // Difference has the value 6, which is also the number of columns before it. That gives 6
    // plain columns, 7 when compared, 9 when costed and 10 with both.
    return static_cast<int>(ScheduleColumn::Difference) + (compared ? 1 : 0) + (costed ? 3 : 0);
}

ScheduleColumn scheduleColumn(int index, bool compared, bool costed)
{
    // The flags must be the ones the column count was made with. With costs but no comparison the
    // count is 9 and last is 8: index 6 becomes 7, AfterCosts, and index 8 becomes 9,
    // AfterCostsToday. With neither flag last is 5, so the shift at the end is not reached. A
    // negative index gives Year.
    const int last = scheduleColumnCount(compared, costed) - 1;
    index = index <= 0 ? 0 : index > last ? last : index;
    const int difference = static_cast<int>(ScheduleColumn::Difference);
    if (index < difference)
        return static_cast<ScheduleColumn>(index);
    // The costs' columns follow Difference, or take its place without it.
    return static_cast<ScheduleColumn>(compared ? index : index + 1);
}

std::string scheduleHeader(ScheduleColumn column)
{
    switch (column) {
    case ScheduleColumn::Year:
        return "Year";
    case ScheduleColumn::Rate:
        return "Fund rate";
    case ScheduleColumn::PaidThisYear:
        return "Paid this year";
    case ScheduleColumn::PaidToDate:
        return "Paid to date";
    case ScheduleColumn::Value:
        return "Fund value";
    case ScheduleColumn::Today:
        return "In today's money";
    case ScheduleColumn::Difference:
        return "Difference";
    case ScheduleColumn::AfterCosts:
        return afterCostsName();
    case ScheduleColumn::CostsToDate:
        return "Costs to date";
    case ScheduleColumn::AfterCostsToday:
        return "After costs in today's money";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets a compiler
    // warn when a new column has no header.
    return {};
}

std::string scheduleCsvHeader(ScheduleColumn column)
{
    return column == ScheduleColumn::Rate ? scheduleHeader(column) + " %" : scheduleHeader(column);
}

std::optional<Ext> scheduleFigure(const Schedule& current, const Schedule* pinned, std::size_t row,
                                  ScheduleColumn column)
{
    // The row is not checked here, so callers must keep it below current.rows.size().
    const ScheduleRow& r = current.rows[row];
    switch (column) {
    case ScheduleColumn::Year:
        return Ext(r.year);
    case ScheduleColumn::Rate:
        return percentOf(r.rate);
    case ScheduleColumn::PaidThisYear:
        return r.paidThisYear;
    case ScheduleColumn::PaidToDate:
        return r.paidToDate;
    case ScheduleColumn::Value:
        return r.value;
    case ScheduleColumn::Today:
        return r.today;
    case ScheduleColumn::Difference:
        if (!pinned)
            return std::nullopt;
        // One row index serves both schedules, so years are paired by position.
        return valueDifference(current, *pinned, row);
    case ScheduleColumn::AfterCosts:
        return r.afterCosts;
    case ScheduleColumn::CostsToDate:
        return r.costsToDate;
    case ScheduleColumn::AfterCostsToday:
        return r.afterCostsToday;
    }
    return std::nullopt;
}

std::string scheduleCellText(const Schedule& current, const Schedule* pinned, std::size_t row,
                             ScheduleColumn column, const LocaleSettings& locale)
{
    switch (column) {
    case ScheduleColumn::Year:
        return std::to_string(current.rows[row].year);
    case ScheduleColumn::Rate:
        // Uses percentText and not rateText, because scheduleFigure has already turned 0.05 into 5
        // and rateText would multiply by 100 again.
        return percentText(scheduleFigure(current, pinned, row, column), locale);
    case ScheduleColumn::Difference:
        // Empty where the pinned plan has no such year: nothing to compare.
        // A difference that could not be worked out is a failed figure, "-".
        if (!pinned || row >= pinned->rows.size())
            return {};
        break;
    default:
        break;
    }
    return moneyText(scheduleFigure(current, pinned, row, column), locale);
}

std::string scheduleCutNote()
{
    return "Only the first " + std::to_string(MaxScheduleYears) + " years are shown; the later years are left out.";
}

std::string noYearsNote() { return "No years to show: press Calculate in the calculator."; }

std::string comparisonSentence(const std::vector<Period>& pinned, const LocaleSettings& locale,
                               const Costs& pinnedCosts, bool currentCosted)
{
    const std::int64_t total = recordYears(pinned);
    if (total == 0)
        return "Compared with a pinned plan that has no years.";
    // The pinned plan's own costs decide which end value is quoted, while currentCosted affects
    // just the closing words. A plan without costs pinned against a costed one therefore quotes
    // its plain value but still gets the longer ending.
    const bool costed = pinnedCosts.any();
    std::string text = "Compared with the pinned plan (dashed in the chart): " + yearsText(total) +
                       (costed ? ", fund value after fees and tax " + moneyText(finalValueAfterCosts(pinned, pinnedCosts), locale)
                               : ", fund value " + moneyText(finalValue(pinned), locale)) +
                       " at the end";
    if (costed) {
        // Relies on costsInputLines giving at least three entries.
        const std::vector<std::string> inputs = costsInputLines(pinnedCosts, locale);
        text += " (" + inputs[0] + ", " + inputs[1] + ", " + inputs[2] + ")";
    }
    if (total > MaxScheduleYears)
        text += ", of which only the first " + std::to_string(MaxScheduleYears) + " years are shown";
    if (costed || currentCosted)
        return text + "; Difference is this plan's fund value minus the pinned one's, each after its fees and tax "
                      "where they count.";
    return text + "; Difference is this plan's fund value minus the pinned one's.";
}

std::vector<std::string> assumptionLines(const std::vector<Period>& periods, const Schedule& schedule,
                                         int inflationPercent, const LocaleSettings& locale,
                                         const std::vector<Period>* pinned, const Costs& costs,
                                         const Costs& pinnedCosts)
{
    std::vector<std::string> lines;
    if (schedule.rows.empty()) {
        if (periods.empty())
            lines.push_back("Nothing is projected yet: press Calculate in the calculator to see the fund year by "
                            "year.");
        else
            lines.push_back("The last calculation has no years to show (its term is 0): set the number of years "
                            "and press Calculate.");
    } else {
        lines.push_back("Payments are made at the end of each year; each year's fund value includes that year's "
                        "payment.");
        // Years are numbered across the periods, as in the table.
        std::int64_t first = 1;
        const bool several = periods.size() > 1;
        // The counter first carries the next free year number from period to period. Terms of 10
        // and 5 give "years 1 to 10" and "years 11 to 15"; a term of 0 or less gets its own
        // wording and leaves the counter where it was.
        for (std::size_t p = 0; p < periods.size(); ++p) {
            const Period& period = periods[p];
            std::string line = several ? "Period " + std::to_string(p + 1) + ", " : std::string();
            std::string span;
            if (period.years <= 0) {
                span = "no years (a term of " + std::to_string(period.years) + ")";
            } else {
                const std::int64_t last = first + (period.years - 1);
                span = period.years == 1 ? "year " + std::to_string(first)
                                         : "years " + std::to_string(first) + " to " + std::to_string(last);
                first = last + 1;
            }
            // Without a "Period 1, " prefix the span opens the sentence and needs a capital. Each
            // branch above starts it with a lower-case ASCII letter, which the arithmetic relies
            // on: "years 1 to 10" becomes "Years 1 to 10".
            if (line.empty())
                span[0] = static_cast<char>(span[0] - 'a' + 'A');
            line += span;
            line += ": fund rate " + rateText(period.rate, locale) + ", " + moneyText(period.payment, locale) +
                    " paid in each year, starting value " + moneyText(period.initial, locale) + ".";
            if (period.salaryRaised)
                line += " After it the salary rose 2.5% a year, so the next period pays in more.";
            lines.push_back(std::move(line));
        }
        lines.push_back("In today's money: each year's value divided by the growth of prices at " +
                        std::to_string(inflationPercent) + "% a year up to that year.");
        if (costs.any()) {
            const std::vector<std::string> inputs = costsInputLines(costs, locale);
            lines.push_back("After costs: the fund rate less the tax on its earnings and the fees (" + inputs[0] +
                            ", " + inputs[1] + ", " + inputs[2] + ").");
        }
        if (schedule.cut)
            lines.push_back(scheduleCutNote());
    }
    // Stands outside the branches above, so the pinned plan is described even when the current one
    // has no rows.
    if (pinned)
        lines.push_back(comparisonSentence(*pinned, locale, pinnedCosts, costs.any()));
    return lines;
}

std::string pinnedValueName() { return "Pinned fund value"; }

std::string periodName(std::size_t period) { return "Period " + std::to_string(period + 1); }

// Takes a year number, not a row index, and accepts years beyond either schedule. Past the current
// plan's end only the pinned value is listed; past both ends the "Year 40" line stands alone.
std::string scheduleYearText(const Schedule& current, const Schedule* pinned, int year, const LocaleSettings& locale)
{
    // Also keeps year - 1 from going negative and turning into a huge index in the cast.
    if (year <= 0)
        return {};
    const auto index = static_cast<std::size_t>(year - 1);
    const ScheduleRow* row = index < current.rows.size() ? &current.rows[index] : nullptr;
    std::string text = "Year " + std::to_string(year);
    // In a chain, which period the year belongs to.
    const bool chained = !current.rows.empty() && current.rows.front().period != current.rows.back().period;
    if (row && chained)
        text += " (period " + std::to_string(row->period + 1) + ")";
    auto line = [&](ScheduleColumn column, const std::optional<Ext>& figure) {
        text += "\n" + scheduleHeader(column) + ": " + moneyText(figure, locale);
    };
    if (row) {
        line(ScheduleColumn::Value, row->value);
        line(ScheduleColumn::PaidToDate, row->paidToDate);
        line(ScheduleColumn::Today, row->today);
        if (current.costed) {
            line(ScheduleColumn::AfterCosts, row->afterCosts);
            line(ScheduleColumn::CostsToDate, row->costsToDate);
        }
    }
    if (pinned && index < pinned->rows.size()) {
        text += "\n" + pinnedValueName() + ": " + moneyText(keptValue(*pinned, pinned->rows[index]), locale);
        // A difference that comes back empty adds no line here, whereas the table shows "-" for
        // it.
        if (row)
            if (const std::optional<Ext> d = valueDifference(current, *pinned, index))
                line(ScheduleColumn::Difference, d);
    }
    return text;
}

std::string scheduleDescription(const Schedule& current, const Schedule* pinned, const LocaleSettings& l)
{
    const auto& rows = current.rows;
    // A pinned schedule without rows counts as no pin, which keeps front() and back() below from
    // being called on an empty vector.
    const bool pinnedYears = pinned && !pinned->rows.empty();
    if (rows.empty() && !pinnedYears)
        return noYearsNote();
    std::string text;
    if (!rows.empty()) {
        const ScheduleRow& first = rows.front();
        const ScheduleRow& last = rows.back();
        text = "Over " + yearsText(static_cast<std::int64_t>(rows.size())) + " the fund value goes from " +
               moneyText(first.value, l) + " in year 1 to " + moneyText(last.value, l) + " in year " +
               std::to_string(last.year) + "; paid to date from " + moneyText(first.paidToDate, l) + " to " +
               moneyText(last.paidToDate, l) + "; in today's money from " + moneyText(first.today, l) + " to " +
               moneyText(last.today, l) + ".";
        if (current.costed)
            text += " After costs it goes from " + moneyText(first.afterCosts, l) + " to " +
                    moneyText(last.afterCosts, l) + ".";
    }
    if (pinnedYears) {
        const auto& p = pinned->rows;
        // With no current rows the pinned sentence stands alone and takes no leading space.
        if (!text.empty())
            text += ' ';
        text += "The pinned plan's fund value, dashed, goes from " + moneyText(keptValue(*pinned, p.front()), l) +
                " in year 1 to " + moneyText(keptValue(*pinned, p.back()), l) + " in year " +
                std::to_string(p.back().year) + ".";
    }
    return text;
}

} // namespace tamsel
