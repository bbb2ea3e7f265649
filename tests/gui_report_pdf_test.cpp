// The PDF report, read back with poppler's pdftotext and pdfinfo: the fund
// value and every year's row are in it, the table fills its pages, and each
// page is numbered.
#include "saving_helpers.h"
#include "script_runner.h"

#include "calc/numbers/numtext.h"
#include "calc/texts/results_text.h"
#include "calc/plan/plan_document.h"
#include "calc/texts/schedule_snapshot.h"
#include "ui/report/report_actions.h"
#include "ui/report/report_pdf.h"
#include "ui/shared/chart_painting.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <set>
#include <sstream>

using namespace tamsel;
using tamsel::test::lines;
using tamsel::test::pdfInfo;
using tamsel::test::pdfText;
using tamsel::test::rowYear;
using tamsel::ui::ReportContent;
using tamsel::ui::writeReportPdf;

namespace {

// A stand-in for the real chart: the fund value as a line in a frame.
struct LineChart {
    // Borrowed, not owned: the schedule must outlive the painting. A null pointer draws the frame
    // alone.
    const Schedule* schedule = nullptr;
    // The rectangle of the latest call, kept so that a test can check afterwards where the chart
    // went. It stays empty if the chart was never painted.
    QRectF painted;
    void operator()(QPainter& p, const QRectF& rect)
    {
        painted = rect;
        p.setPen(QPen(Qt::gray, 2));
        p.drawRect(rect);
        // An empty schedule stops here, before its row count of 0 would become the divisor of the
        // x positions.
        if (!schedule || schedule->rows.empty())
            return;
        // Starting at 1 rather than 0 keeps the division by top below defined when no row has a
        // value or all the values are 0.
        double top = 1;
        for (const ScheduleRow& r : schedule->rows)
            if (r.value)
                top = std::max(top, double(*r.value));
        QPolygonF line;
        const double n = double(schedule->rows.size());
        // Each year sits at its share of the width, so with 40 rows year 1 is a fortieth in from
        // the left and year 40 on the right edge. The height is the value's share of the largest,
        // subtracted from the bottom because y grows downwards. Rows without a value add no point,
        // and the line joins their neighbours.
        for (const ScheduleRow& r : schedule->rows)
            if (r.value)
                line << QPointF(rect.left() + rect.width() * r.year / n,
                                rect.bottom() - rect.height() * double(*r.value) / top);
        p.setPen(QPen(QColor(30, 90, 180), 6));
        p.drawPolyline(line);
    }
};

const LocaleSettings dollars{U'.', U',', "$", 0, 1};

// The window after a script, as the report shows it.
struct Projection {
    // Declared before the session because members are built in this order and destroyed in
    // reverse: the session is given this stream while it is constructed.
    std::ostringstream out;
    ScriptSession session{out};
    // Feeds the script to the session one line at a time, in order, so that the plan is in its
    // final state once the constructor returns.
    explicit Projection(const std::vector<std::string>& script)
    {
        for (const std::string& line : script)
            session.line(line);
    }
    PlanDocument& plan() { return *session.plan(); }
};

// Returns an empty string on success and the reason otherwise, so that a QCOMPARE with QString()
// prints what went wrong. The file is a local object: it is flushed and closed on return, before
// poppler's tools open the path. The page count is handed out even when it is not positive, but is
// left untouched if the file cannot be opened.
QString writePdf(const QString& path, const ReportContent& content, const QPageSize& size, int* pages = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write ") + path;
    const int n = writeReportPdf(file, content, size);
    if (pages)
        *pages = n;
    return n > 0 ? QString() : QStringLiteral("no pages");
}

// How poppler's pdftohtml sees the font of each text on a page: its size,
// and whether it is bold, by the text.
struct TextFont {
    int size = 0;
    bool bold = false;
};
// Works in two passes over the XML: the first collects the page's font declarations by id, the
// second looks up the font of each text by that id. Keys are whole texts, trimmed and without
// tags, so a caller has to ask for a text exactly as pdftohtml groups it. If a text occurs twice
// on the page, the later one wins.
std::map<QString, TextFont> textFonts(const QString& path, int page)
{
    QProcess tool;
    // The same page is given as first and last to confine the output to it. Images are left out,
    // and the XML goes to standard output instead of a file.
    tool.start(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), path});
    // Also false when the tool could not be started. The empty map then makes the callers' lookups
    // fail, so a machine without pdftohtml gets a failed test and not a silent pass.
    if (!tool.waitForFinished(30000))
        return {};
    const QString xml = QString::fromUtf8(tool.readAllStandardOutput());
    std::map<QString, TextFont> fontsById;
    // Relies on the attributes coming in the order id, size, family. A declaration written
    // otherwise would be passed over, and its texts would get size 0.
    static const QRegularExpression fontLine(QStringLiteral("<fontspec id=\"(\\d+)\" size=\"(\\d+)\" family=\"([^\"]*)\""));
    for (auto m = fontLine.globalMatch(xml); m.hasNext();) {
        const auto match = m.next();
        fontsById[match.captured(1)] = {match.captured(2).toInt(), match.captured(3).contains(QStringLiteral("Bold"))};
    }
    std::map<QString, TextFont> fonts;
    // The dot does not match a line break, so each match stays within one line of the XML although
    // the capture is greedy.
    static const QRegularExpression text(QStringLiteral("<text [^>]*font=\"(\\d+)\"[^>]*>(.*)</text>"));
    for (auto m = text.globalMatch(xml); m.hasNext();) {
        const auto match = m.next();
        QString content = match.captured(2);
        // A copy, so that marking this text bold below does not change the other texts with the
        // same font id. An unknown id gives the default: size 0, not bold.
        TextFont font = fontsById[match.captured(1)];
        // Bold can show in the font's family name or as a tag round the text, and either counts.
        // This has to be looked at before the tags are stripped.
        if (content.contains(QStringLiteral("<b>")))
            font.bold = true;
        content.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        fonts[content.trimmed()] = font;
    }
    return fonts;
}

// A chart painted on a white image.
QImage painted(const tamsel::ui::ChartPainter& paint)
{
    // A fixed size and format, so that two charts can be compared pixel by pixel with the images'
    // own operators.
    QImage image(900, 600, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels. Without the fill, two paintings of the same chart
    // could compare as different.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, 900, 600));
    return image;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test of the same name. Every test builds its own plan or content, so none depends on the
// order they run in.
class ReportPdfTest : public QObject {
    Q_OBJECT

private slots:
    void startProjectionHoldsTheResultsAndEveryYear()
    {
        Projection projection({"start", "key Alt+C"});
        PlanDocument& plan = projection.plan();
        const Schedule schedule = plan.schedule();
        QCOMPARE(schedule.rows.size(), std::size_t(40));
        // Points at the local schedule above, not at the copy that goes into the content.
        LineChart chart{&schedule, {}};
        ReportContent content;
        content.date = QDate(2026, 12, 15);
        content.results = resultLines(plan.window());
        content.assumptions = {QStringLiteral("Payments are made at the end of each year."),
                               QStringLiteral("Today's money: the values divided by 1.03 for each year.")};
        // Passed by reference because std::function would otherwise store a copy, and the
        // rectangle recorded during painting would be lost to the check at the end of the test.
        content.paintChart = std::ref(chart);
        content.schedule = schedule;
        content.locale = plan.window().form().locale();

        // The directory is deleted with everything in it when the test returns. Setting
        // TAMSEL_REPORT_SAMPLE to a path keeps a copy of the report to look at.
        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(QStringLiteral("report.pdf"));
        int pages = 0;
        QCOMPARE(writePdf(path, content, QPageSize(QPageSize::A4), &pages), QString());
        if (qEnvironmentVariableIsSet("TAMSEL_REPORT_SAMPLE")) {
            const QString sample = qEnvironmentVariable("TAMSEL_REPORT_SAMPLE");
            // QFile::copy refuses to overwrite, so a sample from an earlier run has to go first.
            QFile::remove(sample);
            QVERIFY(QFile::copy(path, sample));
        }

        const std::map<QString, QString> info = pdfInfo(path);
        // Checks the writer's own count against the file. The page footers are later checked
        // against the same number.
        QCOMPARE(info.at(QStringLiteral("Pages")).toInt(), pages);
        QVERIFY2(info.at(QStringLiteral("Page size")).contains(QStringLiteral("(A4)")),
                 qPrintable(info.at(QStringLiteral("Page size"))));
        QCOMPARE(info.at(QStringLiteral("Title")), QStringLiteral("Retirement Projection"));

        const QStringList text = lines(pdfText(path));
        QVERIFY(text.contains(QStringLiteral("Retirement Projection")));
        // The figures hang together: 40 payments of $2,921.43 make the $116,857.20 paid to date in
        // the last row, and $277,610.39 divided by 1.03 to the power of 40 is the $85,103.36.
        QVERIFY(text.contains(QStringLiteral("Fund Value $277,610.39")));
        QVERIFY(text.contains(QStringLiteral("Purchasing power in 40 years, Fund Value $85,103.36")));
        for (const ResultLine& r : content.results)
            QVERIFY2(text.contains(QString::fromStdString(r.label + " " + r.figure)), r.label.c_str());
        QVERIFY(text.contains(QStringLiteral("Payments are made at the end of each year.")));
        // The first and last years as the driver's schedule shows them.
        QVERIFY(text.contains(QStringLiteral("1 4.00% $2,921.43 $2,921.43 $2,921.43 $2,836.34")));
        QVERIFY(text.contains(QStringLiteral("40 4.00% $2,921.43 $116,857.20 $277,610.39 $85,103.36")));
        // The rows above are literal text, so they do not depend on currencyText. This loop covers
        // the years between with figures formatted from the schedule itself.
        for (const ScheduleRow& r : schedule.rows) {
            const QString row = QStringLiteral("%1 4.00% $2,921.43 %2 %3 %4")
                                    .arg(r.year)
                                    .arg(QString::fromStdString(currencyText(*r.paidToDate, dollars)),
                                         QString::fromStdString(currencyText(*r.value, dollars)),
                                         QString::fromStdString(currencyText(*r.today, dollars)));
            QVERIFY2(text.contains(row), qPrintable(row));
        }
        // Each page is read on its own, as a footer missing from one page would not show in the
        // text of the whole report.
        for (int page = 1; page <= pages; ++page)
            QVERIFY(lines(pdfText(path, page)).contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
        // The chart was painted on the page, below the results.
        QVERIFY(chart.painted.width() > 1000 && chart.painted.height() > 500);
    }

    // The chart's legend and axis labels are in the body text's font, not
    // in the heading's that was set before it.
    void chartTextsUseTheBodyFont()
    {
        Projection projection({"start", "key Alt+C"});
        PlanDocument& plan = projection.plan();
        ReportContent content;
        content.date = QDate(2026, 12, 15);
        content.results = resultLines(plan.window());
        content.assumptions = {QStringLiteral("Payments are made at the end of each year.")};
        content.schedule = plan.schedule();
        content.locale = plan.window().form().locale();
        // Uses the real chart painter here, since LineChart draws no text whose font could be
        // compared.
        content.paintChart = tamsel::ui::chartPainter(
            tamsel::ui::makeChartData(content.schedule, std::nullopt, content.locale), tamsel::ui::paperPalette());
        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(QStringLiteral("fonts.pdf"));
        QCOMPARE(writePdf(path, content, QPageSize(QPageSize::A4)), QString());

        const std::map<QString, TextFont> fonts = textFonts(path, 1);
        const auto body = fonts.find(QStringLiteral("Payments are made at the end of each year."));
        // Checked before the iterator is used: body is the yardstick for the labels below, and
        // reading it at end() would be undefined.
        QVERIFY2(body != fonts.end(), "no body text found by pdftohtml");
        QVERIFY(!body->second.bold);
        // Labels of the value axis, which reaches $300,000 for a fund that ends at $277,610.39.
        for (const QString& label : {QStringLiteral("$300,000"), QStringLiteral("$100,000"), QStringLiteral("$0")}) {
            const auto it = fonts.find(label);
            QVERIFY2(it != fonts.end(), qPrintable(label));
            QVERIFY2(it->second.size == body->second.size && !it->second.bold,
                     qPrintable(QStringLiteral("%1: size %2%3 against the body's %4")
                                    .arg(label)
                                    .arg(it->second.size)
                                    .arg(it->second.bold ? QStringLiteral(", bold") : QString())
                                    .arg(body->second.size)));
        }
    }

    void thousandYearsFillTheirPages_data()
    {
        // The name column is the paper name as pdfinfo prints it within its page size line, hence
        // the different capitals.
        QTest::addColumn<QPageSize>("size");
        QTest::addColumn<QString>("name");
        QTest::newRow("A4") << QPageSize(QPageSize::A4) << "(A4)";
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter) << "(letter)";
    }

    void thousandYearsFillTheirPages()
    {
        QFETCH(QPageSize, size);
        QFETCH(QString, name);
        // Two periods of 600 years: cut at 1,000.
        ReportContent content;
        content.date = QDate(2026, 12, 15);
        content.results = {{"Fund Value", "$1.00"}};
        // Together the periods ask for 1,200 years, so the last 200 have to be dropped.
        content.schedule =
            computeSchedule({{0.01L, 600, 100, 0, false}, {0.01L, 600, 100, 0, false}}, inflationBase(0));
        content.locale = dollars;
        // Makes sure that the limit was really hit, since the note looked for below belongs only
        // to a shortened schedule.
        QVERIFY(content.schedule.cut);
        LineChart chart{&content.schedule, {}};
        content.paintChart = std::ref(chart);

        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(QStringLiteral("long.pdf"));
        int pages = 0;
        QCOMPARE(writePdf(path, content, size, &pages), QString());
        const std::map<QString, QString> info = pdfInfo(path);
        QCOMPARE(info.at(QStringLiteral("Pages")).toInt(), pages);
        QVERIFY(info.at(QStringLiteral("Page size")).contains(name));

        // Each year once, in order; every page numbered; the pages between
        // the first and the last hold as many rows as fit, so no page is
        // wasted.
        std::vector<int> years, perPage;
        bool noted = false;
        for (int page = 1; page <= pages; ++page) {
            const QStringList text = lines(pdfText(path, page));
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
            int count = 0;
            // rowYear yields 0 for a line that is no table row, which skips headers, footers and
            // notes. Years count from 1, so no real row is lost to this.
            for (const QString& line : text)
                if (const int year = rowYear(line)) {
                    years.push_back(year);
                    ++count;
                }
            perPage.push_back(count);
            // The note has to appear on at least one page, whichever that is.
            noted = noted || text.contains(QStringLiteral("Only the first 1000 years are shown; the later years are left out."));
        }
        QVERIFY(noted);
        QCOMPARE(int(years.size()), 1000);
        // Comparing position by position catches a year repeated or swapped at a page break, which
        // the count alone would miss.
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(years[i], i + 1);
        // The fullest page stands for what fits, so the test needs no fixed row count for either
        // paper size.
        const int full = *std::max_element(perPage.begin(), perPage.end());
        // Without this floor, pages that were all equally sparse would pass the comparison below.
        QVERIFY(full > 30);
        // The first page shares its space with the results and the chart, and the last holds the
        // remainder, so neither has to be full. Page 2 is perPage[1].
        for (int page = 2; page < pages; ++page)
            QCOMPARE(perPage[page - 1], full);
        QVERIFY(perPage.back() > 0 || pages == 1);
        // The quotient is rounded up: if 50 rows fitted, 1,000 rows would need 1049 / 50 = 20
        // pages. One page is added for a first page with few or no rows and one as slack, which
        // makes 22 at most.
        QVERIFY2(pages <= 1 + (1000 + full - 1) / full + 1, qPrintable(QString::number(pages)));
    }

    void tableTexts_data()
    {
        // The kind selects the case in the switch of tableTexts, where the schedule behind the
        // expected lines is built.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        // An inflation of -100 makes the yearly divisor 1 - 1 = 0, so the value in today's money
        // does not exist and a dash takes its place. The fund is unaffected: 100 * 1.04 + 100 =
        // 204.
        QTest::newRow("today fails at an inflation of -100")
            << 0 << QStringList{QStringLiteral("2 4.00% $100.00 $200.00 $204.00 -")};
        // In year 2 the plan has 1,000 * 1.05 + 1,000 = 2,050 and the pinned one 1,000 * 1.04 +
        // 1,000 = 2,040, a difference of 10. The pinned plan has no year 3, so that row ends
        // without a difference.
        QTest::newRow("pinned plan with fewer years")
            << 1
            << QStringList{QStringLiteral("Year Fund rate Paid this year Paid to date Fund value In today's money Difference"),
                           QStringLiteral("2 5.00% $1,000.00 $2,000.00 $2,050.00 $2,050.00 $10.00"),
                           QStringLiteral("3 5.00% $1,000.00 $3,000.00 $3,152.50 $3,152.50")};
        // The locale reaches the rate as well as the amounts, and puts the currency sign after the
        // figure.
        QTest::newRow("comma locale") << 2 << QStringList{QStringLiteral("1 4,00% 1.000,00 € 1.000,00 € 1.000,00 € 1.000,00 €")};
        QTest::newRow("empty record")
            << 3 << QStringList{QStringLiteral("No years to show: press Calculate in the calculator.")};
    }

    void tableTexts()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        ReportContent content;
        content.date = QDate(2026, 12, 15);
        content.locale = dollars;
        switch (kind) {
        case 0:
            content.schedule = computeSchedule({{0.04L, 2, 100, 0, false}}, inflationBase(-100));
            break;
        case 1:
            content.schedule = computeSchedule({{0.05L, 3, 1000, 0, false}}, inflationBase(0));
            content.pinned = computeSchedule({{0.04L, 2, 1000, 0, false}}, inflationBase(0));
            break;
        case 2:
            content.schedule = computeSchedule({{0.04L, 1, 1000, 0, false}}, inflationBase(0));
            content.locale = {U',', U'.', "€", 3, 8};
            break;
        // Kind 3 leaves the schedule without rows, for which the report prints a sentence in place
        // of the table.
        default:
            break;
        }
        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(QStringLiteral("table.pdf"));
        QCOMPARE(writePdf(path, content, QPageSize(QPageSize::A4)), QString());
        const QStringList text = lines(pdfText(path));
        // A failure prints the whole extracted text, since the line alone would not show how the
        // row came out.
        for (const QString& line : expected)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\nnot in\n") + text.join(u'\n')));
    }

    // With costs that count, the report ends with their inputs, the
    // sentence and the figures after costs year by year; without, it has
    // none of them.
    void theCostsFollowWhenTheyCount()
    {
        // The three numbers are the yearly fee in percent, the fixed fee and the tax rate, as the
        // lines expected below show.
        Projection projection({"start", "key Alt+C", "costs 1 36 28"});
        const ReportContent content = tamsel::ui::currentReport(projection.plan());
        QVERIFY(content.costs.has_value());
        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(QStringLiteral("costs.pdf"));
        QCOMPARE(writePdf(path, content, QPageSize(QPageSize::A4)), QString());
        const QString all = pdfText(path);
        const QStringList text = lines(all);
        for (const char* line : {"Fees and tax", "Yearly fee: 1.00% of the fund", "Fixed fee a year: $36.00",
                                 "Tax rate on earnings: 28.00%",
                                 "Year Fund value After costs Costs to date After costs in today's money"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), line);
        // The sentence wraps: its figures are on the page in its order.
        const QString flat = QString(all).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // The amounts add up: $168,772.80 kept and $108,837.59 of costs make the fund value of
        // $277,610.39, and the costs are in turn $45,609.82 plus $63,227.77.
        const qsizetype kept = flat.indexOf(QStringLiteral("$168,772.80"));
        QVERIFY(kept >= 0);
        // Searching from the earlier figure onwards checks the order too. A missing figure gives
        // -1 and fails.
        QVERIFY(flat.indexOf(QStringLiteral("$108,837.59"), kept) > kept);
        QVERIFY(flat.indexOf(QStringLiteral("$63,227.77"), flat.indexOf(QStringLiteral("$45,609.82"))) > 0);
        // Only the start of the row is compared; the last column, in today's money, is left open
        // after its currency sign.
        const auto last = std::find_if(text.begin(), text.end(), [](const QString& l) {
            return l.startsWith(QStringLiteral("40 $277,610.39 $168,772.80 $108,837.59 $"));
        });
        QVERIFY2(last != text.end(), qPrintable(text.join(u'\n')));
        QCOMPARE(content.costs->rows.size(), std::size_t(40));

        // Costs that are all zero do not count, so the report leaves the whole section out rather
        // than printing zeros.
        Projection without({"start", "key Alt+C", "costs 0 0 0"});
        const ReportContent plain = tamsel::ui::currentReport(without.plan());
        QVERIFY(!plain.costs.has_value());
        const QString plainPath = QDir(temp.path()).filePath(QStringLiteral("plain.pdf"));
        QCOMPARE(writePdf(plainPath, plain, QPageSize(QPageSize::A4)), QString());
        QVERIFY(!lines(pdfText(plainPath)).contains(QStringLiteral("Fees and tax")));
    }

    // With the returns that vary shown, the report ends with their inputs,
    // the sentences and the band year by year, and its chart shades the
    // band; hidden, it has none of them.
    void theReturnsThatVaryFollowWhenShown()
    {
        Projection projection({"start", "key Alt+C"});
        Projection hidden({"start", "key Alt+C"});
        // The two plans differ only in the last field, whether the variation is shown, so any
        // difference between their reports comes from that. The other fields are the spread, the
        // number of trials and the seed; the fixed seed is what lets exact figures be expected.
        hidden.plan().variationInputs() = {"10", "200", "1", false};
        projection.plan().variationInputs() = {"10", "200", "1", true};
        const ReportContent content = tamsel::ui::currentReport(projection.plan());
        QVERIFY(content.variation.has_value());
        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(QStringLiteral("varied.pdf"));
        QCOMPARE(writePdf(path, content, QPageSize(QPageSize::A4)), QString());
        const QString all = pdfText(path);
        const QStringList text = lines(all);
        for (const char* line : {"Returns that vary", "Spread of the yearly returns: 10.00 points", "Trials: 200",
                                 "Seed: 1",
                                 // Too wide for the page on one line, the headers take two.
                                 "Low in Middle in High in", "Year Low Middle High",
                                 "today's money today's money today's money",
                                 "40 $142,894.87 $235,479.24 $376,001.42 $43,805.40 $72,187.77 $115,265.81"})
            QVERIFY2(text.contains(QString::fromUtf8(line)), qPrintable(QString::fromUtf8(line) + "\nnot in\n" + all));
        const QString flat = QString(all).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const qsizetype low = flat.indexOf(QStringLiteral("In 9 of 10 trials the fund is at least $142,894.87"));
        QVERIFY(low >= 0);
        // The full stop is part of the search text: it ties the figure to the sentence, as the
        // same amount also stands in the table's last row.
        QVERIFY(flat.indexOf(QStringLiteral("$235,479.24."), low) > low);
        QCOMPARE(content.variation->rows.size(), std::size_t(40));

        // The chart is the window's, with the band: it paints otherwise than
        // the same plan's without it.
        const ReportContent plain = tamsel::ui::currentReport(hidden.plan());
        QVERIFY(!plain.variation.has_value());
        QVERIFY(painted(content.paintChart) != painted(plain.paintChart));
        const QString plainPath = QDir(temp.path()).filePath(QStringLiteral("plain.pdf"));
        QCOMPARE(writePdf(plainPath, plain, QPageSize(QPageSize::A4)), QString());
        QVERIFY(!lines(pdfText(plainPath)).contains(QStringLiteral("Returns that vary")));
    }

    // With the retirement years shown the report's band goes on into them,
    // as the window's does: the trials' balances of each retirement year;
    // hidden, it ends with the saving years.
    void theBandGoesOnIntoTheRetirementYearsWhenShown_data()
    {
        QTest::addColumn<bool>("retirement");
        QTest::addColumn<int>("years");
        // 40 saving years and 25 retirement years.
        QTest::newRow("retirement shown") << true << 65;
        QTest::newRow("retirement hidden") << false << 40;
    }
    void theBandGoesOnIntoTheRetirementYearsWhenShown()
    {
        QFETCH(bool, retirement);
        QFETCH(int, years);
        Projection projection({"start", "key Alt+C"});
        // All inputs are set before the snapshot is taken, and both the snapshot and the later
        // report are drawn from this same plan.
        projection.plan().variationInputs() = {"10", "200", "1", true};
        projection.plan().retirementInputs().shown = retirement;
        projection.plan().retirementInputs().ageNow = "25";
        const ScheduleSnapshot view = exportSnapshot(projection.plan());
        QVERIFY(view.variation.has_value());
        const tamsel::ui::ChartData chart = tamsel::ui::reportChart(view);
        QCOMPARE(chart.bandHigh.size(), std::size_t(years));
        QCOMPARE(chart.bandLow.size(), std::size_t(years));
        // A reference into view, which therefore has to stay in scope as long as outcome is used.
        const VariationOutcome& outcome = view.variation->outcome;
        QCOMPARE(outcome.lasts.has_value(), retirement);
        // Index 39 is year 40. Multiplying by 100 and rounding compares whole cents, free of
        // floating-point noise. The middle is $235,479.24 with or without retirement years, so
        // showing them leaves the saving years as they were.
        QCOMPARE(qRound64(chart.bandMiddle[39] * 100), 23547924LL);
        if (retirement) {
            // Year 41 and year 65 as the trials have them: 399,950.44 and
            // 295,234.89 at the high, all run out at the low by year 65.
            QCOMPARE(qRound64(chart.bandHigh[40] * 100), 39995044LL);
            QCOMPARE(qRound64(chart.bandHigh[64] * 100), 29523489LL);
            QCOMPARE(chart.bandLow[64], 0.0);
        }

        // What the report paints is that chart: not the band of the saving
        // years alone (unless there is nothing more).
        tamsel::ui::ChartData savingOnly = chart;
        // Replaces the band in the copy only; everything else in the chart stays equal, so the
        // band alone can make the pictures differ.
        tamsel::ui::setBand(savingOnly, &outcome.varied.years);
        const ReportContent content = tamsel::ui::currentReport(projection.plan());
        const QImage report = painted(content.paintChart);
        QCOMPARE(report, painted(tamsel::ui::chartPainter(chart, tamsel::ui::paperPalette())));
        // Expected to differ just when retirement is shown. When it is hidden the band already
        // ends with the saving years, and both pictures must be the same.
        QCOMPARE(report != painted(tamsel::ui::chartPainter(savingOnly, tamsel::ui::paperPalette())), retirement);

        // The table of the band, nine columns with the retirement years, has
        // its headers on two lines rather than a font too small to read:
        // at least 8 points (12 of pdftohtml's pixels).
        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(QStringLiteral("band.pdf"));
        int pages = 0;
        QCOMPARE(writePdf(path, content, QPageSize(QPageSize::A4), &pages), QString());
        // A high figure from the band's table: year 41, the first beyond the saving years, or year
        // 40 when there are no more.
        const QString figure = retirement ? QStringLiteral("$399,950.44") : QStringLiteral("$376,001.42");
        int size = 0;
        // Stops at the first page that has the figure as a text of its own. If no page does, size
        // stays 0 and the check below fails.
        for (int page = 1; page <= pages && size == 0; ++page)
            if (const auto fonts = textFonts(path, page); fonts.count(figure))
                size = fonts.at(figure).size;
        QVERIFY2(size >= 12, qPrintable(QString::number(size)));
    }

    void letterOnlyForTheUsMeasurementSystem()
    {
        // The enumerators are passed directly, so the result does not depend on the locale of the
        // machine. Imperial units alone do not decide it: the UK system gets A4.
        QCOMPARE(tamsel::ui::reportPageSize(QLocale::ImperialUSSystem).id(), QPageSize::Letter);
        QCOMPARE(tamsel::ui::reportPageSize(QLocale::MetricSystem).id(), QPageSize::A4);
        QCOMPARE(tamsel::ui::reportPageSize(QLocale::ImperialUKSystem).id(), QPageSize::A4);
    }
};

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this source file, and its generated code needs the full class definition.
QTEST_MAIN(ReportPdfTest)
#include "gui_report_pdf_test.moc"
