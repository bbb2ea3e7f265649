/*
 * Keeps the record of calculated periods and expands it into one row per year. PeriodRecord
 * gathers the periods, computeSchedule walks them in order with the base that inflationBase gives,
 * and valueDifference compares two finished schedules by row. A figure whose arithmetic throws
 * Failure is left empty and its row stays.
 */
#include "schedule.h"

#include "failure.h"
#include "finance.h"

namespace tamsel {

namespace {

// A figure that fails is left empty; the rest of the row still counts.
template <class Compute> std::optional<Ext> figure(Compute&& compute)
{
    try {
        return compute();
    } catch (const Failure&) {
        return std::nullopt;
    }
}

} // namespace

void PeriodRecord::calculated(const Period& period, bool reinvesting)
{
    // A calculation that does not reinvest replaces the record but leaves newChain_ alone; the
    // first reinvesting one after newChain_ is set also starts afresh, and later ones append.
    if (!reinvesting || newChain_)
        periods_.clear();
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

Ext inflationBase(std::int32_t inflationPercent) { return add(mul(Ext(inflationPercent), 0.01L), 1); }

Schedule computeSchedule(const std::vector<Period>& periods, Ext base)
{
    Schedule schedule;
    std::int32_t year = 0;
    std::optional<Ext> paid = Ext(0);
    for (std::size_t p = 0; p < periods.size(); ++p) {
        const Period& period = periods[p];
        for (std::int32_t k = 1; k <= period.years; ++k) {
            // Tested before the year is counted, so a plan of exactly MaxScheduleYears years is
            // not marked as cut.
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
                paid = figure([&] { return add(*paid, period.payment); });
            row.paidToDate = paid;
            // Growth counts years within the period, deflation counts them over the whole plan:
            // after a 10-year first period, the second year of the next has k = 2 but is divided
            // by base to the power 12.
            row.value = figure([&] { return neg(FutureValue(period.rate, k, period.payment, period.initial)); });
            if (row.value)
                row.today = figure([&] { return div(*row.value, ipow(base, year)); });
            schedule.rows.push_back(row);
        }
    }
    return schedule;
}

std::optional<Ext> valueDifference(const Schedule& current, const Schedule& pinned, std::size_t row)
{
    if (row >= current.rows.size() || row >= pinned.rows.size())
        return std::nullopt;
    const std::optional<Ext>& now = current.rows[row].value;
    const std::optional<Ext>& then = pinned.rows[row].value;
    if (!now || !then)
        return std::nullopt;
    return figure([&] { return sub(*now, *then); });
}

} // namespace tamsel
