#include "report_actions.h"

#include "ui/shared/chart_painting.h"
#include "ui/shared/file_saving.h"
#include "ui/shared/texts.h"

#include "calc/texts/results_text.h"
#include "calc/texts/schedule_view.h"
#include "calc/plan/plan_document.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tamsel::ui {

ReportContent currentReport(const PlanDocument& plan)
{
    ScheduleView view = scheduleView(plan);
    ReportContent content;
    content.date = QDate::currentDate();
    content.results = resultLines(plan.window());
    content.locale = view.locale;
    content.assumptions = qsList(view.assumptions);
    ChartData chart = makeChartData(view.current, view.pinned, view.locale);
    setRetirement(chart, view.retirementOutcome());
    content.paintChart = chartPainter(std::move(chart), paperPalette());
    if (view.retirement) {
        const RetirementOutcome& r = view.retirement->outcome;
        content.retirementInputs = qsList(retirementInputLines(view.retirement->inputs, r, view.locale));
        content.retirementSentence = qs(view.retirement->sentence);
        const bool ages = r.ageNow.has_value();
        for (int col = 0; col < retirementColumnCount(ages); ++col)
            content.retirementHeaders << qs(retirementHeader(retirementColumn(col, ages)));
        if (r.hasDrawdown())
            for (std::size_t i = 0; i < r.drawdown.years.size(); ++i) {
                QStringList row;
                for (int col = 0; col < retirementColumnCount(ages); ++col)
                    row << qs(retirementCellText(r, i, retirementColumn(col, ages), view.locale));
                content.retirementRows.push_back(std::move(row));
            }
    }
    content.schedule = std::move(view.current);
    content.pinned = std::move(view.pinned);
    return content;
}

void saveScheduleCsv(QWidget* parent, const PlanDocument& plan)
{
    const std::string csv = scheduleCsv(scheduleView(plan));
    saveCsvInteractively(parent, QByteArray::fromStdString(csv));
}

void saveReportPdf(QWidget* parent, const PlanDocument& plan)
{
    const ReportContent content = currentReport(plan);
    savePdfInteractively(parent, [&content](QIODevice& device) { return writeReportPdf(device, content) > 0; });
}

void copyResults(const PlanDocument& plan)
{
    std::string text = resultsText(plan.window());
    // With the retirement years shown, their inputs and outcome follow.
    if (plan.retirementInputs().shown) {
        const RetirementFigures figures = retirementFigures(plan);
        text += "\n" + retirementTitle() + "\n";
        for (const std::string& line :
             retirementInputLines(figures.inputs, figures.outcome, plan.window().form().locale()))
            text += line + "\n";
        text += figures.sentence + "\n";
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace tamsel::ui
