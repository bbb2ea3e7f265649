// Reaching a goal: the ranges and texts of the inputs, typing as the user
// types, when a figure reaches a target, and, over random states and
// targets, that the answer is right when the user enters it by hand.
#include "calc/plan/goal.h"

#include "calc/numbers/numtext.h"
#include "calc/plan/retirement.h"
#include "calc/plan/plan_document.h"
#include "script_runner.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// Checks the goal search piece by piece and then against the calculator itself. Tables cover the
// inputs' ranges and the rule for reaching a target, and one test covers typing into boxes. The
// random test builds a state from a script, lets reachGoal answer, and then replays the script in
// a new session where the answer is typed and calculated as a user would. The figure shown there
// must agree with the search's own and fall on the right side of the target. The test's locale and
// the one set in the script must have the same separators, since numbers pass between them as
// text.
struct LoggedBoxes : ModalBoxes {
    void showError(const std::string& text) override { log.push_back("error: " + text); }
    void showInformation(const std::string& text, int, int) override { log.push_back("info: " + text); }
    void showAbout() override { log.push_back("about"); }
    void beep() override { log.push_back("beep"); }
    std::vector<std::string> log;
};

LocaleSettings commaLocale()
{
    LocaleSettings l;
    l.decimalSeparator = U',';
    l.thousandSeparator = U'.';
    return l;
}

// A goal value is counted in whole steps: cents for money, hundredths of a percent for se_Rate,
// single units for the rest. So 4392695 is 43926,95 and 433 is 4,33. Both ends of a range belong
// to it, and the texts carry the locale's decimal separator but no thousand separators.
TEST(Goal, RangesAndTextsOfEveryInput)
{
    LoggedBoxes boxes;
    PlanDocument plan(boxes, commaLocale());
    struct Case {
        const char* name;
        GoalInput input;
        std::int64_t lo, hi;
        const char *loText, *hiText, *text;
        std::int64_t step;
    };
    const Case cases[] = {
        {"le_Salary", GoalInput::Salary, 0, 100000000000, "0,00", "1000000000,00", "43926,95", 4392695},
        {"LE_YINV", GoalInput::TotalInvest, 0, 100000000000, "0,00", "1000000000,00", "0,01", 1},
        {"le_PVal", GoalInput::InitialValue, 0, 100000000000, "0,00", "1000000000,00", "999999999,99", 99999999999},
        {"se_Rate", GoalInput::FundRate, 100, 2500, "1,00", "25,00", "4,33", 433},
        {"se_rke", GoalInput::EmployeeRate, 1, 10, "1", "10", "4", 4},
        {"se_rkr", GoalInput::EmployerRate, 0, 15, "0", "15", "7", 7},
        {"se_time", GoalInput::Term, 1, 100, "1", "100", "42", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(goalInputName(c.input), std::string(c.name));
        EXPECT_EQ(goalInputNamed(c.name), c.input);
        const GoalRange r = goalRange(plan, c.input);
        EXPECT_EQ(r.lo, c.lo);
        EXPECT_EQ(r.hi, c.hi);
        EXPECT_EQ(goalValueText(plan, c.input, r.lo), c.loText);
        EXPECT_EQ(goalValueText(plan, c.input, r.hi), c.hiText);
        EXPECT_EQ(goalValueText(plan, c.input, c.step), c.text);
    }
    // Names are matched exactly, case included: "LE_Yinv" is not LE_YINV. se_IRate is a box of the
    // window but not an input that a goal can vary.
    for (const char* other : {"se_IRate", "le_empe", "BtnCalc", "LE_Yinv", ""})
        EXPECT_FALSE(goalInputNamed(other)) << other;
}

TEST(Goal, ReachesAsTheFixedTextShowsIt)
{
    struct Case {
        std::optional<Ext> figure;
        Ext target;
        bool reaches;
    };
    // The figure is rounded to its shown text, while the target is taken as it is. That is why
    // 100000050241011.13 misses 100000050241011: its 14 digits read back as 100000050241010, one
    // too low. The first row's target is so low that any ordinary figure would reach it, which
    // leaves the missing figure as the reason for false.
    const Case cases[] = {
        {std::nullopt, -1e300L, false},        // no figure reaches nothing
        {299999.995L, 300000, true},           // shown 300000.00
        {299999.9949L, 300000, false},         // shown 299999.99
        {300000.02L, 300000.02L, true},        // the same text as the target
        {300000.0149L, 300000.02L, false},     // shown 300000.01
        {-0.004L, 0, true},                    // shown 0.00
        {-0.006L, 0, false},                   // shown -0.01
        {-5, -5.004L, true},
        // Exponent form: 14 significant digits.
        {100000001150076.48L, 100000001150078, true},  // shown 1.0000000115008E14
        {100000050241011.13L, 100000050241011, false}, // shown 1.0000005024101E14
        {1.5e300L, 1.5e300L, true},
        {1.49999999999994e300L, 1.5e300L, false},
        {1.49999999999995e300L, 1.5e300L, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goalReaches(c.figure, c.target), c.reaches)
            << (c.figure ? fixedText(*c.figure, LocaleSettings{}) : "-") << " vs "
            << fixedText(c.target, LocaleSettings{});
}

TEST(Goal, TypesAsTheUserTypes)
{
    LoggedBoxes boxes;
    PlanDocument plan(boxes, LocaleSettings{});
    plan.window().create();
    plan.window().show();
    FormModel& form = plan.window().form();

    // A spin box refuses a letter with a beep, and the selection stays for
    // the next character; each character is one edit.
    std::vector<std::string> edits;
    // Assigning the slot replaces whatever handler was there, so these edits are recorded and
    // nothing else is run by them.
    plan.window().se_time.onChange = [&] { edits.push_back(plan.window().se_time.text()); };
    // The "x" is refused while the old text is selected, the "2" replaces that text and the "5" is
    // added to it, which gives the edits "2" and "25". Had the refusal dropped the selection, the
    // old digits would remain in the text.
    EXPECT_TRUE(typeOver(form, plan.window().se_time, "x25"));
    EXPECT_EQ(plan.window().se_time.text(), "25");
    EXPECT_EQ(edits, (std::vector<std::string>{"2", "25"}));
    EXPECT_EQ(boxes.log, (std::vector<std::string>{"beep"}));
    EXPECT_EQ(form.focused(), &plan.window().se_time);

    // An empty text deletes the selection.
    EXPECT_TRUE(typeOver(form, plan.window().LE_YINV, ""));
    EXPECT_EQ(plan.window().LE_YINV.text(), "");

    // Leaving a box that does not read keeps the focus there: nothing is typed.
    boxes.log.clear();
    // LE_YINV is still focused and empty, and its exit fails, so typeOver returns false before it
    // touches the salary.
    EXPECT_FALSE(typeOver(form, plan.window().le_Salary, "5"));
    EXPECT_EQ(form.focused(), &plan.window().LE_YINV);
    EXPECT_EQ(plan.window().le_Salary.text(), "40000.00");
    EXPECT_EQ(boxes.log, (std::vector<std::string>{"error: '' is not a valid floating point value."}));
}

// ---------------------------------------------------------------------------
// Random states and targets: the answer, entered by hand through the script
// driver and calculated, reaches the target as shown; the step below does not.

struct Trial {
    // Kept as text because the same state is rebuilt several times, each time in a session of its
    // own.
    std::vector<std::string> script; // reaches the state the goal starts from
    GoalInput input = GoalInput::Salary;
    GoalTarget target;
    // The same numbers as in target, as the words of the driver's income-to line; they stay empty
    // for the other kinds.
    std::string years, rate, raise; // the income target's words
    LocaleSettings locale;
};

// Draws a whole number of cents, both ends included, and divides by 100: 12345 becomes "123.45",
// or "123,45" with a decimal comma. Converting to Ext before dividing keeps the cents.
std::string moneyText(std::mt19937_64& g, const LocaleSettings& l, long long mostCents)
{
    return fixedText(div(Ext(std::uniform_int_distribution<long long>(0, mostCents)(g)), 100), l);
}

Trial randomTrial(std::mt19937_64& g)
{
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(g) < percent; };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    Trial t;
    if (chance(30)) {
        t.locale = commaLocale();
        // Sets the session to the separators of t.locale; if the two differed, the amounts written
        // below would be misread.
        t.script.push_back("locale , . EUR 3 8");
    }
    const std::string sep = toUtf8(t.locale.decimalSeparator);
    auto& s = t.script;
    s.push_back("start");
    // One draw in ten may go up to 1000000000.00, the top of the salary's goal range; the others
    // stop at 200000.00.
    s.push_back("set le_Salary " + moneyText(g, t.locale, chance(10) ? 100000000000 : 20000000));
    s.push_back("set se_rke " + std::to_string(between(1, 10)));
    s.push_back("set se_rkr " + std::to_string(between(0, 15)));
    // The whole part ends at 24, so that an added tenth gives at most 24.9 and stays below the
    // limit of 25.
    const std::string tenths = chance(50) ? sep + std::to_string(between(0, 9)) : "";
    s.push_back("set se_Rate " + std::to_string(between(1, 24)) + tenths);
    s.push_back("set se_time " + std::to_string(between(1, 60)));
    s.push_back("set se_IRate " + std::to_string(between(0, 20)));
    if (chance(20))
        s.push_back("click CbxGvt");
    if (chance(20))
        s.push_back("click cbKick");
    if (chance(20))
        s.push_back("set le_PVal " + moneyText(g, t.locale, 10000000));
    if (chance(30)) {
        s.push_back("click cbx_Rinvest");
        if (chance(50))
            s.push_back("click CbxAutRaise");
    }
    for (int n = between(0, 2); n > 0; --n)
        s.push_back("click BtnCalc");
    // Typed after the Calculate clicks, so some states hold an amount that no calculation has used
    // yet.
    if (chance(20))
        s.push_back("set LE_YINV " + moneyText(g, t.locale, 5000000));
    if (chance(5))
        s.push_back("set le_PVal x"); // a box that does not read, left focused

    const GoalInput inputs[] = {GoalInput::Salary,       GoalInput::EmployeeRate, GoalInput::EmployerRate,
                                GoalInput::TotalInvest,  GoalInput::InitialValue, GoalInput::FundRate,
                                GoalInput::Term};
    // The bounds here and in the next draw must follow the number of inputs listed above and of
    // goal kinds; a new one is never drawn until its bound is raised.
    t.input = inputs[between(0, 6)];
    t.target.kind = static_cast<GoalKind>(between(0, 2));
    if (t.target.kind == GoalKind::Income) {
        t.target.years = between(1, 60);
        // Both percentages are drawn as whole numbers, so the casts to int below lose nothing and
        // the words name exactly the target's rates.
        t.target.rates.ratePercent = between(0, 8);
        t.target.rates.raisePercent = between(0, 4);
        t.years = std::to_string(t.target.years);
        t.rate = std::to_string(static_cast<int>(t.target.rates.ratePercent));
        t.raise = std::to_string(static_cast<int>(t.target.rates.raisePercent));
    }
    return t;
}

struct Replayed {
    std::optional<Ext> figure;
    std::string shown; // the figure's fixed text as the driver prints it, or "-"
};

// The user enters TEXT into the input and clicks Calculate: what the window then shows.
Replayed enterByHand(const Trial& t, const std::string& text)
{
    std::ostringstream out;
    ScriptSession session(out);
    for (const std::string& line : t.script)
        session.line(line);
    // Only output from here on is searched for an error. The script may have caused messages of
    // its own, and those must not count against the answer.
    const std::size_t before = out.str().size();
    session.line(std::string("set ") + goalInputName(t.input) + " " + text);
    session.line("click BtnCalc");
    // The typed value or the calculation was refused, for instance because a box that does not
    // read would not give up the focus. That counts as no figure.
    if (out.str().find("error: ", before) != std::string::npos)
        return {std::nullopt, "-"};
    PlanDocument& plan = *session.plan();
    const Calculator& s = plan.window().state();
    std::optional<Ext> figure;
    switch (t.target.kind) {
    case GoalKind::Fund:
        figure = s.FundValue;
        break;
    case GoalKind::Today:
        // The fund in today's money: the final value divided by the inflation factor.
        figure = s.FundValue / s.InflationFactor;
        break;
    case GoalKind::Income: {
        // The TODAY of the driver's own income-to line.
        const std::size_t at = out.str().size();
        session.line("income-to " + t.years + " " + t.rate + " " + t.raise);
        const std::string line = out.str().substr(at);
        const std::string head = "income-to: " + t.years + " years, ";
        // rfind with position 0 only tests whether the line starts with head. Any other reply,
        // such as a message, means there is no figure.
        if (line.rfind(head, 0) != 0)
            return {std::nullopt, "-"};
        // Cuts out what stands between head and " today". For "income-to: 20 years, 1234.56 today"
        // head has 21 characters and " today" starts at 28, so 7 characters are taken: "1234.56".
        const std::string today = line.substr(head.size(), line.find(" today") - head.size());
        return {readNumber(today, t.locale), today};
    }
    }
    // For the fund and today's value the figure keeps its full precision and only the text is
    // rounded.
    return {figure, fixedText(*figure, t.locale)};
}

// Uses the number as shown, not the exact figure: 299999.995 is shown as 300000.00 and so reaches
// 300000. Without a figure the answer is no, and the text "-" is never read as a number.
bool reachesByHand(const Replayed& r, Ext target, const LocaleSettings& l)
{
    return r.figure && readNumber(r.shown, l) >= target;
}

// Replays the script in a fresh session and returns only what the three queries print, without the
// output of the script itself.
std::string stateAndSchedule(const Trial& t)
{
    std::ostringstream out;
    ScriptSession session(out);
    for (const std::string& line : t.script)
        session.line(line);
    const std::size_t at = out.str().size();
    session.line("state");
    session.line("schedule");
    session.line("focused");
    return out.str().substr(at);
}

TEST(Goal, AnswersHoldWhenEnteredByHandOverRandomStatesAndTargets)
{
    // The fixed seed gives the same engine sequence on every run, so a failing round comes back.
    // Adding or reordering a draw changes every later trial.
    std::mt19937_64 g(20261215);
    int answers = 0, already = 0, cannot = 0;
    for (int round = 0; round < 150; ++round) {
        Trial t = randomTrial(g);
        std::ostringstream out;
        ScriptSession session(out);
        for (const std::string& line : t.script)
            session.line(line);
        const PlanDocument& plan = *session.plan();
        const std::string before = stateAndSchedule(t);

        // A target near the figure of a random value of the range, often
        // exactly a figure's text, sometimes beyond anything reachable.
        const GoalRange range = goalRange(plan, t.input);
        // A step picked anywhere in the input's range; the figure it would give serves as the
        // centre for the target.
        const std::int64_t probe = std::uniform_int_distribution<std::int64_t>(range.lo, range.hi)(g);
        const auto near = goalFigure(plan, t.input, goalValueText(plan, t.input, probe), t.target);
        // Some states give no figure at all, and then 100000 stands in so that there is still a
        // target to try.
        const Ext base = near ? *near : 100000;
        const int how = std::uniform_int_distribution<int>(0, 3)(g);
        const Ext factor = std::uniform_real_distribution<double>(0.3, 1.2)(g);
        // With a base of 250000, 0 gives the shown amount itself, 1 gives 250000000000, and 2 or
        // 3, half of the draws, give something from 75000 up to 300000.
        t.target.amount = how == 0 ? readNumber(fixedText(base, t.locale), t.locale)
                          : how == 1 ? base * 1e6L
                                     : base * factor;

        const GoalResult r = reachGoal(plan, t.input, t.target);
        std::ostringstream context;
        for (const std::string& line : t.script)
            context << line << '\n';
        context << "goal " << goalInputName(t.input) << " kind " << static_cast<int>(t.target.kind) << " target "
                << fixedText(t.target.amount, t.locale) << " " << t.years << " " << t.rate << " " << t.raise;
        SCOPED_TRACE(context.str());

        EXPECT_EQ(stateAndSchedule(t), before);
        const Replayed value = enterByHand(t, r.value.text);
        // The search and the typed entry must show the same text; when the search has no figure,
        // the typed entry must have failed too.
        EXPECT_EQ(value.shown, r.value.figure ? fixedText(*r.value.figure, t.locale) : "-");
        switch (r.outcome) {
        case GoalOutcome::AlreadyReached:
            ++already;
            // The lowest value of the range already reaches the target, so there is no smaller one
            // to test.
            EXPECT_EQ(r.value.step, range.lo);
            EXPECT_TRUE(reachesByHand(value, t.target.amount, t.locale));
            break;
        case GoalOutcome::CannotReach:
            ++cannot;
            // The answer is then the top of the range, with its figure showing how close it comes.
            EXPECT_EQ(r.value.step, range.hi);
            EXPECT_FALSE(reachesByHand(value, t.target.amount, t.locale));
            break;
        case GoalOutcome::Reached: {
            ++answers;
            // The answer must sit right at the edge: one step less has to miss. For a salary
            // answer of 43926.95 the value below is 43926.94.
            EXPECT_EQ(r.below.step, r.value.step - 1);
            EXPECT_EQ(r.below.text, goalValueText(plan, t.input, r.below.step));
            EXPECT_TRUE(reachesByHand(value, t.target.amount, t.locale));
            const Replayed below = enterByHand(t, r.below.text);
            EXPECT_EQ(below.shown, r.below.figure ? fixedText(*r.below.figure, t.locale) : "-");
            EXPECT_FALSE(reachesByHand(below, t.target.amount, t.locale));
            break;
        }
        }
    }
    // Every outcome came up.
    EXPECT_GT(answers, 50);
    // These minimums out of 150 rounds make sure no branch above goes unchecked. They depend on
    // the seed and on the draws, so a change to randomTrial can move the counts.
    EXPECT_GT(already, 5);
    EXPECT_GT(cannot, 5);
}

} // namespace
} // namespace tamsel
