#include "schedule_csv.h"

#include "numtext.h"
#include "schedule_texts.h"

#include <optional>

namespace tamsel {

namespace {

// Numbers for programs: "." whatever the user's separator, no grouping.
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

} // namespace tamsel
