/*
 * Lists a table of operations by name, runs one of them a given number of times for callgrind, or
 * hands them all to Google Benchmark. Both measuring paths make a new case, then prepare and run
 * it once before measuring starts.
 */
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The only code callgrind counts in --count mode (--toggle-collect): not
// inlined, so that its name stays in the program.
extern "C" __attribute__((noinline)) void tamsel_bench_measured(tamsel::bench::Case& c)
{
    c.run();
    // The barrier keeps the stores made by run() and stops its call from becoming a tail call.
    asm volatile("" ::: "memory");
}

namespace tamsel::bench {

namespace {

int count(const Operation& op, long calls)
{
    std::unique_ptr<Case> c = op.make();
    c->prepare();
    c->run(); // first-call costs (allocations, caches) are not the operation's
    for (long i = 0; i < calls; ++i) {
        c->prepare();
        tamsel_bench_measured(*c);
    }
    return 0;
}

} // namespace

int benchMain(int argc, char** argv, const std::vector<Operation>& operations)
{
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Operation& op : operations)
            std::printf("%s\n", op.name.c_str());
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--count") == 0) {
        if (argc != 4) {
            std::fprintf(stderr, "usage: %s --count NAME CALLS\n", argv[0]);
            return 2;
        }
        // Text without digits gives 0, which fails the test below and ends in exit code 2.
        const long calls = std::strtol(argv[3], nullptr, 10);
        for (const Operation& op : operations)
            if (op.name == argv[2] && calls > 0)
                return count(op, calls);
        std::fprintf(stderr, "%s: no operation \"%s\" (see --list), or CALLS not positive\n", argv[0], argv[2]);
        return 2;
    }

    for (const Operation& op : operations) {
        // The lambda holds op by reference, so the vector must outlive RunSpecifiedBenchmarks.
        benchmark::RegisterBenchmark(op.name.c_str(), [&op](benchmark::State& state) {
            std::unique_ptr<Case> c = op.make();
            c->prepare();
            c->run();
            for (auto _ : state) {
                // Pausing the timer has its own overhead, so cases without the flag are prepared
                // just once.
                if (op.preparesEachCall) {
                    state.PauseTiming();
                    c->prepare();
                    state.ResumeTiming();
                }
                c->run();
                benchmark::ClobberMemory();
            }
        });
    }
    // Initialize takes its own flags out of argv; anything left over ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tamsel::bench
