// The retirement phase: where it starts, how a drawdown ends (running out,
// the 1,000-year cap, a failure), the income that lasts N years, and how the
// inputs are read. The figures themselves are checked bit for bit against an
// MPFR model in finance_mpfr_test; the golden scripts check them as shown.
#include "calc/numbers/failure.h"
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/retirement.h"
#include "calc/plan/schedule.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {
namespace {

Period period(std::int32_t years, Ext payment = 1000, Ext rate = 0.04L, Ext initial = 0)
{
    return Period{rate, years, payment, initial};
}

Ext fundValue(const Period& p) { return neg(FutureValue(p.rate, p.years, p.payment, p.initial)); }

// The phase starts after every year of the record, from the value of the
// last year there is: a last period without years adds none, and a value
// that fails or is not above zero leaves no phase.
TEST(FundAtRetirement, StartsFromTheLastYearOfTheRecord)
{
    constexpr std::int32_t Max = INT32_MAX;
    struct Case {
        const char* what;
        std::vector<Period> record;
        std::optional<std::int64_t> years; // empty: no phase
        std::size_t from = 0;              // the period whose last year is F
    } cases[] = {
        {"no period", {}, std::nullopt},
        {"one period", {period(40, 2921.43L)}, 40, 0},
        {"a chain", {period(10), period(10, 1200, 0.05L, 12000)}, 20, 1},
        {"a last period of 0 years", {period(10), period(12, 1200), period(0, 5000)}, 22, 1},
        {"a last period of -3 years", {period(10), period(-3, 5000)}, 10, 0},
        {"only periods without years", {period(0), period(-1)}, std::nullopt},
        {"a fund of 0", {period(5, 0)}, std::nullopt},
        {"a fund below 0", {period(5, -100)}, std::nullopt},
        {"a value that fails (growth past 10^16)", {period(10), period(54, 1000, 1.0L)}, std::nullopt},
        {"years past 2^31", {period(Max, 1, 0), period(Max, 1, 0), period(7, 1, 0)}, 2 * std::int64_t{Max} + 7, 2},
    };
    for (const Case& c : cases) {
        const auto fund = fundAtRetirement(c.record);
        ASSERT_EQ(fund.has_value(), c.years.has_value()) << c.what;
        if (!fund)
            continue;
        EXPECT_EQ(fund->years, *c.years) << c.what;
        EXPECT_EQ(fund->value, fundValue(c.record[c.from])) << c.what;
    }
}

RetirementRates rates(Ext income, Ext rate, Ext raise) { return RetirementRates{income, rate, raise}; }

// With no growth, no raise and no inflation every figure is exact, so the end
// of the phase can be placed to the year: a fund that covers the income to
// the cent pays it in full and is empty only the year after; the 1000th year
// is the last one worked out.
TEST(Drawdown, EndsInTheYearTheFundCannotPayInFull)
{
    const FundAtRetirement fund{40, 0};
    struct Case {
        Ext fund, income;
        std::size_t years; // shown
        DrawdownEnd end;
        Ext lastPaid, lastBalance;
    } cases[] = {
        {3, 1, 4, DrawdownEnd::RunsOut, 0, 0},               // years 1-3 pay 1, year 4 has nothing
        {2.5L, 1, 3, DrawdownEnd::RunsOut, 0.5L, 0},          // year 3 pays what is left
        {999.5L, 1, 1000, DrawdownEnd::RunsOut, 0.5L, 0},     // runs out in the last year worked out
        {1000, 1, 1000, DrawdownEnd::LastsBeyond, 1, 0},      // paid in full to the end, empty after it
        {1000.5L, 1, 1000, DrawdownEnd::LastsBeyond, 1, 0.5L},
        {1, 0, 1000, DrawdownEnd::LastsBeyond, 0, 1},         // no income: the fund stays
        {1, -1, 1000, DrawdownEnd::LastsBeyond, -1, 1001},    // a negative income pays in
    };
    for (const Case& c : cases) {
        FundAtRetirement f = fund;
        f.value = c.fund;
        const Drawdown d = drawdown(f, 1, rates(c.income, 0, 0));
        const std::string what = "fund " + std::to_string(static_cast<double>(c.fund)) + ", income " +
                                 std::to_string(static_cast<double>(c.income));
        ASSERT_EQ(d.years.size(), c.years) << what;
        EXPECT_EQ(d.end, c.end) << what;
        EXPECT_EQ(d.failedYear, 0) << what;
        const RetirementYear& last = d.years.back();
        EXPECT_EQ(last.paid, c.lastPaid) << what;
        EXPECT_EQ(last.balance, c.lastBalance) << what;
        for (std::size_t i = 0; i < d.years.size(); ++i) {
            const RetirementYear& y = d.years[i];
            ASSERT_EQ(y.k, static_cast<std::int32_t>(i + 1)) << what;
            EXPECT_EQ(y.year, 40 + y.k) << what;
            EXPECT_GE(y.balance, 0) << what << ", year " << y.k;
            EXPECT_EQ(y.paidToday, y.paid) << what; // no inflation
        }
    }
}

// A year in which an operation fails is not shown and ends the phase; a
// failure before the first year's income counts as year 1.
TEST(Drawdown, StopsAtTheYearThatCannotBeComputed)
{
    const FundAtRetirement fund{3, 9119.54L};
    struct Case {
        const char* what;
        Ext base;
        RetirementRates in;
        std::int32_t failedYear;
    } cases[] = {
        {"inflation of -100%: today's money divides by 0", 0, rates(1000, 4, 3), 1},
        {"the first year's income overflows", 1.03L, rates(LDBL_MAX, 4, 3), 1},
        {"the growth overflows in year 2", 1.03L, rates(1000, 1e4000L, 3), 2},
        {"the raise overflows in year 3", 1.03L, rates(0, 4, 1e4000L), 3}, // 0 x raise^2
        {"today's money overflows in year 1", 1e3000L, rates(0, 4, 3), 1},
    };
    for (const Case& c : cases) {
        const Drawdown d = drawdown(fund, c.base, c.in);
        EXPECT_EQ(d.end, DrawdownEnd::CannotCompute) << c.what;
        EXPECT_EQ(d.failedYear, c.failedYear) << c.what;
        EXPECT_EQ(d.years.size(), static_cast<std::size_t>(c.failedYear - 1)) << c.what;
    }
}

// Year counts past 2^31 reach the powers whole: with a base of 1 every power
// is 1, and with any other base it overflows or vanishes instead of wrapping
// round to a small exponent.
TEST(Drawdown, YearCountsPast32BitsAreNotCut)
{
    const std::int64_t years = 3 * std::int64_t{INT32_MAX};
    const FundAtRetirement fund{years, 1000};
    const Drawdown flat = drawdown(fund, 1, rates(100, 0, 0));
    ASSERT_EQ(flat.years.size(), 11u);
    EXPECT_EQ(flat.years.front().year, years + 1);
    EXPECT_EQ(flat.years.back().year, years + 11);
    EXPECT_EQ(flat.end, DrawdownEnd::RunsOut);

    const Drawdown grown = drawdown(fund, 1.01L, rates(100, 0, 0));
    EXPECT_EQ(grown.end, DrawdownEnd::CannotCompute); // 1.01^(3 x 2^31) overflows
    EXPECT_TRUE(grown.years.empty());

    // 0.99^(3 x 2^31 + 1) vanishes, and today's money divides by it.
    EXPECT_FALSE(incomeTo(fund, 0.99L, 1, rates(0, 0, 0)));
}

// The income that lasts N years empties the fund at the end of year N: with
// no growth and no raise it is the fund shared out evenly. Its failures:
// a sum of 0 (no growth and no income left after year 1), and today's money
// at an inflation of -100%.
TEST(IncomeTo, SharesTheFundOverTheYears)
{
    const FundAtRetirement fund{40, 1000};
    const auto even = incomeTo(fund, 1, 4, rates(0, 0, 0));
    ASSERT_TRUE(even);
    EXPECT_EQ(even->first, 250);
    EXPECT_EQ(even->today, 250);
    const auto deflated = incomeTo(fund, 2, 1, rates(0, 0, 0));
    ASSERT_TRUE(deflated);
    EXPECT_EQ(deflated->first, 1000);
    EXPECT_EQ(deflated->today, 1000 / ipow(2, 41));

    const auto noGrowth = incomeTo(fund, 1, 1, rates(0, -100, 3)); // 1000 x 0 / 1
    ASSERT_TRUE(noGrowth);
    EXPECT_EQ(noGrowth->first, 0);
    EXPECT_FALSE(incomeTo(fund, 1, 2, rates(0, -100, -100))) << "0 x 0 + 0^1 = 0: 0 / 0";
    EXPECT_FALSE(incomeTo(fund, 0, 2, rates(0, 4, 3))) << "today's money divides by 0";
}

// Drawing the unrounded income that lasts N years ends the phase in year N,
// or in year N + 1 with the crumbs the rounding left, over the usual range of
// rates and the whole range of years.
TEST(IncomeTo, DrawnDownEndsInTheLastYearOrJustAfter)
{
    const FundAtRetirement fund{40, 277610.39L};
    struct Case {
        std::int32_t years;
        Ext rate, raise, inflation;
    } cases[] = {
        {25, 4, 3, 3}, {1, 4, 3, 3},  {2, 0, 0, 0},  {1000, 4, 3, 3}, {1000, 0, 0, 0},
        {30, 20, 0, 5}, {40, 1, 10, 2}, {500, 2, 2, 2}, {100, -5, 3, 0}, {999, 3, 4, 1},
    };
    for (const Case& c : cases) {
        const Ext base = add(mul(c.inflation, 0.01L), 1);
        const auto income = incomeTo(fund, base, c.years, rates(0, c.rate, c.raise));
        ASSERT_TRUE(income) << c.years;
        const Drawdown d = drawdown(fund, base, rates(income->today, c.rate, c.raise));
        const auto last = static_cast<std::int32_t>(d.years.size());
        const bool ends = d.end == DrawdownEnd::RunsOut ? last == c.years || last == c.years + 1
                                                        : d.end == DrawdownEnd::LastsBeyond && c.years == 1000;
        EXPECT_TRUE(ends) << c.years << " years at " << static_cast<double>(c.rate) << "%, raised "
                          << static_cast<double>(c.raise) << "%: " << last << " years shown";
    }
}

TEST(RetirementInputs, YearsAreDigitsFrom1To1000)
{
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"1", 1},           {"25", 25},        {"1000", 1000},  {"0025", 25},   {"0", std::nullopt},
        {"1001", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"-5", std::nullopt},
        {"+5", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt}, {"25.0", std::nullopt},
        {"1e2", std::nullopt}, {"99999999999999999999", std::nullopt}, {"\xd9\xa5", std::nullopt}, // Arabic-Indic 5
    };
    for (const auto& [text, years] : cases)
        EXPECT_EQ(readRetirementYears(text), years) << '"' << text << '"';
}

TEST(RetirementInputs, AmountsReadWithTheLocalesSeparator)
{
    LocaleSettings comma;
    comma.decimalSeparator = U',';
    comma.thousandSeparator = U'.';
    const auto read = readRetirementRates("3850,37", "4,5", "-3", comma);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->income, readNumber("3850,37", comma));
    EXPECT_EQ(read->ratePercent, 4.5L);
    EXPECT_EQ(read->raisePercent, -3);
    EXPECT_FALSE(readRetirementRates("3850.37", "4", "3", comma));
    EXPECT_FALSE(readRetirementRates("1", "", "3", LocaleSettings{}));
    EXPECT_FALSE(readRetirementRates("1", "4", "1e5000", LocaleSettings{}));
}

} // namespace
} // namespace tamsel
