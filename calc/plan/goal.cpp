/*
 * Finds the smallest value of one input that brings the fund, its worth in today's money or a
 * retirement income up to an amount. reachGoal picks a step, goalValueText writes it out,
 * goalFigure types it into a fresh copy of the plan and calculates, and figureOf reads the result.
 * Whole-number inputs are walked up one by one; the others are halved, which finds the smallest
 * value only if the figure, once it reaches, goes on reaching at higher values.
 */
#include "calc/plan/goal.h"

#include "calc/numbers/failure.h"
#include "calc/form/form_model.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/plan_document.h"

#include <map>
#include <stdexcept>

namespace tamsel {

namespace {

constexpr std::int64_t MostCents = 100'000'000'000; // 1,000,000,000.00
constexpr std::int64_t LowestRate = 100;            // 1.00 %
constexpr std::int64_t HighestRate = 2500;          // 25.00 %

// A trial's own boxes: seen by nobody; an error box means the value has no figure.
struct TrialBoxes : ModalBoxes {
    // Nothing resets the flag, so each trial needs boxes of its own.
    void showError(const std::string&) override { failed = true; }
    void showInformation(const std::string&, int, int) override {}
    void showAbout() override {}
    void beep() override {}
    bool failed = false;
};

// The figure a calculated copy shows; a failure means it has none.
std::optional<Ext> figureOf(const PlanDocument& trial, const GoalTarget& target)
{
    try {
        const Calculator& s = trial.window().state();
        const std::vector<Period>& periods = trial.record().periods();
        // The fund value on show, or the fund after costs when there are any.
        const auto fundShown = [&]() -> std::optional<Ext> {
            return target.costs.any() ? finalValueAfterCosts(periods, target.costs) : s.FundValue;
        };
        switch (target.kind) {
        case GoalKind::Fund:
            return fundShown();
        case GoalKind::Today: {
            // The very operation of the inflation group's fund value.
            const std::optional<Ext> fund = fundShown();
            if (!fund)
                return std::nullopt;
            return div(*fund, s.InflationFactor);
        }
        case GoalKind::Income: {
            if (target.asThePartShows) {
                RetirementInputs shown = trial.retirementInputs();
                fillFromPlan(shown, trial);
                const auto income = lastingIncome(shown, trial, target.years);
                if (!income)
                    return std::nullopt;
                // Rounding down keeps an income just short of the goal from counting: 1999.996
                // becomes 1999.99, where the fixed text alone would show 2000.00.
                return centsDown(income->today);
            }
            const auto fund = fundAtRetirement(periods, target.costs);
            if (!fund)
                return std::nullopt;
            const auto income = incomeTo(*fund, trial.inflationBase(), target.years, target.rates, target.costs);
            if (!income.income)
                return std::nullopt;
            return income.income->today;
        }
        }
    } catch (const Failure&) {
    }
    return std::nullopt;
}

} // namespace

const GoalInputEntry& goalInputEntry(GoalInput input)
{
    for (const GoalInputEntry& e : GoalInputsOffered)
        if (e.input == input)
            return e;
    throw std::logic_error("no such goal input");
}

const char* goalInputName(GoalInput input) { return goalInputEntry(input).control; }

std::optional<GoalInput> goalInputNamed(std::string_view name)
{
    // The match is exact, capitals included, and the table mixes both kinds of name.
    for (const GoalInputEntry& e : GoalInputsOffered)
        if (name == e.control)
            return e.input;
    return std::nullopt;
}

bool goalWalksUp(GoalInput input)
{
    return input == GoalInput::EmployeeRate || input == GoalInput::EmployerRate || input == GoalInput::Term;
}

GoalRange goalRange(const PlanDocument& plan, GoalInput input)
{
    switch (input) {
    case GoalInput::Salary:
    case GoalInput::TotalInvest:
    case GoalInput::InitialValue:
        return {0, MostCents};
    case GoalInput::FundRate:
        return {LowestRate, HighestRate};
    case GoalInput::EmployeeRate:
    case GoalInput::EmployerRate:
    case GoalInput::Term:
        break;
    }
    // Whole-number inputs take the limits of their own spin boxes, so the names in the table must
    // be ones the form has: the pointer is used at once.
    const Control* spin = plan.window().form().find(goalInputName(input));
    return {spin->minValue(), spin->maxValue()};
}

std::string goalValueText(const PlanDocument& plan, GoalInput input, std::int64_t i)
{
    // Step 30 of the term is typed as 30, while step 725 of the fund rate is 7.25 with the
    // locale's decimal separator.
    if (goalWalksUp(input))
        return std::to_string(i);
    // i / 100 is within a tiny fraction of a cent of i cents, so the fixed
    // text shows exactly i cents.
    return fixedText(div(Ext(i), 100), plan.window().form().locale());
}

bool typeOver(FormModel& form, Control& box, std::string_view text)
{
    if (!form.enter(box, FocusHow::Keyboard))
        return false;
    // Such a box takes the focus but none of the text, and this still counts as success.
    if (box.readOnly() || box.kind() == ControlKind::Memo)
        return true;
    if (text.empty()) {
        form.edit(box, "");
        return true;
    }
    bool selected = true;
    // Typing 30 edits the box to 3 and then to 30, so the form sees each text in between. Refused
    // characters leave the selection standing; if none is accepted, the old text remains.
    for (char32_t ch : fromUtf8(std::string(text))) {
        if (!form.acceptsKey(box, ch)) {
            form.boxes().beep();
            continue;
        }
        if (ch < 0x20)
            continue; // a control key edits nothing
        const std::string typed = toUtf8(ch);
        form.edit(box, selected ? typed : box.text() + typed);
        selected = false;
    }
    return true;
}

std::optional<Ext> goalFigure(const PlanDocument& plan, GoalInput input, std::string_view text,
                              const GoalTarget& target)
{
    // Declared before the copy that is given them, so they are destroyed after it.
    TrialBoxes boxes;
    PlanDocument trial(plan, boxes);
    FormModel& form = trial.window().form();
    // Any error box ends the trial: the value has no figure.
    if (!typeOver(form, form.at(goalInputName(input)), text) || boxes.failed)
        return std::nullopt;
    form.click(trial.window().BtnCalc);
    // Checked before any figure is read, so that one left in the copy is not taken for this
    // value's result.
    if (boxes.failed)
        return std::nullopt;
    return figureOf(trial, target);
}

bool goalReaches(const std::optional<Ext>& figure, Ext amount)
{
    // For an amount of 100, a figure of 99.996 shows as 100.00 and reaches; 99.994 does not. An
    // empty figure never reaches.
    return figure && fixedValue(*figure) >= amount;
}

PlanBasis planBasis(const PlanDocument& plan)
{
    PlanBasis basis;
    // Boxes are stored without names in the form's order of controls, so two bases are compared
    // position by position.
    for (const auto& control : plan.window().form().controls())
        basis.boxes.emplace_back(control->text(), control->checked());
    basis.periods = plan.record().periods();
    basis.retirement = plan.retirementInputs();
    return basis;
}

GoalResult reachGoal(const PlanDocument& plan, GoalInput input, const GoalTarget& target)
{
    const GoalRange range = goalRange(plan, input);
    // The halving ends next to a value it has tried already: keep every trial.
    std::map<std::int64_t, GoalTrial> tried;
    // Each new step costs a copy of the plan and a calculation, so results are kept. The returned
    // references stay valid because a map does not move its entries when others are added.
    auto trial = [&](std::int64_t i) -> const GoalTrial& {
        auto it = tried.find(i);
        if (it == tried.end()) {
            GoalTrial t;
            t.step = i;
            t.text = goalValueText(plan, input, i);
            t.figure = goalFigure(plan, input, t.text, target);
            it = tried.emplace(i, std::move(t)).first;
        }
        return it->second;
    };
    auto reached = [&](std::int64_t i) { return goalReaches(trial(i).figure, target.amount); };
    // The step below is always within the range, because the lowest value has been ruled out
    // before this is called.
    auto answer = [&](std::int64_t i) { return GoalResult{GoalOutcome::Reached, trial(i), trial(i - 1)}; };
    auto cannot = [&] { return GoalResult{GoalOutcome::CannotReach, trial(range.hi), {}}; };

    if (reached(range.lo))
        return {GoalOutcome::AlreadyReached, trial(range.lo), {}};
    if (goalWalksUp(input)) {
        for (std::int64_t i = range.lo + 1; i <= range.hi; ++i)
            if (reached(i))
                return answer(i);
        return cannot();
    }
    if (!reached(range.hi))
        return cannot();
    std::int64_t a = range.lo, b = range.hi;
    // Throughout, a does not reach and b does, which the two tests above establish. With a goal
    // first met at 7.25%, the fund rate starts from 100 and 2500, tries 1300, and closes in until
    // a is 724 and b is 725. The full money range takes about 37 rounds.
    while (b - a > 1) {
        const std::int64_t m = a + (b - a) / 2;
        if (reached(m))
            b = m;
        else
            a = m;
    }
    return answer(b);
}

} // namespace tamsel
