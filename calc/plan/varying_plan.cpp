/*
 * Turns the texts of the trials' three boxes into checked numbers, packs them with copies of the
 * plan's periods and costs into a job, runs the job and puts the outcome into sentences. Control
 * goes from readVariationInputs through variationJob to runVariation, whose outcome feeds the
 * sentence functions. The plan is read while the job is built and not afterwards, so the run can
 * go on another thread while the plan changes.
 */
#include "calc/plan/varying_plan.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/plan_document.h"

#include <limits>
#include <stdexcept>

namespace tamsel {

const std::string& textOf(const VariationInputs& inputs, VariationField field)
{
    switch (field) {
    case VariationField::Spread:
        return inputs.spread;
    case VariationField::Trials:
        return inputs.trials;
    case VariationField::Seed:
        return inputs.seed;
    }
    // The switch has no default, so a value cast from outside the enumeration ends here instead of
    // running off the end with no reference to return.
    throw std::logic_error("no such field");
}


VariationInputsReading readVariationInputs(const VariationInputs& inputs, const LocaleSettings& locale)
{
    VariationInputsReading reading;
    // Collects the values that read; it reaches the caller only if no box has a problem, so a
    // default left in it is never taken for the user's number.
    Variation v;
    try {
        v.spreadPercent = readNumber(inputs.spread, locale);
        // Written as a negated range so that a NaN, which fails every comparison, would be refused
        // too. Exactly 0 and exactly 100 pass.
        if (!(v.spreadPercent >= 0 && v.spreadPercent <= 100))
            reading.problems.push_back({VariationField::Spread, "The spread must be from 0 to 100 points"});
    } catch (const Failure& f) {
        reading.problems.push_back({VariationField::Spread, f.message()});
    }
    // Non-digits and anything above MaxTrials come back empty, which leaves 0 as the one readable
    // value to refuse: "100000" passes, "100001" is empty, "0" fails the second test.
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
    // One bad box withholds the whole variation, while the problems still name every box that
    // failed.
    if (reading.problems.empty())
        reading.variation = v;
    return reading;
}

std::string variationSentence(const Varied& varied, bool costsCounted, const LocaleSettings& locale)
{
    if (varied.lastYear == 0)
        return "Calculate a plan to see how returns that vary could turn out.";
    const std::string year = std::to_string(varied.lastYear);
    // The low figure is the balance at the rank of one in ten. Of 200 trials that is the 20th
    // smallest, so 181 trials are at or above it, which is the "9 of 10" said here.
    std::string s = "In 9 of 10 trials the fund is at least " + moneyText(varied.last.low, locale) + " in year " +
                    year + "; in half of them at least " + moneyText(varied.last.middle, locale) + ".";
    if (costsCounted)
        s += " The trials take the fees and tax.";
    return s;
}

namespace {

// "63 of 200 trials (31.5 %)", `what` after the trials.
std::string shareOfTrials(std::uint64_t k, std::uint64_t trials, const LocaleSettings& locale,
                          const std::string& what = {})
{
    // The noun follows the total and not k: "1 of 200 trials", but "1 of 1 trial".
    return std::to_string(k) + " of " + std::to_string(trials) + (trials == 1 ? " trial" : " trials") + what + " (" +
           shareText(k, trials, locale) + ")";
}

} // namespace

std::optional<VariationJob> variationJob(const PlanDocument& plan)
{
    const VariationInputsReading reading = readVariationInputs(plan.variationInputs(), plan.window().form().locale());
    if (!reading.variation)
        return std::nullopt;
    VariationJob job{plan.record().periods(), plan.costsThatCount(), *reading.variation, std::nullopt,
                     plan.inflationBase()};
    if (plan.retirementInputs().shown) {
        // The inputs as the retirement part shows them: the user's, or
        // followed from the plan.
        const RetirementFigures figures = retirementFigures(plan);
        const RetirementLength length = retirementLength(figures.inputs, plan);
        // Both the rates and the length must read. If either is missing the job is still returned,
        // and its trials stop at the end of the saving years.
        if (figures.outcome.rates && length.years)
            job.lasts = LastsRequest{plan.inflationBase(), *figures.outcome.rates, *length.years, figures.outcome.ageNow};
    }
    return job;
}

VariationOutcome runVariation(const VariationJob& job, unsigned threads, TrialsProgress* progress)
{
    VariationOutcome out;
    out.trials = job.variation.trials;
    out.inflationBase = job.inflationBase;
    out.costsCounted = job.costs.any();
    out.asked = job.lasts;
    // With a retirement request both parts come from one call, so the saving years are worked out
    // once and the two results belong to the same trials.
    if (job.lasts) {
        VariedAndLasts both = varyAndLast(job.periods, job.lasts->inflationBase, job.costs, job.variation,
                                          job.lasts->rates, job.lasts->years, threads, progress);
        out.varied = std::move(both.varied);
        out.lasts = std::move(both.lasts);
    } else {
        out.varied = varyReturns(job.periods, job.costs, job.variation, threads, progress);
    }
    // Read after the work has returned. A stop asked for at the very last moment therefore marks
    // the outcome as stopped even if its figures were finished; without a progress object it is
    // false.
    out.stopped = progress && progress->stop.load();
    return out;
}

std::string lastsSentence(const VariationOutcome& outcome, const LocaleSettings& locale)
{
    if (!outcome.lasts || !outcome.asked || outcome.lasts->end == LastsEnd::NoYears)
        return {};
    // The test for no years also guards the back() below, which needs at least one element.
    if (outcome.lasts->end == LastsEnd::CannotCompute || outcome.lasts->years.empty())
        return "The trials cannot be worked out into retirement: their figures are too large.";
    const LastsYear& last = outcome.lasts->years.back();
    std::string until = "year " + std::to_string(last.year);
    // The year counts from now, so it is added to the age now directly: 25 now and year 65 give
    // age 90.
    if (outcome.asked->ageNow)
        until += " (age " + std::to_string(*outcome.asked->ageNow + last.year) + ")";
    const std::uint64_t all = outcome.trials;
    return "The income of " + moneyText(outcome.asked->rates.income, locale) + " a year in today's money lasts until " +
           until + " in " + shareOfTrials(last.paying, all, locale) + ".";
}

std::string variationHelp()
{
    // "Two years in three" is the normal distribution's share within one standard deviation, about
    // 68 percent. The wording has to change if the way the rates are drawn or the band's ranks
    // change.
    return "A fund does not earn its rate every year. Each trial is one possible future whose yearly returns are "
           "drawn around the plan's rate, the spread being how far they stray in percent points (about two years in "
           "three within one spread of the rate). The band on the chart runs from the value one trial in ten stays "
           "at or below to the one that one trial in ten reaches; the dashed line is the middle trial, year by year. "
           "With the retirement years shown the trials go on into retirement, each drawing the income from its own "
           "balance, and the small chart shows the share of them still paying the income in full each year. The "
           "same seed gives the same figures on every computer.";
}

std::string payingText(const LastsYear& year, std::uint32_t trials, const LocaleSettings& locale)
{
    return "Year " + std::to_string(year.year) + ": " + shareOfTrials(year.paying, trials, locale, " still paying");
}

} // namespace tamsel
