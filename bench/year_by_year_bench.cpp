// The Year by Year window: working out and tabling a 1,000-year schedule,
// and opening the window (built, filled, laid out and painted) on a record of
// 40 and of 1,000 years. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include "bench_main.h"

#include "calc/form/tform1.h"
#include "ui/calculator/main_window.h"
#include "ui/year_by_year/retirement_part.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/shared/window_style.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace tamsel;

// Ten re-invested periods of 100 years, each starting from the last one's
// fund value, as the window would show them.
std::vector<Period> thousandYears()
{
    std::vector<Period> periods;
    Ext initial = 1000;
    for (int p = 0; p < 10; ++p) {
        periods.push_back({0.04L, 100, 2921.43L, initial, false});
        initial = *computeSchedule(periods, inflationBase(3)).rows.back().value;
    }
    return periods;
}

// The schedule worked out, put into the table's model and the columns
// fitted to its texts: what the window does for each Calculate.
class Table : public bench::Case {
public:
    Table() { view_.setModel(&model_); }
    void run() override
    {
        model_.setSchedule(computeSchedule(periods_, inflationBase(3)), std::nullopt, LocaleSettings{});
        view_.fitColumns();
        benchmark::DoNotOptimize(view_.columnWidth(4));
    }

private:
    std::vector<Period> periods_ = thousandYears();
    ui::ScheduleTableModel model_;
    ui::ScheduleTableView view_;
};

// A main window whose record holds the given years, and the Year by Year
// window opened on it for the first time: built, filled, shown and painted.
class Open : public bench::Case {
public:
    explicit Open(int years) : years_(years) {}

    void prepare() override
    {
        window_.reset();
        plan_ = std::make_unique<PlanDocument>(boxes_, LocaleSettings{});
        window_ = std::make_unique<ui::MainWindow>(*plan_);
        plan_->window().create();
        window_->showFirst();
        QApplication::processEvents();
        if (years_ > 100) {
            // The re-investment mode chains periods of the longest term.
            plan_->window().form().activate(plan_->window().cbx_Rinvest);
            plan_->window().form().setValue(plan_->window().se_time, 100);
        }
        for (int done = 0; done < years_; done += plan_->window().form().value(plan_->window().se_time))
            plan_->window().BtnCalcClick();
    }

    void run() override
    {
        window_->openYearByYear();
        window_->yearByYear()->repaint(); // the first paint, chart and table
        QApplication::processEvents();
        benchmark::DoNotOptimize(window_->yearByYear()->schedule().rows.size());
    }

private:
    int years_;
    bench::SilentBoxes boxes_;
    std::unique_ptr<PlanDocument> plan_;
    std::unique_ptr<ui::MainWindow> window_;
};

// The window open on the start projection with the retirement years shown
// and an income of 0, so the fund lasts all 1,000 retirement years: one
// refresh of the window (the schedule, the drawdown, both tables and the
// chart) and its repaint, as after each Calculate or inflation change.
class RetirementRefresh : public bench::Case {
public:
    RetirementRefresh()
    {
        plan_ = std::make_unique<PlanDocument>(boxes_, LocaleSettings{});
        window_ = std::make_unique<ui::MainWindow>(*plan_);
        plan_->window().create();
        window_->showFirst();
        QApplication::processEvents();
        plan_->window().BtnCalcClick();
        RetirementInputs& in = plan_->retirementInputs();
        in.shown = true;
        in.income.assign(1, '0'); // not `= "0"`: GCC 12 warns of an overflow it imagines there
        in.incomeOwn = true;
        window_->openYearByYear();
        QApplication::processEvents();
    }

    void run() override
    {
        ui::YearByYearWindow* yby = window_->yearByYear();
        yby->refresh();
        yby->repaint();
        const auto* part = yby->findChild<ui::RetirementPart*>(QStringLiteral("retirement"));
        benchmark::DoNotOptimize(part->outcome().drawdown.years.size());
    }

private:
    bench::SilentBoxes boxes_;
    std::unique_ptr<PlanDocument> plan_;
    std::unique_ptr<ui::MainWindow> window_;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::installWindowStyle();
    const std::vector<bench::Operation> operations = {
        {"computeSchedule, 1,000 years", [] {
             return bench::caseOf([periods = thousandYears()] {
                 benchmark::DoNotOptimize(computeSchedule(periods, inflationBase(3)));
             });
         }},
        {"1,000-year table (schedule, model, columns)", [] { return std::make_unique<Table>(); }},
        {"open Year by Year, 40 years", [] { return std::make_unique<Open>(40); }, true},
        {"open Year by Year, 1,000 years", [] { return std::make_unique<Open>(1000); }, true},
        {"1,000-year drawdown, window refreshed", [] { return std::make_unique<RetirementRefresh>(); }},
    };
    return bench::benchMain(argc, argv, operations);
}
