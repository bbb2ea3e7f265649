#pragma once
// Reaching a goal: the smallest value of one input that makes a figure of the
// window reach a target. Every value is tried on a copy of the window logic,
// typed in and calculated by the form's own handlers, so an answer is what the
// window itself would show; the window is never touched.
#include "calc/numbers/ext80.h"
#include "calc/plan/retirement_plan.h"

#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamsel {

class Control;
class FormModel;
class PlanDocument;

// The inputs a goal can solve for.
enum class GoalInput { Salary, EmployeeRate, EmployerRate, TotalInvest, InitialValue, FundRate, Term };

// Each input once, in the order the Reach a Goal window offers them: its
// control and its words.
struct GoalInputEntry {
    GoalInput input;
    const char* control; // the control's name in the form
    const char* title;   // at the start of a sentence
    const char* inText;  // after "with the"
};
inline constexpr std::array<GoalInputEntry, 7> GoalInputsOffered = {{
    {GoalInput::Salary, "le_Salary", "Salary", "salary"},
    {GoalInput::EmployeeRate, "se_rke", "Employee rate", "employee rate"},
    {GoalInput::EmployerRate, "se_rkr", "Employer rate", "employer rate"},
    {GoalInput::Term, "se_time", "Term", "term"},
    {GoalInput::FundRate, "se_Rate", "Fund rate", "fund rate"},
    {GoalInput::TotalInvest, "LE_YINV", "Total invested per year", "total invested per year"},
    {GoalInput::InitialValue, "le_PVal", "Initial value", "initial value"},
}};
// The entry of an input.
const GoalInputEntry& goalInputEntry(GoalInput input);

// The input's control, by the name the form gives it ("le_Salary", "se_rke", ...).
const char* goalInputName(GoalInput input);
std::optional<GoalInput> goalInputNamed(std::string_view name);

// The values of an input, counted in steps: value i is i cents for the money
// boxes, i hundredths of a percent for the fund rate, and the whole number i
// for the spin boxes of whole numbers.
struct GoalRange {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};
GoalRange goalRange(const PlanDocument& plan, GoalInput input);
// Whether the search walks the values one by one (the whole numbers) rather
// than halving the range.
bool goalWalksUp(GoalInput input);
// Value i's text as the user types it: two decimals under the window's
// locale, or plain digits for a whole number.
std::string goalValueText(const PlanDocument& plan, GoalInput input, std::int64_t i);

// Which figure is to reach the target.
enum class GoalKind {
    Fund,   // the fund value
    Today,  // the fund value in today's money (fund value / inflation factor)
    Income, // the yearly income in today's money that empties the fund in `years`
};

struct GoalTarget {
    GoalKind kind = GoalKind::Fund;
    Ext amount = 0;
    // Income only: the retirement years (1 to MaxRetirementYears) and the
    // retirement part's fund rate and raise in percent (rates.income unused).
    std::int32_t years = 0;
    RetirementRates rates;
    // With a cost above zero every figure is the one after costs.
    Costs costs;
    // Income only, the Reach a Goal window's rule: each trial takes the rate
    // and raise the retirement part would show after it (an input the user
    // has not typed follows the trial's plan), and the income as the part
    // fills it in, rounded down to the cent. Without it (the script
    // driver's goal), `rates` holds for every trial.
    bool asThePartShows = false;
};

// One value tried: its step, its text, and its figure, empty when the trial
// showed an error box or the figure could not be worked out.
struct GoalTrial {
    std::int64_t step = 0;
    std::string text;
    std::optional<Ext> figure;
};

enum class GoalOutcome {
    AlreadyReached, // the lowest value reaches: `value` is it
    Reached,        // `value` is the smallest value that reaches, `below` the step below it
    CannotReach,    // nothing found: `value` is the highest value
};

struct GoalResult {
    GoalOutcome outcome = GoalOutcome::CannotReach;
    GoalTrial value;
    GoalTrial below; // with Reached only
};

// The Reach a Goal window's inputs as the user left them (texts under the
// window's locale), kept with the plan.
struct GoalInputs {
    GoalInput input = GoalInput::EmployeeRate;
    GoalKind kind = GoalKind::Fund;
    std::string target; // the amount to reach
    std::string years;  // income only: the retirement years

    bool operator==(const GoalInputs&) const = default;
};

// What an answer rests on: every box's text and tick, the record of
// periods and the retirement part's inputs. A goal solved on one plan is
// out of date once the window's differs.
struct PlanBasis {
    std::vector<std::pair<std::string, bool>> boxes;
    std::vector<Period> periods;
    RetirementInputs retirement;

    bool operator==(const PlanBasis&) const = default;
};
PlanBasis planBasis(const PlanDocument& plan);

// The search: the smallest value of `input` whose figure reaches the target.
GoalResult reachGoal(const PlanDocument& plan, GoalInput input, const GoalTarget& target);

// One trial: on a copy of the plan, `text` is entered into the input as
// typed from the keyboard and Calculate is clicked; the figure the copy then
// shows, or nothing when an error box appeared or there is no such figure.
std::optional<Ext> goalFigure(const PlanDocument& plan, GoalInput input, std::string_view text,
                              const GoalTarget& target);

// A figure reaches an amount when the number its fixed text shows is at least
// the amount: the figure is judged to the cent, as the user sees it.
bool goalReaches(const std::optional<Ext>& figure, Ext amount);

// The user enters the box by the keyboard (the focus moves there, its whole
// text selected) and types `text` a character at a time: the first accepted
// character replaces the selection, a character the box refuses beeps and
// changes nothing; an empty text deletes the selection. False when the focus
// could not move (leaving the focused box failed, which is shown).
bool typeOver(FormModel& form, Control& box, std::string_view text);

} // namespace tamsel
