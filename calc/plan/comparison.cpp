#include "calc/plan/comparison.h"

#include "calc/numbers/failure.h"

namespace tamsel {

void Comparison::pin(const std::vector<Period>& periods) { pinned_ = periods; }

void Comparison::clear() { pinned_.reset(); }

std::optional<Schedule> Comparison::pinnedSchedule(Ext inflationBase) const
{
    if (!pinned_)
        return std::nullopt;
    return computeSchedule(*pinned_, inflationBase);
}

std::optional<Ext> valueDifference(const Schedule& current, const Schedule& pinned, std::size_t row)
{
    if (row >= current.rows.size() || row >= pinned.rows.size())
        return std::nullopt;
    const std::optional<Ext>& now = current.rows[row].value;
    const std::optional<Ext>& then = pinned.rows[row].value;
    if (!now || !then)
        return std::nullopt;
    return figureOrEmpty([&] { return sub(*now, *then); });
}

} // namespace tamsel
