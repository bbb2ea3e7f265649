#pragma once
// The retirement phase: the fund on show drawn down by a yearly income that
// keeps its value, and the income that empties the fund in a chosen year.
// Every figure is a checked 80-bit operation in a fixed order, like the
// schedule's, so the driver, the window and the files show the same cents.
#include "calc/plan/costs.h"
#include "calc/numbers/ext80.h"
#include "calc/numbers/locale_settings.h"
#include "calc/plan/schedule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// The last saving year of a record and the fund's value in it: where the
// retirement phase starts.
struct FundAtRetirement {
    std::int64_t years = 0; // T: every year of the record, not cut at 1,000
    Ext value = 0;          // F: that year's value, as the schedule computes it
};

// Empty when the record has no year, the last value fails, or it is not
// above zero: then there is no retirement phase.
// With a cost above zero the phase starts from the fund after costs.
std::optional<FundAtRetirement> fundAtRetirement(const std::vector<Period>& periods, const Costs& costs = {});

// At most this many retirement years are worked out.
inline constexpr std::int32_t MaxRetirementYears = 1000;

// The three inputs of the phase, as numbers: the income in today's money and
// the fund rate and the yearly raise of the income in percent.
struct RetirementRates {
    Ext income = 0;
    Ext ratePercent = 0;
    Ext raisePercent = 0;
};

struct RetirementYear {
    std::int32_t k = 0;    // 1 for the first retirement year
    std::int64_t year = 0; // T + k: counted from now, as the schedule counts
    Ext paid = 0;
    Ext paidToday = 0;
    Ext balance = 0;
    Ext balanceToday = 0;
};

enum class DrawdownEnd {
    RunsOut,       // the last year in `years` empties the fund
    LastsBeyond,   // MaxRetirementYears years paid and money is left
    CannotCompute, // an operation of year `failedYear` failed; that year is not shown
};

struct Drawdown {
    std::vector<RetirementYear> years;
    DrawdownEnd end = DrawdownEnd::RunsOut;
    std::int32_t failedYear = 0; // with CannotCompute
};

// The fund drawn down year by year. base is the inflation group's
// (inflationBase of se_IRate). With a cost above zero the fund grows at the
// rate after costs and pays the fixed fee each year before the income.
Drawdown drawdown(const FundAtRetirement& fund, Ext base, const RetirementRates& rates, const Costs& costs = {});

struct IncomeTo {
    Ext today = 0; // the yearly income in today's money
    Ext first = 0; // the first retirement year's income in that year's money
};

// The income that empties the fund at the end of retirement year `years`
// (1 to MaxRetirementYears); empty when an operation fails. rates.income is
// not used.
std::optional<IncomeTo> incomeTo(const FundAtRetirement& fund, Ext base, std::int32_t years,
                                 const RetirementRates& rates);

// The same after costs. With a cost above zero the fixed fees can take all
// that the fund would grow to: then there is no income (nothingLeft).
struct IncomeToAfterCosts {
    std::optional<IncomeTo> income; // empty when an operation fails or nothing is left
    bool nothingLeft = false;
};
IncomeToAfterCosts incomeTo(const FundAtRetirement& fund, Ext base, std::int32_t years,
                            const RetirementRates& rates, const Costs& costs);

// A retirement year count as typed: digits only, 1 to MaxRetirementYears.
std::optional<std::int32_t> readRetirementYears(std::string_view text);

// The three texts read as the calculator reads its edit boxes; empty when
// one does not read.
std::optional<RetirementRates> readRetirementRates(std::string_view income, std::string_view rate,
                                                   std::string_view raise, const LocaleSettings& locale);

} // namespace tamsel
