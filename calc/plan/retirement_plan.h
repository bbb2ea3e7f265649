#pragma once
// The retirement part of the plan: its inputs as the user typed them, the
// figures they start from, and what they give (the drawdown and the sentence
// that sums it up). Kept here, without a window, so the Year by Year window,
// the files and the report all read the same figures and words.
#include "calc/plan/retirement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamsel {

class PlanDocument;

// The retirement years the starting income lasts.
inline constexpr std::int32_t StartRetirementYears = 25;

struct RetirementInputs {
    std::string income; // yearly income in today's money
    std::string rate;   // fund rate in retirement, percent
    std::string raise;  // yearly raise of the income, percent
    std::string ageNow; // optional: empty for none
    // The retirement years are shown (table, chart) and saved (report, CSV,
    // Copy Results) only once the user asks for them.
    bool shown = false;
    // "The income that lasts until": a count of retirement years, or an age
    // when untilAge (which needs the age now).
    std::string lastsUntil = std::to_string(StartRetirementYears);
    bool untilAge = false;
    // An input the user has not typed follows the plan on show: the rate is
    // the last period's, the raise the inflation rate, the income the one
    // that lasts StartRetirementYears years.
    bool incomeOwn = false;
    bool rateOwn = false;
    bool raiseOwn = false;

    bool operator==(const RetirementInputs&) const = default;
};

enum class RetirementField { Income, Rate, Raise, AgeNow, LastsUntil };

// The text typed into the box of a field.
const std::string& textOf(const RetirementInputs& inputs, RetirementField field);
inline std::string& textOf(RetirementInputs& inputs, RetirementField field)
{
    return const_cast<std::string&>(textOf(std::as_const(inputs), field));
}

// Whether a text holds nothing but spaces: an input the user left empty.
bool blank(const std::string& text);

// An input that does not read, and why, worded for the user.
struct RetirementProblem {
    RetirementField field;
    std::string message;

    bool operator==(const RetirementProblem&) const = default;
};

// Ages up to this are accepted for "Age now".
inline constexpr std::int32_t MaxAgeNow = 150;

// The plan shows at most this many retirement years, and none past this age
// (with an age now); a fund that lasts longer lasts beyond them.
inline constexpr std::int32_t ShownRetirementYears = 100;
inline constexpr std::int32_t ShownUntilAge = 120;

// Why a number the retirement part reads is refused (a negative income, a
// fund rate or raise of -100% or less, which would pay negative amounts);
// empty when it is taken.
std::optional<std::string> retirementRefusal(RetirementField field, Ext value);

struct RetirementOutcome {
    bool calculated = false;                // the record has a period at all
    bool afterCosts = false;                // drawn down after fees and tax
    std::optional<FundAtRetirement> fund;   // empty: nothing to draw on
    std::optional<RetirementRates> rates;   // empty: an input does not read
    std::optional<std::int32_t> ageNow;
    std::vector<RetirementProblem> problems;
    Drawdown drawdown;                      // with fund and rates
    // The drawdown went on past the years shown and was cut there; its end
    // is then LastsBeyond.
    bool cut = false;
    bool hasDrawdown() const { return fund && rates; }
};

// Refreshes the inputs the user has not typed from the plan on show. The
// texts are fixed texts under the window's locale.
void fillFromPlan(RetirementInputs& inputs, const PlanDocument& plan);

// The income, in today's money, that lasts until the end of retirement year
// `years`, at the inputs' rate and raise; empty when it cannot be worked out.
std::optional<IncomeTo> lastingIncome(const RetirementInputs& inputs, const PlanDocument& plan, std::int32_t years);

// Reads the inputs and draws the fund down, over the years the plan shows.
RetirementOutcome retirementOutcome(const RetirementInputs& inputs, const PlanDocument& plan);

// The outcome in one plain sentence, amounts in the locale's currency format.
std::string retirementSentence(const RetirementOutcome& outcome, const LocaleSettings& locale);

// Age in retirement year `k` (the age now plus the saving years plus k).
std::int64_t ageIn(const RetirementOutcome& outcome, std::int32_t k);

// "The income that lasts until" as a count of retirement years: the years
// typed, or those up to the age typed; otherwise why it does not read.
struct RetirementLength {
    std::optional<std::int32_t> years;
    std::string problem;
};
RetirementLength retirementLength(const RetirementInputs& inputs, const PlanDocument& plan);

// Reads "the income that lasts until" and puts the income that empties the
// fund in that year into inputs.income as the user's own; on a text that
// does not read, or an income that cannot be worked out, says why and leaves
// the income as it was.
std::optional<RetirementProblem> fillLastingIncome(RetirementInputs& inputs, const PlanDocument& plan);

// The retirement years as every view shows them: the inputs with what the
// user has not typed followed from the plan on show, what they give and the
// sentence. Worked out when asked for; nothing is written back.
struct RetirementFigures {
    RetirementInputs inputs;
    RetirementOutcome outcome;
    std::string sentence;
};
RetirementFigures retirementFigures(const PlanDocument& plan);

// ---- the texts of the retirement years, on screen, on paper and in files ----
// The columns of the retirement table; Age is there only with an age now.
enum class RetirementColumn { Year, Age, Paid, Balance, PaidToday, BalanceToday };
int retirementColumnCount(bool ages);
RetirementColumn retirementColumn(int index, bool ages);
std::string retirementHeader(RetirementColumn column);
std::string retirementCsvHeader(RetirementColumn column);
// The number behind a cell: Year is the year counted from now, Age the age.
std::optional<Ext> retirementFigure(const RetirementOutcome& outcome, std::size_t row, RetirementColumn column);
std::string retirementCellText(const RetirementOutcome& outcome, std::size_t row, RetirementColumn column,
                               const LocaleSettings& locale);
// The section's title and the name of its curve on the chart.
std::string retirementTitle();
std::string retirementBalanceName();
// "Empty in year 66, at age 91": the mark where the fund runs out on the chart.
std::string runsOutMark(const RetirementOutcome& outcome);
// The figures of the retirement year counted `year` from now, one
// "name: figure" line each after "Year N" (with the age); empty when the
// drawdown has no such year.
std::string retirementYearText(const RetirementOutcome& outcome, std::int64_t year, const LocaleSettings& locale);
// The inputs as "name: value" lines, in the user's number format.
std::vector<std::string> retirementInputLines(const RetirementInputs& inputs, const RetirementOutcome& outcome,
                                              const LocaleSettings& locale);

// What Copy Results, the report and the workbook's Plan sheet say of the
// retirement years after the saving years: the title, the inputs as lines,
// the sentence, and the table's headers and rows as the window shows them.
struct RetirementSection {
    std::string title;
    std::vector<std::string> inputs;
    std::string sentence;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};
RetirementSection retirementSection(const RetirementFigures& figures, const LocaleSettings& locale);

} // namespace tamsel
