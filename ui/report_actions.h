#pragma once
// What "Save as CSV...", "Save Report as PDF..." and "Copy Results" take
// from the windows: the figures as shown now, with the pinned plan when the
// Year by Year window holds one.
#include "ui/report_pdf.h"

class QWidget;

namespace tamsel {
class TForm1;
}

namespace tamsel::ui {

class YearByYearWindow;

// The report of what the main window shows now. `yearByYear` (null when it
// was never opened) gives the pinned plan and the chart as shown.
ReportContent currentReport(TForm1& form, YearByYearWindow* yearByYear);

// Each asks for a file, saves it whole and shows an error box on failure.
void saveScheduleCsv(QWidget* parent, TForm1& form, YearByYearWindow* yearByYear);
void saveReportPdf(QWidget* parent, TForm1& form, YearByYearWindow* yearByYear);

// The main window's inputs and figures onto the clipboard as text.
void copyResults(const TForm1& form);

} // namespace tamsel::ui
