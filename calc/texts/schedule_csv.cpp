/*
 * Builds the CSV text of the saving years and of the retirement, costs and variation parts, each
 * function returning its own string for the caller to join. The three later parts begin with a
 * line break; as the text before them already ends its last line, that break becomes the empty
 * line between parts. Within a table the header and the rows walk the same list of columns, which
 * keeps them aligned. The year is written first without a comma, and each later field brings its
 * own comma in front.
 */
#include "calc/texts/schedule_csv.h"

#include "calc/numbers/numtext.h"
#include "calc/texts/schedule_texts.h"

#include <optional>
#include <span>

namespace tamsel {

namespace {

// A plain number never holds a comma, quote or line break, so no field is
// ever quoted.
void appendField(std::string& line, const std::optional<Ext>& value)
{
    // The comma is written even when there is no value, so a failed figure leaves an empty field
    // and the columns after it stay in place. The line must already hold its first field.
    line += ',';
    if (value)
        line += fixedText(*value, plainNumbers());
}

// A text field holding commas: quoted, its quotes doubled.
std::string quotedField(const std::string& text)
{
    // Doubling the inner quotes keeps them from ending the field: say "hi" becomes "say ""hi""".
    std::string field = "\"";
    for (const char ch : text) {
        if (ch == '"')
            field += '"';
        field += ch;
    }
    return field + '"';
}

} // namespace

std::string scheduleCsv(const Schedule& schedule, const Schedule* pinned)
{
    const int columns = scheduleColumnCount(pinned != nullptr);
    std::string csv;
    for (int c = 0; c < columns; ++c) {
        if (c)
            csv += ',';
        csv += scheduleCsvHeader(scheduleColumn(c));
    }
    csv += "\r\n";
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        csv += std::to_string(schedule.rows[i].year);
        // Starts at 1 because column 0, the year, is already written.
        for (int c = 1; c < columns; ++c)
            appendField(csv, scheduleFigure(schedule, pinned, i, scheduleColumn(c)));
        csv += "\r\n";
    }
    return csv;
}

// Writes the inputs, the table and the sentence in that order. The header row of the table is
// written even when there is no drawdown, so the part keeps its shape and only the year rows are
// missing.
std::string retirementCsv(const RetirementFigures& figures)
{
    const RetirementOutcome& outcome = figures.outcome;
    const std::string& sentence = figures.sentence;
    std::string csv = "\r\nRetirement income today,Fund rate in retirement %,Yearly raise %,Age now\r\n";
    if (outcome.rates) {
        csv += fixedText(outcome.rates->income, plainNumbers());
        // The rates with every decimal they have, as the boxes show them.
        csv += ',' + decimalsText(outcome.rates->ratePercent, plainNumbers());
        csv += ',' + decimalsText(outcome.rates->raisePercent, plainNumbers());
    } else {
        // Two commas stand for three empty fields, and the comma after this block opens the age.
        // With no rates and an age of 40 the line reads ",,,40", still four fields.
        csv += ",,";
    }
    csv += ',';
    if (outcome.ageNow)
        csv += std::to_string(*outcome.ageNow);
    csv += "\r\n\r\n";
    // Taken once and passed to every column lookup, so that the header and the rows agree on
    // whether there is an age column.
    const bool ages = outcome.ageNow.has_value();
    const int columns = retirementColumnCount(ages);
    for (int c = 0; c < columns; ++c) {
        if (c)
            csv += ',';
        csv += retirementCsvHeader(retirementColumn(c, ages));
    }
    csv += "\r\n";
    if (outcome.hasDrawdown())
        for (std::size_t i = 0; i < outcome.drawdown.years.size(); ++i) {
            csv += std::to_string(outcome.drawdown.years[i].year);
            for (int c = 1; c < columns; ++c) {
                // The age is a whole number worked out from the row's k, so it skips appendField,
                // which would write it with decimals.
                const RetirementColumn column = retirementColumn(c, ages);
                if (column == RetirementColumn::Age)
                    csv += ',' + std::to_string(ageIn(outcome, outcome.drawdown.years[i].k));
                else
                    appendField(csv, retirementFigure(outcome, i, column));
            }
            csv += "\r\n";
        }
    // The sentence holds commas: one quoted field.
    csv += "\r\n" + quotedField(sentence) + "\r\n";
    return csv;
}

std::string costsCsv(const Schedule& schedule, const Costs& costs, const CostsSummary& summary,
                     const std::string& sentence)
{
    std::string csv = "\r\nYearly fee %,Fixed fee a year,Tax rate on earnings %\r\n";
    // The percentages with every decimal they have, as the boxes show them.
    csv += decimalsText(costs.feePercent, plainNumbers());
    csv += ',' + fixedText(costs.fixedFee, plainNumbers());
    csv += ',' + decimalsText(costs.taxPercent, plainNumbers()) + "\r\n\r\n";
    // The first header goes without a comma and the rest follow from subspan(1). The rows below do
    // the same with the year, so costsColumns must begin with the year column.
    csv += scheduleCsvHeader(costsColumns[0]);
    for (const ScheduleColumn c : std::span(costsColumns).subspan(1))
        csv += ',' + scheduleCsvHeader(c);
    csv += "\r\n";
    // No pinned schedule is passed, as this table compares the fund only with itself after costs.
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        csv += std::to_string(schedule.rows[i].year);
        for (const ScheduleColumn c : std::span(costsColumns).subspan(1))
            appendField(csv, scheduleFigure(schedule, nullptr, i, c));
        csv += "\r\n";
    }
    csv += "\r\nFund after costs,Without costs,Costs,Fees,Tax,Costs % of the fund without costs\r\n";
    std::string totals;
    for (const std::optional<Ext>& figure : {summary.kept, summary.gross, summary.costs, summary.fees, summary.tax})
        appendField(totals, figure);
    // appendField put a comma before each of the five totals, so the first is cut off. Five commas
    // are there even when all the figures failed, so totals is never empty. The comma added here
    // opens the percentage field, which stays empty without a value.
    csv += totals.substr(1) + ',';
    if (summary.tenthsOfPercent) {
        // The sign is written apart from the digits, since division would lose it for small
        // values: -5 gives "-0.5", while -5 / 10 is just 0. 392 gives "39.2".
        const std::int64_t t = *summary.tenthsOfPercent, whole = t < 0 ? -t : t;
        csv += (t < 0 ? "-" : "") + std::to_string(whole / 10) + '.' + std::to_string(whole % 10);
    }
    csv += "\r\n\r\n" + quotedField(sentence) + "\r\n";
    return csv;
}

std::string variationCsv(const VariationFigures& figures, const std::vector<std::string>& sentences)
{
    const VariationOutcome& outcome = figures.outcome;
    std::string csv = "\r\nSpread of the yearly returns (points),Trials,Seed\r\n";
    // The spread with every decimal it has, as its box shows it.
    csv += decimalsText(figures.variation.spreadPercent, plainNumbers()) + ',' +
           std::to_string(figures.variation.trials) + ',' + std::to_string(figures.variation.seed) + "\r\n\r\n";
    // The outcome decides which columns there are, and the header and each row both go through
    // this one list.
    const std::vector<VariationColumn> columns = variationColumns(outcome);
    for (std::size_t c = 0; c < columns.size(); ++c)
        csv += (c ? "," : "") + variationCsvHeader(columns[c]);
    csv += "\r\n";
    for (const VariationRow& row : variationRows(outcome)) {
        csv += std::to_string(row.year);
        for (std::size_t c = 1; c < columns.size(); ++c) {
            // Both counts of paying trials leave an empty field on a row without one, such as a
            // saving year.
            if (columns[c] == VariationColumn::Paying) {
                csv += ',';
                if (row.paying)
                    csv += std::to_string(*row.paying);
            } else if (columns[c] == VariationColumn::Share) {
                csv += ',';
                if (row.paying) {
                    // Whole tenths are split by integer division, so 1000 reads "100.0" and 995
                    // reads "99.5".
                    const std::uint64_t tenths = shareInTenths(*row.paying, outcome.trials);
                    csv += std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
                }
            } else {
                appendField(csv, variationFigure(row, columns[c]));
            }
        }
        csv += "\r\n";
    }
    csv += "\r\n";
    for (const std::string& sentence : sentences)
        csv += quotedField(sentence) + "\r\n";
    return csv;
}

} // namespace tamsel
