#pragma once
// The returns-that-vary part of the plan: its three inputs as the user typed
// them, whether the part is shown, and the sentence that sums up the trials.
// Kept here, without a window, so every view reads the same figures and
// words.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/varying.h"

#include <optional>
#include <string>
#include <vector>

namespace tamsel {

struct VariationInputs {
    std::string spread = "10";    // the yearly rates' spread in percent points
    std::string trials = "10000";
    std::string seed = "1";
    bool shown = false;

    bool operator==(const VariationInputs&) const = default;
};

enum class VariationField { Spread, Trials, Seed };

struct VariationFieldProblem {
    VariationField field;
    std::string message;

    bool operator==(const VariationFieldProblem&) const = default;
};

struct VariationInputsReading {
    std::optional<Variation> variation; // none unless every box reads
    std::vector<VariationFieldProblem> problems;
};

// Reads each box on its own, as the calculator reads its edit boxes (the
// trials and the seed digits only), so each reason goes under its own box.
VariationInputsReading readVariationInputs(const VariationInputs& inputs, const LocaleSettings& locale);

// The trials in plain words: "In 9 of 10 trials the fund is at least X in
// year N; in half of them at least Y.", and that the costs are counted when
// they are.
std::string variationSentence(const Varied& varied, bool costsCounted, const LocaleSettings& locale);

} // namespace tamsel
