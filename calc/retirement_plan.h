#pragma once
// The retirement part of the plan: its inputs as the user typed them, the
// figures they start from, and what they give (the drawdown and the sentence
// that sums it up). Kept here, without a window, so the Year by Year window,
// the files and the report all read the same figures and words.
#include "retirement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {

class TForm1;

// The retirement years the starting income lasts.
inline constexpr std::int32_t StartRetirementYears = 25;

struct RetirementInputs {
    std::string income; // yearly income in today's money
    std::string rate;   // fund rate in retirement, percent
    std::string raise;  // yearly raise of the income, percent
    std::string ageNow; // optional: empty for none
    // An input the user has not typed follows the plan on show: the rate is
    // the last period's, the raise the inflation rate, the income the one
    // that lasts StartRetirementYears years.
    bool incomeOwn = false;
    bool rateOwn = false;
    bool raiseOwn = false;

    bool operator==(const RetirementInputs&) const = default;
};

enum class RetirementField { Income, Rate, Raise, AgeNow };

// An input that does not read, and why, worded for the user.
struct RetirementProblem {
    RetirementField field;
    std::string message;

    bool operator==(const RetirementProblem&) const = default;
};

// Ages up to this are accepted for "Age now".
inline constexpr std::int32_t MaxAgeNow = 150;

struct RetirementOutcome {
    bool calculated = false;                // the record has a period at all
    std::optional<FundAtRetirement> fund;   // empty: nothing to draw on
    std::optional<RetirementRates> rates;   // empty: an input does not read
    std::optional<std::int32_t> ageNow;
    std::vector<RetirementProblem> problems;
    Drawdown drawdown;                      // with fund and rates
    bool hasDrawdown() const { return fund && rates; }
};

// Refreshes the inputs the user has not typed from the plan on show. The
// texts are fixed texts under the window's locale.
void followPlan(RetirementInputs& inputs, const TForm1& window);

// The income, in today's money, that lasts until the end of retirement year
// `years`, at the inputs' rate and raise; empty when it cannot be worked out.
std::optional<IncomeTo> lastingIncome(const RetirementInputs& inputs, const TForm1& window, std::int32_t years);

// Reads the inputs and draws the fund down.
RetirementOutcome workOut(const RetirementInputs& inputs, const TForm1& window);

// The outcome in one plain sentence, amounts in the locale's currency format.
std::string retirementSentence(const RetirementOutcome& outcome, const LocaleSettings& locale);

// Age in retirement year `k` (the age now plus the saving years plus k).
std::int64_t ageIn(const RetirementOutcome& outcome, std::int32_t k);

} // namespace tamsel
