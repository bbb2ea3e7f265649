#pragma once
// The words of the Reach a Goal window: what each input and target is
// called, reading the window's texts into a target (and saying why one does
// not read), and the answer as a sentence with the step below it. Kept in
// the core so the sentences are tested without a screen.
#include "calc/plan/goal.h"

#include <array>
#include <optional>
#include <string>

namespace tamsel {

struct LocaleSettings;
class PlanDocument;

// The targets in the order the window offers them (the inputs: GoalInputsOffered).
inline constexpr std::array<GoalKind, 3> GoalKindsOffered = {GoalKind::Fund, GoalKind::Today, GoalKind::Income};

// "Employee rate", "Term", ...
std::string goalInputTitle(GoalInput input);
// "Fund value", "Fund value in today's money", "Income in today's money"
std::string goalKindTitle(GoalKind kind);

// Where a text that does not read is.
enum class GoalField { Amount, Years, RetirementRate, RetirementRaise };

struct GoalProblem {
    GoalField field;
    std::string message; // a sentence for the user

    bool operator==(const GoalProblem&) const = default;
};

struct GoalReading {
    std::optional<GoalTarget> target; // empty when a text does not read
    std::optional<GoalProblem> problem;
};

// Reads the window's inputs under the window's locale. An income target
// draws on the retirement part's fund rate and raise as the plan on show
// fills them (fillFromPlan), refused as the part refuses them; before the
// first Calculate, with no period to take a rate from, the fund rate box's
// text stands in. Its trials follow the plan as the part would after each
// (GoalTarget::asThePartShows).
GoalReading readGoal(const GoalInputs& inputs, const PlanDocument& plan);

// The value of step `step` as the answer shows it: "$43,926.95", "4%",
// "4.33%", "23 years".
std::string goalValueWords(GoalInput input, std::int64_t step, const LocaleSettings& locale);

// The answer in one sentence, amounts in the locale's currency format:
//   "Employee rate 4% gives a fund of $315,620.60; 3% gives $277,610.39"
//   "Employee rate 1%, the lowest, already gives a fund of $277,610.39"
//   "A fund of $9,000,000.00 cannot be reached with the employee rate: the
//    most, 10%, gives $627,345.91"
// With costs counted, " (after fees and tax)" follows.
std::string goalAnswerText(const GoalResult& result, GoalInput input, const GoalTarget& target,
                           const LocaleSettings& locale);

// Said before the answer once Apply entered it: "Entered 4% as the employee
// rate and pressed Calculate."
std::string goalAppliedText(GoalInput input, std::int64_t step, const LocaleSettings& locale);

// Said instead of an answer worked out from a plan that has changed since.
std::string goalOutOfDateText();

} // namespace tamsel
