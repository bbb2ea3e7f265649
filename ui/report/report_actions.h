#pragma once
// What "Save as CSV...", "Save Report as PDF..." and "Copy Results" take:
// the figures the form shows now, with its pinned plan, from the core. No
// window has to be open, and none is changed by saving.
#include "ui/report/report_pdf.h"

class QWidget;

namespace tamsel {
class TForm1;
}

namespace tamsel::ui {

// The report of what the form shows now.
ReportContent currentReport(const TForm1& form);

// Each asks for a file (the dialogs owned by `parent`), saves it whole and
// shows an error box on failure.
void saveScheduleCsv(QWidget* parent, const TForm1& form);
void saveReportPdf(QWidget* parent, const TForm1& form);

// The main window's inputs and figures onto the clipboard as text.
void copyResults(const TForm1& form);

} // namespace tamsel::ui
