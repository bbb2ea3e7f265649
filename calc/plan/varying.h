#pragma once
// Returns that vary: the plan worked out over many possible futures, each
// year's rate drawn around the plan's from a fixed table of normal quantiles
// by a seeded PCG32 of the trial's own. A trial depends on the seed and its
// index alone, so the figures are the same on every machine and with any
// number of threads; every operation is the checked 80-bit arithmetic.
#include "calc/plan/costs.h"
#include "calc/numbers/ext80.h"
#include "calc/numbers/locale_settings.h"
#include "calc/plan/retirement.h"
#include "calc/plan/schedule.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

inline constexpr std::uint32_t MaxTrials = 100000;
inline constexpr std::size_t QuantileCount = 1000;

// The table the draws index: the standard normal quantile of
// (i + 0.5) / 1000, i = 0 ... 999.
const Ext* normalQuantiles();

struct Variation {
    Ext spreadPercent = 10;     // the yearly rates' standard deviation in percent points
    std::uint32_t trials = 10000;
    std::uint64_t seed = 1;

    bool operator==(const Variation&) const = default;
};

enum class VariationProblem { None, BadNumber, OutOfRange, Trials, Seed };

struct VariationReading {
    Variation variation;
    VariationProblem problem = VariationProblem::None;
};

// The spread reads as the boxes read, 0 to 100; the trials are digits only,
// 1 to MaxTrials; the seed digits only, 0 to 2^64 - 1. Checked in that order.
VariationReading readVariation(std::string_view spread, std::string_view trials, std::string_view seed,
                               const LocaleSettings& locale);

// A whole number of digits only, at most `most`; empty otherwise.
std::optional<std::uint64_t> readDigits(std::string_view text, std::uint64_t most);

// The trials' balances at the ranks of one in ten, the middle and nine in
// ten (nearest rank). Empty when a trial's operation failed by then.
struct Band {
    std::optional<Ext> low, middle, high;
};

// The ranks (1 is the smallest) of a band among n trials: ceil(n x p / 100).
std::uint32_t bandRank(std::uint32_t trials, std::uint32_t percent);

// The band in today's money for year `year` from now: each figure divided
// by the whole-number power(base, year), the very division the schedule
// makes of its value, so a spread of 0 gives its today's money to the cent.
// A figure whose division fails is empty.
Band bandInToday(const Band& band, Ext inflationBase, std::int64_t year);

struct VaryYear {
    std::int64_t year = 0;
    Band band;
};

struct Varied {
    std::vector<VaryYear> years; // at most MaxScheduleYears
    bool cut = false;
    std::int64_t lastYear = 0;   // T: every year of the record
    Band last;                   // the band of year T
    std::optional<Ext> plan;     // the plan's value of year T (after costs when they count)
    unsigned threadsRun = 1;     // the most threads that worked at once
};

// A run watched, and stopped, from another thread: the trial-years worked
// out so far out of those the run takes. Once asked to stop, a run ends
// soon with figures that are incomplete, to be dropped. Watching changes no
// figure.
struct TrialsProgress {
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> stop{false};

    // Done so far in whole percent, 0 to 100.
    int percent() const;
};

// Every trial over the record's saving years. No year: `years` is empty and
// lastYear 0. threads 0: as many as are worth it on this machine.
Varied varyReturns(const std::vector<Period>& periods, const Costs& costs, const Variation& variation,
                   unsigned threads = 0, TrialsProgress* progress = nullptr);

struct LastsYear {
    std::int32_t k = 0;
    std::int64_t year = 0;     // T + k, from now
    std::uint32_t paying = 0;  // trials that paid year k in full
    Band band;                 // the balances, 0 for a trial that ran out
};

enum class LastsEnd { Worked, NoYears, CannotCompute };

struct Lasts {
    LastsEnd end = LastsEnd::Worked;
    std::vector<LastsYear> years;
    unsigned threadsRun = 1;
};

// Every trial on into retirement, drawing a yearly income that keeps its
// value (rates.income in today's money) for `years` years at the fund rate
// rates.ratePercent, varied as the saving years are.
Lasts lastsReturns(const std::vector<Period>& periods, Ext inflationBase, const Costs& costs,
                   const Variation& variation, const RetirementRates& rates, std::int32_t years,
                   unsigned threads = 0, TrialsProgress* progress = nullptr);

// Both at once, the saving years worked out once: the same figures as
// varyReturns and lastsReturns give apart.
struct VariedAndLasts {
    Varied varied;
    Lasts lasts;
};
VariedAndLasts varyAndLast(const std::vector<Period>& periods, Ext inflationBase, const Costs& costs,
                           const Variation& variation, const RetirementRates& rates, std::int32_t years,
                           unsigned threads = 0, TrialsProgress* progress = nullptr);

// K x 100 / trials rounded half up to tenths, worked out in whole numbers:
// the share of trials, in tenths of a percent.
std::uint64_t shareInTenths(std::uint64_t k, std::uint64_t trials);
// That share as "31.5 %", with the locale's decimal separator.
std::string shareText(std::uint64_t k, std::uint64_t trials, const LocaleSettings& locale);

} // namespace tamsel
