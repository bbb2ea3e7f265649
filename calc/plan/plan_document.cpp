/*
 * Ties the form's events to the plan's data: the document registers itself as the form's
 * calculation observer, passes what it is told on to the record, then notifies the schedule's
 * listeners. Schedules are computed anew on each call from the record, the inflation rate now in
 * the form and the costs that count. Both constructors register the observer and the destructor
 * takes it back.
 */
#include "calc/plan/plan_document.h"

namespace tamsel {

PlanDocument::PlanDocument(ModalBoxes& boxes, const LocaleSettings& locale) : window_(boxes, locale)
{
    window_.setCalculationObserver(this);
}

// The pinned plan, the listeners, the window layout and the file path with its fingerprint are not
// taken over; the copy starts with fresh ones.
PlanDocument::PlanDocument(const PlanDocument& from, ModalBoxes& boxes)
    : window_(from.window_, boxes), record_(from.record_), retirement_(from.retirement_), goal_(from.goal_),
      costs_(from.costs_), costsInputs_(from.costsInputs_), variation_(from.variation_),
      variationInputs_(from.variationInputs_)
{
    window_.setCalculationObserver(this);
}

// window_ is declared first and so destroyed last; unregistering here keeps it from calling into a
// record already gone.
PlanDocument::~PlanDocument() { window_.setCalculationObserver(nullptr); }

Ext PlanDocument::inflationBase() const
{
    return tamsel::inflationBase(window_.form().value(window_.se_IRate));
}

Costs PlanDocument::costsThatCount() const
{
    return tamsel::costsThatCount(costsInputs_, costs_, window_.form().locale());
}

Schedule PlanDocument::schedule() const
{
    const Ext base = inflationBase();
    Schedule schedule = computeSchedule(record_.periods(), base);
    addCosts(schedule, record_.periods(), base, costsThatCount());
    return schedule;
}

std::optional<Schedule> PlanDocument::pinnedSchedule() const { return comparison_.pinnedSchedule(inflationBase()); }

void PlanDocument::pinForComparison()
{
    comparison_.pin(record_.periods(), costsThatCount());
    scheduleChanged();
}

void PlanDocument::clearComparison()
{
    comparison_.clear();
    scheduleChanged();
}

void PlanDocument::restore(const Calculator& state, const std::vector<Period>& periods, bool newChain,
                           const std::optional<std::vector<Period>>& pinned, const std::vector<Figure>& figures,
                           const Costs& pinnedCosts)
{
    window_.restoreFigures(state, figures);
    record_.restore(periods, newChain);
    if (pinned)
        comparison_.pin(*pinned, pinnedCosts);
    else
        comparison_.clear();
    // Told last, when figures, record and pinned plan are all in place, so no listener reads a
    // half-restored plan.
    scheduleChanged();
}

void PlanDocument::saved(const std::string& path, const std::string& fingerprint)
{
    path_ = path;
    savedAs_ = fingerprint;
}

void PlanDocument::chainStarted() { record_.chainStarted(); }

void PlanDocument::calculated(Ext rate, std::int32_t years, Ext payment, Ext initial, bool reinvesting)
{
    record_.calculated({rate, years, payment, initial}, reinvesting);
    scheduleChanged();
}

void PlanDocument::salaryRaised()
{
    record_.salaryRaised();
    scheduleChanged();
}

void PlanDocument::inflationChanged() { scheduleChanged(); }

} // namespace tamsel
