/*
 * Turns the goal inputs into a GoalTarget and a GoalResult into sentences. readGoal reads the
 * texts one after another through readInto and stops at the first that fails, so a reading holds
 * either a target or one problem. The answer is put together in goalAnswerWords from figureWords,
 * which words an amount by kind of goal, and goalValueWords, which words a step by input;
 * goalAnswerText then adds the note on costs. The same GoalInput must be used for solving and
 * wording, since a step's unit depends on it.
 */
#include "calc/texts/goal_texts.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/retirement_plan.h"
#include "calc/texts/schedule_texts.h"
#include "calc/plan/plan_document.h"

namespace tamsel {

namespace {

// "a fund of $X", "a fund of $X in today's money", "an income of $X a year
// in today's money for 25 years".
std::string figureWords(GoalKind kind, const std::string& amount, std::int32_t years)
{
    switch (kind) {
    case GoalKind::Fund:
        return "a fund of " + amount;
    case GoalKind::Today:
        return "a fund of " + amount + " in today's money";
    case GoalKind::Income:
        return "an income of " + amount + " a year in today's money for " + yearsText(years);
    }
    return amount;
}

std::string capitalized(std::string s)
{
    // Only an ASCII small letter is changed, enough for the fixed English openings of figureWords;
    // an empty text stays empty.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// A retirement rate as the retirement part reads it, refused as it refuses it.
std::optional<GoalProblem> readInto(Ext& value, const std::string& text, GoalField field, const char* what,
                                    const LocaleSettings& locale)
{
    // readNumber reports a text it cannot read by throwing Failure; its message is put after the
    // name of the input, so the user sees which one is meant.
    try {
        value = readNumber(text, locale);
    } catch (const Failure& f) {
        return GoalProblem{field, std::string(what) + ": " + f.message() + "."};
    }
    // Every field but the raise maps to Rate here, the amount too; that does no harm, because the
    // next test keeps the amount away from the retirement refusal.
    const RetirementField part = field == GoalField::RetirementRaise ? RetirementField::Raise : RetirementField::Rate;
    if (field != GoalField::Amount)
        if (retirementRefusal(part, value))
            return GoalProblem{field, std::string(what) + " must be above -100%."};
    return std::nullopt;
}

} // namespace

std::string goalInputTitle(GoalInput input) { return goalInputEntry(input).title; }

std::string goalKindTitle(GoalKind kind)
{
    switch (kind) {
    case GoalKind::Fund:
        return "Fund value";
    case GoalKind::Today:
        return "Fund value in today's money";
    case GoalKind::Income:
        return "Income in today's money";
    }
    return "";
}

GoalReading readGoal(const GoalInputs& inputs, const PlanDocument& plan)
{
    const LocaleSettings& locale = plan.window().form().locale();
    GoalReading out;
    GoalTarget target;
    target.kind = inputs.kind;
    // The goal is the fund the saver keeps: after the costs that count.
    target.costs = plan.costsThatCount();
    // Once a text fails, out.target is left empty and the later texts are not read, so the user is
    // told of one problem at a time: amount, years, rate, then raise.
    if (auto problem = readInto(target.amount, inputs.target, GoalField::Amount, "The amount to reach", locale)) {
        out.problem = std::move(problem);
        return out;
    }
    // The years and rates matter to an income goal only; for the fund goals they keep the defaults
    // of GoalTarget, and a bad text in the years does not stop the reading.
    if (inputs.kind == GoalKind::Income) {
        const auto years = readRetirementYears(inputs.years);
        if (!years) {
            out.problem = GoalProblem{GoalField::Years, "The retirement years must be a whole number from 1 to " +
                                                            std::to_string(MaxRetirementYears) + "."};
            return out;
        }
        target.years = *years;
        // Each trial follows the plan as the retirement part would after it.
        target.asThePartShows = true;
        // The retirement part's texts, filled from the plan where the user
        // typed none; the window's own inputs stay as they are.
        RetirementInputs retirement = plan.retirementInputs();
        fillFromPlan(retirement, plan);
        // A rate marked as the user's own is not replaced even when blank: it goes to readInto as
        // it stands.
        if (!retirement.rateOwn && blank(retirement.rate))
            retirement.rate = plan.window().se_Rate.text();
        if (auto problem = readInto(target.rates.ratePercent, retirement.rate, GoalField::RetirementRate,
                                    "The fund rate in retirement", locale)) {
            out.problem = std::move(problem);
            return out;
        }
        if (auto problem = readInto(target.rates.raisePercent, retirement.raise, GoalField::RetirementRaise,
                                    "The yearly raise of the income", locale)) {
            out.problem = std::move(problem);
            return out;
        }
    }
    out.target = target;
    return out;
}

std::string goalValueWords(GoalInput input, std::int64_t step, const LocaleSettings& locale)
{
    // Money and the fund rate step in hundredths, the other inputs in whole units: step 4392695 is
    // an amount of 43,926.95, step 433 a fund rate of 4.33%, and step 4 an employee rate of 4%.
    switch (input) {
    case GoalInput::Salary:
    case GoalInput::TotalInvest:
    case GoalInput::InitialValue:
        return moneyText(div(Ext(step), 100), locale);
    case GoalInput::FundRate:
        return fixedText(div(Ext(step), 100), locale) + "%";
    case GoalInput::EmployeeRate:
    case GoalInput::EmployerRate:
        return std::to_string(step) + "%";
    case GoalInput::Term:
        return yearsText(step);
    }
    return std::to_string(step);
}

std::string goalAppliedText(GoalInput input, std::int64_t step, const LocaleSettings& locale)
{
    return "Entered " + goalValueWords(input, step, locale) + " as the " + goalInputEntry(input).inText +
           " and pressed Calculate.";
}

std::string goalOutOfDateText()
{
    return "The plan has changed since this goal was solved: press Solve to work it out for the plan as it is now.";
}

namespace {

std::string goalAnswerWords(const GoalResult& result, GoalInput input, const GoalTarget& target,
                            const LocaleSettings& locale)
{
    const GoalInputEntry& words = goalInputEntry(input);
    const std::string value = goalValueWords(input, result.value.step, locale);
    auto figure = [&](const GoalTrial& t) {
        return t.figure ? moneyText(*t.figure, locale) : std::string("no figure");
    };
    // The full wording is used once in a sentence, for the figure that meets the goal; the trial
    // beside it gets the bare amount from the lambda above.
    auto describedFigure = [&](const GoalTrial& t) {
        return t.figure ? figureWords(target.kind, moneyText(*t.figure, locale), target.years)
                        : std::string("no figure");
    };
    // Only Reached reads result.below. AlreadyReached means the lowest step is enough, so there is
    // no step under it to show, and for CannotReach result.value is the most the input allows.
    switch (result.outcome) {
    case GoalOutcome::Reached:
        return std::string(words.title) + " " + value + " gives " + describedFigure(result.value) + "; " +
               goalValueWords(input, result.below.step, locale) + " gives " + figure(result.below);
    case GoalOutcome::AlreadyReached:
        return std::string(words.title) + " " + value + ", the lowest, already gives " + describedFigure(result.value);
    case GoalOutcome::CannotReach:
        return capitalized(figureWords(target.kind, moneyText(target.amount, locale), target.years)) +
               " cannot be reached with the " + words.inText + ": the most, " + value + ", gives " +
               figure(result.value);
    }
    return "";
}

} // namespace

std::string goalAnswerText(const GoalResult& result, GoalInput input, const GoalTarget& target,
                           const LocaleSettings& locale)
{
    std::string text = goalAnswerWords(result, input, target, locale);
    // Goes by the costs kept in the target when it was read, so the note matches the figures that
    // were solved, not the costs the plan may have by now.
    if (target.costs.any())
        text += " (after fees and tax)";
    return text;
}

} // namespace tamsel
