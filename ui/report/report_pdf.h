#pragma once
// The printed report of a projection, as a PDF: title and date, the main
// window's inputs and results, the assumptions, the chart and the whole
// year-by-year table over as many pages as it needs, then the retirement
// years when shown, the fees and tax when they count and the returns that
// vary when their part is shown, each page numbered.
#include "calc/numbers/locale_settings.h"
#include "calc/texts/results_text.h"
#include "calc/plan/schedule.h"

#include <QDate>
#include <QLocale>
#include <QPageSize>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;
class QPainter;
class QRectF;

namespace tamsel::ui {

// Paints the chart into the rectangle (in the painter's coordinates); the
// painter's state is restored afterwards.
using ChartPainter = std::function<void(QPainter&, const QRectF&)>;

// A part after the year-by-year table: its title, its inputs as
// "name: value" lines, its sentences and its table's texts.
struct ReportSection {
    QString title;
    QStringList inputs;
    QStringList sentences;
    QStringList headers;
    std::vector<QStringList> rows;
};

struct ReportContent {
    QDate date;                       // shown under the title
    std::vector<ResultLine> results;  // the main window's inputs and figures
    QStringList assumptions;          // one paragraph each
    ChartPainter paintChart;          // none: the report has no chart
    Schedule schedule;                // the table, with its cut note when cut
    std::optional<Schedule> pinned;   // adds the Difference column
    LocaleSettings locale;            // for the currency texts
    // The retirement years, when the user shows them (empty otherwise): the
    // title, the inputs as "name: value" lines, the sentence, and the
    // table's texts (retirementSection).
    QString retirementTitle;
    QStringList retirementInputs;
    QString retirementSentence;
    QStringList retirementHeaders;
    std::vector<QStringList> retirementRows;
    // The fees and tax while they count (costsSection), none otherwise.
    std::optional<ReportSection> costs;
    // The returns that vary while their part is shown and its boxes read
    // (variationSection), none otherwise.
    std::optional<ReportSection> variation;
};

// Letter where the measurement system is the US one, A4 everywhere else.
QPageSize reportPageSize(QLocale::MeasurementSystem system = QLocale::system().measurementSystem());

// Writes the report to the device, which must be open for writing. Returns
// the number of pages, or 0 when nothing could be painted.
int writeReportPdf(QIODevice& device, const ReportContent& content, const QPageSize& pageSize = reportPageSize());

} // namespace tamsel::ui
