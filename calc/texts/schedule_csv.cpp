#include "calc/texts/schedule_csv.h"

#include "calc/numbers/numtext.h"
#include "calc/texts/schedule_texts.h"

#include <optional>

namespace tamsel {

namespace {

// A plain number never holds a comma, quote or line break, so no field is
// ever quoted.
void appendField(std::string& line, const std::optional<Ext>& value)
{
    line += ',';
    if (value)
        line += fixedText(*value, plainNumbers());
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
        for (int c = 1; c < columns; ++c)
            appendField(csv, scheduleFigure(schedule, pinned, i, scheduleColumn(c)));
        csv += "\r\n";
    }
    return csv;
}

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
        csv += ",,";
    }
    csv += ',';
    if (outcome.ageNow)
        csv += std::to_string(*outcome.ageNow);
    csv += "\r\n\r\n";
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
                const RetirementColumn column = retirementColumn(c, ages);
                if (column == RetirementColumn::Age)
                    csv += ',' + std::to_string(ageIn(outcome, outcome.drawdown.years[i].k));
                else
                    appendField(csv, retirementFigure(outcome, i, column));
            }
            csv += "\r\n";
        }
    // The sentence holds commas: one quoted field, its quotes doubled.
    csv += "\r\n\"";
    for (const char ch : sentence) {
        if (ch == '"')
            csv += '"';
        csv += ch;
    }
    csv += "\"\r\n";
    return csv;
}

} // namespace tamsel
