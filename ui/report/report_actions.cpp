#include "report_actions.h"

#include "ui/shared/chart_painting.h"
#include "ui/shared/file_saving.h"
#include "ui/shared/texts.h"

#include "calc/results_text.h"
#include "calc/schedule_view.h"
#include "calc/tform1.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tamsel::ui {

ReportContent currentReport(const TForm1& form)
{
    ScheduleView view = scheduleView(form);
    ReportContent content;
    content.date = QDate::currentDate();
    content.results = resultLines(form);
    content.locale = view.locale;
    content.assumptions = qsList(view.assumptions);
    content.paintChart = chartPainter(makeChartData(view.current, view.pinned, view.locale), paperPalette());
    content.schedule = std::move(view.current);
    content.pinned = std::move(view.pinned);
    return content;
}

void saveScheduleCsv(QWidget* parent, const TForm1& form)
{
    const std::string csv = scheduleCsv(scheduleView(form));
    saveCsvInteractively(parent, QByteArray::fromStdString(csv));
}

void saveReportPdf(QWidget* parent, const TForm1& form)
{
    const ReportContent content = currentReport(form);
    savePdfInteractively(parent, [&content](QIODevice& device) { return writeReportPdf(device, content) > 0; });
}

void copyResults(const TForm1& form)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(resultsText(form)));
}

} // namespace tamsel::ui
