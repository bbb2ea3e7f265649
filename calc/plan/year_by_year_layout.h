#pragma once
// How the Year by Year window shares its room, kept with the plan like the
// retirement and goal inputs, so that a plan brings its layout back: the
// chart above, the parts below it one tab each (the saving years, the
// retirement years, the fees and tax, the returns that vary), the share of
// the height the chart takes and which part is in front.
#include <cstdint>

namespace tamsel {

// The parts under the chart, in the order of their tabs.
enum class YearByYearPart : std::int32_t { SavingYears = 0, RetirementYears = 1, FeesAndTax = 2, ReturnsThatVary = 3 };

struct YearByYearLayout {
    // The chart's share of the height it and the parts have, in thousandths.
    static constexpr std::int32_t LeastShare = 100, MostShare = 900;
    std::int32_t chartShare = 450;
    YearByYearPart part = YearByYearPart::SavingYears;

    bool operator==(const YearByYearLayout&) const = default;
};

// The share of `chart` pixels out of `total`, kept within its bounds; the
// layout's share when there is no height to share.
inline std::int32_t chartShareOf(std::int64_t chart, std::int64_t total, std::int32_t otherwise)
{
    if (total <= 0 || chart < 0)
        return otherwise;
    const auto share = static_cast<std::int32_t>(chart * 1000 / total);
    return share < YearByYearLayout::LeastShare   ? YearByYearLayout::LeastShare
           : share > YearByYearLayout::MostShare ? YearByYearLayout::MostShare
                                                  : share;
}

} // namespace tamsel
