// Returns that vary: the generator against its reference outputs, the table
// built in against its text, the ranks and shares, how the inputs read, and
// figures that do not depend on the number of threads. The figures of the
// defined examples are played by the golden scripts (vary_*.txt); here
// they are reached from a plan as the window reaches them.
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"
#include "calc/numbers/pcg32.h"
#include "calc/plan/plan_document.h"
#include "calc/plan/varying.h"
#include "calc/plan/varying_plan.h"
#include "script_runner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

    // Both at once, the saving years worked out once, give the same figures.
    const tamsel::VariedAndLasts both =
        tamsel::varyAndLast(periods, tamsel::inflationBase(3), costs, variation, rates, 30, 4);
    ASSERT_EQ(both.varied.years.size(), one.years.size());
    for (std::size_t i = 0; i < one.years.size(); ++i)
        EXPECT_TRUE(sameBand(one.years[i].band, both.varied.years[i].band)) << "year " << i + 1;
    ASSERT_EQ(both.lasts.years.size(), l1.years.size());
    for (std::size_t i = 0; i < l1.years.size(); ++i) {
        EXPECT_EQ(l1.years[i].paying, both.lasts.years[i].paying) << "retirement year " << i + 1;
        EXPECT_TRUE(sameBand(l1.years[i].band, both.lasts.years[i].band)) << "retirement year " << i + 1;
    }
}

// Watched, a run counts every trial-year it works out and gives the same
// figures; asked to stop, it ends early and says so.
TEST(Varying, ARunIsWatchedAndStoppedWithoutChangingItsFigures)
{
    const std::vector<tamsel::Period> periods{{0.04L, 40, 2921.43L, 0}};
    const tamsel::Variation variation{10, 5000, 3};
    const tamsel::RetirementRates rates{3000, 4, 3};
    const tamsel::Lasts plain = tamsel::lastsReturns(periods, tamsel::inflationBase(3), {}, variation, rates, 30, 2);
    tamsel::TrialsProgress watched;
    const tamsel::Lasts seen =
        tamsel::lastsReturns(periods, tamsel::inflationBase(3), {}, variation, rates, 30, 2, &watched);
    EXPECT_EQ(watched.total.load(), 5000u * 70u);
    EXPECT_EQ(watched.done.load(), watched.total.load());
    EXPECT_EQ(watched.percent(), 100);
    ASSERT_EQ(seen.years.size(), plain.years.size());
    for (std::size_t i = 0; i < plain.years.size(); ++i) {
        EXPECT_EQ(seen.years[i].paying, plain.years[i].paying) << "retirement year " << i + 1;
        EXPECT_TRUE(sameBand(seen.years[i].band, plain.years[i].band)) << "retirement year " << i + 1;
    }

    tamsel::VariationJob job{periods, {}, {10, 100000, 3}, tamsel::LastsRequest{tamsel::inflationBase(3), rates, 1000, {}}};
    tamsel::TrialsProgress stopped;
    stopped.stop = true;
    const tamsel::VariationOutcome out = tamsel::runVariation(job, 2, &stopped);
    EXPECT_TRUE(out.stopped);
    EXPECT_LT(stopped.done.load(), stopped.total.load() / 10) << "it ends within the first block of years";
}

// A driver session: the plan as the window works on it.
struct Session {
    std::ostringstream out;
    tamsel::ScriptSession driver{out};
    explicit Session(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines)
            driver.line(line);
    }
    tamsel::PlanDocument& plan() { return *driver.plan(); }
};

// The start plan with spread 10, 200 trials and seed 1, reached from the
// plan: with the retirement years shown and their start inputs (the income
// that lasts 25 years, $3,850.37 in today's money, at 4 % raised 3 %) 63 of
// the 200 trials pay the 25 years, as `lasts 3850.37 4 3 25` gives.
TEST(VaryingPlan, TheStartPlansTrialsReachedFromThePlan)
{
    struct Case {
        const char* name;
        const char* locale; // a driver line, or none
        bool retirementShown;
        const char* ageNow;
        const char* until; // years, or an age after "age "
        const char* rate;  // typed, or followed from the plan
        const char* sentence;
    };
    const Case cases[] = {
        {"years", nullptr, true, "", "25", nullptr,
         "The income of $3,850.37 a year in today's money lasts until year 65 in 63 of 200 trials (31.5 %)."},
        {"with an age", nullptr, true, "25", "25", nullptr,
         "The income of $3,850.37 a year in today's money lasts until year 65 (age 90) in 63 of 200 trials "
         "(31.5 %)."},
        {"until an age", nullptr, true, "25", "age 90", nullptr,
         "The income of $3,850.37 a year in today's money lasts until year 65 (age 90) in 63 of 200 trials "
         "(31.5 %)."},
        {"comma locale", "locale , . \u20AC 3 8", true, "", "25", nullptr,
         "The income of 3.850,37 \u20AC a year in today's money lasts until year 65 in 63 of 200 trials (31,5 %)."},
        {"retirement not shown", nullptr, false, "", "25", nullptr, ""},
        {"a rate that does not read", nullptr, true, "", "25", "x", ""},
        {"years that do not read", nullptr, true, "", "0", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        if (c.locale)
            lines.emplace_back(c.locale);
        lines.insert(lines.end(), {"start", "key Alt+C"});
        Session s(lines);
        tamsel::PlanDocument& plan = s.plan();
        plan.variationInputs() = {"10", "200", "1", true};
        tamsel::RetirementInputs& r = plan.retirementInputs();
        r.shown = c.retirementShown;
        r.ageNow = c.ageNow;
        const std::string until = c.until;
        r.untilAge = until.rfind("age ", 0) == 0;
        r.lastsUntil = r.untilAge ? until.substr(4) : until;
        if (c.rate) {
            r.rate = c.rate;
            r.rateOwn = true;
        }
        const std::optional<tamsel::VariationJob> job = tamsel::variationJob(plan);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->variation, (tamsel::Variation{10, 200, 1}));
        EXPECT_EQ(job->lasts.has_value(), *c.sentence != 0);
        const tamsel::VariationOutcome out = tamsel::runVariation(*job);
        const tamsel::LocaleSettings& locale = plan.window().form().locale();
        ASSERT_EQ(out.varied.years.size(), 40u);
        EXPECT_EQ(tamsel::fixedText(*out.varied.years[39].band.middle, tamsel::plainNumbers()), "235479.24");
        EXPECT_EQ(tamsel::lastsSentence(out, locale), c.sentence);
        if (!job->lasts)
            continue;
        EXPECT_EQ(tamsel::fixedText(job->lasts->rates.income, tamsel::plainNumbers()), "3850.37");
        EXPECT_EQ(job->lasts->years, 25);
        ASSERT_TRUE(out.lasts);
        ASSERT_EQ(out.lasts->years.size(), 25u);
        EXPECT_EQ(out.lasts->years[0].paying, 200u);
        EXPECT_EQ(out.lasts->years[6].paying, 199u) << "the first trial runs out in year 47";
        EXPECT_EQ(out.lasts->years[24].paying, 63u);
        EXPECT_EQ(tamsel::fixedText(*out.lasts->years[24].band.high, tamsel::plainNumbers()), "295234.89");
    }
}

// The boxes of the part that do not read give no trials at all.
TEST(VaryingPlan, NoTrialsWhileABoxDoesNotRead)
{
    Session s({"start", "key Alt+C"});
    s.plan().variationInputs() = {"10", "0", "1", true};
    EXPECT_FALSE(tamsel::variationJob(s.plan()));
}

} // namespace
