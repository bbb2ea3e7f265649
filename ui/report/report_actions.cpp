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

ReportContent currentReport(const PlanDocument& plan)
{
    ScheduleSnapshot view = exportSnapshot(plan);
    ReportContent content;
    content.date = QDate::currentDate();
    content.results = resultLines(plan.window());
    content.locale = view.locale;
    content.assumptions = qsList(view.assumptions);
    ChartData chart = makeChartData(view.current, view.pinned, view.locale);
    setRetirement(chart, view.retirementOutcome());
    setBand(chart, view.variation ? &view.variation->outcome.varied.years : nullptr);
    content.paintChart = chartPainter(std::move(chart), paperPalette());
    if (view.retirement) {
        const RetirementSection section = retirementSection(*view.retirement, view.locale);
        content.retirementTitle = qs(section.title);
        content.retirementInputs = qsList(section.inputs);
        content.retirementSentence = qs(section.sentence);
        content.retirementHeaders = qsList(section.headers);
        for (const std::vector<std::string>& row : section.rows)
            content.retirementRows.push_back(qsList(row));
    }
    if (const std::optional<CostsSection> costs = costsSection(view)) {
        ReportSection& section = content.costs.emplace();
        section.title = qs(costs->title);
        section.inputs = qsList(costs->inputs);
        section.sentences = QStringList{qs(costs->sentence)};
        section.headers = qsList(costs->headers);
        for (const std::vector<std::string>& row : costs->rows)
            section.rows.push_back(qsList(row));
    }
    if (view.variation) {
        const VariationSection variation = variationSection(*view.variation, view.locale);
        ReportSection& section = content.variation.emplace();
        section.title = qs(variation.title);
        section.inputs = qsList(variation.inputs);
        section.sentences = qsList(variation.sentences);
        section.headers = qsList(variation.headers);
        for (const std::vector<std::string>& row : variation.rows)
            section.rows.push_back(qsList(row));
    }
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
    savePdfInteractively(parent, [&content](QIODevice& device) { return writeReportPdf(device, content) > 0; });
}

void copyResults(const PlanDocument& plan)
{
    const std::string text = copiedResults(plan);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace tamsel::ui
