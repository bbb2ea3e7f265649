#pragma once
// The fees-and-tax part of the plan: its three inputs as the user typed them,
// whether the part is shown, and what they give (the figures at the end and
// the sentence that sums them up). Kept here, without a window, so the Year
// by Year window, the files and the report all read the same figures and
// words.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/costs.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamsel {

class PlanDocument;

struct CostsInputs {
    std::string fee = "0";      // yearly fee in percent of the fund
    std::string fixedFee = "0"; // fixed fee a year, in money
    std::string tax = "0";      // tax rate in percent on the fund's earnings
    // The costs count only while the part is shown (and every box reads);
    // hidden, the texts are kept and the plan is shown without them.
    bool shown = false;

    bool operator==(const CostsInputs&) const = default;
};

enum class CostsField { Fee, FixedFee, Tax };

// The text typed into the box of a field.
const std::string& textOf(const CostsInputs& inputs, CostsField field);
inline std::string& textOf(CostsInputs& inputs, CostsField field)
{
    return const_cast<std::string&>(textOf(std::as_const(inputs), field));
}

// An input that does not read or is out of range, and why, for the user.
struct CostsFieldProblem {
    CostsField field;
    std::string message;

    bool operator==(const CostsFieldProblem&) const = default;
};

struct CostsInputsReading {
    Costs costs; // none unless every box reads
    std::vector<CostsFieldProblem> problems;
};

// Reads the three texts as the calculator reads its edit boxes.
CostsInputsReading readCostsInputs(const CostsInputs& inputs, const LocaleSettings& locale);

// The costs a plan's figures count: the part's while it is shown and every
// box reads, none while a box does not; without the part, those set on the
// plan (PlanDocument::setCosts).
Costs costsThatCount(const CostsInputs& inputs, const Costs& set, const LocaleSettings& locale);

// The costs at the end of the record, as every view sums them up.
struct CostsSummary {
    bool calculated = false;       // the record has a year
    std::int64_t years = 0;        // the record's last year
    std::optional<Ext> kept;       // the fund after costs
    std::optional<Ext> gross;      // the fund without costs
    std::optional<Ext> costs;      // gross - kept, to the cent as shown
    std::optional<Ext> fees;       // tax-only - kept
    std::optional<Ext> tax;        // gross - tax-only; below 0 a credit
    std::optional<std::int64_t> tenthsOfPercent; // costs in tenths of a percent of gross
    bool lossYears = false;        // a year of losses made the tax a credit
};
CostsSummary costsSummary(const std::vector<Period>& periods, const Costs& costs);

// The summary in one plain sentence, amounts in the locale's currency
// format.
std::string costsSentence(const CostsSummary& summary, const LocaleSettings& locale);

// The part as every view shows it: the inputs, what they read as (and why
// a box does not), the summary when costs count and the sentence.
struct CostsFigures {
    CostsInputs inputs;
    CostsInputsReading reading;
    std::optional<CostsSummary> summary; // with a cost above zero
    std::string sentence;
};
CostsFigures costsFigures(const PlanDocument& plan);

// What the part says of the fund rate, the fees and the tax: how the three
// inputs are used.
std::string costsHelp();

// The inputs as "name: value" lines, in the user's number format.
std::vector<std::string> costsInputLines(const Costs& costs, const LocaleSettings& locale);

// The part's title and the name of its line on the chart.
std::string costsTitle();
std::string afterCostsName();

} // namespace tamsel
