#pragma once
// Fees and the tax on the fund's earnings: what the fund keeps of each year's
// growth. The plan's own figures are the fund before costs; these are worked
// out beside them, with the same checked 80-bit operations and the same
// FutureValue, so that with every cost at zero they are the plan's figures to
// the last bit.
#include "calc/numbers/ext80.h"
#include "calc/numbers/locale_settings.h"
#include "calc/plan/schedule.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tamsel {

// The three costs as the user gives them.
struct Costs {
    Ext feePercent = 0; // a yearly fee in percent of the balance
    Ext fixedFee = 0;   // a fixed fee in money a year
    Ext taxPercent = 0; // a flat tax in percent on the fund's earnings

    // Whether any cost counts: with none, every figure is the plan's own.
    bool any() const { return feePercent > 0 || fixedFee > 0 || taxPercent > 0; }
    // The same costs with the fees left out: what the tax alone takes.
    Costs taxOnly() const { return {0, 0, taxPercent}; }

    bool operator==(const Costs&) const = default;
};

enum class CostsProblem { None, BadNumber, OutOfRange };

struct CostsReading {
    Costs costs;
    CostsProblem problem = CostsProblem::None;
};

// The three texts read as the calculator reads its edit boxes; the fee and
// the tax must be from 0 to 100 and the fixed fee at least 0.
CostsReading readCosts(std::string_view fee, std::string_view fixedFee, std::string_view tax,
                       const LocaleSettings& locale);

// A yearly rate (a fraction) after costs: earnings taxed, then the fee taken
// from the balance with its earnings. In a year of loss the tax is a credit.
Ext netRate(Ext rate, const Costs& costs);

// One period of the record after costs: the rate, the yearly payment less the
// fixed fee and the starting value. Empty where an operation failed, and then
// every value of the period fails.
struct NetPeriod {
    std::optional<Ext> rate;
    std::optional<Ext> payment;
    std::optional<Ext> initial;
};

// The record's periods after costs, in order. A later period starts from its
// initial value scaled by the share of the fund that the costs left at the
// end of the last earlier period with years.
std::vector<NetPeriod> netPeriods(const std::vector<Period>& periods, const Costs& costs);

// The value after costs of year k of a net period.
std::optional<Ext> netValue(const NetPeriod& period, std::int32_t k);

// One year: the plan's value, the value after costs and that in today's money.
struct CostsRow {
    std::int32_t year = 0;
    std::optional<Ext> gross;
    std::optional<Ext> value;
    std::optional<Ext> today;
};

struct CostsSchedule {
    std::vector<CostsRow> rows;
    bool cut = false; // years beyond MaxScheduleYears were left out
};

// The schedule after costs, at most MaxScheduleYears rows.
CostsSchedule computeCostsSchedule(const std::vector<Period>& periods, Ext inflationBase, const Costs& costs);

// Adds the figures after costs to the plan's schedule of the same periods
// and base; with no cost above zero it stays as it is (not costed).
void addCosts(Schedule& schedule, const std::vector<Period>& periods, Ext inflationBase, const Costs& costs);

// The record's last year (all of it, not cut): the fund after costs, the
// fund without costs, and the fund with the tax alone taken.
struct CostsAtEnd {
    std::optional<Ext> value;
    std::optional<Ext> gross;
    std::optional<Ext> taxOnly;
};
CostsAtEnd costsAtEnd(const std::vector<Period>& periods, const Costs& costs);

// The value after costs of the record's last year; empty without a year or
// when it fails.
std::optional<Ext> finalValueAfterCosts(const std::vector<Period>& periods, const Costs& costs);
// The fund the record ends with: after the costs when there are any, else
// the record's own final value (finalValue).
std::optional<Ext> fundAtEnd(const std::vector<Period>& periods, const Costs& costs);

// a − b as the two figures are shown: worked out in whole cents from their
// fixed texts, so that parts shown side by side add up to the cent. Only
// when one of them is shown in exponent form is it the 80-bit subtraction.
// The result's fixed and currency texts show exactly those cents.
std::optional<Ext> shownDifference(const std::optional<Ext>& a, const std::optional<Ext>& b);

} // namespace tamsel
