/*
 * Runs a plan's trials and lays their outcome out as rows, columns, headers and sentences.
 * variationFigures produces the outcome; variationColumns and variationRows then derive the
 * table's shape from it, and variationCellText writes a single cell. variationSection joins these
 * into a block made wholly of strings. Saving years and retirement years share one row type, told
 * apart by whether the count of paying trials is present.
 */
#include "calc/texts/variation_texts.h"

#include "calc/numbers/numtext.h"
#include "calc/plan/plan_document.h"

#include <iterator>

namespace tamsel {

std::optional<VariationFigures> variationFigures(const PlanDocument& plan)
{
    // Checked before anything is worked out, so a hidden part costs no trial run. An empty job
    // likewise ends with no figures.
    if (!plan.variationInputs().shown)
        return std::nullopt;
    const std::optional<VariationJob> job = variationJob(plan);
    if (!job)
        return std::nullopt;
    return VariationFigures{job->variation, runVariation(*job)};
}

namespace {

// Trials into retirement that give a year to show.
bool hasLasts(const VariationOutcome& outcome)
{
    // The columns and the retirement rows both depend on this one test, so the paying columns
    // appear exactly when there are rows to fill them.
    return outcome.lasts && outcome.lasts->end == LastsEnd::Worked && !outcome.lasts->years.empty();
}

} // namespace

std::vector<VariationColumn> variationColumns(const VariationOutcome& outcome)
{
    std::vector<VariationColumn> columns{VariationColumn::Year};
    columns.insert(columns.end(), std::begin(bandColumns), std::end(bandColumns));
    if (hasLasts(outcome)) {
        columns.push_back(VariationColumn::Paying);
        columns.push_back(VariationColumn::Share);
    }
    return columns;
}

std::string variationHeader(VariationColumn column)
{
    switch (column) {
    case VariationColumn::Year: return "Year";
    case VariationColumn::Low: return "Low";
    case VariationColumn::Middle: return "Middle";
    case VariationColumn::High: return "High";
    case VariationColumn::LowToday: return "Low in today's money";
    case VariationColumn::MiddleToday: return "Middle in today's money";
    case VariationColumn::HighToday: return "High in today's money";
    case VariationColumn::Paying: return "Trials paying";
    case VariationColumn::Share: return "Share paying";
    }
    return {};
}

std::string variationCsvHeader(VariationColumn column)
{
    return column == VariationColumn::Share ? variationHeader(column) + " %" : variationHeader(column);
}

std::vector<VariationRow> variationSavingRows(const VariationOutcome& outcome)
{
    std::vector<VariationRow> rows;
    rows.reserve(outcome.varied.years.size());
    // The empty last field marks a saving year, and variationCellText leaves the paying columns
    // blank because of it.
    for (const VaryYear& y : outcome.varied.years)
        rows.push_back({y.year, y.band, bandInToday(y.band, outcome.inflationBase, y.year), std::nullopt});
    return rows;
}

std::vector<VariationRow> variationRetirementRows(const VariationOutcome& outcome)
{
    std::vector<VariationRow> rows;
    if (hasLasts(outcome))
        for (const LastsYear& y : outcome.lasts->years)
            rows.push_back({y.year, y.band, bandInToday(y.band, outcome.inflationBase, y.year), y.paying});
    return rows;
}

std::vector<VariationRow> variationRows(const VariationOutcome& outcome)
{
    // Saving rows go first to keep the years in ascending order, which variationRowOf counts on.
    std::vector<VariationRow> rows = variationSavingRows(outcome);
    std::vector<VariationRow> retirement = variationRetirementRows(outcome);
    rows.insert(rows.end(), retirement.begin(), retirement.end());
    return rows;
}

// The result refers into the row, so the row must outlive it; do not pass a temporary and keep the
// reference. The empty figure is static so that a reference to it stays valid after the return.
const std::optional<Ext>& variationFigure(const VariationRow& row, VariationColumn column)
{
    static const std::optional<Ext> none;
    switch (column) {
    case VariationColumn::Low: return row.band.low;
    case VariationColumn::Middle: return row.band.middle;
    case VariationColumn::High: return row.band.high;
    case VariationColumn::LowToday: return row.today.low;
    case VariationColumn::MiddleToday: return row.today.middle;
    case VariationColumn::HighToday: return row.today.high;
    default: return none;
    }
}

const VariationRow* variationRowOf(const std::vector<VariationRow>& rows, std::int64_t year)
{
    if (rows.empty() || year < rows.front().year)
        return nullptr;
    // Finds the row by its distance from the first one instead of searching: with rows from year
    // 1, year 12 is at index 11. The check above keeps the difference from being negative before
    // the cast. Comparing the year found there means a gap in the numbering gives none, not a
    // wrong row.
    const auto at = static_cast<std::uint64_t>(year - rows.front().year);
    return at < rows.size() && rows[at].year == year ? &rows[at] : nullptr;
}

std::string variationTitle() { return "Returns that vary"; }

std::string variationSeriesName(VariationColumn column) { return variationHeader(column) + " of the trials"; }

std::string bandYearText(const Band& band, const LocaleSettings& locale)
{
    // A row made up just to reuse the cell formatting. Its year, its band in today's money and the
    // trial count of 0 passed below are fillers that the Low, Middle and High cells do not read.
    const VariationRow row{0, band, {}, std::nullopt};
    std::string text;
    for (const VariationColumn c : {VariationColumn::Low, VariationColumn::Middle, VariationColumn::High})
        text += (text.empty() ? "" : "\n") + variationSeriesName(c) + ": " + variationCellText(row, c, 0, locale);
    return text;
}

std::vector<std::string> variationInputLines(const Variation& variation, const LocaleSettings& locale)
{
    return {"Spread of the yearly returns: " + decimalsText(variation.spreadPercent, locale) + " points",
            "Trials: " + std::to_string(variation.trials), "Seed: " + std::to_string(variation.seed)};
}

std::vector<std::string> variationSentences(const VariationOutcome& outcome, const LocaleSettings& locale)
{
    std::vector<std::string> sentences{variationSentence(outcome.varied, outcome.costsCounted, locale)};
    // An empty sentence means there is nothing to say about how long the income lasts, so it is
    // left out and adds no blank line.
    if (std::string lasts = lastsSentence(outcome, locale); !lasts.empty())
        sentences.push_back(std::move(lasts));
    return sentences;
}

std::string variationCellText(const VariationRow& row, VariationColumn column, std::uint32_t trials,
                              const LocaleSettings& locale)
{
    switch (column) {
    case VariationColumn::Year: return std::to_string(row.year);
    case VariationColumn::Low:
    case VariationColumn::Middle:
    case VariationColumn::High:
    case VariationColumn::LowToday:
    case VariationColumn::MiddleToday:
    case VariationColumn::HighToday: return moneyText(variationFigure(row, column), locale);
    case VariationColumn::Paying: return row.paying ? std::to_string(*row.paying) : std::string();
    // The share needs the total number of trials as well as the row's count, which is why trials
    // is passed in beside the row.
    case VariationColumn::Share: return row.paying ? shareText(*row.paying, trials, locale) : std::string();
    }
    return {};
}

VariationSection variationSection(const VariationFigures& figures, const LocaleSettings& locale)
{
    const VariationOutcome& outcome = figures.outcome;
    VariationSection section;
    section.title = variationTitle();
    section.inputs = variationInputLines(figures.variation, locale);
    section.sentences = variationSentences(outcome, locale);
    // One column list drives both the headers and the cells, so each row has as many cells as
    // there are headers, in the same order. Saving years get empty strings under the paying
    // columns and are not shortened.
    const std::vector<VariationColumn> columns = variationColumns(outcome);
    for (const VariationColumn c : columns)
        section.headers.push_back(variationHeader(c));
    for (const VariationRow& row : variationRows(outcome)) {
        std::vector<std::string>& cells = section.rows.emplace_back();
        for (const VariationColumn c : columns)
            cells.push_back(variationCellText(row, c, outcome.trials, locale));
    }
    return section;
}

} // namespace tamsel
