#pragma once
// What the report, the CSV file, the workbook and Copy Results say of the
// returns that vary: the part's inputs, the trials' band year by year (on
// into retirement with the trials still paying) and the sentences, from one
// place so that no wording is written twice. The exports work the trials
// out when they are made; the Year by Year window works its own out off its
// thread.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/varying.h"
#include "calc/plan/varying_plan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {

class PlanDocument;

// The inputs read and the trials worked out with them.
struct VariationFigures {
    Variation variation;
    VariationOutcome outcome;
};

// The plan's trials worked out now, on every core: none unless the part is
// shown and its boxes read; into retirement while the retirement years are
// shown (see variationJob).
std::optional<VariationFigures> variationFigures(const PlanDocument& plan);

// The columns of the trials' table: the year, the band in the money of
// each year and in today's money (divided as the schedule divides), and with
// trials into retirement how many trials paid the year in full and their
// share (empty in the saving years).
enum class VariationColumn { Year, Low, Middle, High, LowToday, MiddleToday, HighToday, Paying, Share };
// The band's columns, as the Year by Year window's tables add them.
inline constexpr VariationColumn bandColumns[] = {VariationColumn::Low,      VariationColumn::Middle,
                                                  VariationColumn::High,     VariationColumn::LowToday,
                                                  VariationColumn::MiddleToday, VariationColumn::HighToday};
std::vector<VariationColumn> variationColumns(const VariationOutcome& outcome);
std::string variationHeader(VariationColumn column);
// The CSV's header: the share there is a plain number in percent.
std::string variationCsvHeader(VariationColumn column);

// One row a saving year, then one a retirement year (counted from now).
struct VariationRow {
    std::int64_t year = 0;
    Band band;
    Band today;                          // the band in today's money
    std::optional<std::uint32_t> paying; // retirement years only
};
std::vector<VariationRow> variationRows(const VariationOutcome& outcome);
// The saving years' rows alone, and the retirement years' alone (none
// without trials into retirement).
std::vector<VariationRow> variationSavingRows(const VariationOutcome& outcome);
std::vector<VariationRow> variationRetirementRows(const VariationOutcome& outcome);
// The figure of a band column (Low to HighToday) in a row; empty for the
// other columns.
const std::optional<Ext>& variationFigure(const VariationRow& row, VariationColumn column);

// The row of `year` among rows in year order from their first, or none.
const VariationRow* variationRowOf(const std::vector<VariationRow>& rows, std::int64_t year);

// "Returns that vary".
std::string variationTitle();
// The names of the band's lines in a chart: "Low of the trials" and so on.
std::string variationSeriesName(VariationColumn column);
// A year's band as the chart's tooltip lists it, one "name: figure" line
// each, joined by "\n": "Low of the trials: $142,894.87" and so on.
std::string bandYearText(const Band& band, const LocaleSettings& locale);
// The inputs as "name: value" lines: the spread in points, the trials, the
// seed.
std::vector<std::string> variationInputLines(const Variation& variation, const LocaleSettings& locale);
// What the trials give, and how long the income lasts in them when they go
// on into retirement.
std::vector<std::string> variationSentences(const VariationOutcome& outcome, const LocaleSettings& locale);

// A cell of the table as shown: money in the currency format ("-" where a
// trial failed), the share as "31.5 %", nothing for the paying columns of a
// saving year.
std::string variationCellText(const VariationRow& row, VariationColumn column, std::uint32_t trials,
                              const LocaleSettings& locale);

// The part as the report, the workbook and Copy Results show it.
struct VariationSection {
    std::string title;
    std::vector<std::string> inputs;
    std::vector<std::string> sentences;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};
VariationSection variationSection(const VariationFigures& figures, const LocaleSettings& locale);

} // namespace tamsel
