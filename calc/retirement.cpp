/*
 * Works out what a fund is worth when saving ends, how yearly withdrawals use it up, and which
 * income would empty it after a given number of years. The value and year count from
 * fundAtRetirement feed both drawdown and incomeTo. Those two share one timing, growth first and
 * then the payment at the year's end, and must keep it to agree with each other. A Failure in the
 * arithmetic is caught here and becomes an empty result or an end state.
 */
#include "retirement.h"

#include "failure.h"
#include "finance.h"
#include "numtext.h"

namespace tamsel {

namespace {

// 5 percent gives 5 x 0.01 + 1 = 1.05.
Ext percentFactor(Ext percent) { return add(mul(percent, 0.01L), 1); }

} // namespace

std::optional<FundAtRetirement> fundAtRetirement(const std::vector<Period>& periods)
{
    FundAtRetirement fund;
    const Period* last = nullptr;
    for (const Period& p : periods) {
        if (p.years <= 0)
            continue; // a period without years adds none
        fund.years += p.years;
        last = &p;
    }
    if (!last)
        return std::nullopt;
    try {
        // Only the last period with years is valued, so the result relies on its initial amount
        // carrying what earlier periods built up. The negation turns the cash-flow sign into a
        // positive fund.
        fund.value = neg(FutureValue(last->rate, last->years, last->payment, last->initial));
    } catch (const Failure&) {
        return std::nullopt;
    }
    if (!(fund.value > 0))
        return std::nullopt;
    return fund;
}

Drawdown drawdown(const FundAtRetirement& fund, Ext base, const RetirementRates& rates)
{
    Drawdown d;
    // Declared outside the try so that the handler can report the year that failed; a failure
    // before the loop counts as year 1.
    std::int32_t k = 1;
    try {
        const Ext growth = percentFactor(rates.ratePercent);
        const Ext raise = percentFactor(rates.raisePercent);
        // The income is in today's money and the first payment falls one year after saving ends.
        // With a base of 1.03 and 40 saving years it is the income times 1.03 to the power 41.
        const Ext first = mul(rates.income, ipow(base, fund.years + 1));
        Ext balance = fund.value;
        for (; k <= MaxRetirementYears; ++k) {
            RetirementYear y;
            y.k = k;
            y.year = fund.years + k;
            const Ext due = mul(first, ipow(raise, k - 1));
            const Ext grown = mul(balance, growth);
            // A balance that exactly covers the payment still counts as a full year. 100 grown to
            // 105 with 105 due leaves 0, and the following year pays 0 and ends the run.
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
            // Added only once both divisions have succeeded, so a failing year leaves no
            // half-filled row.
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
        Ext sum = 0;
        // Builds up what payments starting at 1 are worth at the end of the last year. With growth
        // 1.05 and raise 1.02, two years give 1, then 1 x 1.05 + 1.02 = 2.07. Dividing the grown
        // fund by this sum gives the first payment.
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

std::optional<std::int32_t> readRetirementYears(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::int32_t n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        n = n * 10 + (ch - '0');
        // Holding n down here also keeps the next multiplication by ten from overflowing, while
        // later characters are still checked for being digits.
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
