/*
 * Gathers the plan's schedule, pinned schedule, costs and retirement years into one value, from
 * which the table cells, the costs section and the CSV text are then made without going back to
 * the plan. Optional members record which parts apply, and the later functions test those instead
 * of deciding again. exportSnapshot builds on scheduleSnapshot and adds the variation, the only
 * difference between the two.
 */
#include "calc/texts/schedule_snapshot.h"

#include "calc/texts/schedule_csv.h"
#include "calc/texts/schedule_texts.h"
#include "calc/plan/plan_document.h"

namespace tamsel {

int ScheduleSnapshot::columnCount() const { return scheduleColumnCount(pinned.has_value(), costed()); }

ScheduleColumn ScheduleSnapshot::column(int index) const { return scheduleColumn(index, pinned.has_value(), costed()); }

std::string ScheduleSnapshot::cellText(std::size_t row, int column) const
{
    // this-> is needed because the parameter column hides the member function of that name.
    return scheduleCellText(current, pinnedOrNull(), row, this->column(column), locale);
}

ScheduleSnapshot scheduleSnapshot(const PlanDocument& plan)
{
    ScheduleSnapshot view;
    view.locale = plan.window().form().locale();
    view.inflationPercent = plan.window().form().value(plan.window().se_IRate);
    view.current = plan.schedule();
    view.pinned = plan.pinnedSchedule();
    view.costs = plan.costsThatCount();
    // Uses the schedule, inflation rate, locale and costs set above, so it must come after them.
    view.assumptions = assumptionLines(plan.record().periods(), view.current, view.inflationPercent, view.locale,
                                       plan.comparison().pinnedPeriods(), view.costs,
                                       plan.comparison().pinnedCosts());
    // The summary is set only when some cost counts; its presence is what later switches on the
    // costs section, here and in the CSV text.
    if (view.costs.any()) {
        view.costsSummary = costsSummary(plan.record().periods(), view.costs);
        view.costsSentence = tamsel::costsSentence(*view.costsSummary, view.locale);
    }
    if (plan.retirementInputs().shown)
        view.retirement = retirementFigures(plan);
    return view;
}

ScheduleSnapshot exportSnapshot(const PlanDocument& plan)
{
    ScheduleSnapshot view = scheduleSnapshot(plan);
    view.variation = variationFigures(plan);
    return view;
}

std::optional<CostsSection> costsSection(const ScheduleSnapshot& view)
{
    if (!view.costsSummary)
        return std::nullopt;
    CostsSection section;
    section.title = costsTitle();
    section.inputs = costsInputLines(view.costs, view.locale);
    section.sentence = view.costsSentence;
    for (const ScheduleColumn c : costsColumns)
        section.headers.push_back(scheduleHeader(c));
    // One row of texts for each year, in the order of the headers.
    for (std::size_t i = 0; i < view.current.rows.size(); ++i) {
        std::vector<std::string>& row = section.rows.emplace_back();
        for (const ScheduleColumn c : costsColumns)
            row.push_back(scheduleCellText(view.current, nullptr, i, c, view.locale));
    }
    return section;
}

std::string scheduleCsv(const ScheduleSnapshot& view)
{
    // The saving years come first and are always written; each other part is appended only if the
    // view holds it.
    std::string csv = scheduleCsv(view.current, view.pinnedOrNull());
    if (view.retirement)
        csv += retirementCsv(*view.retirement);
    if (view.costsSummary)
        csv += costsCsv(view.current, view.costs, *view.costsSummary, view.costsSentence);
    if (view.variation)
        csv += variationCsv(*view.variation, variationSentences(view.variation->outcome, view.locale));
    return csv;
}

} // namespace tamsel
