// The retirement part's inputs: the figures they start from and follow, the
// inputs that do not read, and the sentence that sums the phase up.
#include "calc/numbers/numtext.h"
#include "calc/plan/retirement_plan.h"
#include "calc/texts/schedule_csv.h"
#include "calc/plan/plan_document.h"
#include "script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// A driver session: the window logic as the script driver plays it.
struct Session {
    // Stays above the driver, which is constructed with it: members are built in declaration
    // order, so swapped they would hand the driver a stream that does not exist yet.
    std::ostringstream out;
    ScriptSession driver{out};
    // The whole script is played during construction, in the order given, so a test starts from
    // the state after the last line. Scripts that set a locale do it before start.
    explicit Session(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            driver.line(line);
    }
    const PlanDocument& plan() { return *driver.plan(); }
};

// With 40 saving years, the first retirement year is plan year 41. The 25 full payments fill years
// 41 to 65, and the leftover cents come in year 66, the 26th of retirement, at age 25 + 40 + 26 =
// 91.
TEST(RetirementPlan, StartsFromTheIncomeThatLasts25YearsAndSaysSoInWords)
{
    Session s({"start", "key Alt+C"});
    RetirementInputs in;
    fillFromPlan(in, s.plan());
    EXPECT_EQ(in.rate, "4.00");
    EXPECT_EQ(in.raise, "3.00");
    EXPECT_EQ(in.income, "3850.37");
    in.ageNow = "25";
    const RetirementOutcome out = retirementOutcome(in, s.plan());
    ASSERT_TRUE(out.hasDrawdown());
    EXPECT_EQ(retirementSentence(out, s.plan().window().form().locale()),
              "At $3,850.37 a year in today's money, the fund pays it in full for 25 years; the money runs out in "
              "year 66, at age 91, with a last payment of $0.04.");
    EXPECT_EQ(ageIn(out, 26), 91);
}

// The raise is marked as the user's own and must survive the second filling; the rate and the
// income carry no mark and must change with the plan.
TEST(RetirementPlan, TypedInputsStayWhileTheOthersFollowThePlan)
{
    Session s({"start", "key Alt+C"});
    RetirementInputs in;
    fillFromPlan(in, s.plan());
    in.raise = "2";
    in.raiseOwn = true;
    s.driver.line("set se_Rate 6");
    s.driver.line("set se_IRate 5");
    // Calculates again, so that the second filling meets a plan whose last period has the 6% rate.
    s.driver.line("key Alt+C");
    fillFromPlan(in, s.plan());
    EXPECT_EQ(in.rate, "6.00") << "the rate follows the last period";
    EXPECT_EQ(in.raise, "2") << "the user's own raise stays";
    const auto lasting = lastingIncome(in, s.plan(), StartRetirementYears);
    ASSERT_TRUE(lasting);
    // The filled text is cut to the cent, while fixedValue gives the next cent up for these
    // figures, hence the 0.01. Other rates may need no such step.
    EXPECT_EQ(readNumber(in.income, s.plan().window().form().locale()), fixedValue(lasting->today) - 0.01L)
        << "rounded down to the cent: " << in.income;
}

// At least two decimals are written and further ones are kept: 4 becomes 4.00, 4.125 stays as it
// is. Rounding 7.0625 to two decimals would let the retirement phase grow at another rate than the
// plan.
TEST(RetirementPlan, FollowsThePlansRateWithEveryDecimalItHas)
{
    struct Case {
        const char* locale;
        const char* rate; // typed into the fund rate box
        const char* followed;
    };
    const Case cases[] = {
        {"locale . , $ 0 1", "4", "4.00"},       {"locale . , $ 0 1", "4.5", "4.50"},
        {"locale . , $ 0 1", "4.125", "4.125"}, {"locale . , $ 0 1", "7.0625", "7.0625"},
        {"locale , . € 3 8", "4,125", "4,125"},
    };
    for (const Case& c : cases) {
        Session s({c.locale, "start", std::string("set se_Rate ") + c.rate, "key Alt+C"});
        RetirementInputs in;
        fillFromPlan(in, s.plan());
        EXPECT_EQ(in.rate, c.followed) << c.rate;
        // Read back, it is the very rate of the last period.
        EXPECT_EQ(mul(readNumber(in.rate, s.plan().window().form().locale()), 0.01L),
                  s.plan().record().periods().back().rate);
    }
}

// The figures are those of the dollar test; only the notation differs. An input is written without
// thousands separators, 3850,37, while the sentence groups it as 3.850,37. With no age now, the
// sentence leaves the age out.
TEST(RetirementPlan, FollowsTheCommaLocale)
{
    Session s({"locale , . € 3 8", "start", "key Alt+C"});
    RetirementInputs in;
    fillFromPlan(in, s.plan());
    EXPECT_EQ(in.income, "3850,37");
    EXPECT_EQ(in.rate, "4,00");
    const RetirementOutcome out = retirementOutcome(in, s.plan());
    EXPECT_EQ(retirementSentence(out, s.plan().window().form().locale()),
              "At 3.850,37 € a year in today's money, the fund pays it in full for 25 years; the money runs out in "
              "year 66, with a last payment of 0,04 €.");
}

TEST(RetirementPlan, InputsThatDoNotReadAreNamedWithTheirReason)
{
    Session s({"start", "key Alt+C"});
    struct Case {
        RetirementInputs in;
        std::vector<RetirementProblem> problems;
    };
    // The four texts are income, rate, raise and age now. Ages -1 and 151 just miss the range, and
    // a rate of -100 is refused where -99.99 passes. 3,5 fails because this locale has a decimal
    // point. The age may be blank or padded with spaces, and two bad inputs are both reported, not
    // just the first.
    const std::vector<Case> cases = {
        {{"abc", "4", "3", ""}, {{RetirementField::Income, "'abc' is not a valid floating point value"}}},
        {{"100", "", "3", ""}, {{RetirementField::Rate, "'' is not a valid floating point value"}}},
        {{"100", "4", "3,5", ""}, {{RetirementField::Raise, "'3,5' is not a valid floating point value"}}},
        {{"100", "4", "3", "-1"}, {{RetirementField::AgeNow, "Age now must be a whole number of years from 0 to 150"}}},
        {{"100", "4", "3", "151"}, {{RetirementField::AgeNow, "Age now must be a whole number of years from 0 to 150"}}},
        {{"-0.01", "4", "3", ""}, {{RetirementField::Income, "The income cannot be negative"}}},
        {{"100", "-100", "3", ""}, {{RetirementField::Rate, "The fund rate must be above -100%"}}},
        {{"100", "-250", "-100.5", ""},
         {{RetirementField::Rate, "The fund rate must be above -100%"},
          {RetirementField::Raise, "The raise must be above -100%"}}},
        {{"0", "-99.99", "-99.99", ""}, {}},
        {{"100", "4", "3", " 60 "}, {}},
        {{"100", "4", "3", "  "}, {}},
    };
    for (const Case& c : cases) {
        const RetirementOutcome out = retirementOutcome(c.in, s.plan());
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
    // The last plan year shown is 40 + 100 = 140. With an age now of 60, saving ends at 100, so 20
    // years reach age 120, in plan year 60. With 90, the first year is already at age 131, past
    // the limit, yet that one year is shown. The raise of 1e4932 still reads; it first counts in
    // the second retirement year, 42, where the figures overflow.
    const std::vector<Case> cases = {
        {{"start"}, {"100", "4", "3", ""},
         "Press Calculate in the calculator to see how long the fund lasts in retirement."},
        {{"start", "set se_time 0", "key Alt+C"}, {"100", "4", "3", ""},
         "The fund value at the end of the saving years is not above zero, so there is nothing to draw on in "
         "retirement."},
        // The years shown: at most 100, and none past age 120.
        {{"start", "key Alt+C"}, {"0", "4", "3", ""},
         "At $0.00 a year in today's money, the money lasts beyond year 140, the last of the 100 years of "
         "retirement shown."},
        {{"start", "key Alt+C"}, {"0", "4", "3", "60"},
         "At $0.00 a year in today's money, the money lasts beyond year 60, at age 120, the last of the 20 years "
         "of retirement shown."},
        {{"start", "key Alt+C"}, {"0", "4", "3", "90"},
         "At $0.00 a year in today's money, the money lasts beyond year 41, at age 131, the only year of retirement "
         "shown."},
        {{"start", "key Alt+C"}, {"1200", "4", "3", ""}, // runs out in retirement year 121
         "At $1,200.00 a year in today's money, the money lasts beyond year 140, the last of the 100 years of "
         "retirement shown."},
        {{"start", "key Alt+C"}, {"2100", "4", "3", "28"}, // runs out in retirement year 52, at age 120
         "At $2,100.00 a year in today's money, the fund pays it in full for 51 years; the money runs out in year "
         "92, at age 120, with a last payment of $1,569.36."},
        {{"start", "key Alt+C"}, {"1000000", "4", "3", "60"},
         "At $1,000,000.00 a year in today's money, the money runs out in year 41, at age 101, the first year of "
         "retirement, with a payment of only $85,929.61."},
        {{"start", "key Alt+C"}, {"100", "x", "3", ""},
         "Correct the retirement input marked below to see how long the fund lasts."},
        {{"start", "key Alt+C"}, {"100", "4", "1e4932", ""},
         "At $100.00 a year in today's money, year 42 cannot be worked out: its figures are too large. The years "
         "before it are shown."},
    };
    for (const Case& c : cases) {
        Session s(c.script);
        EXPECT_EQ(retirementSentence(retirementOutcome(c.in, s.plan()), s.plan().window().form().locale()), c.sentence)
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
    // Age 90 means 90 - 25 - 40 = 25 years of retirement, so it must give the same income as 25
    // years. The lowest age is 66, one past the 65 at which saving ends; with an age now of 149
    // saving ends at 189, so no age up to 150 is left.
    const Case cases[] = {
        {"25", false, "", "3850.37", ""},
        {"90", true, "25", "3850.37", ""},
        {"1000", false, "", "", ""}, // the cap reads; more years than shown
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
        fillFromPlan(in, s.plan());
        // A marker value that a refused request must leave standing. It is set after the filling,
        // which supplies the rate and the raise but also writes an income of its own.
        in.income = "1";
        in.lastsUntil = c.until;
        in.untilAge = c.age;
        in.ageNow = c.ageNow;
        const auto problem = fillLastingIncome(in, s.plan());
        if (*c.problem) {
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->field, RetirementField::LastsUntil);
            // rfind with position 0 matches only at the start, so the table needs just the
            // beginning of each message.
            EXPECT_EQ(problem->message.rfind(c.problem, 0), 0u) << problem->message;
            EXPECT_EQ(in.income, "1");
            EXPECT_FALSE(in.incomeOwn);
            continue;
        }
        // The message is streamed only when the assertion fails, so the empty optional is not read
        // on success.
        ASSERT_FALSE(problem) << problem->message;
        EXPECT_TRUE(in.incomeOwn);
        if (*c.income) {
            EXPECT_EQ(in.income, c.income);
        }
    }
}

TEST(RetirementPlan, TheFilledInIncomeLastsItsYearsInFull)
{
    // Rounded down to the cent, the income pays every one of the N years in
    // full; what is left (a few cents, or nothing) goes in year N + 1.
    struct Case {
        std::vector<std::string> script;
        const char* rate;
        const char* raise;
    };
    // Rates and raises are written in the notation of each script's locale. The second pair, 5.5
    // and 0, differs from the 7 and 2 typed in its script, so the check is not limited to inputs
    // that follow the plan.
    const Case cases[] = {
        {{"start", "key Alt+C"}, "4", "3"},
        {{"start", "set se_Rate 7", "set se_IRate 2", "key Alt+C"}, "5.5", "0"},
        {{"locale , . € 3 8", "start", "set le_Salary 61234,56", "key Alt+C"}, "3,25", "2,5"},
    };
    for (const Case& c : cases) {
        Session s(c.script);
        // Sixty years and the one after them stay below the 100 years shown, and without an age
        // now there is no age limit either, so the end is not cut off the list.
        for (int years = 1; years <= 60; ++years) {
            SCOPED_TRACE(c.rate + std::string(" / ") + std::to_string(years) + " years");
            RetirementInputs in;
            in.rate = c.rate;
            in.raise = c.raise;
            in.rateOwn = in.raiseOwn = true;
            in.lastsUntil = std::to_string(years);
            ASSERT_FALSE(fillLastingIncome(in, s.plan()));
            const RetirementOutcome out = retirementOutcome(in, s.plan());
            ASSERT_TRUE(out.hasDrawdown());
            ASSERT_EQ(out.drawdown.end, DrawdownEnd::RunsOut);
            // An income that leaves nothing over still gives N + 1 years: the fund is then empty
            // after year N, and year N + 1 is listed with a payment of 0.
            EXPECT_EQ(out.drawdown.years.size(), static_cast<std::size_t>(years + 1)) << in.income;
        }
    }
}

TEST(RetirementPlan, TableTextsTheMarkAndTheYearsTip)
{
    Session s({"start", "key Alt+C"});
    RetirementInputs in;
    // Only the age is given; retirementFigures has to fill in the income checked below from the
    // plan.
    in.ageNow = "25";
    s.driver.plan()->retirementInputs() = in;
    const RetirementFigures figures = retirementFigures(s.plan());
    const RetirementOutcome& out = figures.outcome;
    EXPECT_EQ(figures.inputs.income, "3850.37");
    const LocaleSettings& locale = s.plan().window().form().locale();
    ASSERT_EQ(out.drawdown.years.size(), 26u);
    EXPECT_EQ(retirementColumnCount(true), 6);
    // The age column is there only with an age now: it takes place 1, and Paid moves along.
    EXPECT_EQ(retirementColumn(1, false), RetirementColumn::Paid);
    EXPECT_EQ(retirementColumn(1, true), RetirementColumn::Age);
    // Rows count from 0: row 0 is plan year 41, at age 25 + 41 = 66, and row 25 is year 66, in
    // which the fund runs out.
    EXPECT_EQ(retirementCellText(out, 0, RetirementColumn::Year, locale), "41");
    EXPECT_EQ(retirementCellText(out, 0, RetirementColumn::Age, locale), "66");
    EXPECT_EQ(retirementCellText(out, 25, RetirementColumn::Balance, locale), "$0.00");
    EXPECT_EQ(retirementCellText(out, 25, RetirementColumn::PaidToday, locale), "$0.04");
    EXPECT_EQ(runsOutMark(out), "Empty in year 66, at age 91");
    // Here the number is the plan year, not the row.
    EXPECT_EQ(retirementYearText(out, 40, locale), "") << "a saving year";
    EXPECT_EQ(retirementYearText(out, 67, locale), "") << "after the fund is empty";
    EXPECT_EQ(retirementYearText(out, 66, locale).rfind("Year 66 in retirement, at age 91\nBalance: $0.00\n", 0),
              0u);
    EXPECT_EQ(retirementInputLines(figures.inputs, out, locale),
              (std::vector<std::string>{"Yearly income in today's money: $3,850.37", "Fund rate in retirement: 4.00%",
                                        "Yearly raise of the income: 3.00%", "Age now: 25"}));
}

TEST(RetirementPlan, TheCsvSectionHoldsTheInputsRowsAndSentence)
{
    Session s({"start", "key Alt+C"});
    RetirementInputs in;
    fillFromPlan(in, s.plan());
    const RetirementOutcome out = retirementOutcome(in, s.plan());
    const std::string csv = retirementCsv({in, out, "At \"x\", y"});
    // The section opens with a line break, and the blank age leaves an empty last field after the
    // comma.
    EXPECT_EQ(csv.rfind("\r\nRetirement income today,Fund rate in retirement %,Yearly raise %,Age now\r\n"
                        "3850.37,4.00,3.00,\r\n\r\n"
                        "Year,Income paid,Balance,Income in today's money,Balance in today's money\r\n"
                        "41,",
                        0),
              0u)
        << csv.substr(0, 300);
    EXPECT_NE(csv.find("\r\n66,"), std::string::npos);
    // The 19 characters are the blank line, the sentence and the final line break. Quotes inside
    // the sentence are doubled and the whole is enclosed in quotes.
    EXPECT_EQ(csv.substr(csv.size() - 19), "\r\n\r\n\"At \"\"x\"\", y\"\r\n");

    // An input that does not read: empty fields and no rows, the sentence still.
    in.rate = "x";
    const RetirementOutcome bad = retirementOutcome(in, s.plan());
    // One unreadable rate empties all four input fields, even those that read, which leaves three
    // commas. The plain S is quoted too.
    EXPECT_EQ(retirementCsv({in, bad, "S"}),
              "\r\nRetirement income today,Fund rate in retirement %,Yearly raise %,Age now\r\n,,,\r\n\r\n"
              "Year,Income paid,Balance,Income in today's money,Balance in today's money\r\n\r\n"
              "\"S\"\r\n");
}

} // namespace
} // namespace tamsel
