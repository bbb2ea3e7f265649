// One press of Calculate from the start state, as the user meets it.
#include "calc/tform1.h"

#include <benchmark/benchmark.h>

namespace {

// Empty overrides let a handler that opens a box or beeps return at once, so no run waits for a
// user.
struct SilentBoxes : tamsel::ModalBoxes {
    void showError(const std::string&) override {}
    void showInformation(const std::string&, int, int) override {}
    void showAbout() override {}
    void beep() override {}
};

void CalculateFromStart(benchmark::State& state)
{
    SilentBoxes boxes;
    tamsel::TForm1 window(boxes, tamsel::LocaleSettings{});
    window.create();
    window.show();
    // Building, creating and showing the window stay outside the timing. The same window serves
    // each iteration, so a press starts from the state the previous one left.
    for (auto _ : state) {
        window.form().activate(window.BtnCalc);
        benchmark::DoNotOptimize(window.state().FundValue);
    }
}
BENCHMARK(CalculateFromStart);

void StartUpTheWindowLogic(benchmark::State& state)
{
    SilentBoxes boxes;
    for (auto _ : state) {
        // Built inside the loop, so its construction, FormCreate and its destruction are all
        // timed.
        tamsel::TForm1 window(boxes, tamsel::LocaleSettings{});
        window.create();
        benchmark::DoNotOptimize(window.state().TotalInvest);
    }
}
BENCHMARK(StartUpTheWindowLogic);

} // namespace

BENCHMARK_MAIN();
