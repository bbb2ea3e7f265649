/*
 * Works out the retirement phase from the saving years: fundAtRetirement gives the starting point,
 * drawdown simulates it year by year, and incomeTo solves the reverse question in one formula.
 * Both use the same yearly order (growth, then the fixed fee, then the income), so a change to one
 * must be made to the other. A failed operation is caught here and turned into an end state or an
 * empty result. The two readers turn typed text into the inputs.
 */
#include "calc/plan/retirement.h"

#include "calc/numbers/failure.h"
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"

namespace tamsel {

namespace {

// Turns a percentage into a yearly factor: 7 gives 1.07.
Ext percentFactor(Ext percent) { return add(mul(percent, 0.01L), 1); }

Ext growthAfterCosts(Ext percent, const Costs& costs) { return add(netRate(mul(percent, 0.01L), costs), 1); }

} // namespace

std::optional<FundAtRetirement> fundAtRetirement(const std::vector<Period>& periods, const Costs& costs)
{
    FundAtRetirement fund;
    fund.years = recordYears(periods);
    const std::optional<Ext> value = fundAtEnd(periods, costs);
    if (!value || !(*value > 0))
        return std::nullopt;
    fund.value = *value;
    return fund;
}

Drawdown drawdown(const FundAtRetirement& fund, Ext base, const RetirementRates& rates, const Costs& costs)
{
    Drawdown d;
    // Declared outside the try so the handler can name the year that failed. A failure before the
    // loop counts as year 1; one inside it leaves only the k - 1 finished years in d.
    std::int32_t k = 1;
    const bool costed = costs.any();
    try {
        const Ext growth = costed ? growthAfterCosts(rates.ratePercent, costs) : percentFactor(rates.ratePercent);
        const Ext raise = percentFactor(rates.raisePercent);
        // The income is given in today's money; this carries it to the first retirement year, T +
        // 1. Later years follow the raise, not the inflation base.
        const Ext first = mul(rates.income, ipow(base, fund.years + 1));
        Ext balance = fund.value;
        for (; k <= MaxRetirementYears; ++k) {
            RetirementYear y;
            y.k = k;
            y.year = fund.years + k;
            const Ext due = mul(first, ipow(raise, k - 1));
            Ext grown = mul(balance, growth);
            if (costed) {
                grown = sub(grown, costs.fixedFee);
                if (grown < 0)
                    grown = 0;
            }
            // An income covered exactly is paid in full and does not end the phase: 800 without
            // growth, drawn at 400, pays 400 twice, and year 3 ends it with a payment of 0.
            const bool last = !(grown >= due);
            if (!last) {
                y.paid = due;
                y.balance = sub(grown, due);
            } else {
                y.paid = grown;
                y.balance = 0;
            }
            const Ext deflator = ipow(base, y.year);
            y.paidToday = div(y.paid, deflator);
            y.balanceToday = div(y.balance, deflator);
            d.years.push_back(y);
            balance = y.balance;
            if (last) {
                d.end = DrawdownEnd::RunsOut;
                return d;
            }
        }
        d.end = DrawdownEnd::LastsBeyond;
    } catch (const Failure&) {
        d.end = DrawdownEnd::CannotCompute;
        d.failedYear = k;
    }
    return d;
}

std::optional<IncomeTo> incomeTo(const FundAtRetirement& fund, Ext base, std::int32_t years,
                                 const RetirementRates& rates)
{
    try {
        const Ext growth = percentFactor(rates.ratePercent);
        const Ext raise = percentFactor(rates.raisePercent);
        // What a first income of one, raised yearly, is worth at the end of the last year. Fund
        // 210, growth 1.1, no raise, 2 years: sum goes 1, then 2.1, and 210 * 1.21 / 2.1 = 121.
        // Paying 121 leaves 110, then 0.
        Ext sum = 0;
        for (std::int32_t k = 1; k <= years; ++k)
            sum = add(mul(sum, growth), ipow(raise, k - 1));
        IncomeTo result;
        result.first = div(mul(fund.value, ipow(growth, years)), sum);
        result.today = div(result.first, ipow(base, fund.years + 1));
        return result;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

IncomeToAfterCosts incomeTo(const FundAtRetirement& fund, Ext base, std::int32_t years,
                            const RetirementRates& rates, const Costs& costs)
{
    if (!costs.any())
        return {incomeTo(fund, base, years, rates), false};
    IncomeToAfterCosts result;
    try {
        const Ext growth = growthAfterCosts(rates.ratePercent, costs);
        const Ext raise = percentFactor(rates.raisePercent);
        Ext sum = 0;
        for (std::int32_t k = 1; k <= years; ++k)
            sum = add(mul(sum, growth), ipow(raise, k - 1));
        // What a fixed fee of one a year, taken after each year's growth, comes to.
        Ext fees = 0;
        for (std::int32_t k = 1; k <= years; ++k)
            fees = add(mul(fees, growth), 1);
        // With net growth 1.1, a fee of 10 and 2 years, fees is 2.1: a fund of 210 leaves 254.1 -
        // 21 = 233.1, and dividing by a sum of 2.1 gives 111.
        const Ext left = sub(mul(fund.value, ipow(growth, years)), mul(costs.fixedFee, fees));
        if (!(left > 0)) {
            result.nothingLeft = true;
            return result;
        }
        IncomeTo income;
        income.first = div(left, sum);
        income.today = div(income.first, ipow(base, fund.years + 1));
        // Set last, so a failed step leaves income empty with nothingLeft false, which the caller
        // can tell from fees that take everything.
        result.income = income;
    } catch (const Failure&) {
    }
    return result;
}

// A sign, a blank or a point refuses the whole text. "007" reads as 7; "0" and "1001" are refused.
std::optional<std::int32_t> readRetirementYears(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::int32_t n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        n = n * 10 + (ch - '0');
        if (n > MaxRetirementYears)
            n = MaxRetirementYears + 1; // stays too large, whatever follows
    }
    if (n < 1 || n > MaxRetirementYears)
        return std::nullopt;
    return n;
}

std::optional<RetirementRates> readRetirementRates(std::string_view income, std::string_view rate,
                                                   std::string_view raise, const LocaleSettings& locale)
{
    try {
        return RetirementRates{readNumber(income, locale), readNumber(rate, locale), readNumber(raise, locale)};
    } catch (const Failure&) {
        return std::nullopt;
    }
}

} // namespace tamsel
