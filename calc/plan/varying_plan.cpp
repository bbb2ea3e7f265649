#include "calc/plan/varying_plan.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"

#include <limits>

namespace tamsel {

VariationInputsReading readVariationInputs(const VariationInputs& inputs, const LocaleSettings& locale)
{
    VariationInputsReading reading;
    Variation v;
    try {
        v.spreadPercent = readNumber(inputs.spread, locale);
        if (!(v.spreadPercent >= 0 && v.spreadPercent <= 100))
            reading.problems.push_back({VariationField::Spread, "The spread must be from 0 to 100 points"});
    } catch (const Failure& f) {
        reading.problems.push_back({VariationField::Spread, f.message()});
    }
    const std::optional<std::uint64_t> trials = readDigits(inputs.trials, MaxTrials);
    if (!trials || *trials < 1)
        reading.problems.push_back(
            {VariationField::Trials, "The number of trials must be a whole number from 1 to " +
                                         std::to_string(MaxTrials)});
    else
        v.trials = static_cast<std::uint32_t>(*trials);
    const std::optional<std::uint64_t> seed = readDigits(inputs.seed, std::numeric_limits<std::uint64_t>::max());
    if (!seed)
        reading.problems.push_back(
            {VariationField::Seed, "The seed must be a whole number from 0 to 18446744073709551615"});
    else
        v.seed = *seed;
    if (reading.problems.empty())
        reading.variation = v;
    return reading;
}

std::string variationSentence(const Varied& varied, bool costsCounted, const LocaleSettings& locale)
{
    if (varied.lastYear == 0)
        return "Calculate a plan to see how returns that vary could turn out.";
    const std::string year = std::to_string(varied.lastYear);
    std::string s = "In 9 of 10 trials the fund is at least " + moneyText(varied.last.low, locale) + " in year " +
                    year + "; in half of them at least " + moneyText(varied.last.middle, locale) + ".";
    if (costsCounted)
        s += " The trials take the fees and tax.";
    return s;
}

} // namespace tamsel
