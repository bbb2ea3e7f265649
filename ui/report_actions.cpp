/*
 * Gathers what the windows show into the CSV text, the PDF report and the clipboard text. The CSV
 * and the report both start from shownNow, which refreshes an open window before its schedules are
 * read, so the two agree on the figures. With no window the schedule comes from the form and there
 * is no pinned plan.
 */
#include "report_actions.h"

#include "file_saving.h"
#include "schedule_chart.h"
#include "schedule_texts.h"
#include "year_by_year_window.h"

#include "calc/results_text.h"
#include "calc/schedule_csv.h"
#include "calc/tform1.h"

#include <QClipboard>
#include <QGuiApplication>


namespace tamsel::ui {

namespace {

// The schedule and its pinned plan as the Year by Year window would show
// them now; a window that is closed may be behind, so it catches up first.
struct Shown {
    Schedule schedule;
    std::optional<Schedule> pinned;
};

Shown shownNow(TForm1& form, YearByYearWindow* yearByYear)
{
    if (!yearByYear)
        return {form.schedule(), std::nullopt};
    yearByYear->refresh();
    return {yearByYear->schedule(), yearByYear->pinnedSchedule()};
}

} // namespace

ReportContent currentReport(TForm1& form, YearByYearWindow* yearByYear)
{
    const LocaleSettings locale = form.form().locale();
    // Has to come before the assumptions and the chart painter are taken from the window below,
    // because this call refreshes the window.
    Shown shown = shownNow(form, yearByYear);
    ReportContent content;
    content.date = QDate::currentDate();
    content.results = resultLines(form);
    content.locale = locale;
    if (yearByYear) {
        content.assumptions = yearByYear->assumptions();
        content.paintChart = yearByYear->chartPainter();
    } else {
        content.assumptions = assumptionLines(form.record().periods(), shown.schedule,
                                              form.form().value(form.se_IRate), locale);
        content.paintChart = chartPainter(makeChartData(shown.schedule, std::nullopt, locale), paperPalette());
    }
    // Moved last: without a window, the assumption lines and the chart data above still read
    // shown.schedule.
    content.schedule = std::move(shown.schedule);
    content.pinned = std::move(shown.pinned);
    return content;
}

void saveScheduleCsv(QWidget* parent, TForm1& form, YearByYearWindow* yearByYear)
{
    const Shown shown = shownNow(form, yearByYear);
    const std::string csv = scheduleCsv(shown.schedule, shown.pinned ? &*shown.pinned : nullptr);
    saveCsvInteractively(parent, QByteArray::fromStdString(csv));
}

void saveReportPdf(QWidget* parent, TForm1& form, YearByYearWindow* yearByYear)
{
    const ReportContent content = currentReport(form, yearByYear);
    // The callback borrows content, so it may run only until this function returns. A result of 0
    // or less from the writer counts as failure.
    savePdfInteractively(parent, [&content](QIODevice& device) { return writeReportPdf(device, content) > 0; });
}

void copyResults(const TForm1& form)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(resultsText(form)));
}

} // namespace tamsel::ui
