#pragma once
// What the benchmark programs share: every operation is timed by Google
// Benchmark and, run as "PROGRAM --count NAME CALLS" under
//   valgrind --tool=callgrind --toggle-collect=tamsel_bench_measured
// counted in instructions (bench/count.sh divides by CALLS).
#include "calc/form/form_model.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tamsel::bench {

// One call of an operation, with the state it needs.
class Case {
public:
    virtual ~Case() = default;
    // Readies the next call, outside the measurement (a fresh window, say).
    virtual void prepare() {}
    virtual void run() = 0;
};

struct Operation {
    std::string name;
    std::function<std::unique_ptr<Case>()> make;
    bool preparesEachCall = false; // prepare() does work, so timing pauses for it
};

// A case made of a lambda, for operations that need no preparing.
template <class F> std::unique_ptr<Case> caseOf(F f)
{
    struct Lambda : Case {
        explicit Lambda(F g) : f(std::move(g)) {}
        void run() override { f(); }
        F f;
    };
    return std::make_unique<Lambda>(std::move(f));
}

// No box may stop a measurement.
struct SilentBoxes : ModalBoxes {
    void showError(const std::string&) override {}
    void showInformation(const std::string&, int, int) override {}
    void showAbout() override {}
    void beep() override {}
};

// Registers the operations with Google Benchmark, or with "--count NAME
// CALLS" runs one of them CALLS times inside tamsel_bench_measured (after
// one call to warm up) and prints nothing. "--list" prints the names.
int benchMain(int argc, char** argv, const std::vector<Operation>& operations);

} // namespace tamsel::bench
