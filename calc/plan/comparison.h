#pragma once
// The comparison with a pinned plan, beside the record of periods: the
// periods on show are kept when pinned, and every view (the Year by Year
// window, its chart, the CSV file, the report) reads the pinned plan's
// schedule and the differences from here.
#include "calc/plan/costs.h"
#include "calc/plan/schedule.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tamsel {

class Comparison {
public:
    // Keeps a copy of the periods as the plan to compare with; a later
    // change of the record leaves it as it is.
    // The costs that counted are kept with it, so the same plan is compared
    // with and without them.
    void pin(const std::vector<Period>& periods, const Costs& costs = {});
    void clear();

    bool active() const { return pinned_.has_value(); }
    // The pinned periods; empty when nothing is pinned.
    const std::vector<Period>* pinnedPeriods() const { return pinned_ ? &*pinned_ : nullptr; }
    // The pinned plan's costs (none when nothing is pinned).
    const Costs& pinnedCosts() const { return costs_; }
    // The pinned plan's schedule under the inflation base of the current one
    // (both in the same today's money), after its costs when it had any;
    // none when nothing is pinned.
    std::optional<Schedule> pinnedSchedule(Ext inflationBase) const;

private:
    std::optional<std::vector<Period>> pinned_;
    Costs costs_;
};

// A pinned plan's fund value subtracted from this one's, for the same year
// (row index), each after its costs when it has them (keptValue), and then
// worked out as shown (shownDifference): empty where either schedule has no such year, either value
// failed, or the subtraction fails.
std::optional<Ext> valueDifference(const Schedule& current, const Schedule& pinned, std::size_t row);

} // namespace tamsel
