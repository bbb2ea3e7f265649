// The script driver as a program: bad lines, and long random sessions that
// must never crash, show a message the calculator does not have, or a figure
// that is not the text of the state behind it.
#include "script_runner.h"

#include <gtest/gtest.h>

#include "user_actions.h"

#include "calc/plan/plan_document.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

struct Played {
    int code;
    std::string out, err;
};

Played play(const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out, err;
    const int code = runScript(in, out, err);
    return {code, out.str(), err.str()};
}

TEST(ScriptDriver, BadLinesStopWithExitCode2AndNameTheLine)
{
    struct Case {
        const char* script;
        const char* err;
    } cases[] = {
        {"start\nfrobnicate\n", "line 2: unknown command 'frobnicate'\n"},
        {"start\nprint le_Nothing\n", "line 2: unknown control 'le_Nothing'\n"},
        {"start\nprint\n", "line 2: usage: print NAME\n"},
        {"print le_Salary\n", "line 1: 'print' before 'start'\n"},
        {"start\nstart\n", "line 2: 'start' given twice\n"},
        {"locale . , $ 4 1\n", "line 1: positive currency format must be 0 to 3\n"},
        {"locale . , $ 0\n", "line 1: 'locale' takes DEC THOU SYMBOL POS NEG\n"},
        {"start\nkey F5\n", "line 2: unknown key 'F5'\n"},
        {"start\nclick le_Salary.up\n", "line 2: unknown control 'le_Salary.up'\n"},
        {"start\nprint le_Salary.Value\n", "line 2: unknown property 'le_Salary.Value'\n"},
        {"start\ntype\n", "line 2: usage: type NAME TEXT\n"},
        {"start\nmove 1\n", "line 2: usage: move LEFT TOP\n"},
        {"start\ngoal le_empe fund 1\n", "line 2: goal cannot solve for 'le_empe'\n"},
        {"start\ngoal se_IRate today 1\n", "line 2: goal cannot solve for 'se_IRate'\n"},
        {"start\ngoal se_rke fortune 1\n", "line 2: unknown goal kind 'fortune'\n"},
        {"start\ngoal se_rke\n", "line 2: usage: goal NAME fund|today TARGET, or goal NAME income TARGET YEARS RATE RAISE\n"},
        {"start\ngoal se_rke fund\n", "line 2: usage: goal NAME fund|today TARGET, or goal NAME income TARGET YEARS RATE RAISE\n"},
        {"start\ngoal se_rke fund 1 2\n", "line 2: usage: goal NAME fund|today TARGET, or goal NAME income TARGET YEARS RATE RAISE\n"},
        {"start\ngoal se_rke income 1 2 3\n", "line 2: usage: goal NAME fund|today TARGET, or goal NAME income TARGET YEARS RATE RAISE\n"},
        {"start\ngoal se_rke today x 1 2 3\n", "line 2: usage: goal NAME fund|today TARGET, or goal NAME income TARGET YEARS RATE RAISE\n"},
        {"goal se_rke fund 1\n", "line 1: 'goal' before 'start'\n"},
    };
    for (const auto& c : cases) {
        const Played r = play(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(ScriptDriver, TextsKeepTheirSpacesAndCrLfEndingsAreAccepted)
{
    const Played r = play("start\r\nset le_Salary  1 \r\nprint le_Salary\r\nlocale . , \\s$\\s 2 0\r\nset le_Salary -1\r\n"
                       "print le_empe\r\n");
    EXPECT_EQ(r.code, 0);
    // The text after "le_Salary " is " 1 ": typed a character at a time.
    EXPECT_EQ(r.out, "error: ' ' is not a valid floating point value.\n"
                     "le_Salary: \" 1 \"\n"
                     "error: '-' is not a valid floating point value.\n"
                     "le_empe: \"( $ 0.03)\"\n");
}

TEST(ScriptDriver, ErrorQuotesAPastedTextWhole)
{
    // A NUL byte inside the text used to cut the message short.
    const std::string text("7\0x", 3);
    const Played r = play("start\npaste le_Salary " + text + "\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "error: '" + text + "' is not a valid floating point value.\n");
}

TEST(ScriptDriver, ClosingTheWindowEndsTheProgram)
{
    const Played r = play("start\nclick BBExit\nprint le_Salary\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
}

// The checker behind the random-use tests and the fuzz target must itself
// catch what it is there for.
TEST(RandomUse, CheckerCatchesAWrongFigureAndStrangeBoxes)
{
    checks::FigureChecker checker;
    PlanDocument windowPlan(checker, LocaleSettings{});
    TForm1& window = windowPlan.window();
    window.create();
    window.show();
    checker.attach(windowPlan);
    window.form().setText(window.le_empe, "$1.00"); // not the employee contribution
    window.form().setText(window.LbPrcPwr, "Purchasing power in 1 years");
    checker.showError("Something odd.");
    checker.showError("'abc' is not a valid floating point value."); // no box holds "abc"
    checker.showInformation("Term reduced to 5 yearly as 7 is too large! Smaller steps improve accuracy. "
                            "Wages increase 3 yearly on average. Change as needed.",
                            100, 270);
    window.state().FundValue = 1.0L / 0.0L;
    checker.afterAction();
    const std::vector<std::string> caught = {
        "le_empe shows \"$1.00\", expected \"$1,200.00\"",
        "LbPrcPwr shows \"Purchasing power in 1 years\", expected \"Purchasing power in 0 years\"",
        "unknown error box: Something odd.",
        "error box quotes 'abc', the text of no box that is read",
        "information box names the term 7",
        "information box shown with the term at 40",
        "FundValue is inf",
    };
    EXPECT_EQ(checker.problems(), caught);
    checker.detach();

    // Between actions without an error box, a figure left behind by its
    // state is caught though its text did not change, and the initial value
    // must be the one the state holds.
    checks::FigureChecker stale;
    PlanDocument behindPlan(stale, LocaleSettings{});
    TForm1& behind = behindPlan.window();
    behind.create();
    behind.show();
    stale.attach(behindPlan);
    behind.se_rkr.onChange = nullptr; // the employer's rate no longer updates the figures
    behind.form().step(behind.se_rkr, 1);
    behind.form().setText(behind.le_PVal, "35075.00");
    stale.afterAction();
    const std::vector<std::string> behindState = {
        "le_PVal shows \"35075.00\", expected \"0.00\"",
        "le_employer shows \"$1,200.00\", expected \"$1,600.00\"",
        "LE_YINV shows \"2921.43\", expected \"3321.43\"",
    };
    EXPECT_EQ(stale.problems(), behindState);
    stale.detach();

    // What the calculator does show passes.
    checks::FigureChecker quiet;
    PlanDocument finePlan(quiet, LocaleSettings{});
    TForm1& fine = finePlan.window();
    fine.create();
    fine.show();
    quiet.attach(finePlan);
    quiet.userEdits(&fine.le_Salary);
    fine.form().edit(fine.le_Salary, "1e9"); // the user's own text
    quiet.userEdits(nullptr);
    fine.le_SalaryExit();
    quiet.showError("InterestRate.");
    quiet.afterAction();
    EXPECT_TRUE(quiet.problems().empty()) << quiet.problems().front();
    quiet.detach();
}

// The schedule is checked against the record the checker keeps itself: a
// record that does not follow the Calculates, or a last year that is not the
// fund value on show, is caught.
TEST(RandomUse, CheckerCatchesAScheduleApartFromTheCalculations)
{
    // The user reads the schedule as the action.
    auto readSchedule = [](checks::FigureChecker& checker) {
        checker.scheduleRead();
        checker.afterAction();
    };

    // A Calculate that computes its fund value, and then a second one in
    // re-investment mode that the checker does not see: the record holds
    // a period more than the Calculates it watched.
    checks::FigureChecker behind;
    PlanDocument windowPlan(behind, LocaleSettings{});
    TForm1& window = windowPlan.window();
    window.create();
    window.show();
    behind.attach(windowPlan);
    window.form().click(window.cbx_Rinvest); // the term goes down to 5 years
    behind.afterAction();
    window.form().click(window.BtnCalc);
    behind.afterAction();
    EXPECT_TRUE(behind.problems().empty()) << behind.problems().front();
    window.BtnCalcClick();
    readSchedule(behind);
    const std::vector<std::string> extraPeriod = {
        "the schedule of 1 period(s), 5 years shows 10 years, expected 5",
    };
    EXPECT_EQ(behind.problems(), extraPeriod);
    behind.detach();

    // The fund value on show one bit away from the last year's value.
    checks::FigureChecker apart;
    PlanDocument otherPlan(apart, LocaleSettings{});
    TForm1& other = otherPlan.window();
    other.create();
    other.show();
    apart.attach(otherPlan);
    other.form().click(other.BtnCalc);
    apart.afterAction();
    EXPECT_TRUE(apart.problems().empty()) << apart.problems().front();
    const Ext fund = other.state().FundValue;
    other.state().FundValue = std::nextafter(fund, Ext(0));
    readSchedule(apart);
    ASSERT_EQ(apart.problems().size(), 1u);
    EXPECT_EQ(apart.problems().front().rfind("the schedule's last year, 40, is worth ", 0), 0u)
        << apart.problems().front();
    apart.detach();

    // A Calculate whose fund value computes but that leaves the record as it
    // was: caught as it ends, before the schedule is read.
    checks::FigureChecker unrecorded;
    PlanDocument thirdPlan(unrecorded, LocaleSettings{});
    TForm1& third = thirdPlan.window();
    third.create();
    third.show();
    third.BtnCalc.onClick = [&third] { third.state().FundValue = 1; };
    unrecorded.attach(thirdPlan);
    third.form().click(third.BtnCalc);
    unrecorded.afterAction();
    ASSERT_FALSE(unrecorded.problems().empty());
    EXPECT_EQ(unrecorded.problems().front(),
              "a Calculate computed its fund value and the record of periods stayed as it was");
    EXPECT_NE(std::find(unrecorded.problems().begin(), unrecorded.problems().end(),
                        "the schedule of 1 period(s), 40 years shows 0 years, expected 40"),
              unrecorded.problems().end());
    unrecorded.detach();
}

// Thousands of random actions, decoded from a seeded generator's bytes by the
// decoder the fuzz target uses, each checked as it is played: no crash, only
// the calculator's own messages, every figure the text of its state.
TEST(RandomUse, SeededSessionsShowOnlyTrueFiguresAndKnownMessages)
{
    constexpr int Actions = 2500;
    for (const std::uint32_t seed : {20261215u, 1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        std::vector<std::uint8_t> bytes(150000);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        const checks::Outcome out = checks::playSession(bytes.data(), bytes.size(), Actions);
        if (!out.problems.empty()) {
            // The whole session, to replay in the driver.
            const std::string file = "random_use_" + std::to_string(seed) + ".txt";
            std::ofstream(file) << out.script;
            ADD_FAILURE() << "seed " << seed << ", session in " << file << ":\n"
                          << out.script.substr(out.script.size() - std::min<std::size_t>(out.script.size(), 2000))
                          << "problems:\n" << out.problems.front();
            continue;
        }
        EXPECT_EQ(out.actions, Actions) << seed;
        EXPECT_GT(out.errors, 50) << seed;       // the sessions do reach failures
        EXPECT_GT(out.figures, Actions / 10) << seed; // and many figures were checked
    }
}

} // namespace
} // namespace tamsel
