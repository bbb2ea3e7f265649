#include "calc/texts/schedule_snapshot.h"

#include "calc/texts/schedule_csv.h"
#include "calc/texts/schedule_texts.h"
#include "calc/plan/plan_document.h"

namespace tamsel {

int ScheduleSnapshot::columnCount() const { return scheduleColumnCount(pinned.has_value()); }

std::string ScheduleSnapshot::cellText(std::size_t row, int column) const
{
    return scheduleCellText(current, pinnedOrNull(), row, scheduleColumn(column), locale);
}

ScheduleSnapshot scheduleSnapshot(const PlanDocument& plan)
{
    ScheduleSnapshot view;
    view.locale = plan.window().form().locale();
    view.inflationPercent = plan.window().form().value(plan.window().se_IRate);
    view.current = plan.schedule();
    view.pinned = plan.pinnedSchedule();
    view.assumptions = assumptionLines(plan.record().periods(), view.current, view.inflationPercent, view.locale,
                                       plan.comparison().pinnedPeriods());
    if (plan.retirementInputs().shown)
        view.retirement = retirementFigures(plan);
    return view;
}

std::string scheduleCsv(const ScheduleSnapshot& view)
{
    std::string csv = scheduleCsv(view.current, view.pinnedOrNull());
    if (view.retirement)
        csv += retirementCsv(*view.retirement);
    return csv;
}

} // namespace tamsel
