#include "calc/plan/varying.h"

#include "calc/numbers/failure.h"
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"
#include "calc/numbers/pcg32.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>

namespace tamsel {

namespace {

const Ext Quantiles[QuantileCount] = {
#include "normal_quantiles.inc"
};

// A trial whose operation failed keeps NaN as its balance: the checked
// arithmetic never makes one, so it cannot be taken for a balance.
constexpr Ext FailedBalance = std::numeric_limits<Ext>::quiet_NaN();

bool failed(Ext balance) { return balance != balance; }

// Runs fn(lo, hi) over [0, n) split into `threads` parts, each on a thread of
// its own (the caller's thread takes the first). Gives how many ran.
template <class F> unsigned parallelFor(unsigned threads, std::size_t n, F&& fn)
{
    threads = static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(threads, n)));
    if (threads == 1) {
        fn(std::size_t{0}, n);
        return 1;
    }
    auto part = [&](unsigned t) { return n * t / threads; };
    std::vector<std::thread> others;
    others.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t)
        others.emplace_back([&fn, &part, t] { fn(part(t), part(t + 1)); });
    fn(part(0), part(1));
    for (std::thread& th : others)
        th.join();
    return threads;
}

unsigned threadsFor(std::uint32_t trials, unsigned asked)
{
    if (asked > 0)
        return asked;
    // A thread pays for itself from a few thousand trials.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores, 1 + trials / 2500);
}

// One period with years, as every trial walks it.
struct Stage {
    Ext rate = 0;
    std::int32_t years = 0;
    std::optional<Ext> payment; // the total invested less the fixed fee
    Ext initial = 0;
    bool first = false;
    // The plan's value of the last year of the stage before: a trial carries
    // on the same share of its own balance.
    std::optional<Ext> previousGross;
};

std::vector<Stage> stagesOf(const std::vector<Period>& periods, const Costs& costs)
{
    std::vector<Stage> stages;
    std::optional<Ext> gross;
    for (const Period& p : periods) {
        if (p.years <= 0)
            continue;
        Stage s;
        s.rate = p.rate;
        s.years = p.years;
        s.payment = figureOrEmpty([&] { return sub(p.payment, costs.fixedFee); });
        s.initial = p.initial;
        s.first = stages.empty();
        s.previousGross = gross;
        stages.push_back(s);
        gross = figureOrEmpty([&] { return neg(FutureValue(p.rate, p.years, p.payment, p.initial)); });
    }
    return stages;
}

// The band of one year's balances; `scratch` is the caller's to reuse.
Band bandOf(const Ext* balances, std::size_t n, std::vector<Ext>& scratch)
{
    if (std::any_of(balances, balances + n, failed))
        return {};
    scratch.assign(balances, balances + n);
    const auto trials = static_cast<std::uint32_t>(n);
    // Each rank is at or above the one before, so each search starts there.
    std::size_t from = 0;
    auto at = [&](std::uint32_t percent) {
        const std::size_t i = bandRank(trials, percent) - 1;
        std::nth_element(scratch.begin() + static_cast<std::ptrdiff_t>(from),
                         scratch.begin() + static_cast<std::ptrdiff_t>(i), scratch.end());
        from = i;
        return scratch[i];
    };
    Band b;
    b.low = at(10);
    b.middle = at(50);
    b.high = at(90);
    return b;
}

// Every trial's generator and balance, worked out a block of years at a time
// across the trials, so that memory grows with the trials and not with the
// years. Within a block each thread takes its share of the trials; then the
// years of the block that are asked for are ranked, a share each.
class Trials {
public:
    Trials(const Variation& v, const Costs& costs, unsigned threads, TrialsProgress* progress)
        : trials_(v.trials), threads_(threadsFor(v.trials, threads)), generators_(v.trials), balances_(v.trials, 0),
          spread_(mul(v.spreadPercent, 0.01L)), costs_(costs), progress_(progress)
    {
        for (std::uint32_t j = 0; j < trials_; ++j)
            generators_[j] = Pcg32(v.seed, j);
        block_ = std::clamp<std::size_t>(2'000'000 / trials_, 1, 64);
        years_.resize(block_ * trials_);
    }

    // A rate drawn around `rate` for trial j: rate + spread x Z[index], no
    // lower than -1, then after costs when they count.
    Ext rateAround(std::size_t j, Ext rate)
    {
        const Ext z = Quantiles[generators_[j].below(QuantileCount)];
        Ext x = add(rate, mul(spread_, z));
        if (x < -1)
            x = -1;
        return costs_.any() ? netRate(x, costs_) : x;
    }

    // Runs `count` years. begin(from, n) is called before each block of
    // years [from, from + n); advance(i, j) steps trial j through year i and
    // gives its balance, NaN once failed; seen(i, band) is called for each
    // year i that ranked(i) asks for (from several threads, each year once).
    template <class Begin, class Advance, class Ranked, class Seen>
    void run(std::int64_t count, Begin&& begin, Advance&& advance, Ranked&& ranked, Seen&& seen)
    {
        const auto block = static_cast<std::int64_t>(block_);
        for (std::int64_t from = 0; from < count && !stopped(); from += block) {
            const auto n = static_cast<std::size_t>(std::min(block, count - from));
            begin(from, n);
            note(parallelFor(threads_, trials_, [&](std::size_t lo, std::size_t hi) {
                // Told a few thousand trial-years at a time: often enough
                // to watch, seldom enough to cost nothing.
                std::uint64_t untold = 0;
                for (std::size_t j = lo; j < hi; ++j) {
                    for (std::size_t i = 0; i < n; ++i)
                        years_[i * trials_ + j] = advance(from + static_cast<std::int64_t>(i), j);
                    if (!progress_)
                        continue;
                    untold += n;
                    if (untold >= 4096) {
                        progress_->done.fetch_add(untold, std::memory_order_relaxed);
                        untold = 0;
                        if (stopped())
                            break;
                    }
                }
                if (progress_)
                    progress_->done.fetch_add(untold, std::memory_order_relaxed);
            }));
            if (stopped())
                return;
            std::vector<std::size_t> asked;
            for (std::size_t i = 0; i < n; ++i)
                if (ranked(from + static_cast<std::int64_t>(i)))
                    asked.push_back(i);
            note(parallelFor(threads_, asked.size(), [&](std::size_t lo, std::size_t hi) {
                std::vector<Ext> scratch;
                for (std::size_t r = lo; r < hi; ++r) {
                    const std::size_t i = asked[r];
                    seen(from + static_cast<std::int64_t>(i), bandOf(&years_[i * trials_], trials_, scratch));
                }
            }));
        }
    }

    Ext& balance(std::size_t j) { return balances_[j]; }
    std::uint32_t count() const { return trials_; }
    unsigned threadsRun() const { return threadsRun_; }
    // Adds `years` years of every trial to the work the run is watched for.
    void willRun(std::int64_t years)
    {
        if (progress_ && years > 0)
            progress_->total.fetch_add(static_cast<std::uint64_t>(years) * trials_, std::memory_order_relaxed);
    }
    bool stopped() const { return progress_ && progress_->stop.load(std::memory_order_relaxed); }

private:
    void note(unsigned ran) { threadsRun_ = std::max(threadsRun_, ran); }

    std::uint32_t trials_;
    unsigned threads_;
    std::vector<Pcg32> generators_;
    std::vector<Ext> balances_; // each trial's balance after the last year run
    Ext spread_;
    const Costs& costs_;
    std::size_t block_ = 1;
    std::vector<Ext> years_; // a block of years' balances, year by year
    TrialsProgress* progress_;
    unsigned threadsRun_ = 1;
};

// The saving years of every trial, year i (from 0) of the record's
// stages in order; ranked and seen as for Trials::run.
template <class Ranked, class Seen>
void runSavingYears(Trials& trials, const std::vector<Stage>& stages, std::int64_t count, Ranked&& ranked,
                    Seen&& seen)
{
    // The stage and the year within it of each year of a block, the same for
    // every trial: found before the block's threads start.
    std::vector<std::pair<std::size_t, std::int32_t>> where;
    std::int64_t whereFrom = 0;
    std::size_t stage = 0;
    std::int32_t k = 0;
    auto begin = [&](std::int64_t from, std::size_t n) {
        whereFrom = from;
        where.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (k == stages[stage].years) {
                ++stage;
                k = 0;
            }
            where.emplace_back(stage, ++k);
        }
    };
    auto advance = [&](std::int64_t year, std::size_t j) -> Ext {
        Ext& balance = trials.balance(j);
        if (failed(balance))
            return balance;
        const auto [s, yearOfStage] = where[static_cast<std::size_t>(year - whereFrom)];
        const Stage& st = stages[s];
        try {
            if (yearOfStage == 1) {
                if (st.first)
                    balance = st.initial;
                else if (!st.previousGross)
                    throw Failure(msg::InvalidOp); // the plan's own figure failed
                else
                    balance = *st.previousGross > 0 ? mul(st.initial, div(balance, *st.previousGross)) : st.initial;
            }
            if (!st.payment)
                throw Failure(msg::InvalidOp);
            const Ext x = trials.rateAround(j, st.rate);
            balance = add(add(balance, mul(balance, x)), *st.payment);
        } catch (const Failure&) {
            balance = FailedBalance;
        }
        return balance;
    };
    trials.run(count, begin, advance, ranked, seen);
}


// A Varied for the record, its years in place but not yet ranked.
Varied variedFor(const std::vector<Period>& periods, const Costs& costs)
{
    Varied v;
    v.lastYear = recordYears(periods);
    v.plan = fundAtEnd(periods, costs);
    if (v.lastYear == 0)
        return v;
    v.cut = v.lastYear > MaxScheduleYears;
    v.years.resize(static_cast<std::size_t>(std::min<std::int64_t>(v.lastYear, MaxScheduleYears)));
    return v;
}

// The saving years of every trial, each year's band ranked into v.
void rankSavingYears(Trials& trials, const std::vector<Period>& periods, const Costs& costs, Varied& v)
{
    const std::int64_t last = v.lastYear - 1;
    runSavingYears(
        trials, stagesOf(periods, costs), v.lastYear,
        [&](std::int64_t i) { return i < MaxScheduleYears || i == last; },
        [&](std::int64_t i, const Band& band) {
            if (i < MaxScheduleYears)
                v.years[static_cast<std::size_t>(i)] = {i + 1, band};
            if (i == last)
                v.last = band;
        });
    v.threadsRun = trials.threadsRun();
}

// What retirement takes, the same in every trial: the fund rate, and what
// is due in each year. Empty when base, the rate, the raise or the first
// income fails (or there is no saving year).
struct Retiring {
    Ext rate = 0;
    std::vector<std::optional<Ext>> due; // by year - 1
};

std::optional<Retiring> retiring(std::int64_t saving, Ext base, const RetirementRates& rates, std::int32_t years)
{
    if (saving == 0)
        return std::nullopt;
    Retiring r;
    Ext raise = 0, first = 0;
    try {
        r.rate = mul(rates.ratePercent, 0.01L);
        raise = add(mul(rates.raisePercent, 0.01L), 1);
        first = mul(rates.income, ipow(base, saving + 1));
    } catch (const Failure&) {
        return std::nullopt;
    }
    r.due.resize(static_cast<std::size_t>(years));
    for (std::int32_t k = 1; k <= years; ++k)
        r.due[static_cast<std::size_t>(k - 1)] = figureOrEmpty([&] { return mul(first, ipow(raise, k - 1)); });
    return r;
}

// Why retirement was not worked out: no saving year, or its figures failed.
Lasts lastsEnded(std::int64_t saving)
{
    Lasts result;
    result.end = saving == 0 ? LastsEnd::NoYears : LastsEnd::CannotCompute;
    return result;
}

// Every trial on from the balance of its last saving year into retirement.
Lasts lastsOn(Trials& trials, const Retiring& r, std::int64_t saving, const Costs& costs)
{
    Lasts result;
    const auto years = static_cast<std::int32_t>(r.due.size());
    // A trial pays while it is running; one that ran out (or started with
    // nothing) counts 0 from then on.
    enum class State : unsigned char { Running, RanOut, Failed };
    std::vector<State> state(trials.count());
    for (std::size_t j = 0; j < state.size(); ++j) {
        Ext& b = trials.balance(j);
        state[j] = failed(b) ? State::Failed : b > 0 ? State::Running : State::RanOut;
        if (state[j] == State::RanOut)
            b = 0;
    }
    result.years.resize(static_cast<std::size_t>(years));
    const Ext fixedFee = costs.any() ? costs.fixedFee : 0;
    auto advance = [&](std::int64_t i, std::size_t j) -> Ext {
        Ext& balance = trials.balance(j);
        if (state[j] != State::Running)
            return balance;
        try {
            const std::optional<Ext>& owed = r.due[static_cast<std::size_t>(i)];
            if (!owed)
                throw Failure(msg::Overflow);
            Ext grown = mul(balance, add(trials.rateAround(j, r.rate), 1));
            if (costs.any()) {
                grown = sub(grown, fixedFee);
                if (grown < 0)
                    grown = 0;
            }
            if (grown < *owed) {
                state[j] = State::RanOut;
                balance = 0;
            } else {
                balance = sub(grown, *owed);
            }
        } catch (const Failure&) {
            state[j] = State::Failed;
            balance = FailedBalance;
        }
        return balance;
    };
    // Whether each trial paid each year of a block in full, counted when the
    // year is ranked; each thread writes only its own trials' places.
    std::vector<std::vector<unsigned char>> paid; // [year in block][trial]
    std::int64_t blockFrom = 0;
    auto begin = [&](std::int64_t from, std::size_t n) {
        blockFrom = from;
        paid.assign(n, std::vector<unsigned char>(trials.count(), 0));
    };
    auto marked = [&](std::int64_t i, std::size_t j) -> Ext {
        const Ext b = advance(i, j);
        paid[static_cast<std::size_t>(i - blockFrom)][j] = state[j] == State::Running;
        return b;
    };
    trials.run(
        years, begin, marked, [](std::int64_t) { return true; },
        [&](std::int64_t i, const Band& band) {
            const auto& row = paid[static_cast<std::size_t>(i - blockFrom)];
            LastsYear& y = result.years[static_cast<std::size_t>(i)];
            y.k = static_cast<std::int32_t>(i + 1);
            y.year = saving + i + 1;
            y.paying = static_cast<std::uint32_t>(std::count(row.begin(), row.end(), 1));
            y.band = band;
        });
    result.threadsRun = trials.threadsRun();
    return result;
}

} // namespace

const Ext* normalQuantiles() { return Quantiles; }

std::optional<std::uint64_t> readDigits(std::string_view text, std::uint64_t most)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(ch - '0');
        if (n > (most - digit) / 10)
            return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

VariationReading readVariation(std::string_view spread, std::string_view trials, std::string_view seed,
                               const LocaleSettings& locale)
{
    VariationReading r;
    try {
        r.variation.spreadPercent = readNumber(spread, locale);
    } catch (const Failure&) {
        r.problem = VariationProblem::BadNumber;
        return r;
    }
    if (!(r.variation.spreadPercent >= 0 && r.variation.spreadPercent <= 100)) {
        r.problem = VariationProblem::OutOfRange;
        return r;
    }
    const std::optional<std::uint64_t> n = readDigits(trials, MaxTrials);
    if (!n || *n < 1) {
        r.problem = VariationProblem::Trials;
        return r;
    }
    r.variation.trials = static_cast<std::uint32_t>(*n);
    const std::optional<std::uint64_t> s = readDigits(seed, std::numeric_limits<std::uint64_t>::max());
    if (!s) {
        r.problem = VariationProblem::Seed;
        return r;
    }
    r.variation.seed = *s;
    return r;
}

std::uint32_t bandRank(std::uint32_t trials, std::uint32_t percent)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(trials) * percent + 99) / 100);
}

std::uint64_t shareInTenths(std::uint64_t k, std::uint64_t trials) { return (k * 2000 + trials) / (2 * trials); }

std::string shareText(std::uint64_t k, std::uint64_t trials, const LocaleSettings& locale)
{
    const std::uint64_t tenths = shareInTenths(k, trials);
    return std::to_string(tenths / 10) + toUtf8(locale.decimalSeparator) + std::to_string(tenths % 10) + " %";
}

Band bandInToday(const Band& band, Ext base, std::int64_t year)
{
    const auto today = [&](const std::optional<Ext>& v) -> std::optional<Ext> {
        if (!v)
            return std::nullopt;
        return figureOrEmpty([&] { return div(*v, ipow(base, year)); });
    };
    return {today(band.low), today(band.middle), today(band.high)};
}

int TrialsProgress::percent() const
{
    const std::uint64_t all = total.load(std::memory_order_relaxed);
    if (all == 0)
        return 0;
    const std::uint64_t now = std::min(done.load(std::memory_order_relaxed), all);
    return static_cast<int>(now * 100 / all);
}

Varied varyReturns(const std::vector<Period>& periods, const Costs& costs, const Variation& variation,
                   unsigned threads, TrialsProgress* progress)
{
    Varied v = variedFor(periods, costs);
    if (v.lastYear == 0)
        return v;
    Trials trials(variation, costs, threads, progress);
    trials.willRun(v.lastYear);
    rankSavingYears(trials, periods, costs, v);
    return v;
}

Lasts lastsReturns(const std::vector<Period>& periods, Ext base, const Costs& costs, const Variation& variation,
                   const RetirementRates& rates, std::int32_t years, unsigned threads, TrialsProgress* progress)
{
    const std::int64_t saving = recordYears(periods);
    const std::optional<Retiring> r = retiring(saving, base, rates, years);
    if (!r)
        return lastsEnded(saving);
    Trials trials(variation, costs, threads, progress);
    trials.willRun(saving + years);
    runSavingYears(
        trials, stagesOf(periods, costs), saving, [](std::int64_t) { return false; }, [](std::int64_t, const Band&) {});
    return lastsOn(trials, *r, saving, costs);
}

VariedAndLasts varyAndLast(const std::vector<Period>& periods, Ext base, const Costs& costs,
                           const Variation& variation, const RetirementRates& rates, std::int32_t years,
                           unsigned threads, TrialsProgress* progress)
{
    VariedAndLasts both{variedFor(periods, costs), {}};
    Varied& v = both.varied;
    const std::optional<Retiring> r = retiring(v.lastYear, base, rates, years);
    if (v.lastYear == 0) {
        both.lasts = lastsEnded(0);
        return both;
    }
    Trials trials(variation, costs, threads, progress);
    trials.willRun(v.lastYear + (r ? years : 0));
    rankSavingYears(trials, periods, costs, v);
    both.lasts = r ? lastsOn(trials, *r, v.lastYear, costs) : lastsEnded(v.lastYear);
    return both;
}

} // namespace tamsel
