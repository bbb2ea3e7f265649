#pragma once
// "Save as Spreadsheet...": the projection as a workbook (.xlsx), saved whole
// or not at all like the CSV file and the PDF report.
#include "workbook/schedule_workbook.h"

#include <QString>

class QWidget;

namespace tamsel {
class TForm1;
}

namespace tamsel::ui {

class YearByYearWindow;

// The workbook of what the windows show now (`yearByYear` null when it was
// never opened): the same figures, texts and pinned plan as the report.
WorkbookContent currentWorkbook(TForm1& form, YearByYearWindow* yearByYear);

// Writes the workbook to the path through a temporary file beside it; false
// with the reason when it failed (the old file is then unchanged).
bool saveWorkbook(const QString& path, const WorkbookContent& content, QString* reason = nullptr);

// Asks for the file, saves it and shows the error box on failure.
void saveScheduleWorkbook(QWidget* parent, TForm1& form, YearByYearWindow* yearByYear);

} // namespace tamsel::ui
