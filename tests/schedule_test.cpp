// The record of periods and its year-by-year schedule: which calculations
// change the record, how years run on across periods, the cut, and how a
// failed figure shows. The figures themselves are checked bit for bit
// against an MPFR model in finance_mpfr_test.
#include "calc/plan/schedule.h"
#include "calc/plan/plan_document.h"
#include "script_runner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

Period period(std::int32_t years, Ext payment = 1000, Ext rate = 0.04L, Ext initial = 0)
{
    return Period{rate, years, payment, initial};
}

std::vector<std::int32_t> yearsOf(const PeriodRecord& r)
{
    std::vector<std::int32_t> out;
    for (const Period& p : r.periods())
        out.push_back(p.years);
    return out;
}

// Each step: (reinvesting?, chain started first?, years) and the record after.
struct RecordStep {
    bool tickFirst;
    bool reinvesting;
    std::int32_t years;
    std::vector<std::int32_t> after;
};

TEST(PeriodRecord, FollowsTheModeAndStartsANewChainAfterTicking)
{
    const std::vector<RecordStep> steps = {
        {false, false, 10, {10}},         // outside the mode: that one period
        {false, false, 20, {20}},         // replaced, not added
        {true, true, 5, {5}},             // the first period after ticking: a new chain
        {false, true, 6, {5, 6}},         // then each period is added
        {false, true, 7, {5, 6, 7}},
        {true, true, 8, {8}},             // ticked again: a new chain again
        {false, false, 3, {3}},           // unticked, a plain calculation
        {false, true, 4, {3, 4}},         // in the mode without a fresh tick: added
    };
    PeriodRecord record;
    std::uint64_t revision = record.revision();
    for (const RecordStep& step : steps) {
        if (step.tickFirst) {
            record.chainStarted();
            EXPECT_EQ(record.revision(), revision) << "ticking alone leaves the record as it is";
        }
        record.calculated(period(step.years), step.reinvesting);
        EXPECT_EQ(yearsOf(record), step.after) << "after a period of " << step.years;
        EXPECT_GT(record.revision(), revision);
        revision = record.revision();
    }
}

TEST(PeriodRecord, MarksTheSalaryRaiseOnTheLastPeriodOnly)
{
    PeriodRecord record;
    record.salaryRaised(); // nothing to mark yet
    EXPECT_TRUE(record.empty());
    record.chainStarted();
    record.calculated(period(10), true);
    record.salaryRaised();
    record.calculated(period(10), true);
    ASSERT_EQ(record.periods().size(), 2u);
    EXPECT_TRUE(record.periods()[0].salaryRaised);
    EXPECT_FALSE(record.periods()[1].salaryRaised);
}

TEST(Schedule, NumbersYearsAcrossPeriodsAndSkipsEmptyOnes)
{
    const Schedule s = computeSchedule({period(2), period(0), period(-3), period(3, 500)}, inflationBase(0));
    ASSERT_EQ(s.rows.size(), 5u);
    EXPECT_FALSE(s.cut);
    const std::int32_t expectedYearOfPeriod[] = {1, 2, 1, 2, 3};
    const std::size_t expectedPeriod[] = {0, 0, 3, 3, 3};
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        EXPECT_EQ(s.rows[i].year, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(s.rows[i].yearOfPeriod, expectedYearOfPeriod[i]);
        EXPECT_EQ(s.rows[i].period, expectedPeriod[i]);
    }
    EXPECT_EQ(*s.rows[4].paidToDate, 2 * 1000 + 3 * 500);
    EXPECT_EQ(s.rows[4].paidThisYear, 500);
    // With no inflation today's money is the value itself.
    EXPECT_EQ(*s.rows[4].today, *s.rows[4].value);
}

TEST(Schedule, CutsAfterAThousandYearsOnly)
{
    struct Case {
        std::vector<std::int32_t> years;
        std::size_t rows;
        bool cut;
    };
    const Case cases[] = {
        {{1000}, 1000, false},
        {{1001}, 1000, true},
        {{999, 1}, 1000, false},
        {{999, 0, 2}, 1000, true},
        {{2147483647}, 1000, true}, // a typed term the spin box has not clamped yet
    };
    for (const Case& c : cases) {
        std::vector<Period> periods;
        for (std::int32_t n : c.years)
            periods.push_back(period(n, 1, 0));
        const Schedule s = computeSchedule(periods, inflationBase(3));
        EXPECT_EQ(s.rows.size(), c.rows) << c.years.size() << " periods";
        EXPECT_EQ(s.cut, c.cut) << c.years.size() << " periods";
        EXPECT_EQ(s.rows.back().year, 1000);
    }
}

TEST(Schedule, AFailedFigureShowsAsMissingAndTheRestOfTheRowStays)
{
    // Paid overflows in year 3 and stays failed; at -50% a year the value
    // stays below twice the payment, so value and today go on.
    const Ext huge = 0x1.8p16382L;
    const Schedule paid = computeSchedule({period(4, huge, -0.5L)}, inflationBase(0));
    ASSERT_EQ(paid.rows.size(), 4u);
    EXPECT_TRUE(paid.rows[1].paidToDate);
    EXPECT_FALSE(paid.rows[2].paidToDate);
    EXPECT_FALSE(paid.rows[3].paidToDate);
    EXPECT_TRUE(paid.rows[3].value);
    EXPECT_TRUE(paid.rows[3].today);

    // A rate of -100% fails FutureValue: no value, so no today; paid stays.
    const Schedule value = computeSchedule({period(2, 100, -1)}, inflationBase(3));
    EXPECT_FALSE(value.rows[1].value);
    EXPECT_FALSE(value.rows[1].today);
    EXPECT_EQ(*value.rows[1].paidToDate, 200);

    // An inflation of -100% makes the base 0: every today divides by zero.
    const Schedule today = computeSchedule({period(2)}, inflationBase(-100));
    EXPECT_TRUE(today.rows[1].value);
    EXPECT_FALSE(today.rows[0].today);
    EXPECT_FALSE(today.rows[1].today);
}

TEST(Schedule, DifferenceIsEmptyWhereEitherHasNoYearOrNoValue)
{
    const Schedule now = computeSchedule({period(3, 2000, 0)}, inflationBase(0));
    const Schedule pinned = computeSchedule({period(2, 1000, 0)}, inflationBase(0));
    EXPECT_EQ(*valueDifference(now, pinned, 0), 1000);
    EXPECT_EQ(*valueDifference(now, pinned, 1), *now.rows[1].value - *pinned.rows[1].value);
    EXPECT_FALSE(valueDifference(now, pinned, 2)); // the pinned plan has no third year
    EXPECT_FALSE(valueDifference(pinned, now, 2));
    const Schedule failed = computeSchedule({period(3, 100, -1)}, inflationBase(0));
    EXPECT_FALSE(valueDifference(now, failed, 0));
}

// The window's own calculations: the last year of the record is the fund
// value on show to the last bit, and only a computed fund value changes it.
class WindowSchedule : public ::testing::Test {
protected:
    void play(const std::string& script)
    {
        std::istringstream lines(script);
        std::string line;
        while (std::getline(lines, line))
            session.line(line);
    }
    PlanDocument& plan() { return *session.plan(); }
    void expectLastValueIsTheFundValue()
    {
        const Schedule s = plan().schedule();
        ASSERT_FALSE(s.rows.empty());
        ASSERT_TRUE(s.rows.back().value);
        const Ext last = *s.rows.back().value;
        const Ext fund = plan().window().state().FundValue;
        EXPECT_EQ(std::memcmp(&last, &fund, 10), 0) << "last year " << last << ", fund value " << fund;
    }
    std::ostringstream out;
    ScriptSession session{out};
};

TEST_F(WindowSchedule, LastYearIsTheFundValueInAChainWithRaisesAndTypedFigures)
{
    play("start\nkey Alt+C");
    expectLastValueIsTheFundValue();
    play("set se_Rate 0.005\nset LE_YINV 1234.56\nset le_PVal 777.77\nkey Alt+C");
    expectLastValueIsTheFundValue();
    play("set se_Rate 7\nset se_time 10\nclick cbx_Rinvest\nclick CbxAutRaise");
    for (int i = 0; i < 4; ++i) {
        play("key Alt+C");
        expectLastValueIsTheFundValue();
    }
    EXPECT_EQ(plan().record().periods().size(), 4u);
    EXPECT_EQ(plan().schedule().rows.size(), 40u);
}

TEST_F(WindowSchedule, OnlyACalculationThatComputedItsFundValueChangesTheRecord)
{
    play("start\nset se_time 5\nkey Alt+C");
    ASSERT_EQ(plan().record().periods().size(), 1u);
    const std::uint64_t before = plan().record().revision();
    play("paste se_Rate x\nkey Alt+C");                // the fund % does not read
    play("set se_time 60\nset se_Rate 100\nkey Alt+C"); // FutureValue fails (growth past 10^16)
    EXPECT_EQ(plan().record().revision(), before);
    EXPECT_EQ(plan().record().periods()[0].years, 5);
    play("set se_Rate 4\nset se_time 1\nset se_rkr 0\nclick CbxGvt\nkey Alt+C"); // InterestRate fails after
    EXPECT_NE(out.str().find("error: InterestRate."), std::string::npos);
    ASSERT_EQ(plan().record().periods().size(), 1u);
    EXPECT_EQ(plan().record().periods()[0].years, 1);
}

TEST_F(WindowSchedule, TellsItsListenerAboutCalculationsAndTheInflationRate)
{
    play("start");
    int told = 0;
    const Listeners::Subscription listening = plan().scheduleChanges().subscribe([&] { ++told; });
    play("key Alt+C");
    EXPECT_GT(told, 0);
    told = 0;
    play("set se_IRate 5");
    EXPECT_GT(told, 0);
    told = 0;
    play("set le_Salary 50000"); // contributions only: the record is unchanged
    EXPECT_EQ(told, 0);
}

} // namespace
} // namespace tamsel
