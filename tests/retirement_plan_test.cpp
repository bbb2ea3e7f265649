// The retirement part's inputs: the figures they start from and follow, the
// inputs that do not read, and the sentence that sums the phase up.
#include "calc/numtext.h"
#include "calc/retirement_plan.h"
#include "calc/tform1.h"
#include "script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// A driver session: the window logic as the script driver plays it.
struct Session {
    std::ostringstream out;
    ScriptSession driver{out};
    explicit Session(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            driver.line(line);
    }
    const TForm1& window() { return *driver.window(); }
};

TEST(RetirementPlan, StartsFromTheIncomeThatLasts25YearsAndSaysSoInWords)
{
    Session s({"start", "key Alt+C"});
    RetirementInputs in;
    followPlan(in, s.window());
    EXPECT_EQ(in.rate, "4.00");
    EXPECT_EQ(in.raise, "3.00");
    EXPECT_EQ(in.income, "3850.37");
    in.ageNow = "25";
    const RetirementOutcome out = workOut(in, s.window());
    ASSERT_TRUE(out.hasDrawdown());
    EXPECT_EQ(retirementSentence(out, s.window().form().locale()),
              "At $3,850.37 a year in today's money, the fund pays for 25 years and $0.04 in year 26 (age 91), "
              "then it is empty.");
    EXPECT_EQ(ageIn(out, 26), 91);
}

TEST(RetirementPlan, TypedInputsStayWhileTheOthersFollowThePlan)
{
    Session s({"start", "key Alt+C"});
    RetirementInputs in;
    followPlan(in, s.window());
    in.raise = "2";
    in.raiseOwn = true;
    s.driver.line("set se_Rate 6");
    s.driver.line("set se_IRate 5");
    s.driver.line("key Alt+C");
    followPlan(in, s.window());
    EXPECT_EQ(in.rate, "6.00") << "the rate follows the last period";
    EXPECT_EQ(in.raise, "2") << "the user's own raise stays";
    const auto lasting = lastingIncome(in, s.window(), StartRetirementYears);
    ASSERT_TRUE(lasting);
    EXPECT_EQ(in.income, fixedText(lasting->today, s.window().form().locale()));
}

TEST(RetirementPlan, FollowsTheCommaLocale)
{
    Session s({"locale , . € 3 8", "start", "key Alt+C"});
    RetirementInputs in;
    followPlan(in, s.window());
    EXPECT_EQ(in.income, "3850,37");
    EXPECT_EQ(in.rate, "4,00");
    const RetirementOutcome out = workOut(in, s.window());
    EXPECT_EQ(retirementSentence(out, s.window().form().locale()),
              "At 3.850,37 € a year in today's money, the fund pays for 25 years and 0,04 € in year 26, then it is "
              "empty.");
}

TEST(RetirementPlan, InputsThatDoNotReadAreNamedWithTheirReason)
{
    Session s({"start", "key Alt+C"});
    struct Case {
        RetirementInputs in;
        std::vector<RetirementProblem> problems;
    };
    const std::vector<Case> cases = {
        {{"abc", "4", "3", ""}, {{RetirementField::Income, "'abc' is not a valid floating point value"}}},
        {{"100", "", "3", ""}, {{RetirementField::Rate, "'' is not a valid floating point value"}}},
        {{"100", "4", "3,5", ""}, {{RetirementField::Raise, "'3,5' is not a valid floating point value"}}},
        {{"100", "4", "3", "-1"}, {{RetirementField::AgeNow, "Age now must be a whole number of years from 0 to 150"}}},
        {{"100", "4", "3", "151"}, {{RetirementField::AgeNow, "Age now must be a whole number of years from 0 to 150"}}},
        {{"100", "4", "3", " 60 "}, {}},
        {{"100", "4", "3", "  "}, {}},
    };
    for (const Case& c : cases) {
        const RetirementOutcome out = workOut(c.in, s.window());
        EXPECT_EQ(out.problems, c.problems) << c.in.income << " / " << c.in.rate << " / " << c.in.raise << " / "
                                           << c.in.ageNow;
        EXPECT_EQ(out.hasDrawdown(), c.problems.empty());
    }
}

TEST(RetirementPlan, TheSentenceCoversEveryEnd)
{
    struct Case {
        std::vector<std::string> script;
        RetirementInputs in;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {{"start"}, {"100", "4", "3", ""},
         "Press Calculate in the calculator to see how long the fund lasts in retirement."},
        {{"start", "set se_time 0", "key Alt+C"}, {"100", "4", "3", ""},
         "The fund value at the end of the saving years is not above zero, so there is nothing to draw on in "
         "retirement."},
        {{"start", "key Alt+C"}, {"0", "4", "3", ""},
         "At $0.00 a year in today's money, the fund lasts beyond 1000 years."},
        {{"start", "key Alt+C"}, {"1000000", "4", "3", "60"},
         "At $1,000,000.00 a year in today's money, the fund pays only $85,929.61 in year 1 (age 101), then it is "
         "empty."},
        {{"start", "key Alt+C"}, {"100", "x", "3", ""},
         "Correct the retirement input marked below to see how long the fund lasts."},
        {{"start", "key Alt+C"}, {"100", "4", "1e4932", ""},
         "At $100.00 a year in today's money, retirement year 2 cannot be worked out: its figures are too large. "
         "The years before it are shown."},
    };
    for (const Case& c : cases) {
        Session s(c.script);
        EXPECT_EQ(retirementSentence(workOut(c.in, s.window()), s.window().form().locale()), c.sentence)
            << c.in.income;
    }
}

} // namespace
} // namespace tamsel
