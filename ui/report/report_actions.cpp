/*
 * Collects what the form shows into the shapes the exports need, then hands them to the savers or
 * the clipboard. The CSV and the report both start from exportSnapshot, while the results lines
 * come from the plan's window. currentReport turns the core's std::string texts into Qt ones and
 * binds the chart to its painter. Both savers work out their figures before the save call, so the
 * file holds the plan as it was when saving began.
 */
#include "report_actions.h"

#include "ui/shared/chart_painting.h"
#include "ui/shared/file_saving.h"
#include "ui/shared/texts.h"

#include "calc/texts/results_text.h"
#include "calc/texts/schedule_snapshot.h"
#include "calc/plan/plan_document.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tamsel::ui {

namespace {

// A part of the core's texts (its title, inputs, headers and rows) as the
// report paints it, with its sentences.
template <class Section> ReportSection reportSection(const Section& from, const std::vector<std::string>& sentences)
{
    // The sentences come as their own argument because CostsSection has a single one and
    // VariationSection a list.
    ReportSection section;
    section.title = qs(from.title);
    section.inputs = qsList(from.inputs);
    section.sentences = qsList(sentences);
    section.headers = qsList(from.headers);
    for (const std::vector<std::string>& row : from.rows)
        section.rows.push_back(qsList(row));
    return section;
}

} // namespace

ChartData reportChart(const ScheduleSnapshot& view)
{
    ChartData chart = makeChartData(view.current, view.pinned, view.locale);
    setRetirement(chart, view.retirementOutcome());
    if (view.variation) {
        // The trials went on into retirement only while its years are shown.
        const VariationOutcome& outcome = view.variation->outcome;
        setBand(chart, &outcome.varied.years, outcome.lasts ? &outcome.lasts->years : nullptr);
    } else {
        setBand(chart, nullptr);
    }
    return chart;
}

ReportContent currentReport(const PlanDocument& plan)
{
    ScheduleSnapshot view = exportSnapshot(plan);
    ReportContent content;
    content.date = QDate::currentDate();
    content.results = resultLines(plan.window());
    content.locale = view.locale;
    content.assumptions = qsList(view.assumptions);
    content.paintChart = chartPainter(reportChart(view), paperPalette());
    if (view.retirement) {
        const RetirementSection section = retirementSection(*view.retirement, view.locale);
        content.retirementTitle = qs(section.title);
        content.retirementInputs = qsList(section.inputs);
        content.retirementSentence = qs(section.sentence);
        content.retirementHeaders = qsList(section.headers);
        for (const std::vector<std::string>& row : section.rows)
            content.retirementRows.push_back(qsList(row));
    }
    if (const std::optional<CostsSection> costs = costsSection(view))
        content.costs = reportSection(*costs, {costs->sentence});
    if (view.variation) {
        const VariationSection variation = variationSection(*view.variation, view.locale);
        content.variation = reportSection(variation, variation.sentences);
    }
    // The schedules are moved out last: reportChart and costsSection above are given the view and
    // need it whole.
    content.schedule = std::move(view.current);
    content.pinned = std::move(view.pinned);
    return content;
}

void saveScheduleCsv(QWidget* parent, const PlanDocument& plan)
{
    const std::string csv = scheduleCsv(exportSnapshot(plan));
    saveCsvInteractively(parent, QByteArray::fromStdString(csv));
}

void saveReportPdf(QWidget* parent, const PlanDocument& plan)
{
    const ReportContent content = currentReport(plan);
    // The writer refers to the local content, so it has to run before this call returns. A page
    // count of 0, when nothing could be painted, becomes false and so counts as a failed write.
    savePdfInteractively(parent, [&content](QIODevice& device) { return writeReportPdf(device, content) > 0; });
}

void copyResults(const PlanDocument& plan)
{
    const std::string text = copiedResults(plan);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace tamsel::ui
