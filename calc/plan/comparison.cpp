/*
 * Holds one plan's periods and costs as the pinned side of a comparison, rebuilds its schedule on
 * request, and subtracts it row by row from the current schedule.
 */
#include "calc/plan/comparison.h"

#include "calc/numbers/failure.h"

namespace tamsel {

void Comparison::pin(const std::vector<Period>& periods, const Costs& costs)
{
    pinned_ = periods;
    costs_ = costs;
}

void Comparison::clear()
{
    pinned_.reset();
    costs_ = {};
}

// Computed afresh on each call, so the pinned plan follows the inflation base passed in now.
std::optional<Schedule> Comparison::pinnedSchedule(Ext inflationBase) const
{
    if (!pinned_)
        return std::nullopt;
    Schedule schedule = computeSchedule(*pinned_, inflationBase);
    addCosts(schedule, *pinned_, inflationBase, costs_);
    return schedule;
}

std::optional<Ext> valueDifference(const Schedule& current, const Schedule& pinned, std::size_t row)
{
    // The schedules may differ in length: with 30 and 25 rows, row 25 onward gives empty.
    if (row >= current.rows.size() || row >= pinned.rows.size())
        return std::nullopt;
    const std::optional<Ext>& now = keptValue(current, current.rows[row]);
    const std::optional<Ext>& then = keptValue(pinned, pinned.rows[row]);
    if (!now || !then)
        return std::nullopt;
    // Beside costs, the difference adds up with the costs shown, to the cent.
    if (current.costed || pinned.costed)
        return shownDifference(now, then);
    return figureOrEmpty([&] { return sub(*now, *then); });
}

} // namespace tamsel
