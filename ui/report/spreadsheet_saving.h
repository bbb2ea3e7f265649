#pragma once
// "Save as Spreadsheet...": the projection as a workbook (.xlsx), saved whole
// or not at all like the CSV file and the PDF report, from the form: no
// window has to be open, and none is changed by saving.
#include "workbook/workbook_module.h"

#include <QString>

class QWidget;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

// The workbook of what the form shows now: the same figures, texts and
// pinned plan as the Year by Year window and the report, dated today.
WorkbookContent currentWorkbook(const PlanDocument& plan);

// Writes the workbook to the path through a temporary file beside it; false
// with the reason when it failed (the old file is then unchanged).
bool saveWorkbook(const QString& path, const WorkbookContent& content, QString* reason = nullptr);

// Asks for the file (the dialogs owned by `parent`), saves it and shows the
// error box on failure.
void saveScheduleWorkbook(QWidget* parent, const PlanDocument& plan);

} // namespace tamsel::ui
