/*
 * Keeps the record of calculated periods and works out yearly rows from it on request. A row's
 * value comes from its own period's inputs; the year count and the payments to date run on across
 * periods.
 */
#include "calc/plan/schedule.h"

#include "calc/numbers/failure.h"
#include "calc/form/finance.h"

namespace tamsel {

void PeriodRecord::calculated(const Period& period, bool reinvesting)
{
    if (!reinvesting || newChain_)
        periods_.clear();
    // A calculation outside the mode leaves the flag as it was, so a pending new chain still
    // starts at the next one inside.
    if (reinvesting)
        newChain_ = false;
    periods_.push_back(period);
    ++revision_;
}

void PeriodRecord::salaryRaised()
{
    if (periods_.empty())
        return;
    periods_.back().salaryRaised = true;
    ++revision_;
}

Schedule computeSchedule(const std::vector<Period>& periods, Ext base)
{
    Schedule schedule;
    std::int32_t year = 0;
    std::optional<Ext> paid = Ext(0);
    for (std::size_t p = 0; p < periods.size(); ++p) {
        const Period& period = periods[p];
        for (std::int32_t k = 1; k <= period.years; ++k) {
            // Tested before a row is added, so a record of exactly MaxScheduleYears years is not
            // marked cut.
            if (year == MaxScheduleYears) {
                schedule.cut = true;
                return schedule;
            }
            ++year;
            ScheduleRow row;
            row.year = year;
            row.period = p;
            row.yearOfPeriod = k;
            row.rate = period.rate;
            row.paidThisYear = period.payment;
            // Once the running sum fails it stays failed: later years have
            // nothing to add to.
            if (paid)
                paid = figureOrEmpty([&] { return add(*paid, period.payment); });
            row.paidToDate = paid;
            // Worked out from the period's start, not the row before, so one failed year does not
            // empty later ones.
            row.value = figureOrEmpty([&] { return neg(FutureValue(period.rate, k, period.payment, period.initial)); });
            // Discounts by the record's year: after a 10-year period, year 3 of the next divides
            // by base to the power 13.
            if (row.value)
                row.today = figureOrEmpty([&] { return div(*row.value, ipow(base, year)); });
            schedule.rows.push_back(row);
        }
    }
    return schedule;
}

std::int64_t recordYears(const std::vector<Period>& periods)
{
    // Summed in 64 bits, as several 32-bit terms together can overflow 32.
    std::int64_t years = 0;
    for (const Period& period : periods)
        if (period.years > 0)
            years += period.years;
    return years;
}

std::optional<Ext> finalValue(const std::vector<Period>& periods)
{
    for (auto it = periods.rbegin(); it != periods.rend(); ++it)
        if (it->years > 0)
            return figureOrEmpty([&] { return neg(FutureValue(it->rate, it->years, it->payment, it->initial)); });
    return std::nullopt;
}

} // namespace tamsel
