#pragma once
// The projection as a spreadsheet workbook (.xlsx) for people to work with:
// a "Year by Year" sheet with the table's figures as numbers in the user's
// currency format and a line chart the spreadsheet draws itself, and a
// "Plan" sheet with the main window's inputs and results, the assumptions,
// the date and the program. Needs no Qt.
#include "calc/locale_settings.h"
#include "calc/results_text.h"
#include "calc/schedule.h"

#include <optional>
#include <string>
#include <vector>

namespace tamsel {

struct WorkbookDate {
    int year = 2000, month = 1, day = 1;
};

struct WorkbookContent {
    WorkbookDate date;
    std::vector<ResultLine> results;      // the main window's inputs and figures
    std::vector<std::string> assumptions; // one sentence each, the comparison's last when pinned
    Schedule schedule;
    std::optional<Schedule> pinned;       // adds its fund value and the difference
    LocaleSettings locale;
    // The table's column headers (Year, Fund rate, Paid this year, Paid to
    // date, Fund value, In today's money, Difference), the pinned plan's
    // series name, and the sentence of a cut schedule: the same texts as the
    // window's table and chart.
    std::vector<std::string> headers;
    std::string pinnedName;
    std::string cutNote;
};

struct WorkbookResult {
    bool ok = false;
    std::string reason; // why it failed; empty when ok
};

// Writes the workbook to the path, replacing what is there. Every result of
// the writing library is checked; on failure the reason says why (in the
// system's words where the system refused).
WorkbookResult writeScheduleWorkbook(const std::string& path, const WorkbookContent& content);

// The program named on the Plan sheet, with its version.
std::string workbookProgramText();

} // namespace tamsel
