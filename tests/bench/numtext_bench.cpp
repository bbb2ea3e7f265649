// The number texts beside the C library's printf("%.2Lf") and strtold on
// the same money values, so that the ratios can be read off one run.
#include "calc/numtext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using tamsel::Ext;

// Built on the first call and then shared, so the writers get identical input. The fixed seed
// repeats the same sequence on each run with the same standard library.
const std::vector<Ext>& values()
{
    static const std::vector<Ext> v = [] {
        std::mt19937_64 g(12345);
        std::uniform_int_distribution<long long> cents(0, 1000000000); // 0 to 10^7 dollars
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<Ext> out;
        for (int i = 0; i < 1000; ++i) {
            // Half of them whole cents, half with the noise left by arithmetic.
            const Ext c = static_cast<Ext>(cents(g)) / 100;
            // Odd entries stay whole cents. Even ones grow by less than one part in 10^9:
            // 5,000,000 dollars gains under half a cent. Only even entries draw from `unit`, so
            // changing this test shifts the values drawn after it.
            out.push_back(i % 2 ? c : c * (1 + static_cast<Ext>(unit(g)) * 1e-9L));
        }
        return out;
    }();
    return v;
}

// Written with default settings, which BM_readNumber must also use to read them.
const std::vector<std::string>& texts()
{
    static const std::vector<std::string> t = [] {
        std::vector<std::string> out;
        for (Ext v : values())
            out.push_back(tamsel::fixedText(v, tamsel::LocaleSettings{}));
        return out;
    }();
    return t;
}

void BM_snprintf(benchmark::State& state)
{
    // Ample room: the largest value prints as at most "10000000.01", 11 characters and the
    // terminator.
    char buf[64];
    for (auto _ : state)
        for (Ext v : values()) {
            std::snprintf(buf, sizeof buf, "%.2Lf", v);
            benchmark::DoNotOptimize(buf);
        }
    // Counts numbers, not passes over the list, so the reported rates compare between benchmarks.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values().size()));
}
BENCHMARK(BM_snprintf);

// Fixed and currency text over the same values.
void BM_text(benchmark::State& state, std::string (*text)(Ext, const tamsel::LocaleSettings&))
{
    const tamsel::LocaleSettings locale;
    for (auto _ : state)
        for (Ext v : values())
            benchmark::DoNotOptimize(text(v, locale));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values().size()));
}
// One body times both functions through a pointer, so both bear the same call cost.
BENCHMARK_CAPTURE(BM_text, fixedText, &tamsel::fixedText);
BENCHMARK_CAPTURE(BM_text, currencyText, &tamsel::currencyText);

void BM_readNumber(benchmark::State& state)
{
    const tamsel::LocaleSettings locale;
    for (auto _ : state)
        for (const auto& t : texts())
            benchmark::DoNotOptimize(tamsel::readNumber(t, locale));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts().size()));
}
BENCHMARK(BM_readNumber);

// strtold follows the process's C locale, which is "C" unless setlocale changes it.
void BM_strtold(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& t : texts())
            benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts().size()));
}
BENCHMARK(BM_strtold);

} // namespace

BENCHMARK_MAIN();
