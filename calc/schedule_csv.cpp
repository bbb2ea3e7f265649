#include "schedule_csv.h"

#include "failure.h"
#include "numtext.h"

#include <optional>

namespace tamsel {

namespace {

// Numbers for spreadsheets: "." whatever the user's separator, no grouping.
const LocaleSettings& plainNumbers()
{
    static const LocaleSettings plain{U'.', U',', "", 0, 1};
    return plain;
}

// A plain number never holds a comma, quote or line break, so no field is
// ever quoted.
void appendField(std::string& line, const std::optional<Ext>& value)
{
    line += ',';
    if (value)
        line += fixedText(*value, plainNumbers());
}

std::optional<Ext> percent(Ext fraction)
{
    try {
        return mul(fraction, 100);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

} // namespace

std::string scheduleCsv(const Schedule& schedule, const Schedule* pinned)
{
    std::string csv = "Year,Fund rate %,Paid this year,Paid to date,Fund value,In today's money";
    if (pinned)
        csv += ",Difference";
    csv += "\r\n";
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        const ScheduleRow& row = schedule.rows[i];
        csv += std::to_string(row.year);
        appendField(csv, percent(row.rate));
        appendField(csv, row.paidThisYear);
        appendField(csv, row.paidToDate);
        appendField(csv, row.value);
        appendField(csv, row.today);
        if (pinned)
            appendField(csv, valueDifference(schedule, *pinned, i));
        csv += "\r\n";
    }
    return csv;
}

} // namespace tamsel
