#pragma once
// What "Save as CSV...", "Save Report as PDF..." and "Copy Results" take:
// the figures the form shows now, with its pinned plan, from the core. No
// window has to be open, and none is changed by saving.
#include "ui/report/report_pdf.h"
#include "ui/shared/chart_painting.h"

class QWidget;

namespace tamsel {
class PlanDocument;
struct ScheduleSnapshot;
}

namespace tamsel::ui {

// The report's chart of a view: the window's lines, the retirement years
// when shown and the trials' band, on into retirement with them.
ChartData reportChart(const ScheduleSnapshot& view);

// The report of what the form shows now.
ReportContent currentReport(const PlanDocument& plan);

// Each asks for a file (the dialogs owned by `parent`), saves it whole and
// shows an error box on failure.
void saveScheduleCsv(QWidget* parent, const PlanDocument& plan);
void saveReportPdf(QWidget* parent, const PlanDocument& plan);

// The main window's inputs and figures onto the clipboard as text.
void copyResults(const PlanDocument& plan);

} // namespace tamsel::ui
