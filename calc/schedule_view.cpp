/*
 * Gathers from the form what the year-by-year schedule needs to be shown, and answers for its
 * columns, cell texts and CSV from that one ScheduleView.
 */
#include "schedule_view.h"

#include "schedule_csv.h"
#include "schedule_texts.h"
#include "tform1.h"

namespace tamsel {

int ScheduleView::columnCount() const { return scheduleColumnCount(pinned.has_value()); }

std::string ScheduleView::cellText(std::size_t row, int column) const
{
    return scheduleCellText(current, pinnedOrNull(), row, scheduleColumn(column), locale);
}

ScheduleView scheduleView(const TForm1& form)
{
    ScheduleView view;
    view.locale = form.form().locale();
    view.inflationPercent = form.form().value(form.se_IRate);
    view.current = form.schedule();
    view.pinned = form.pinnedSchedule();
    // Must come after the assignments above: the lines are worded from the view's own schedule,
    // inflation rate and locale.
    view.assumptions = assumptionLines(form.record().periods(), view.current, view.inflationPercent, view.locale,
                                       form.comparison().pinnedPeriods());
    return view;
}

std::string scheduleCsv(const ScheduleView& view) { return scheduleCsv(view.current, view.pinnedOrNull()); }

} // namespace tamsel
