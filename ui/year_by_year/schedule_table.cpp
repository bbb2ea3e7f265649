/*
 * Shows a schedule as a table, with columns for a pinned schedule and the trials' band when they
 * are given, and copies selected rows as text. The model makes each cell's text on request; the
 * view measures those texts for its column widths. The view does not refit itself when the model
 * changes: fitColumns() has to be called after a new schedule or band, as it also renews the span
 * of the note row. A resize only shares out the room again over the widths last fitted.
 */
#include "schedule_table.h"

#include "ui/shared/texts.h"

#include "calc/numbers/numtext.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace tamsel::ui {

// ---- the model ----

ScheduleTableModel::ScheduleTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Rows and columns can both change, hence the full reset. The band belonged to the old schedule
// and is dropped, so setBands() has to come after this.
void ScheduleTableModel::setSchedule(Schedule current, std::optional<Schedule> pinned, const LocaleSettings& locale)
{
    beginResetModel();
    current_ = std::move(current);
    pinned_ = std::move(pinned);
    locale_ = locale;
    bands_.reset();
    endResetModel();
}

void ScheduleTableModel::setBands(std::optional<std::vector<VariationRow>> bands)
{
    beginResetModel();
    bands_ = std::move(bands);
    endResetModel();
}

// The band starts after the schedule's columns, whose number depends on a pinned schedule and on
// costs. Asked for 0, it gives the first band column, or -1 without a band, which cellText() and
// headerText() use as their test.
int ScheduleTableModel::bandColumn(int which) const
{
    if (!bands_ || which < 0 || which >= static_cast<int>(std::size(bandColumns)))
        return -1;
    return scheduleColumnCount(pinned_.has_value(), current_.costed) + which;
}

int ScheduleTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // A cut schedule gets one row more for the note: 100 years give 101 rows, and row 100 is the
    // note.
    return static_cast<int>(current_.rows.size()) + (current_.cut ? 1 : 0);
}

int ScheduleTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return scheduleColumnCount(pinned_.has_value(), current_.costed) +
           (bands_ ? static_cast<int>(std::size(bandColumns)) : 0);
}

ScheduleColumn ScheduleTableModel::column(int index) const
{
    return scheduleColumn(index, pinned_.has_value(), current_.costed);
}

int ScheduleTableModel::columnOf(ScheduleColumn column) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (this->column(c) == column)
            return c;
    return -1;
}

bool ScheduleTableModel::isNoteRow(int row) const
{
    return current_.cut && row == static_cast<int>(current_.rows.size());
}

QString ScheduleTableModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    // Has to come before the lookups below, because the note row has no entry in current_.rows.
    if (isNoteRow(row))
        return column == 0 ? qs(scheduleCutNote()) : QString();
    // low is -1 without a band, so bands_ is dereferenced only when it is set. The band's row is
    // found by its year, and a year it lacks leaves the cell blank.
    if (const int low = bandColumn(0); low >= 0 && column >= low) {
        const VariationRow* band = variationRowOf(*bands_, current_.rows[static_cast<std::size_t>(row)].year);
        return band ? qs(variationCellText(*band, bandColumns[column - low], 0, locale_)) : QString();
    }
    return qs(scheduleCellText(current_, pinned_ ? &*pinned_ : nullptr, static_cast<std::size_t>(row),
                               this->column(column), locale_));
}

QString ScheduleTableModel::headerText(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    if (const int low = bandColumn(0); low >= 0 && column >= low)
        return qs(variationHeader(bandColumns[column - low]));
    return qs(scheduleHeader(this->column(column)));
}

QVariant ScheduleTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: // a screen reader reads what is shown
        try {
            return cellText(index.row(), index.column());
        } catch (...) {
            return {}; // the view asks from its paint event: nothing may escape
        }
    case Qt::TextAlignmentRole:
        // The note is a sentence across the table, not a figure, so it starts at the left.
        if (isNoteRow(index.row()))
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ScheduleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return headerText(section);
    return {};
}

Qt::ItemFlags ScheduleTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Makes tab-separated lines with the headers first, each ending in a line break. The rows may come
// in any order and repeated: 3, 3, 1 gives row 1 and then row 3.
QString ScheduleTableModel::rowsText(QList<int> rows) const
{
    std::sort(rows.begin(), rows.end());
    // unique() removes only neighbouring duplicates and so depends on the sort above.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList header;
    for (int c = 0; c < columnCount(); ++c)
        header << headerText(c);
    QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int row : rows) {
        // A row the model does not have is left out without an error.
        if (row < 0 || row >= rowCount())
            continue;
        // The note goes out as a single text, without tabs for the empty cells beside it.
        if (isNoteRow(row)) {
            text += cellText(row, 0) + QLatin1Char('\n');
            continue;
        }
        QStringList cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << cellText(row, c);
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

// ---- the view ----

ScheduleTableView::ScheduleTableView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the table, arrows move in it
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->setVisible(false);
    // Every row is one line high: no row is measured on its own.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // spreadColumns() shares the spare width over the columns instead of giving it to the last
    // one.
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
}

void ScheduleTableView::fitColumns()
{
    auto* schedule = qobject_cast<ScheduleTableModel*>(model());
    // Without a model of this type there is nothing to measure.
    if (!schedule)
        return;
    const QFontMetrics cells(font());
    const QFontMetrics header(horizontalHeader()->font());
    // Digits are all one width in the fonts that tables use, so the longest
    // text of a column is also about its widest; a few more are measured to
    // be safe.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + cells.height();
    // Counts the years only. The note row is left out, or its long sentence would set the width of
    // the first column.
    const int rows = static_cast<int>(schedule->schedule().rows.size());
    verticalHeader()->setDefaultSectionSize(cells.height() + cells.height() / 2);
    fitted_.clear();
    for (int c = 0; c < schedule->columnCount(); ++c) {
        int longest = 0;
        QStringList candidates;
        for (int r = 0; r < rows; ++r) {
            const QString text = schedule->cellText(r, c);
            if (text.size() > longest) {
                longest = static_cast<int>(text.size());
                candidates = {text};
            } else if (text.size() == longest && candidates.size() < 4) {
                candidates << text;
            }
        }
        // A column is at least as wide as its header, even when its cells are shorter or there are
        // no rows.
        int width = header.horizontalAdvance(schedule->headerText(c)) + header.height();
        for (const QString& text : candidates)
            width = std::max(width, cells.horizontalAdvance(text) + padding);
        fitted_.push_back(width);
    }
    spreadColumns();
    // The view keeps spans by row number, so the span of an earlier note would otherwise stay on
    // what may now be an ordinary row.
    clearSpans();
    for (int r = 0; r < schedule->rowCount(); ++r)
        if (schedule->isNoteRow(r))
            setSpan(r, 0, 1, schedule->columnCount());
}

// Gives each column its fitted width and an equal part of the room left over. Widths 80, 100 and
// 120 in a room of 360 leave 60, so they become 100, 120 and 140. When the columns need more than
// the room, they keep their fitted widths and the table scrolls.
void ScheduleTableView::spreadColumns()
{
    int total = 0;
    for (int w : fitted_)
        total += w;
    const int columns = static_cast<int>(fitted_.size());
    // The room with a vertical scroll bar, whether it shows yet or not, so
    // that its coming never brings a horizontal one.
    const int room = width() - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Before the first fitColumns() there are no widths, and a resize can already come then; the
    // test avoids dividing by zero.
    const int spare = columns > 0 ? std::max(0, room - total) / columns : 0;
    for (int c = 0; c < columns; ++c)
        setColumnWidth(c, fitted_[static_cast<std::size_t>(c)] + spare);
}

void ScheduleTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Starts from fitted_ again, so a width the user has dragged lasts until the next resize.
    spreadColumns();
}

void ScheduleTableView::copySelection()
{
    auto* schedule = qobject_cast<ScheduleTableModel*>(model());
    if (!schedule || !selectionModel())
        return;
    QList<int> rows;
    // The selection lists cells, so a row comes up once for each of its columns; rowsText()
    // removes the repeats.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows << index.row();
    // With nothing selected, the row of the current cell is copied.
    if (rows.isEmpty() && currentIndex().isValid())
        rows << currentIndex().row();
    if (rows.isEmpty())
        return;
    QApplication::clipboard()->setText(schedule->rowsText(rows));
}

void ScheduleTableView::keyPressEvent(QKeyEvent* event)
{
    // Matches the platform's own copy shortcut. It is not passed on, because Qt's item views
    // answer it by copying just the current cell, which would replace the rows on the clipboard.
    if (event == QKeySequence::Copy) {
        try {
            copySelection();
        } catch (...) {
            QApplication::beep(); // nothing was copied
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tamsel::ui
