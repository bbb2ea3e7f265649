// The Reach a Goal window's words: reading its texts into a target (and why
// one does not read), and the answer sentences of the three outcomes under
// the dollar and the German settings.
#include "calc/texts/goal_texts.h"

#include "calc/form/form_model.h"
#include "calc/plan/retirement_plan.h"
#include "calc/plan/plan_document.h"

#include "checks/german_locale.h"

#include <gtest/gtest.h>

#include <string>

namespace tamsel {
namespace {

// Runs goal seeking from typed texts to the finished sentence. readGoal turns the texts and the
// plan into either a target or a problem, reachGoal looks for the input that meets the target, and
// goalAnswerText words the result in a locale. Calculated supplies a plan whose window has been
// created, shown and calculated once; tests that need a rarer result build it by hand. The plan's
// message boxes go to silent overrides, so a dialog neither stops a test nor fails it.
struct QuietBoxes : ModalBoxes {
    void showError(const std::string&) override {}
    void showInformation(const std::string&, int, int) override {}
    void showAbout() override {}
    void beep() override {}
};

LocaleSettings german() { return test::germanSettings(); }

// A plan after the start projection's Calculate (fund value 277,610.39).
struct Calculated {
    // The window has to be created and shown before the click, since the click goes through the
    // form like a user's. Tests that must see a plan before its first Calculate cannot use this
    // type.
    explicit Calculated(const LocaleSettings& locale = {}) : plan(boxes, locale)
    {
        plan.window().create();
        plan.window().show();
        plan.window().form().click(plan.window().BtnCalc);
    }
    // Has to stay declared ahead of plan: members are built in declaration order, and plan's
    // constructor is handed this object. It is also destroyed after plan.
    QuietBoxes boxes;
    PlanDocument plan;
};

// Reports a problem without stopping the test and falls back to a default target, so callers never
// open an empty optional. The message after the EXPECT is evaluated only when the check fails,
// which is exactly when there is a problem to read.
GoalTarget readOrFail(const GoalInputs& inputs, const PlanDocument& plan)
{
    const GoalReading r = readGoal(inputs, plan);
    EXPECT_FALSE(r.problem) << r.problem->message;
    return r.target.value_or(GoalTarget{});
}

TEST(GoalTexts, AnswersOfTheThreeOutcomes)
{
    struct Case {
        const char* what;
        bool german;
        GoalInputs inputs;
        const char* answer;
    };
    // A reached goal names two neighbouring steps, the first that meets the target and the one
    // below that falls short. For a salary the step is a cent: $43,926.95 gives $300,000.02, while
    // $43,926.94 stops at $299,999.96. When the lowest step already reaches it, or the highest
    // does not, only that one step is named. The fourth text is the retirement years, filled in
    // here only for an income.
    const Case cases[] = {
        {"the worked example", false, {GoalInput::EmployeeRate, GoalKind::Fund, "300000", ""},
         "Employee rate 4% gives a fund of $315,620.60; 3% gives $277,610.39"},
        {"to the cent", false, {GoalInput::Salary, GoalKind::Fund, "300000", ""},
         "Salary $43,926.95 gives a fund of $300,000.02; $43,926.94 gives $299,999.96"},
        {"under German settings", true, {GoalInput::Salary, GoalKind::Fund, "300000", ""},
         "Salary 43.926,95 \u20AC gives a fund of 300.000,02 \u20AC; 43.926,94 \u20AC gives 299.999,96 \u20AC"},
        {"already reached", false, {GoalInput::EmployeeRate, GoalKind::Fund, "150000", ""},
         "Employee rate 1%, the lowest, already gives a fund of $171,045.93"},
        {"cannot be reached", false, {GoalInput::EmployerRate, GoalKind::Today, "1000000", ""},
         "A fund of $1,000,000.00 in today's money cannot be reached with the employer rate: the most, 15%, "
         "gives $224,930.83"},
        {"a term counts years", false, {GoalInput::Term, GoalKind::Fund, "100000", ""},
         "Term 22 years gives a fund of $100,053.05; 21 years gives $93,395.78"},
        {"a fund rate in hundredths", true, {GoalInput::FundRate, GoalKind::Fund, "300000", ""},
         "Fund rate 4,33% gives a fund of 300.215,46 \u20AC; 4,32% gives 299.500,08 \u20AC"},
        // The income as the retirement part fills it in, rounded down to the cent.
        {"an income", false, {GoalInput::Salary, GoalKind::Income, "10000", "25"},
         "Salary $117,766.14 gives an income of $10,000.00 a year in today's money for 25 years; $117,766.13 gives "
         "$9,999.99"},
        // The retirement rate follows the plan's fund rate in every trial.
        {"an income by the fund rate", false, {GoalInput::FundRate, GoalKind::Income, "5000", "25"},
         "Fund rate 4.74% gives an income of $5,014.28 a year in today's money for 25 years; 4.73% gives $4,996.37"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh plan for each case, so none starts from a plan that an earlier search has worked
        // on.
        Calculated calc(c.german ? german() : LocaleSettings{});
        const GoalTarget target = readOrFail(c.inputs, calc.plan);
        const GoalResult result = reachGoal(calc.plan, c.inputs.input, target);
        // The locale comes from the plan's own form, so the sentence is worded with the settings
        // its texts were read with.
        EXPECT_EQ(goalAnswerText(result, c.inputs.input, target, calc.plan.window().form().locale()), c.answer);
    }
}

// A step with no figure, one retirement year, and a figure past every text.
TEST(GoalTexts, AnswerWithoutAFigure)
{
    GoalTarget income;
    income.kind = GoalKind::Income;
    income.amount = 5000;
    income.years = 1;
    // A step holds the count, its text and an optional figure. Here count 1 is one cent, written
    // 0.01, and the empty figure of the step below has to come out as "no figure" instead of an
    // amount. One year also has to be worded "1 year", not "1 years".
    GoalResult reached{GoalOutcome::Reached, {1, "0.01", Ext(5000.5L)}, {0, "0.00", std::nullopt}};
    EXPECT_EQ(goalAnswerText(reached, GoalInput::InitialValue, income, LocaleSettings{}),
              "Initial value $0.01 gives an income of $5,000.50 a year in today's money for 1 year; $0.00 gives "
              "no figure");
    // The second step is left empty because this outcome names only the furthest value tried.
    GoalResult cannot{GoalOutcome::CannotReach, {100, "100", std::nullopt}, {}};
    EXPECT_EQ(goalAnswerText(cannot, GoalInput::Term, income, LocaleSettings{}),
              "An income of $5,000.00 a year in today's money for 1 year cannot be reached with the term: the most, "
              "100 years, gives no figure");
}

TEST(GoalTexts, SaysWhichTextDoesNotRead)
{
    struct Case {
        GoalInputs inputs;
        std::string rate, raise; // the retirement part's own texts, "" to follow the plan
        GoalField field;
        const char* message;
    };
    // The first amount holds two letters O among its zeros, so it does not read as a number. The
    // years 0 and 2.5 share one message, one being out of range and the other not whole. A rate of
    // exactly -100 is refused too, so the bound itself is excluded.
    const Case cases[] = {
        {{GoalInput::Salary, GoalKind::Fund, "3OO000", ""}, "", "", GoalField::Amount,
         "The amount to reach: '3OO000' is not a valid floating point value."},
        {{GoalInput::Salary, GoalKind::Today, "", ""}, "", "", GoalField::Amount,
         "The amount to reach: '' is not a valid floating point value."},
        {{GoalInput::Salary, GoalKind::Income, "20000", "0"}, "", "", GoalField::Years,
         "The retirement years must be a whole number from 1 to 1000."},
        {{GoalInput::Salary, GoalKind::Income, "20000", "2.5"}, "", "", GoalField::Years,
         "The retirement years must be a whole number from 1 to 1000."},
        {{GoalInput::Salary, GoalKind::Income, "20000", "25"}, "x", "", GoalField::RetirementRate,
         "The fund rate in retirement: 'x' is not a valid floating point value."},
        {{GoalInput::Salary, GoalKind::Income, "20000", "25"}, "3", "two", GoalField::RetirementRaise,
         "The yearly raise of the income: 'two' is not a valid floating point value."},
        {{GoalInput::Salary, GoalKind::Income, "20000", "25"}, "-100", "", GoalField::RetirementRate,
         "The fund rate in retirement must be above -100%."},
        {{GoalInput::Salary, GoalKind::Income, "20000", "25"}, "3", "-101", GoalField::RetirementRaise,
         "The yearly raise of the income must be above -100%."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Calculated calc;
        // A reference into the plan, so the texts set below are what readGoal finds there.
        RetirementInputs& r = calc.plan.retirementInputs();
        // Text and flag are set together, which marks the rate as typed. An empty entry leaves
        // both alone, and the rate then follows the plan.
        if (!c.rate.empty()) {
            r.rate = c.rate;
            r.rateOwn = true;
        }
        if (!c.raise.empty()) {
            r.raise = c.raise;
            r.raiseOwn = true;
        }
        // Has to be a copy: r refers to the plan's own inputs, and comparing through it would
        // compare them with themselves.
        const RetirementInputs before = r;
        const GoalReading reading = readGoal(c.inputs, calc.plan);
        EXPECT_FALSE(reading.target);
        // Asserted because the next two lines open the optional. A failure here ends the whole
        // test, so the remaining cases do not run.
        ASSERT_TRUE(reading.problem);
        EXPECT_EQ(reading.problem->field, c.field);
        EXPECT_EQ(reading.problem->message, c.message);
        EXPECT_EQ(calc.plan.retirementInputs(), before); // reading changes nothing
    }
}

// An income target takes the retirement part's rate and raise: typed ones as
// typed, otherwise the plan's last fund rate and the inflation rate; before
// any Calculate the fund rate box stands in for the plan's rate.
TEST(GoalTexts, IncomeTargetTakesTheRetirementRates)
{
    // The amount is written with a decimal comma, so it suits only the two German plans. The last
    // block writes its own inputs for the default settings.
    const GoalInputs income{GoalInput::Salary, GoalKind::Income, "20000,5", "30"};
    {
        Calculated calc(german());
        const GoalTarget t = readOrFail(income, calc.plan);
        EXPECT_EQ(t.kind, GoalKind::Income);
        EXPECT_EQ(t.amount, Ext(20000.5L));
        EXPECT_EQ(t.years, 30);
        EXPECT_EQ(t.rates.ratePercent, Ext(4));
        // Compared with what the inflation box holds, not with a fixed number, so the check is
        // about where the raise comes from.
        EXPECT_EQ(t.rates.raisePercent, Ext(calc.plan.window().form().value(calc.plan.window().se_IRate)));
    }
    {
        Calculated calc(german());
        RetirementInputs& r = calc.plan.retirementInputs();
        r.rate = "5,5";
        r.rateOwn = true;
        r.raise = "1";
        r.raiseOwn = true;
        const GoalTarget t = readOrFail(income, calc.plan);
        EXPECT_EQ(t.rates.ratePercent, Ext(5.5L));
        EXPECT_EQ(t.rates.raisePercent, Ext(1));
    }
    {
        // Built by hand because Calculated would already have clicked Calculate, and the case is
        // about a plan with no calculated rate yet.
        QuietBoxes boxes;
        PlanDocument plan(boxes, LocaleSettings{});
        plan.window().create();
        plan.window().show();
        // Seven differs from the 4 that the first block gets after a Calculate, so the target
        // shows that the box was read.
        plan.window().form().setText(plan.window().se_Rate, "7");
        const GoalTarget t = readOrFail({GoalInput::Salary, GoalKind::Income, "1000", "10"}, plan);
        EXPECT_EQ(t.rates.ratePercent, Ext(7));
    }
}

TEST(GoalTexts, ValueWords)
{
    const LocaleSettings us;
    // Values are whole counts of the input's smallest step: cents for money, hundredths of a
    // percent for the fund rate, whole percents and years for the others. So 4392695 reads
    // $43,926.95 and 433 reads 4,33%.
    EXPECT_EQ(goalValueWords(GoalInput::Salary, 4392695, us), "$43,926.95");
    EXPECT_EQ(goalValueWords(GoalInput::InitialValue, 0, german()), "0,00 \u20AC");
    EXPECT_EQ(goalValueWords(GoalInput::FundRate, 433, german()), "4,33%");
    EXPECT_EQ(goalValueWords(GoalInput::EmployerRate, 0, us), "0%");
    EXPECT_EQ(goalValueWords(GoalInput::Term, 1, us), "1 year");
    EXPECT_EQ(goalValueWords(GoalInput::Term, 40, us), "40 years");
    // Goes through the offered list itself, so an input added there without a title fails here.
    for (const GoalInputEntry& entry : GoalInputsOffered)
        EXPECT_FALSE(goalInputTitle(entry.input).empty());
    EXPECT_EQ(goalKindTitle(GoalKind::Today), "Fund value in today's money");
}

} // namespace
} // namespace tamsel
