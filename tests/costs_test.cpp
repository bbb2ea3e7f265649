// Fees and tax: how the three inputs read, and the cent rule that makes the
// parts shown side by side add up. The figures themselves are checked
// against MPFR (finance_mpfr_test) and by the golden scripts.
#include "calc/plan/costs.h"
#include "calc/numbers/numtext.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tamsel::Costs;
using tamsel::CostsProblem;
using tamsel::Ext;

tamsel::LocaleSettings dotLocale() { return {}; }

tamsel::LocaleSettings commaLocale()
{
    tamsel::LocaleSettings s;
    s.decimalSeparator = U',';
    s.thousandSeparator = U'.';
    return s;
}

TEST(Costs, ReadAsTheBoxesReadAndHeldToTheirRanges)
{
    struct Case {
        const char* fee;
        const char* fixed;
        const char* tax;
        bool comma;
        CostsProblem problem;
    };
    const Case cases[] = {
        {"1", "36", "28", false, CostsProblem::None},
        {"0", "0", "0", false, CostsProblem::None},
        {"100", "1e9", "100", false, CostsProblem::None},
        {"-0", "0", "0", false, CostsProblem::None}, // minus zero is zero
        {"0,5", "10,5", "15", true, CostsProblem::None},
        {"x", "36", "28", false, CostsProblem::BadNumber},
        {"1", "", "28", false, CostsProblem::BadNumber},
        {"1", "36", "2,8", false, CostsProblem::BadNumber},
        {"1.5", "0", "0", true, CostsProblem::BadNumber}, // the comma locale's point is no separator
        {"100.01", "0", "0", false, CostsProblem::OutOfRange},
        {"-0.01", "0", "0", false, CostsProblem::OutOfRange},
        {"0", "-0.01", "0", false, CostsProblem::OutOfRange},
        {"0", "0", "101", false, CostsProblem::OutOfRange},
        {"0", "0", "-1", false, CostsProblem::OutOfRange},
        {"x", "-1", "0", false, CostsProblem::BadNumber}, // a text that does not read is told first
    };
    for (const Case& c : cases) {
        const tamsel::CostsReading r =
            tamsel::readCosts(c.fee, c.fixed, c.tax, c.comma ? commaLocale() : dotLocale());
        EXPECT_EQ(r.problem, c.problem) << c.fee << ' ' << c.fixed << ' ' << c.tax;
    }
    const tamsel::CostsReading r = tamsel::readCosts("0,5", "10,5", "15", commaLocale());
    EXPECT_EQ(r.costs, (Costs{0.5L, 10.5L, 15}));
}

TEST(Costs, CountOnlyWhenOneIsAboveZero)
{
    EXPECT_FALSE(Costs{}.any());
    EXPECT_TRUE((Costs{0, 0.01L, 0}).any());
    EXPECT_TRUE((Costs{0, 0, 28}).any());
    EXPECT_EQ((Costs{1, 36, 28}).taxOnly(), (Costs{0, 0, 28}));
}

// The rate after costs of the worked example, and a year of loss, where the
// tax is a credit: -10% taxed at 28% is -7.2%, less a 1% fee of 0.928.
TEST(Costs, RateAfterCosts)
{
    const Costs example{1, 36, 28};
    EXPECT_NEAR(static_cast<double>(tamsel::netRate(0.04L, example)), 0.018512, 1e-15);
    EXPECT_NEAR(static_cast<double>(tamsel::netRate(-0.1L, example)), -0.072 - 0.00928, 1e-15);
    for (Ext r : {0.04L, -0.5L, 0.0L, 3.0L, -0.99L})
        EXPECT_EQ(tamsel::netRate(r, Costs{}), r) << "no costs leave the rate as it is";
}

// The difference is worked out from the shown cents, not from the values
// behind them, so that shown parts add up to the shown whole.
TEST(Costs, ShownDifferenceAddsUpToTheCent)
{
    struct Case {
        std::optional<Ext> a, b;
        const char* shown; // nullptr: none
    };
    const Case cases[] = {
        {0.125L, 0.114L, "0.02"},      // 0.13 - 0.11, though the values differ by 0.011
        {277610.39L, 168772.8L, "108837.59"},
        {1.004L, 2.006L, "-1.01"},     // 1.00 - 2.01
        {0.004L, -0.004L, "0.00"},     // both shown as 0.00
        {-245.26L, 9119.54L, "-9364.80"},
        {1e20L, 1, "1E20"},            // exponent form: the 80-bit subtraction
        {std::nullopt, 1, nullptr},
        {1, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<Ext> d = tamsel::shownDifference(c.a, c.b);
        if (!c.shown) {
            EXPECT_FALSE(d);
            continue;
        }
        ASSERT_TRUE(d) << c.shown;
        EXPECT_EQ(tamsel::fixedText(*d, dotLocale()), c.shown);
    }
}

// The cents are read off the fixed text itself, at every size up to the
// exponent form.
TEST(Costs, FixedCentsAreTheShownCents)
{
    for (Ext v : {0.125L, -1234.565L, -0.001L, 0.0L, 999999999999.99L, 12345678901234.5L, 99999999999999.99L,
                  -31415926535.8979L, 1e15L, 1e300L}) {
        const std::string text = tamsel::fixedText(v, dotLocale());
        const std::optional<std::int64_t> cents = tamsel::fixedCents(v);
        if (text.find('E') != std::string::npos) {
            EXPECT_FALSE(cents) << text;
            continue;
        }
        ASSERT_TRUE(cents) << text;
        std::string digits = text;
        digits.erase(digits.find('.'), 1);
        EXPECT_EQ(*cents, std::stoll(digits)) << text;
    }
}

} // namespace
