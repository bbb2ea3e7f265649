/*
 * Gathers what the year-by-year table needs from the form into one ScheduleView, then answers for
 * cells and CSV text from that copy without going back to the form. The assumption lines are built
 * from fields of the view, so those must be filled first.
 */
#include "calc/texts/schedule_view.h"

#include "calc/texts/schedule_csv.h"
#include "calc/texts/schedule_texts.h"
#include "calc/plan/tform1.h"

namespace tamsel {

int ScheduleView::columnCount() const { return scheduleColumnCount(pinned.has_value()); }

std::string ScheduleView::cellText(std::size_t row, int column) const
{
    // The one-argument scheduleColumn assumes a comparison. Without a pin columnCount is 6, and
    // indices 0 to 5 mean the same columns either way.
    return scheduleCellText(current, pinnedOrNull(), row, scheduleColumn(column), locale);
}

ScheduleView scheduleView(const TForm1& form)
{
    ScheduleView view;
    view.locale = form.form().locale();
    view.inflationPercent = form.form().value(form.se_IRate);
    view.current = form.schedule();
    view.pinned = form.pinnedSchedule();
    view.assumptions = assumptionLines(form.record().periods(), view.current, view.inflationPercent, view.locale,
                                       form.comparison().pinnedPeriods());
    if (form.retirementInputs().shown) {
        RetirementInputs followed;
        view.retirement = followedOutcome(form, &followed);
        view.retirementInputs = std::move(followed);
        view.retirementSentence = retirementSentence(*view.retirement, view.locale);
    }
    return view;
}

std::string scheduleCsv(const ScheduleView& view)
{
    std::string csv = scheduleCsv(view.current, view.pinnedOrNull());
    // Both optionals are set together in scheduleView, so testing one covers the other.
    if (view.retirement)
        csv += retirementCsv(*view.retirementInputs, *view.retirement, view.retirementSentence);
    return csv;
}

} // namespace tamsel
