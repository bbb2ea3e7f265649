// The retirement part's inputs: the figures they start from and follow, the
// inputs that do not read, and the sentence that sums the phase up.
#include "calc/numtext.h"
#include "calc/retirement_plan.h"
#include "calc/schedule_csv.h"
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

TEST(RetirementPlan, FillsTheIncomeThatLastsUntilAYearOrAnAge)
{
    // The start projection saves for 40 years; with an age now of 25 the
    // retirement starts at 65.
    struct Case {
        const char* until;
        bool age;
        const char* ageNow;
        const char* income;  // filled in; empty: a problem, the income unchanged
        const char* problem; // its start
    };
    const Case cases[] = {
        {"25", false, "", "3850.37", ""},
        {"90", true, "25", "3850.37", ""},
        {"1000", false, "", "", ""}, // the cap reads; its income, rounded to cents, may run out sooner
        {"0", false, "", "", "The years must be a whole number from 1 to 1000"},
        {"1001", false, "", "", "The years must be"},
        {"2 5", false, "", "", "The years must be"},
        {"90", true, "", "", "Enter the age now"},
        {"65", true, "25", "", "The age must be from 66 to 150"},
        {"151", true, "25", "", "The age must be a whole number"},
        {"100", true, "149", "", "No age up to 150 is after the saving years"},
    };
    Session s({"start", "key Alt+C"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.until) + (c.age ? " age" : " years"));
        RetirementInputs in;
        followPlan(in, s.window());
        in.income = "1";
        in.lastsUntil = c.until;
        in.untilAge = c.age;
        in.ageNow = c.ageNow;
        const auto problem = fillLastingIncome(in, s.window());
        if (*c.problem) {
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->field, RetirementField::LastsUntil);
            EXPECT_EQ(problem->message.rfind(c.problem, 0), 0u) << problem->message;
            EXPECT_EQ(in.income, "1");
            EXPECT_FALSE(in.incomeOwn);
            continue;
        }
        ASSERT_FALSE(problem) << problem->message;
        EXPECT_TRUE(in.incomeOwn);
        if (!*c.income)
            continue;
        EXPECT_EQ(in.income, c.income);
        // The filled-in income, rounded to cents, ends the phase in that year or the next.
        const RetirementOutcome out = workOut(in, s.window());
        ASSERT_TRUE(out.hasDrawdown());
        const auto years = c.age ? std::atoi(c.until) - 65 : std::atoi(c.until);
        const auto last = static_cast<int>(out.drawdown.years.size());
        if (out.drawdown.end == DrawdownEnd::RunsOut)
            EXPECT_TRUE(last == years || last == years + 1) << last;
        else
            EXPECT_EQ(years, MaxRetirementYears);
    }
}

TEST(RetirementPlan, TableTextsTheMarkAndTheYearsTip)
{
    Session s({"start", "key Alt+C"});
    RetirementInputs in;
    in.ageNow = "25";
    RetirementInputs followed;
    s.driver.window()->retirementInputs() = in;
    const RetirementOutcome out = followedOutcome(s.window(), &followed);
    EXPECT_EQ(followed.income, "3850.37");
    const LocaleSettings& locale = s.window().form().locale();
    ASSERT_EQ(out.drawdown.years.size(), 26u);
    EXPECT_EQ(retirementColumnCount(true), 6);
    EXPECT_EQ(retirementColumn(1, false), RetirementColumn::Paid);
    EXPECT_EQ(retirementColumn(1, true), RetirementColumn::Age);
    EXPECT_EQ(retirementCellText(out, 0, RetirementColumn::Year, locale), "41");
    EXPECT_EQ(retirementCellText(out, 0, RetirementColumn::Age, locale), "66");
    EXPECT_EQ(retirementCellText(out, 25, RetirementColumn::Balance, locale), "$0.00");
    EXPECT_EQ(retirementCellText(out, 25, RetirementColumn::PaidToday, locale), "$0.04");
    EXPECT_EQ(runsOutMark(out), "Empty in year 66 (age 91)");
    EXPECT_EQ(retirementYearText(out, 40, locale), "") << "a saving year";
    EXPECT_EQ(retirementYearText(out, 67, locale), "") << "after the fund is empty";
    EXPECT_EQ(retirementYearText(out, 66, locale).rfind("Year 66 (retirement year 26, age 91)\nBalance: $0.00\n", 0),
              0u);
    EXPECT_EQ(retirementInputLines(followed, out, locale),
              (std::vector<std::string>{"Yearly income in today's money: $3,850.37", "Fund rate in retirement: 4.00%",
                                        "Yearly raise of the income: 3.00%", "Age now: 25"}));
}

TEST(RetirementPlan, TheCsvSectionHoldsTheInputsRowsAndSentence)
{
    Session s({"start", "key Alt+C"});
    RetirementInputs in;
    followPlan(in, s.window());
    const RetirementOutcome out = workOut(in, s.window());
    const std::string csv = retirementCsv(in, out, "At \"x\", y");
    EXPECT_EQ(csv.rfind("\r\nRetirement income today,Fund rate in retirement %,Yearly raise %,Age now\r\n"
                        "3850.37,4.00,3.00,\r\n\r\n"
                        "Retirement year,Income paid,Balance,Income in today's money,Balance in today's money\r\n"
                        "41,",
                        0),
              0u)
        << csv.substr(0, 300);
    EXPECT_NE(csv.find("\r\n66,"), std::string::npos);
    EXPECT_EQ(csv.substr(csv.size() - 19), "\r\n\r\n\"At \"\"x\"\", y\"\r\n");

    // An input that does not read: empty fields and no rows, the sentence still.
    in.rate = "x";
    const RetirementOutcome bad = workOut(in, s.window());
    EXPECT_EQ(retirementCsv(in, bad, "S"),
              "\r\nRetirement income today,Fund rate in retirement %,Yearly raise %,Age now\r\n,,,\r\n\r\n"
              "Retirement year,Income paid,Balance,Income in today's money,Balance in today's money\r\n\r\n"
              "\"S\"\r\n");
}

} // namespace
} // namespace tamsel
