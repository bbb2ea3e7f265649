/*
 * Works out what a fund keeps once a percentage fee, a fixed yearly fee and a tax on earnings are
 * taken. The costs are first folded into each period as a net rate, a smaller payment and a scaled
 * starting value; the figures after costs then come from FutureValue, as those without costs do. A
 * failed operation leaves its figure empty, and later periods that start from it are empty too.
 */
#include "calc/plan/costs.h"

#include "calc/numbers/failure.h"
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"

namespace tamsel {

namespace {

struct Factors {
    Ext fee = 0; // f, a fraction
    Ext tax = 0; // t, a fraction
};

Factors factorsOf(const Costs& costs) { return {mul(costs.feePercent, 0.01L), mul(costs.taxPercent, 0.01L)}; }

// With a tax of 20% and a fee of 1%, a rate of 0.10 is taxed to 0.08, and the fee on 1.08 takes
// 0.0108, which leaves 0.0692. The order matters: the fee is charged on the balance after tax,
// with 1 standing for the balance at the start of the year.
Ext netRate(Ext rate, const Factors& f)
{
    const Ext taxed = sub(rate, mul(rate, f.tax));
    return sub(taxed, mul(add(1, taxed), f.fee));
}

} // namespace

CostsReading readCosts(std::string_view fee, std::string_view fixedFee, std::string_view tax,
                       const LocaleSettings& locale)
{
    CostsReading reading;
    try {
        // A text that does not read throws before the assignment, so all three costs stay at zero.
        reading.costs = {readNumber(fee, locale), readNumber(fixedFee, locale), readNumber(tax, locale)};
    } catch (const Failure&) {
        reading.problem = CostsProblem::BadNumber;
        return reading;
    }
    const Costs& c = reading.costs;
    auto percent = [](Ext v) { return v >= 0 && v <= 100; };
    // A value that is not a number fails these comparisons too and counts as out of range. The
    // costs keep what was read, so check the problem before using them.
    if (!percent(c.feePercent) || !(c.fixedFee >= 0) || !percent(c.taxPercent))
        reading.problem = CostsProblem::OutOfRange;
    return reading;
}

Ext netRate(Ext rate, const Costs& costs) { return netRate(rate, factorsOf(costs)); }

std::vector<NetPeriod> netPeriods(const std::vector<Period>& periods, const Costs& costs)
{
    std::vector<NetPeriod> net(periods.size());
    const std::optional<Factors> factors = figureOrEmpty([&] { return factorsOf(costs); });
    // The last year of the last earlier period with years: after costs and
    // without them. Before the first such period there is none.
    bool earlier = false;
    std::optional<Ext> lastValue, lastGross;
    for (std::size_t p = 0; p < periods.size(); ++p) {
        const Period& period = periods[p];
        NetPeriod& n = net[p];
        if (factors) {
            n.rate = figureOrEmpty([&] { return netRate(period.rate, *factors); });
            n.payment = figureOrEmpty([&] { return sub(period.payment, costs.fixedFee); });
        }
        // If the last year stood at 100,000 without costs and 90,000 after them, a period starting
        // from 120,000 starts here from 108,000. A gross value of zero or less gives no share to
        // scale by, so the initial value is taken as it is; a missing value leaves the start
        // empty.
        if (!earlier)
            n.initial = period.initial;
        else if (lastValue && lastGross)
            n.initial = *lastGross > 0 ? figureOrEmpty([&] { return mul(period.initial, div(*lastValue, *lastGross)); })
                                       : std::optional<Ext>(period.initial);
        if (period.years <= 0)
            continue; // a period without years changes nothing for the next
        earlier = true;
        lastValue = netValue(n, period.years);
        lastGross = figureOrEmpty([&] { return neg(FutureValue(period.rate, period.years, period.payment, period.initial)); });
    }
    return net;
}

std::optional<Ext> netValue(const NetPeriod& period, std::int32_t k)
{
    if (!period.rate || !period.payment || !period.initial)
        return std::nullopt;
    return figureOrEmpty([&] { return neg(FutureValue(*period.rate, k, *period.payment, *period.initial)); });
}

CostsSchedule computeCostsSchedule(const std::vector<Period>& periods, Ext base, const Costs& costs)
{
    CostsSchedule schedule;
    const Schedule gross = computeSchedule(periods, base);
    const std::vector<NetPeriod> net = netPeriods(periods, costs);
    schedule.cut = gross.cut;
    schedule.rows.reserve(gross.rows.size());
    for (const ScheduleRow& g : gross.rows) {
        CostsRow row;
        row.year = g.year;
        row.gross = g.value;
        // The value needs the year within the period, while today's money below divides by the
        // base raised to the row's own year.
        row.value = netValue(net[g.period], g.yearOfPeriod);
        if (row.value)
            row.today = figureOrEmpty([&] { return div(*row.value, ipow(base, g.year)); });
        schedule.rows.push_back(row);
    }
    return schedule;
}

void addCosts(Schedule& schedule, const std::vector<Period>& periods, Ext base, const Costs& costs)
{
    if (!costs.any())
        return;
    const CostsSchedule net = computeCostsSchedule(periods, base, costs);
    schedule.costed = true;
    // Rows are paired by index, which is right only when the schedule was computed from these same
    // periods.
    for (std::size_t i = 0; i < schedule.rows.size() && i < net.rows.size(); ++i) {
        ScheduleRow& row = schedule.rows[i];
        row.afterCosts = net.rows[i].value;
        row.afterCostsToday = net.rows[i].today;
        row.costsToDate = shownDifference(row.value, row.afterCosts);
    }
}

namespace {

// The value of the record's last year with these costs.
std::optional<Ext> lastValue(const std::vector<Period>& periods, const std::vector<NetPeriod>& net)
{
    // Tests before it decrements, so the unsigned index never wraps into use and an empty record
    // ends at once. Trailing periods without years are passed over.
    for (std::size_t p = periods.size(); p-- > 0;)
        if (periods[p].years > 0)
            return netValue(net[p], periods[p].years);
    return std::nullopt;
}

} // namespace

std::optional<Ext> finalValueAfterCosts(const std::vector<Period>& periods, const Costs& costs)
{
    return lastValue(periods, netPeriods(periods, costs));
}

std::optional<Ext> fundAtEnd(const std::vector<Period>& periods, const Costs& costs)
{
    return costs.any() ? finalValueAfterCosts(periods, costs) : finalValue(periods);
}

CostsAtEnd costsAtEnd(const std::vector<Period>& periods, const Costs& costs)
{
    return {finalValueAfterCosts(periods, costs), finalValue(periods), finalValueAfterCosts(periods, costs.taxOnly())};
}

std::optional<Ext> shownDifference(const std::optional<Ext>& a, const std::optional<Ext>& b)
{
    // 100.004 and 50.006 show as 100.00 and 50.01, so the result is 49.99; plain subtraction would
    // give 49.998, shown as 50.00.
    if (!a || !b)
        return std::nullopt;
    const std::optional<std::int64_t> ca = fixedCents(*a), cb = fixedCents(*b);
    if (ca && cb)
        return div(Ext(*ca - *cb), 100); // within a hair of the cents, so shown as them
    return figureOrEmpty([&] { return sub(*a, *b); });
}

} // namespace tamsel
