#pragma once
// The plan the user works on: the designed form with its figures, the record
// of the periods calculated, the plan pinned to compare with, the retirement
// and goal inputs, the Year by Year window's layout, the costs and the
// variation of returns, and the file it was last saved to or opened from.
// The windows, the reports, the plan files and the script driver all reach
// the plan through here; the form knows none of it.
#include "calc/form/tform1.h"
#include "calc/plan/comparison.h"
#include "calc/plan/costs.h"
#include "calc/plan/costs_plan.h"
#include "calc/plan/goal.h"
#include "calc/plan/retirement_plan.h"
#include "calc/plan/schedule.h"
#include "calc/plan/varying.h"
#include "calc/plan/varying_plan.h"
#include "calc/plan/year_by_year_layout.h"

#include <optional>
#include <string>
#include <vector>

namespace tamsel {

class PlanDocument final : private CalculationObserver {
public:
    // A new plan: the form built with its start contents (no event fires)
    // under the given locale settings, nothing calculated, no file.
    PlanDocument(ModalBoxes& boxes, const LocaleSettings& locale);
    // An independent copy to try things on: the form (see TForm1's copy),
    // the record and the inputs, with its own modal boxes. Nothing it does
    // reaches `from`.
    PlanDocument(const PlanDocument& from, ModalBoxes& boxes);
    PlanDocument(const PlanDocument&) = delete;
    PlanDocument& operator=(const PlanDocument&) = delete;
    ~PlanDocument();

    // The designed form: its controls, the Calculator state and the handlers.
    TForm1& window() { return window_; }
    const TForm1& window() const { return window_; }

    // The periods behind the figures on show, and their year-by-year
    // schedule with the inflation rate now in se_IRate (with the figures
    // after costs while costs count).
    const PeriodRecord& record() const { return record_; }
    Schedule schedule() const;
    // The base of today's money: inflationBase(se_IRate.Value).
    Ext inflationBase() const;

    // The plan kept to compare the next ones with, and its schedule under
    // the inflation rate now in se_IRate (none when nothing is pinned).
    const Comparison& comparison() const { return comparison_; }
    std::optional<Schedule> pinnedSchedule() const;
    // Pins the periods on show with the costs that count; clears the pinned
    // plan.
    void pinForComparison();
    void clearComparison();

    // Told when what the schedule shows may have changed: the record, the
    // inflation rate or the pinned plan (a view coalesces the calls).
    Listeners& scheduleChanges() { return scheduleChanges_; }

    // The retirement part's and the goal window's inputs, as the user typed
    // them.
    RetirementInputs& retirementInputs() { return retirement_; }
    const RetirementInputs& retirementInputs() const { return retirement_; }
    GoalInputs& goalInputs() { return goal_; }
    const GoalInputs& goalInputs() const { return goal_; }
    // How the Year by Year window shares its room.
    YearByYearLayout& yearByYearLayout() { return yearByYearLayout_; }
    const YearByYearLayout& yearByYearLayout() const { return yearByYearLayout_; }

    // The fees and tax set on the plan (none until set), and how returns
    // vary (not at all until set). The set costs are not kept in plan files;
    // the fees-and-tax part's inputs are.
    const Costs& costs() const { return costs_; }
    void setCosts(const Costs& costs) { costs_ = costs; }
    CostsInputs& costsInputs() { return costsInputs_; }
    const CostsInputs& costsInputs() const { return costsInputs_; }
    // What every figure counts: the part's costs while it is shown and its
    // boxes read, else the set ones (see tamsel::costsThatCount).
    Costs costsThatCount() const;
    const std::optional<Variation>& variation() const { return variation_; }
    void setVariation(const Variation& variation) { variation_ = variation; }
    // The returns-that-vary part's inputs, as the user typed them.
    VariationInputs& variationInputs() { return variationInputs_; }
    const VariationInputs& variationInputs() const { return variationInputs_; }

    // The record, the pinned plan, the state and the figures as a plan file
    // holds them; nothing fires here but the schedule's listeners. The
    // caller writes the controls' texts itself.
    void restore(const Calculator& state, const std::vector<Period>& periods, bool newChain,
                 const std::optional<std::vector<Period>>& pinned, const std::vector<Figure>& figures,
                 const Costs& pinnedCosts = {});

    // The file the plan was last saved to or opened from (empty until then)
    // and what it held then, as the plan files tell it (their fingerprint):
    // the plan has unsaved changes while it differs from that.
    const std::string& path() const { return path_; }
    const std::string& savedAs() const { return savedAs_; }
    void saved(const std::string& path, const std::string& fingerprint);

private:
    void chainStarted() override;
    void calculated(Ext rate, std::int32_t years, Ext payment, Ext initial, bool reinvesting) override;
    void salaryRaised() override;
    void inflationChanged() override;
    void scheduleChanged() const { scheduleChanges_.notify(); }

    TForm1 window_;
    PeriodRecord record_;
    Comparison comparison_;
    Listeners scheduleChanges_;
    RetirementInputs retirement_;
    GoalInputs goal_;
    YearByYearLayout yearByYearLayout_;
    Costs costs_;
    CostsInputs costsInputs_;
    std::optional<Variation> variation_;
    VariationInputs variationInputs_;
    std::string path_;
    std::string savedAs_;
};

} // namespace tamsel
