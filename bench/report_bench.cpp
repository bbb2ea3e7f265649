// The cost of taking a projection away: the PDF report of a 40-year and of
// a 1,000-year record (into memory, so the disk is not timed), and the
// 1,000-year CSV file. Runs on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise.
#include "bench_main.h"

#include "calc/texts/results_text.h"
#include "calc/texts/schedule_csv.h"
#include "calc/form/tform1.h"
#include "ui/report/report_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace tamsel;

// The start projection's results; the record of `years` years at its figures.
ui::ReportContent content(std::int32_t years)
{
    bench::SilentBoxes boxes;
    TForm1 window(boxes, LocaleSettings{});
    window.create();
    window.form().run([&] { window.BtnCalcClick(); });
    ui::ReportContent c;
    c.date = QDate(2026, 12, 15);
    c.results = resultLines(window);
    c.assumptions = {QStringLiteral("Payments are made at the end of each year."),
                     QStringLiteral("Today's money: the values divided by 1.03 for each year.")};
    c.schedule = computeSchedule({{0.04L, years, 2921.43L, 0, false}}, inflationBase(3));
    c.locale = window.form().locale();
    // A chart of a line a year, as a real one has at least.
    c.paintChart = [schedule = c.schedule](QPainter& p, const QRectF& rect) {
        double top = 1;
        for (const ScheduleRow& r : schedule.rows)
            top = std::max(top, r.value ? double(*r.value) : 0.0);
        QPolygonF line;
        const double n = double(schedule.rows.size());
        for (const ScheduleRow& r : schedule.rows)
            line << QPointF(rect.left() + rect.width() * r.year / n,
                            rect.bottom() - rect.height() * (r.value ? double(*r.value) / top : 0));
        p.drawRect(rect);
        p.drawPolyline(line);
    };
    return c;
}

class Report : public bench::Case {
public:
    explicit Report(std::int32_t years) : content_(content(years)) {}
    void run() override
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(ui::writeReportPdf(buffer, content_, QPageSize(QPageSize::A4)));
        benchmark::DoNotOptimize(buffer.data().size());
    }

private:
    ui::ReportContent content_;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::vector<bench::Operation> operations = {
        {"report PDF, 40 years", [] { return std::make_unique<Report>(40); }},
        {"report PDF, 1,000 years", [] { return std::make_unique<Report>(1000); }},
        {"schedule CSV, 1,000 years",
         [] {
             return bench::caseOf([schedule = computeSchedule({{0.04L, 1000, 2921.43L, 0, false}}, inflationBase(3))] {
                 benchmark::DoNotOptimize(scheduleCsv(schedule).size());
             });
         }},
    };
    return bench::benchMain(argc, argv, operations);
}
