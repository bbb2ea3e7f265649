#pragma once
// The returns-that-vary part of the plan: its three inputs as the user typed
// them, whether the part is shown, and the sentence that sums up the trials.
// Kept here, without a window, so every view reads the same figures and
// words.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/varying.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamsel {

class PlanDocument;

struct VariationInputs {
    std::string spread = "10";    // the yearly rates' spread in percent points
    std::string trials = "10000";
    std::string seed = "1";
    bool shown = false;

    bool operator==(const VariationInputs&) const = default;
};

enum class VariationField { Spread, Trials, Seed };

// The text typed into the box of a field.
const std::string& textOf(const VariationInputs& inputs, VariationField field);
inline std::string& textOf(VariationInputs& inputs, VariationField field)
{
    return const_cast<std::string&>(textOf(std::as_const(inputs), field));
}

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

// What the trials in retirement take from the retirement part, as it reads
// its inputs: the income in today's money, the fund rate and the raise, and
// the years the income must last ("the income that lasts until", an age
// turned into years), with the age now for the words.
struct LastsRequest {
    Ext inflationBase = 1;
    RetirementRates rates;
    std::int32_t years = 0;
    std::optional<std::int32_t> ageNow;
};

// Everything the trials of a plan need, copied, so that another thread can
// work them out while the plan changes.
struct VariationJob {
    std::vector<Period> periods;
    Costs costs; // those that count
    Variation variation;
    std::optional<LastsRequest> lasts;
    Ext inflationBase = 1; // of today's money, for the band in it
};

// The trials of the plan on show: none unless the part's boxes read; into
// retirement only while the retirement years are shown and their inputs
// (and how long the income must last) read.
std::optional<VariationJob> variationJob(const PlanDocument& plan);

struct VariationOutcome {
    Varied varied;
    std::optional<Lasts> lasts;        // with the job's lasts
    std::optional<LastsRequest> asked; // what lasts was worked out for
    std::uint32_t trials = 0;
    Ext inflationBase = 1;             // the job's: today's money of the band
    bool costsCounted = false;
    bool stopped = false;              // asked to stop: the figures are incomplete
};

// Works the job out (the saving years once, then on into retirement);
// threads and progress as for varyReturns.
VariationOutcome runVariation(const VariationJob& job, unsigned threads = 0, TrialsProgress* progress = nullptr);

// How long the income lasts in plain words: "The income of $3,850.37 a year
// in today's money lasts until year 65 (age 90) in 63 of 200 trials
// (31.5 %)."; empty without trials into retirement.
std::string lastsSentence(const VariationOutcome& outcome, const LocaleSettings& locale);

// What the part does, in a few plain sentences, under its boxes.
std::string variationHelp();

// One retirement year of the trials: "Year 47: 199 of 200 trials still
// paying (99.5 %)".
std::string payingText(const LastsYear& year, std::uint32_t trials, const LocaleSettings& locale);

} // namespace tamsel
