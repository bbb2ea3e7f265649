/*
 * Turns a ReportContent into a paged PDF. writeReportPdf measures the tables against the page
 * width, then runs a fresh Layout twice over the same content: once to count the pages, once to
 * paint them with that count in the footers. Positions are in the writer's pixels, and y_ is the
 * cursor that each part moves down the page. Both passes must break pages at the same places, so
 * parts ask for room and advance y_ with or without a painter; a step taken only while painting
 * would make the total wrong.
 */
#include "report_pdf.h"

#include "ui/shared/texts.h"

#include "calc/plan/retirement_plan.h"
#include "calc/texts/schedule_texts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace tamsel::ui {

namespace {

constexpr int Dpi = 300;
// Millimetres to the writer's pixels: mm(10) is 10 * 300 / 25.4, about 118. It holds only while
// the writer's resolution is Dpi.
constexpr double mm(double v) { return v * Dpi / 25.4; }

QFont reportFont(double points, bool bold = false, bool italic = false)
{
    QFont font;
    // Qt tries the families in this order; the style hint guides its choice when none of them is
    // installed.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The results, the assumptions and the notes.
QFont bodyFont() { return reportFont(10); }

// The table's texts, worked out once for both passes.
struct Table {
    QStringList headers;
    std::vector<QStringList> rows;
    std::vector<double> widths; // each column's, padding included
    QFont font;
    QFont headerFont;
    // Both heights are in the writer's pixels and stay 0 until fitTable sets them.
    double rowHeight = 0;
    double headerHeight = 0;
};

void fitTable(Table& t, QPaintDevice& device, double width, bool wrapHeaders = false);

Table makeTable(const ReportContent& c, QPaintDevice& device, double width)
{
    Table t;
    // The same columns and texts as the Year by Year window's table.
    const int columns = scheduleColumnCount(c.pinned.has_value());
    for (int col = 0; col < columns; ++col)
        t.headers << qs(scheduleHeader(scheduleColumn(col)));
    t.rows.reserve(c.schedule.rows.size());
    // Null without a pinned plan, in step with the column count above, which then leaves the
    // Difference column out.
    const Schedule* pinned = c.pinned ? &*c.pinned : nullptr;
    for (std::size_t i = 0; i < c.schedule.rows.size(); ++i) {
        QStringList row;
        for (int col = 0; col < columns; ++col)
            row << qs(scheduleCellText(c.schedule, pinned, i, scheduleColumn(col), c.locale));
        t.rows.push_back(std::move(row));
    }

    // Headers are not allowed to wrap here, so a table too wide for the page goes straight to a
    // smaller font.
    fitTable(t, device, width);
    return t;
}

// A header of several words on two lines, split where the longer line is
// the shortest.
QString onTwoLines(const QString& header)
{
    // Compares the lengths in characters on each side of every space. "Fund at year end" has
    // spaces at 4, 7 and 12, whose longer sides are 11, 8 and 12, so it splits at 7 into "Fund at"
    // and "year end". On a tie the first space stays.
    qsizetype best = -1;
    for (qsizetype at = header.indexOf(u' '); at >= 0; at = header.indexOf(u' ', at + 1))
        if (best < 0 || std::max(at, header.size() - at - 1) < std::max(best, header.size() - best - 1))
            best = at;
    if (best < 0)
        return header;
    QString split = header;
    split[best] = u'\n';
    return split;
}

// The widths and fonts of a table whose texts are in place.
void fitTable(Table& t, QPaintDevice& device, double width, bool wrapHeaders)
{
    // The widest text of each column sets its width; a table wider than the
    // page first has its headers on two lines (where it may), then gets a
    // smaller font.
    const QStringList oneLine = t.headers;
    bool wrapped = false;
    double points = 9;
    // Each round measures everything afresh, because the widths do not shrink in exact proportion
    // to the font: the padding stays 3 mm a column.
    for (int attempt = 0; attempt < 5; ++attempt) {
        t.font = reportFont(points);
        t.headerFont = reportFont(points, true);
        // Measured for the PDF device, so the widths are in the same pixels as the page width and
        // not in the screen's.
        const QFontMetricsF body(t.font, &device), head(t.headerFont, &device);
        const double pad = mm(3);
        // One width for each header. The rows index into it by column, so a row must not have more
        // cells than there are headers.
        t.widths.assign(t.headers.size(), 0);
        int lines = 1;
        for (int col = 0; col < t.headers.size(); ++col) {
            // Starts from the one-line text each round, so a header already split is not split
            // again.
            t.headers[col] = wrapped ? onTwoLines(oneLine[col]) : oneLine[col];
            const QStringList parts = t.headers[col].split(u'\n');
            lines = std::max(lines, static_cast<int>(parts.size()));
            for (const QString& part : parts)
                t.widths[col] = std::max(t.widths[col], head.horizontalAdvance(part) + pad);
        }
        for (const QStringList& row : t.rows)
            for (int col = 0; col < row.size(); ++col)
                t.widths[col] = std::max(t.widths[col], body.horizontalAdvance(row[col]) + pad);
        double total = 0;
        for (double w : t.widths)
            total += w;
        t.rowHeight = body.lineSpacing() * 1.3;
        // Room for the lines plus 0.6 of a line: 1.6 line heights for one-line headers, 2.6 once
        // any header takes two.
        t.headerHeight = head.lineSpacing() * (lines + 0.6);
        if (total <= width) {
            // Spread what is left over the money columns.
            const double extra = (width - total) / std::max<qsizetype>(1, t.headers.size() - 1);
            // The first column keeps its own width. With 2000 pixels to fill, 1700 used and four
            // columns, the other three get 100 more each. The max above keeps the divisor at 1 or
            // more for a table with one column or none.
            for (std::size_t col = 1; col < t.widths.size(); ++col)
                t.widths[col] += extra;
            break;
        }
        if (wrapHeaders && !wrapped) {
            wrapped = true; // the same font, the headers on two lines
            continue;
        }
        // Scales the font by how far the table overshoots, less 2 percent to make up for the fixed
        // padding. At 9 points, a table of 2400 on a page of 2000 goes to 9 * 2000 / 2400 * 0.98,
        // or 7.35 points.
        points = std::max(5.0, points * width / total * 0.98);
    }
}

Table makeSectionTable(const QStringList& headers, const std::vector<QStringList>& rows, QPaintDevice& device,
                       double width)
{
    Table t;
    t.headers = headers;
    t.rows = rows;
    // Wrapping is allowed here, so the headers go on two lines before the font shrinks. Empty
    // texts pass through as an empty table, which section then leaves out.
    fitTable(t, device, width, true);
    return t;
}

// Lays the report out page by page. It runs twice: without a painter to count
// the pages, then with one to paint them, so each footer can say "of N".
class Layout {
public:
    Layout(QPdfWriter& writer, QPainter* painter, QRectF paintRect, int totalPages)
        : writer_(writer), painter_(painter), paintRect_(paintRect), totalPages_(totalPages)
    {
        // The parts may fill area_ only; footer paints in the strip between its bottom and that of
        // paintRect_.
        area_ = paintRect_.adjusted(0, 0, 0, -mm(10)); // the footer's band
        y_ = area_.top();
    }

    int run(const ReportContent& c, const Table& table, const Table& retirementTable, const Table& costsTable,
            const Table& variationTable)
    {
        title(c);
        results(c);
        assumptions(c);
        chart(c);
        tableRows(c, table);
        // The retirement part is not an optional like the two below: an empty sentence marks it as
        // not shown.
        if (!c.retirementSentence.isEmpty())
            section(c.retirementTitle, c.retirementInputs, {c.retirementSentence}, retirementTable,
                    QColor(253, 243, 245), QColor(250, 232, 236));
        if (c.costs)
            section(c.costs->title, c.costs->inputs, c.costs->sentences, costsTable, QColor(),
                    QColor(236, 244, 236));
        if (c.variation)
            section(c.variation->title, c.variation->inputs, c.variation->sentences, variationTable, QColor(),
                    QColor(238, 240, 248));
        // newPage paints the footer of the page it leaves, so the last page needs its own here.
        footer();
        return page_;
    }

private:
    void title(const ReportContent& c)
    {
        line(qs(reportTitle()), reportFont(20, true));
        // The date follows the system's locale, not the content's, which serves the table's
        // figures.
        const QString date = QLocale::system().toString(c.date, QLocale::LongFormat);
        line(QStringLiteral("Tamsel Saver Calculator, %1").arg(date), reportFont(10), QColor(90, 90, 90));
        y_ += mm(2);
    }

    void results(const ReportContent& c)
    {
        if (c.results.empty())
            return;
        heading(qs(resultsHeading()));
        const QFont font = bodyFont();
        const QFontMetricsF fm(font, &writer_);
        double labelWidth = 0;
        for (const ResultLine& r : c.results)
            labelWidth = std::max(labelWidth, fm.horizontalAdvance(QString::fromStdString(r.label)));
        // The figures start 6 mm after the widest label, but the labels get at most 70 percent of
        // the width, so long ones cannot push the figures off the page.
        labelWidth = std::min(labelWidth + mm(6), area_.width() * 0.7);
        const double h = fm.lineSpacing() * 1.2;
        for (const ResultLine& r : c.results) {
            room(h);
            if (painter_) {
                painter_->setFont(font);
                painter_->setPen(Qt::black);
                const QRectF label(area_.left(), y_, labelWidth, h), figure(area_.left() + labelWidth, y_,
                                                                            area_.width() - labelWidth, h);
                painter_->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(r.label));
                painter_->drawText(figure, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(r.figure));
            }
            y_ += h;
        }
    }

    void assumptions(const ReportContent& c)
    {
        if (c.assumptions.isEmpty())
            return;
        heading(qs(assumptionsHeading()));
        paragraphs(c.assumptions);
    }

    // A part after the saving years (the retirement years, the costs, the
    // returns that vary): its inputs, the sentences and the table, its rows
    // shaded apart.
    void section(const QString& title, const QStringList& inputs, const QStringList& sentences, const Table& t,
                 const QColor& evenShade, const QColor& oddShade)
    {
        room(mm(12) + bodyFont().pointSizeF() * 4);
        heading(title);
        paragraphs(inputs + sentences);
        if (t.rows.empty())
            return;
        y_ += mm(2);
        // Keeps the header together with at least three rows, or moves both to the next page.
        room(t.headerHeight + t.rowHeight * 3);
        bodyRows(t, evenShade, oddShade);
    }

    // The table's header and rows, the header again on each new page, the
    // rows shaded by turns (not at all where a colour is invalid).
    void bodyRows(const Table& t, const QColor& evenShade, const QColor& oddShade)
    {
        tableHeader(t);
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            // Tests the space itself instead of calling room, because a break here must be
            // followed by the header again.
            if (y_ + t.rowHeight > area_.bottom()) {
                newPage();
                tableHeader(t);
            }
            if (painter_) {
                // Goes by the row's place in the whole table, so the turns carry on across a page
                // break. The first row takes evenShade.
                const QColor& shade = i % 2 ? oddShade : evenShade;
                if (shade.isValid())
                    painter_->fillRect(QRectF(area_.left(), y_, area_.width(), t.rowHeight), shade);
                painter_->setFont(t.font);
                painter_->setPen(Qt::black);
                cells(t, t.rows[i]);
            }
            y_ += t.rowHeight;
        }
    }

    void paragraphs(const QStringList& texts)
    {
        const QFont font = bodyFont();
        const QFontMetricsF fm(font, &writer_);
        for (const QString& text : texts) {
            // Measured at the same width as it is painted, so the wrapping agrees. A paragraph is
            // not split: if it does not fit, the whole of it moves to the next page.
            const double h =
                fm.boundingRect(QRectF(0, 0, area_.width(), area_.height()), Qt::TextWordWrap, text).height();
            room(h);
            if (painter_) {
                painter_->setFont(font);
                painter_->setPen(Qt::black);
                painter_->drawText(QRectF(area_.left(), y_, area_.width(), h), Qt::TextWordWrap, text);
            }
            y_ += h + mm(1.2);
        }
    }

    void chart(const ReportContent& c)
    {
        if (!c.paintChart)
            return;
        // 85 mm high, but at most half of the usable height on a small page.
        const double h = std::min(mm(85), area_.height() * 0.5);
        room(h + mm(12)); // with its heading
        heading(QStringLiteral("The fund over the years"));
        if (painter_) {
            const QRectF rect(area_.left(), y_, area_.width(), h);
            // The clip keeps the chart inside its rectangle. Without the restore it would stay on
            // and cut away whatever is painted after the chart.
            painter_->save();
            painter_->setClipRect(rect);
            // The chart's texts are body text: not the heading's font set last.
            painter_->setFont(bodyFont());
            c.paintChart(*painter_, rect);
            painter_->restore();
        }
        y_ += h;
    }

    void tableRows(const ReportContent& c, const Table& t)
    {
        room(mm(12) + t.headerHeight + t.rowHeight * 3); // the heading not alone at a page's foot
        heading(QStringLiteral("Year by year"));
        // With no years to list, a note stands in for the table, and its header is left out too.
        if (t.rows.empty()) {
            line(qs(noYearsNote()), bodyFont());
            return;
        }
        bodyRows(t, QColor(), QColor(242, 242, 242));
        if (c.schedule.cut) {
            y_ += mm(1);
            line(qs(scheduleCutNote()), reportFont(9, false, true));
        }
    }

    void tableHeader(const Table& t)
    {
        // Does not ask for room: bodyRows calls it at the top of a new page or after its own
        // caller has reserved the space.
        if (painter_) {
            painter_->setFont(t.headerFont);
            painter_->setPen(Qt::black);
            cells(t, t.headers, t.headerHeight);
            // The rule's pen is set after the header texts and stays set, so bodyRows sets its own
            // pen again for each row.
            painter_->setPen(QPen(Qt::black, mm(0.25)));
            const double bottom = y_ + t.headerHeight;
            painter_->drawLine(QPointF(area_.left(), bottom), QPointF(area_.right(), bottom));
        }
        y_ += t.headerHeight;
    }

    // Right-aligned cells: the figures' decimals line up.
    void cells(const Table& t, const QStringList& texts, double height = 0)
    {
        // Rows leave the height at 0 and get rowHeight; the header passes its own, which may hold
        // two lines. Callers must have checked painter_, which is used here without a test.
        const double h = height > 0 ? height : t.rowHeight;
        double x = area_.left();
        for (int col = 0; col < texts.size(); ++col) {
            // The cell stops 1.5 mm short of the column, half of the padding from fitTable, to
            // keep right-aligned text off the next column.
            const QRectF cell(x, y_, t.widths[col] - mm(1.5), h);
            painter_->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, texts[col]);
            x += t.widths[col];
        }
    }

    void heading(const QString& text)
    {
        // The gap sets a heading off from what stands above it, so the top of a page gets none.
        if (y_ > area_.top())
            y_ += mm(4);
        room(mm(8));
        line(text, reportFont(13, true));
        y_ += mm(1);
    }

    void line(const QString& text, const QFont& font, const QColor& color = Qt::black)
    {
        // Measured through the writer, which is there in both passes, since the painter is null
        // while counting. The text is not wrapped, so it must fit the width.
        const QFontMetricsF fm(font, &writer_);
        const double h = fm.lineSpacing();
        room(h);
        if (painter_) {
            painter_->setFont(font);
            painter_->setPen(color);
            painter_->drawText(QRectF(area_.left(), y_, area_.width(), h), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        y_ += h;
    }

    // Starts a new page unless `height` still fits on this one (or nothing is
    // on this one yet).
    void room(double height)
    {
        // The second test stops a block taller than a page from leaving an empty page behind: at
        // the top of a page it is painted where it is.
        if (y_ + height > area_.bottom() && y_ > area_.top())
            newPage();
    }

    void newPage()
    {
        // The footer comes first, while the writer is still on the old page and page_ still holds
        // its number. The counting pass only raises page_ and leaves the writer alone.
        footer();
        if (painter_)
            writer_.newPage();
        ++page_;
        y_ = area_.top();
    }

    void footer()
    {
        if (!painter_)
            return;
        // This font and pen stay set after a page break, so each part must set its own after
        // calling room, not before.
        painter_->setFont(reportFont(9));
        painter_->setPen(QColor(90, 90, 90));
        const QRectF band(paintRect_.left(), area_.bottom(), paintRect_.width(), paintRect_.bottom() - area_.bottom());
        painter_->drawText(band, Qt::AlignHCenter | Qt::AlignBottom,
                           QStringLiteral("Page %1 of %2").arg(page_).arg(totalPages_));
    }

    QPdfWriter& writer_;
    // Null in the counting pass; everything that paints must test it first.
    QPainter* painter_;
    QRectF paintRect_, area_;
    // 0 while counting, when no footer is painted.
    int totalPages_;
    // Starts at 1, so a report without a page break counts as one page.
    int page_ = 1;
    double y_ = 0;
};

} // namespace

QPageSize reportPageSize(QLocale::MeasurementSystem system)
{
    return QPageSize(system == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

int writeReportPdf(QIODevice& device, const ReportContent& content, const QPageSize& pageSize)
{
    QPdfWriter writer(&device);
    // Set before anything is measured: the font metrics follow the writer's resolution, and mm()
    // assumes the same value.
    writer.setResolution(Dpi);
    writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(18, 15, 18, 12),
                                     QPageLayout::Millimeter));
    writer.setTitle(qs(reportTitle()));
    writer.setCreator(QStringLiteral("Tamsel Saver Calculator"));
    // Starts at 0, 0 because a painter on the writer has its origin inside the margins. On A4 the
    // width is 210 - 18 - 18 = 174 mm, about 2055 pixels.
    const QRectF paintRect(QPointF(0, 0), QSizeF(writer.pageLayout().paintRectPixels(Dpi).size()));

    const Table table = makeTable(content, writer, paintRect.width());
    const Table retirementTable =
        makeSectionTable(content.retirementHeaders, content.retirementRows, writer, paintRect.width());
    const Table costsTable = content.costs ? makeSectionTable(content.costs->headers, content.costs->rows, writer,
                                                              paintRect.width())
                                           : Table{};
    const Table variationTable = content.variation ? makeSectionTable(content.variation->headers,
                                                                      content.variation->rows, writer,
                                                                      paintRect.width())
                                                   : Table{};
    // The counting pass, done before the painter begins so that nothing reaches the pages yet.
    const int pages =
        Layout(writer, nullptr, paintRect, 0).run(content, table, retirementTable, costsTable, variationTable);
    QPainter painter;
    if (!painter.begin(&writer))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    // A new Layout, so the cursor and the page number start over. It gets the same tables and
    // rectangle as the counting pass, which keeps the page breaks the same.
    Layout(writer, &painter, paintRect, pages).run(content, table, retirementTable, costsTable, variationTable);
    painter.end();
    return pages;
}

} // namespace tamsel::ui
