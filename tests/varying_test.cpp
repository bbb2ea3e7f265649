// Returns that vary: the generator against its reference outputs, the table
// built in against its text, the ranks and shares, how the inputs read, and
// figures that do not depend on the number of threads. The figures of the
// defined examples are played by the golden scripts (vary_*.txt).
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"
#include "calc/numbers/pcg32.h"
#include "calc/plan/varying.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

using tamsel::Ext;

TEST(Pcg32, GivesTheReferenceOutputs)
{
    tamsel::Pcg32 g(42, 54);
    for (std::uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(g.next(), expected);
}

// below(1000) skips the outputs under (2^32 - 1000) mod 1000 = 296 and takes
// the next one mod 1000.
TEST(Pcg32, BoundedDrawsSkipTheUnevenTail)
{
    EXPECT_EQ((0u - 1000u) % 1000u, 296u);
    for (std::uint64_t seed : {0ull, 1ull, 42ull, 18446744073709551615ull}) {
        tamsel::Pcg32 raw(seed, 3), bounded(seed, 3);
        for (int i = 0; i < 2000; ++i) {
            std::uint32_t r;
            do
                r = raw.next();
            while (r < 296);
            ASSERT_EQ(bounded.below(1000), r % 1000) << "seed " << seed << ", draw " << i;
        }
    }
}

// Each built-in quantile is its line of the data file read as the nearest
// 80-bit value, the way the program reads a number text.
TEST(Varying, QuantilesAreTheTableReadExactly)
{
    std::ifstream in(TAMSEL_QUANTILES_FILE);
    ASSERT_TRUE(in) << TAMSEL_QUANTILES_FILE;
    std::string line;
    std::size_t i = 0;
    for (; std::getline(in, line); ++i) {
        ASSERT_LT(i, tamsel::QuantileCount);
        const Ext expected = tamsel::readNumber(line, tamsel::plainNumbers());
        EXPECT_EQ(std::memcmp(&tamsel::normalQuantiles()[i], &expected, 10), 0) << "line " << i + 1 << ": " << line;
    }
    EXPECT_EQ(i, tamsel::QuantileCount);
    EXPECT_EQ(tamsel::normalQuantiles()[499], -tamsel::normalQuantiles()[500]); // the table is symmetric
}

TEST(Varying, RanksAndSharesAreWholeNumbers)
{
    struct Rank {
        std::uint32_t trials, low, middle, high;
    };
    for (const Rank& r : {Rank{1, 1, 1, 1}, Rank{10, 1, 5, 9}, Rank{11, 2, 6, 10}, Rank{200, 20, 100, 180},
                          Rank{100000, 10000, 50000, 90000}}) {
        EXPECT_EQ(tamsel::bandRank(r.trials, 10), r.low) << r.trials;
        EXPECT_EQ(tamsel::bandRank(r.trials, 50), r.middle) << r.trials;
        EXPECT_EQ(tamsel::bandRank(r.trials, 90), r.high) << r.trials;
    }
    struct Share {
        std::uint64_t k, trials, tenths;
    };
    for (const Share& s : {Share{63, 200, 315}, Share{1, 3, 333}, Share{2, 3, 667}, Share{1, 16, 63},
                           Share{0, 7, 0}, Share{7, 7, 1000}, Share{99999, 100000, 1000}}) {
        EXPECT_EQ(tamsel::shareInTenths(s.k, s.trials), s.tenths) << s.k << " of " << s.trials;
    }
}

TEST(Varying, InputsReadInTheirOrder)
{
    using P = tamsel::VariationProblem;
    struct Case {
        const char *spread, *trials, *seed;
        P problem;
    };
    const Case cases[] = {
        {"10", "200", "1", P::None},
        {"0", "1", "0", P::None},
        {"100", "100000", "18446744073709551615", P::None},
        {"x", "0", "x", P::BadNumber},
        {"100.01", "0", "x", P::OutOfRange},
        {"-1", "200", "1", P::OutOfRange},
        {"10", "0", "x", P::Trials},
        {"10", "100001", "1", P::Trials},
        {"10", "+5", "1", P::Trials},
        {"10", "", "1", P::Trials},
        {"10", "200", "18446744073709551616", P::Seed},
        {"10", "200", "-1", P::Seed},
        {"10", "200", "", P::Seed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tamsel::readVariation(c.spread, c.trials, c.seed, {}).problem, c.problem)
            << c.spread << ' ' << c.trials << ' ' << c.seed;
    const auto r = tamsel::readVariation("10", "200", "18446744073709551615", {});
    EXPECT_EQ(r.variation, (tamsel::Variation{10, 200, 18446744073709551615ull}));
}

bool sameBand(const tamsel::Band& a, const tamsel::Band& b)
{
    auto same = [](const std::optional<Ext>& x, const std::optional<Ext>& y) {
        return x.has_value() == y.has_value() && (!x || std::memcmp(&*x, &*y, 10) == 0);
    };
    return same(a.low, b.low) && same(a.middle, b.middle) && same(a.high, b.high);
}

// A chain of two periods with costs, on one thread and on four: every figure
// the same to the last bit, in the saving years and in retirement.
TEST(Varying, FiguresDoNotDependOnTheThreads)
{
    std::vector<tamsel::Period> periods{{0.04L, 30, 2921.43L, 0}, {0.06L, 20, 3500, 0}};
    periods[1].initial = -tamsel::FutureValue(0.04L, 30, 2921.43L, 0);
    const tamsel::Costs costs{0.5L, 20, 15};
    const tamsel::Variation variation{12, 3001, 77};
    const tamsel::Varied one = tamsel::varyReturns(periods, costs, variation, 1);
    const tamsel::Varied four = tamsel::varyReturns(periods, costs, variation, 4);
    EXPECT_EQ(one.threadsRun, 1u);
    EXPECT_EQ(four.threadsRun, 4u);
    ASSERT_EQ(one.years.size(), 50u);
    ASSERT_EQ(four.years.size(), one.years.size());
    for (std::size_t i = 0; i < one.years.size(); ++i)
        EXPECT_TRUE(sameBand(one.years[i].band, four.years[i].band)) << "year " << i + 1;
    EXPECT_TRUE(sameBand(one.last, four.last));

    const tamsel::RetirementRates rates{3000, 4, 2};
    const tamsel::Lasts l1 = tamsel::lastsReturns(periods, tamsel::inflationBase(3), costs, variation, rates, 30, 1);
    const tamsel::Lasts l4 = tamsel::lastsReturns(periods, tamsel::inflationBase(3), costs, variation, rates, 30, 4);
    EXPECT_EQ(l4.threadsRun, 4u);
    ASSERT_EQ(l1.years.size(), 30u);
    ASSERT_EQ(l4.years.size(), 30u);
    bool someRanOut = false;
    for (std::size_t i = 0; i < l1.years.size(); ++i) {
        EXPECT_EQ(l1.years[i].paying, l4.years[i].paying) << "retirement year " << i + 1;
        EXPECT_TRUE(sameBand(l1.years[i].band, l4.years[i].band)) << "retirement year " << i + 1;
        someRanOut = someRanOut || l1.years[i].paying < variation.trials;
    }
    EXPECT_TRUE(someRanOut) << "the case should reach trials that run out";
}

} // namespace
