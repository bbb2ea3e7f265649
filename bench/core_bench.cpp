// The window logic without a screen: one keystroke in the salary box, one
// Calculate, FormCreate, reaching a goal, the number texts beside the C
// library's printf("%.2Lf") and strtold on the same money values, the
// figures after fees and tax over 1,000 years, varying returns (10,000
// trials of the start plan and 30 retirement years, on one thread and on all
// cores), the
// number texts across the whole exponent range of the 80-bit format, and the
// longest retirement phase.
#include "bench_main.h"

#include "calc/plan/costs.h"
#include "calc/form/finance.h"
#include "calc/plan/goal.h"
#include "calc/numbers/numtext.h"
#include "calc/texts/plan_file.h"
#include "calc/plan/retirement.h"
#include "calc/plan/plan_document.h"
#include "calc/plan/varying.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using namespace tamsel;
using bench::Case;
using bench::Operation;
using bench::caseOf;

// The window as the user meets it: created, shown, salary box focused.
struct ShownWindow {
    bench::SilentBoxes boxes;
    PlanDocument plan{boxes, LocaleSettings{}};
    TForm1& window = plan.window();
    ShownWindow()
    {
        window.create();
        window.show();
    }
};

// Typing a 0 after "4000" and taking it away again: each keystroke runs
// le_SalaryChange, and every figure it writes changes.
class Keystroke : public Case {
public:
    void run() override
    {
        typed_ = !typed_;
        w_.window.form().edit(w_.window.le_Salary, typed_ ? "40000" : "4000");
        benchmark::DoNotOptimize(w_.window.state().TotalInvest);
    }

private:
    ShownWindow w_;
    bool typed_ = false;
};

// Calculate from the start state; the inputs stay as they were, so every
// press does the same work.
class Calculate : public Case {
public:
    void run() override
    {
        w_.window.form().activate(w_.window.BtnCalc);
        benchmark::DoNotOptimize(w_.window.state().FundValue);
    }

private:
    ShownWindow w_;
};

// FormCreate on a window just built (the building is not counted).
class Create : public Case {
public:
    void prepare() override { window_ = std::make_unique<TForm1>(boxes_, LocaleSettings{}); }
    void run() override
    {
        window_->create();
        benchmark::DoNotOptimize(window_->state().TotalInvest);
    }

private:
    bench::SilentBoxes boxes_;
    std::unique_ptr<TForm1> window_;
};

// Goals from the start projection (277610.39): the salary that gives a fund
// of 300,000 (halving a billion dollars to the cent: 39 trials), and the
// salary that gives an income of 5,000 in today's money for 25 years.
class Goal : public Case {
public:
    explicit Goal(GoalTarget target) : target_(target) { w_.window.form().activate(w_.window.BtnCalc); }
    void run() override
    {
        const GoalResult r = reachGoal(w_.plan, GoalInput::Salary, target_);
        benchmark::DoNotOptimize(r.value.figure);
    }

private:
    ShownWindow w_;
    GoalTarget target_;
};

GoalTarget fundTarget()
{
    GoalTarget t;
    t.amount = 300000;
    return t;
}

// The worked example's costs: 1% a year, 36 a year and 28% on earnings.
const Costs exampleCosts{1, 36, 28};

GoalTarget fundAfterCostsTarget()
{
    GoalTarget t = fundTarget();
    t.amount = 200000;
    t.costs = exampleCosts;
    return t;
}

// A chain of 25 periods of 40 years, 1,000 years in all: every figure after
// costs, as a view shows them (the rows, the last year with and without fees).
std::vector<Period> thousandYears()
{
    std::vector<Period> periods(25, Period{0.04L, 40, 2921.43L, 0});
    for (std::size_t i = 1; i < periods.size(); ++i)
        periods[i].initial = neg(FutureValue(0.04L, 40, 2921.43L, periods[i - 1].initial));
    return periods;
}

// The start plan's 40 years in 10,000 trials: the band of every year, the
// trials carried on through 30 retirement years of the income that lasts 25
// at a steady 4%, and both at once as the Year by Year window asks for them
// (the band of every saving and retirement year, the saving years worked
// out once).
enum class Varying { SavingYears, Retirement, Both };
std::unique_ptr<Case> varyingReturns(Varying what, unsigned threads)
{
    return caseOf([what, threads, periods = std::vector<Period>{Period{0.04L, 40, 2921.43L, 0}}] {
        const Variation v{10, 10000, 1};
        const RetirementRates rates{3850.37L, 4, 3};
        switch (what) {
        case Varying::SavingYears:
            benchmark::DoNotOptimize(varyReturns(periods, Costs{}, v, threads));
            break;
        case Varying::Retirement:
            benchmark::DoNotOptimize(lastsReturns(periods, inflationBase(3), Costs{}, v, rates, 30, threads));
            break;
        case Varying::Both:
            benchmark::DoNotOptimize(varyAndLast(periods, inflationBase(3), Costs{}, v, rates, 30, threads));
            break;
        }
    });
}

GoalTarget incomeTarget()
{
    GoalTarget t;
    t.kind = GoalKind::Income;
    t.amount = 5000;
    t.years = 25;
    t.rates.ratePercent = 4;
    t.rates.raisePercent = 3;
    return t;
}

// Money values as the window shows them: half whole cents, half with the
// noise arithmetic leaves, from 0 to 10 million dollars.
const std::vector<Ext>& values()
{
    static const std::vector<Ext> v = [] {
        std::mt19937_64 g(12345);
        std::uniform_int_distribution<long long> cents(0, 1000000000);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<Ext> out;
        for (int i = 0; i < 1000; ++i) {
            const Ext c = static_cast<Ext>(cents(g)) / 100;
            out.push_back(i % 2 ? c : c * (1 + static_cast<Ext>(unit(g)) * 1e-9L));
        }
        return out;
    }();
    return v;
}

const std::vector<std::string>& texts()
{
    static const std::vector<std::string> t = [] {
        std::vector<std::string> out;
        for (Ext v : values())
            out.push_back(fixedText(v, LocaleSettings{}));
        return out;
    }();
    return t;
}

// The start projection's fund (40 years, 277610.39) drawn down for the
// longest phase worked out: an income of 0 at 4% never empties it, so all
// 1,000 years are computed; and the income that lasts 1,000 years, whose
// sum takes one power a year as well.
FundAtRetirement startFund()
{
    return FundAtRetirement{40, neg(FutureValue(0.04L, 40, 2921.43L, 0))};
}

// One call on the next of the values (or texts), round and round.
template <class F> std::unique_ptr<Case> eachValue(F f)
{
    return caseOf([f, i = std::size_t{0}]() mutable {
        f(values()[i], texts()[i]);
        i = (i + 1) % values().size();
    });
}

// 1,000 values of either sign within a factor of 10 of 10^decade, any bits:
// the number texts must cost about the same at every magnitude the 80-bit
// format has, from the subnormals (about 1e-4951) to about 1.19e4932.
std::vector<Ext> valuesNear(int decade)
{
    std::mt19937_64 g(static_cast<std::uint64_t>(decade) + 4951);
    std::uniform_real_distribution<long double> within(-1, 1);
    std::vector<Ext> out;
    while (out.size() < 1000) {
        const Ext v = std::pow(10.0L, decade + within(g)) * (g() & 1 ? -1 : 1);
        if (std::isfinite(v) && v != 0)
            out.push_back(v);
    }
    return out;
}

// Values whose 18-digit rounding has to be settled exactly: m * 2^-21 with m
// odd, from 0.001 to 0.002, whose 18 digits m * 5^20 / 2 end in a half.
std::vector<Ext> exactTies()
{
    std::vector<Ext> out;
    for (int m = 2099; out.size() < 1000; m += 2)
        out.push_back(std::ldexp(static_cast<Ext>(m), -21));
    return out;
}

template <class F> std::unique_ptr<Case> eachOf(std::vector<Ext> values, F f)
{
    return caseOf([values = std::move(values), f, i = std::size_t{0}]() mutable {
        f(values[i]);
        i = (i + 1) % values.size();
    });
}

void addTextsAcrossTheRange(std::vector<Operation>& ops, const LocaleSettings& locale)
{
    const int decades[] = {-4950, -4000, -1000, -100, -20, -3, 0, 6, 20, 100, 1000, 4000, 4931};
    for (const bool currency : {false, true}) {
        const char* name = currency ? "currencyText" : "fixedText";
        const auto text = [currency, locale](Ext v) {
            benchmark::DoNotOptimize(currency ? currencyText(v, locale) : fixedText(v, locale));
        };
        for (int d : decades)
            ops.push_back({std::string(name) + " near 1e" + std::to_string(d),
                           [d, text] { return eachOf(valuesNear(d), text); }});
        ops.push_back({std::string(name) + " of exact ties near 1e-3", [text] { return eachOf(exactTies(), text); }});
    }
}

// Plan files: an ordinary plan (the start projection after Calculate) read
// and shown, beside the worst a file under the size limit can hold for the
// reader: one object of 90,000 members (990 KB), which must be refused in
// about the time of the ordinary plan, not in proportion to its members.
std::string ordinaryPlan()
{
    ShownWindow w;
    w.window.form().activate(w.window.BtnCalc);
    return writePlan(planOf(w.plan));
}

std::string crowdedPlan()
{
    std::string text = "{\"format\": \"tamsel-plan\", \"version\": 2, \"boxes\": {";
    for (int i = 0; i < 90000; ++i)
        text += (i ? ",\"m" : "\"m") + std::to_string(100000 + i) + "\":0";
    return text + "}}";
}

class OpenPlan : public Case {
public:
    explicit OpenPlan(std::string bytes) : bytes_(std::move(bytes)) {}
    void run() override
    {
        try {
            applyPlan(w_.plan, readPlan(bytes_));
        } catch (const PlanError&) {
        }
        benchmark::DoNotOptimize(w_.window.state().FundValue);
    }

private:
    ShownWindow w_;
    std::string bytes_;
};

std::vector<Operation> operations()
{
    const LocaleSettings locale;
    std::vector<Operation> ops{
        {"le_SalaryChange (one keystroke)", [] { return std::make_unique<Keystroke>(); }},
        {"BtnCalcClick (from the start state)", [] { return std::make_unique<Calculate>(); }},
        {"FormCreate", [] { return std::make_unique<Create>(); }, true},
        {"goal le_Salary fund 300000", [] { return std::make_unique<Goal>(fundTarget()); }},
        {"goal le_Salary income 5000 25 4 3", [] { return std::make_unique<Goal>(incomeTarget()); }},
        {"goal le_Salary fund 200000 after costs 1 36 28",
         [] { return std::make_unique<Goal>(fundAfterCostsTarget()); }},
        {"costs 1 36 28, 1,000 years", [] {
             return caseOf([periods = thousandYears()] {
                 benchmark::DoNotOptimize(computeCostsSchedule(periods, inflationBase(3), exampleCosts));
                 benchmark::DoNotOptimize(costsAtEnd(periods, exampleCosts));
             });
         }},
        {"vary 10 10000 1, 40 years (one thread)", [] { return varyingReturns(Varying::SavingYears, 1); }},
        {"vary 10 10000 1, 40 years (all cores)", [] { return varyingReturns(Varying::SavingYears, 0); }},
        {"lasts 3850.37 4 3 30, 40 + 30 years (one thread)", [] { return varyingReturns(Varying::Retirement, 1); }},
        {"lasts 3850.37 4 3 30, 40 + 30 years (all cores)", [] { return varyingReturns(Varying::Retirement, 0); }},
        {"vary and lasts at once, 40 + 30 years (one thread)", [] { return varyingReturns(Varying::Both, 1); }},
        {"vary and lasts at once, 40 + 30 years (all cores)", [] { return varyingReturns(Varying::Both, 0); }},
        {"goal trial (copy, type, Calculate)", [] {
             return caseOf([w = std::make_shared<ShownWindow>(), t = fundTarget()] {
                 benchmark::DoNotOptimize(goalFigure(w->plan, GoalInput::Salary, "43926.95", t));
             });
         }},
        {"fixedText", [locale] {
             return eachValue([locale](Ext v, const std::string&) { benchmark::DoNotOptimize(fixedText(v, locale)); });
         }},
        {"currencyText", [locale] {
             return eachValue(
                 [locale](Ext v, const std::string&) { benchmark::DoNotOptimize(currencyText(v, locale)); });
         }},
        {"readNumber", [locale] {
             return eachValue(
                 [locale](Ext, const std::string& t) { benchmark::DoNotOptimize(readNumber(t, locale)); });
         }},
        {"snprintf %.2Lf (reference)", [] {
             return eachValue([](Ext v, const std::string&) {
                 char buf[64];
                 std::snprintf(buf, sizeof buf, "%.2Lf", v);
                 benchmark::DoNotOptimize(buf);
             });
         }},
        {"drawdown, 1,000 years", [] {
             return caseOf([fund = startFund()] {
                 benchmark::DoNotOptimize(drawdown(fund, inflationBase(3), RetirementRates{0, 4, 3}));
             });
         }},
        {"incomeTo, 1,000 years", [] {
             return caseOf([fund = startFund()] {
                 benchmark::DoNotOptimize(incomeTo(fund, inflationBase(3), 1000, RetirementRates{0, 4, 3}));
             });
         }},
        {"open an ordinary plan", [] { return std::make_unique<OpenPlan>(ordinaryPlan()); }},
        {"refuse a plan of 90,000 members", [] { return std::make_unique<OpenPlan>(crowdedPlan()); }},
        {"strtold (reference)", [] {
             return eachValue(
                 [](Ext, const std::string& t) { benchmark::DoNotOptimize(std::strtold(t.c_str(), nullptr)); });
         }},
    };
    addTextsAcrossTheRange(ops, locale);
    return ops;
}

} // namespace

int main(int argc, char** argv) { return tamsel::bench::benchMain(argc, argv, operations()); }
