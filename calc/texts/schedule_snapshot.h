#pragma once
// A snapshot of what the year-by-year views show of the plan now: the
// schedule of the record, the pinned plan's under the same inflation rate,
// the assumptions in plain words and the retirement years. The Year by Year
// window, the CSV file, the workbook and the report each take one from the
// plan; none needs another to be open.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/costs_plan.h"
#include "calc/plan/retirement_plan.h"
#include "calc/plan/schedule.h"
#include "calc/texts/schedule_texts.h"
#include "calc/texts/variation_texts.h"

#include <optional>
#include <string>
#include <vector>

namespace tamsel {

class PlanDocument;

struct ScheduleSnapshot {
    LocaleSettings locale;
    std::int32_t inflationPercent = 0;
    Schedule current;
    std::optional<Schedule> pinned;
    std::vector<std::string> assumptions;
    // The costs that count (none shown when every one is zero) and what they
    // take by the end, with the sentence that says it.
    Costs costs;
    std::optional<CostsSummary> costsSummary;
    std::string costsSentence;
    // The retirement years, when the user shows them.
    std::optional<RetirementFigures> retirement;
    // The returns that vary: only in an exportSnapshot, while the part is
    // shown and its boxes read.
    std::optional<VariationFigures> variation;
    std::optional<RetirementOutcome> retirementOutcome() const
    {
        return retirement ? std::optional<RetirementOutcome>(retirement->outcome) : std::nullopt;
    }

    const Schedule* pinnedOrNull() const { return pinned ? &*pinned : nullptr; }
    bool costed() const { return current.costed; }
    int columnCount() const;
    ScheduleColumn column(int index) const;
    // The text of a cell of a year's row, as the table shows it.
    std::string cellText(std::size_t row, int column) const;
};

ScheduleSnapshot scheduleSnapshot(const PlanDocument& plan);
// The same with the returns that vary worked out now, on every core: what
// the report, the CSV file, the workbook and Copy Results carry. (The Year by
// Year window works its trials out off its thread.)
ScheduleSnapshot exportSnapshot(const PlanDocument& plan);

// What the report, the workbook and Copy Results say of the costs while they
// count, after the retirement years: the title, the three inputs as lines,
// the sentence, and the costs table (costsColumns) as headers and the texts
// of each year's row. None while every cost is zero.
struct CostsSection {
    std::string title;
    std::vector<std::string> inputs;
    std::string sentence;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};
std::optional<CostsSection> costsSection(const ScheduleSnapshot& view);

// The CSV file of the view (see scheduleCsv), with the retirement section
// after the saving years when the retirement years are shown, then the
// costs section when costs count, then the returns that vary when the view
// has them.
std::string scheduleCsv(const ScheduleSnapshot& view);

} // namespace tamsel
