/*
 * Turns the typed fee, fixed fee and tax into costs, and the costs into end-of-record figures and
 * the sentence that explains them. costsFigures runs the whole path for a plan: it reads the
 * boxes, takes the costs that count, and only when one is above zero builds a summary and words
 * it. Amounts are compared as shown, in whole cents, so the parts named in a sentence agree with
 * its total.
 */
#include "calc/plan/costs_plan.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/plan_document.h"

#include <cmath>
#include <stdexcept>

namespace tamsel {

// Must return a reference to the member itself: the overload for changeable inputs casts this
// result and lets callers write through it.
const std::string& textOf(const CostsInputs& inputs, CostsField field)
{
    switch (field) {
    case CostsField::Fee:
        return inputs.fee;
    case CostsField::FixedFee:
        return inputs.fixedFee;
    case CostsField::Tax:
        return inputs.tax;
    }
    throw std::logic_error("no such field");
}


CostsInputsReading readCostsInputs(const CostsInputs& inputs, const LocaleSettings& locale)
{
    struct Box {
        CostsField field;
        Ext* value;
        const char* outOfRange;
        bool percent;
    };
    Costs costs;
    // Each row ties a box to the cost it fills, the message for a value out of range, and whether
    // 100 is an upper limit; the fixed fee has none.
    const Box boxes[] = {
        {CostsField::Fee, &costs.feePercent, "The fee must be from 0 to 100%", true},
        {CostsField::FixedFee, &costs.fixedFee, "The fixed fee cannot be negative", false},
        {CostsField::Tax, &costs.taxPercent, "The tax rate must be from 0 to 100%", true},
    };
    CostsInputsReading reading;
    for (const Box& box : boxes) {
        try {
            const Ext v = readNumber(textOf(inputs, box.field), locale);
            if (!(v >= 0) || (box.percent && !(v <= 100)))
                reading.problems.push_back({box.field, box.outOfRange});
            else
                *box.value = v;
        } catch (const Failure& f) {
            // Caught inside the loop, so one bad box does not keep the others from being read and
            // reported.
            reading.problems.push_back({box.field, f.message()});
        }
    }
    // All or nothing: a fee of 1 beside a tax that does not read gives zero costs and one problem,
    // not a fee on its own.
    if (reading.problems.empty())
        reading.costs = costs;
    return reading;
}

Costs costsThatCount(const CostsInputs& inputs, const Costs& set, const LocaleSettings& locale)
{
    if (!inputs.shown)
        return set;
    // A box that does not read brings all three costs to zero here; it does not fall back to the
    // costs set on the plan.
    return readCostsInputs(inputs, locale).costs;
}

namespace {

// part / whole in tenths of a percent, rounded half away from zero, worked
// out in whole cents; empty when either is not a plain cents figure.
std::optional<std::int64_t> tenthsOf(const std::optional<Ext>& part, const std::optional<Ext>& whole)
{
    if (!part || !whole)
        return std::nullopt;
    const std::optional<std::int64_t> p = fixedCents(*part), w = fixedCents(*whole);
    if (!p || !w || *w <= 0)
        return std::nullopt;
    // The sign is set aside so that negative shares round away from zero as positive ones do.
    const std::int64_t magnitude = *p < 0 ? -*p : *p;
    // Exact in whole numbers while they fit; past 40 trillion the nearest
    // tenth of the 80-bit quotient.
    constexpr std::int64_t Exact = 4'000'000'000'000'000;
    if (magnitude < Exact && *w < Exact) {
        // Adding half the divisor before dividing rounds to the nearest: 1 cent of 16 is 62.5
        // tenths, and (2000 + 16) / 32 gives 63, or 6.3%. Below the limit the sum stays under
        // 8.1e18, which a 64-bit integer holds.
        const std::int64_t tenths = (magnitude * 2000 + *w) / (*w * 2);
        return *p < 0 ? -tenths : tenths;
    }
    const long double tenths = std::floor(static_cast<long double>(magnitude) * 1000.0L / *w + 0.5L);
    return static_cast<std::int64_t>(*p < 0 ? -tenths : tenths);
}

std::string tenthsText(std::int64_t tenths, const LocaleSettings& locale)
{
    const std::int64_t whole = tenths < 0 ? -tenths : tenths;
    // The minus is written apart because whole-number division would lose it: -5 tenths has a
    // whole part of 0 and must still read -0.5%.
    return (tenths < 0 ? "-" : "") + std::to_string(whole / 10) + toUtf8(locale.decimalSeparator) +
           std::to_string(whole % 10) + "%";
}

} // namespace

CostsSummary costsSummary(const std::vector<Period>& periods, const Costs& costs)
{
    CostsSummary s;
    s.years = recordYears(periods);
    s.calculated = s.years > 0;
    if (!s.calculated)
        return s;
    const CostsAtEnd end = costsAtEnd(periods, costs);
    s.kept = end.value;
    s.gross = end.gross;
    // The tax is measured first and the fees as what they take beyond it. With 1,000 gross, 900
    // after tax alone and 850 kept, the costs are 150, the fees 50 and the tax 100, so the two
    // parts add up to the costs.
    s.costs = shownDifference(end.gross, end.value);
    s.fees = shownDifference(end.taxOnly, end.value);
    s.tax = shownDifference(end.gross, end.taxOnly);
    s.tenthsOfPercent = tenthsOf(s.costs, s.gross);
    if (costs.taxPercent > 0)
        for (const Period& p : periods)
            if (p.years > 0 && p.rate < 0)
                s.lossYears = true;
    return s;
}

std::string costsSentence(const CostsSummary& s, const LocaleSettings& locale)
{
    if (!s.calculated)
        return "Press Calculate in the calculator to see what fees and tax take from the fund.";
    // The lines below dereference these five figures, so this test has to come first. The
    // percentage may be missing and is tested where it is used.
    if (!s.kept || !s.gross || !s.costs || !s.fees || !s.tax)
        return "What the fund keeps after fees and tax cannot be worked out: its figures are too large.";
    const std::string year = "year " + std::to_string(s.years);
    const std::string kept = moneyText(s.kept, locale), gross = moneyText(s.gross, locale);
    // With no positive fund to take a share of, only the two end values are given.
    if (!(*s.gross > 0))
        return "After fees and tax the fund ends " + year + " at " + kept + "; without them it would end at " +
               gross + ".";
    if (!(*s.kept > 0))
        return "After fees and tax nothing is left of the fund at the end of " + year + " (" + kept +
               "): the costs take all of the " + gross + " it would be worth without them" +
               (*s.kept < 0 ? ", and more." : ".");
    std::string text = "After fees and tax the fund keeps " + kept + " at the end of " + year + ": the costs take " +
                       moneyText(s.costs, locale);
    if (s.tenthsOfPercent)
        text += ", " + tenthsText(*s.tenthsOfPercent, locale) + " of the " + gross + " it would be worth without them";
    else
        text += " of the " + gross + " it would be worth without them";
    // The tax over the whole record came out as a credit, so its sign is turned to show a positive
    // amount given back.
    if (*s.tax < 0)
        text += "; fees take " + moneyText(s.fees, locale) + ", and the tax on the years of losses gives back " +
                moneyText(figureOrEmpty([&] { return neg(*s.tax); }), locale) + ".";
    else
        text += "; fees take " + moneyText(s.fees, locale) + " and tax " + moneyText(s.tax, locale) + ".";
    // Added only when losses gave some credit but the tax still took money overall; otherwise the
    // text above has already told of the credit.
    if (s.lossYears && !(*s.tax < 0))
        text += " In a year of losses the tax is a credit that goes back into the fund.";
    return text;
}

CostsFigures costsFigures(const PlanDocument& plan)
{
    CostsFigures figures;
    figures.inputs = plan.costsInputs();
    const LocaleSettings& locale = plan.window().form().locale();
    figures.reading = readCostsInputs(figures.inputs, locale);
    const Costs costs = plan.costsThatCount();
    // Tested before the costs, because a shown box that does not read also makes the costs zero
    // and would otherwise get the sentence for no fee and no tax.
    if (!figures.reading.problems.empty())
        figures.sentence = "Correct the fees and tax input marked below to see what the costs take.";
    else if (!costs.any())
        figures.sentence = "With no fee and no tax the fund keeps all it earns: enter a fee or a tax rate to see what "
                           "they take.";
    else {
        figures.summary = costsSummary(plan.record().periods(), costs);
        figures.sentence = costsSentence(*figures.summary, locale);
    }
    return figures;
}

std::string costsHelp()
{
    // These words describe what netRate and netPeriods compute: tax on earnings, then the fee on
    // the balance, with the fixed fee off the payment. A change to that order or base must be made
    // here as well.
    return "The fund rate is the return before fees and tax. Each year the tax rate is taken from the fund's "
           "earnings only (not from the payments, nor from the income drawn in retirement); in a year of losses it "
           "is a credit. Then the yearly fee is taken from the balance with its earnings, in percent, and the fixed "
           "fee comes out of the year's payment; it stays the same every year (it is not raised with inflation). "
           "While this part is shown the table, the chart, the retirement years, Reach a Goal and the saved files "
           "count the costs.";
}

std::vector<std::string> costsInputLines(const Costs& costs, const LocaleSettings& locale)
{
    return {"Yearly fee: " + decimalsText(costs.feePercent, locale) + "% of the fund",
            "Fixed fee a year: " + moneyText(costs.fixedFee, locale),
            "Tax rate on earnings: " + decimalsText(costs.taxPercent, locale) + "%"};
}

std::string costsTitle() { return "Fees and tax"; }

std::string afterCostsName() { return "After costs"; }

} // namespace tamsel
