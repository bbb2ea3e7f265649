#pragma once
// The projection as a spreadsheet workbook (.xlsx) for people to work with:
// a "Year by Year" sheet with the table's figures as numbers in the user's
// currency format and a line chart the spreadsheet draws itself, and a
// "Plan" sheet with the main window's inputs and results, the assumptions,
// the date and the program. Its headers, figures and sentences come from the
// core's schedule texts, as the table's, the CSV file's and the report's do.
// Needs no Qt.
#include "calc/texts/results_text.h"
#include "calc/texts/schedule_snapshot.h"

#include <string>
#include <vector>

namespace tamsel {

struct WorkbookDate {
    int year = 2000, month = 1, day = 1;
};

struct WorkbookContent {
    WorkbookDate date;
    std::vector<ResultLine> results; // the main window's inputs and figures
    // The schedule, the pinned plan's (which adds its fund value and the
    // difference), the locale and the assumptions, the comparison's sentence
    // last when a plan is pinned: what the Year by Year window shows. With
    // the retirement years shown, their rows follow the saving years and
    // their inputs and sentence go on the Plan sheet; so do the costs and
    // the returns that vary when the view has them (exportSnapshot).
    ScheduleSnapshot view;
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
