#pragma once
// The record of the periods behind the figures on show, and the year-by-year
// schedule worked out from it. The record holds only the inputs of each
// calculation; the rows are computed when asked for, with the same checked
// 80-bit operations as the calculation, so that the last year's value is the
// fund value on show to the last bit.
#include "calc/form/finance.h"
#include "calc/numbers/ext80.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tamsel {

// One calculation's inputs, taken from the Calculator state as the fund value
// is computed.
struct Period {
    Ext rate = 0;             // the fund rate as a fraction
    std::int32_t years = 0;   // the term of this period
    Ext payment = 0;          // the total invested per year
    Ext initial = 0;          // the fund's value at the start of the period
    bool salaryRaised = false; // the salary rose 2.5% a year after this period

    bool operator==(const Period&) const = default;
};

class PeriodRecord {
public:
    // A calculation has computed its fund value. Outside re-investment mode
    // the record becomes that period; inside, the period is added, except
    // for the first one after the mode was entered, which starts a new chain.
    void calculated(const Period& period, bool reinvesting);
    // "Re Invest" was ticked: the next period computed in the mode starts a
    // new chain. The record itself still describes what is shown.
    void chainStarted() { newChain_ = true; }
    // The salary was raised after the last period.
    void salaryRaised();
    // Takes over a record kept in a plan file.
    void restore(std::vector<Period> periods, bool newChain)
    {
        periods_ = std::move(periods);
        newChain_ = newChain;
        ++revision_;
    }

    const std::vector<Period>& periods() const { return periods_; }
    bool empty() const { return periods_.empty(); }
    // The next period computed in re-investment mode starts a new chain.
    bool newChain() const { return newChain_; }
    // Grows by one with every change, so a view can tell it is out of date.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<Period> periods_;
    bool newChain_ = false;
    std::uint64_t revision_ = 0;
};

// At most this many years are shown; a longer record is cut.
inline constexpr std::int32_t MaxScheduleYears = 1000;

// One year of the schedule. A figure whose computation failed is empty.
struct ScheduleRow {
    std::int32_t year = 0;         // from 1, across the periods in order
    std::size_t period = 0;        // index into the record's periods
    std::int32_t yearOfPeriod = 0; // from 1 to the period's years
    Ext rate = 0;                  // the period's fund rate as a fraction
    Ext paidThisYear = 0;          // the period's total invested per year
    std::optional<Ext> paidToDate;
    std::optional<Ext> value;
    std::optional<Ext> today;
    // With costs (Schedule::costed): the value after fees and tax, what they
    // took to date (shown to the cent, see shownDifference) and the value
    // after costs in today's money.
    std::optional<Ext> afterCosts;
    std::optional<Ext> costsToDate;
    std::optional<Ext> afterCostsToday;
};

struct Schedule {
    std::vector<ScheduleRow> rows;
    bool cut = false; // years beyond MaxScheduleYears were left out
    bool costed = false; // the rows hold the figures after costs
};

// The value a row keeps: after costs when the schedule has them.
inline const std::optional<Ext>& keptValue(const Schedule& schedule, const ScheduleRow& row)
{
    return schedule.costed ? row.afterCosts : row.value;
}

// The whole schedule of a record, at most MaxScheduleYears rows.
Schedule computeSchedule(const std::vector<Period>& periods, Ext inflationBase);

// The record's years and the fund value at the end of its last one, not cut
// at MaxScheduleYears: the last period that has years, at its whole term.
// The value is empty when there is no such period or it fails.
std::int64_t recordYears(const std::vector<Period>& periods);
std::optional<Ext> finalValue(const std::vector<Period>& periods);

} // namespace tamsel
