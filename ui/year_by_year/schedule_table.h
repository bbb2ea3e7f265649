#pragma once
// The schedule as a table: one row a year, every figure as the text the user
// reads (money in the user's currency format), and a last line when years
// were left out. With a pinned scenario a "Difference" column follows.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/schedule.h"
#include "calc/plan/varying.h"
#include "calc/texts/schedule_texts.h"
#include "calc/texts/variation_texts.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <optional>
#include <vector>

namespace tamsel::ui {

class ScheduleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScheduleTableModel(QObject* parent = nullptr);

    // Shows a new schedule (and the pinned one to compare it with).
    void setSchedule(Schedule current, std::optional<Schedule> pinned, const LocaleSettings& locale);
    const Schedule& schedule() const { return current_; }
    const std::optional<Schedule>& pinned() const { return pinned_; }
    // The trials' Low, Middle and High of each saving year, in the money of
    // each year and then in today's, in columns after the others (none to
    // drop them); a new schedule drops them.
    void setBands(std::optional<std::vector<VariationRow>> bands);
    // The place of bandColumns[which] (the Low is 0, the High in today's
    // money 5); -1 for none.
    int bandColumn(int which) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text of a cell, as shown; the note row has its text in column 0.
    QString cellText(int row, int column) const;
    QString cellText(int row, ScheduleColumn column) const { return cellText(row, columnOf(column)); }
    QString headerText(int column) const;
    QString headerText(ScheduleColumn column) const { return headerText(columnOf(column)); }
    // The column's place now (Difference only with a pinned plan, the costs'
    // columns only with costs); -1 for none.
    int columnOf(ScheduleColumn column) const;
    ScheduleColumn column(int index) const;
    // The last line that says years were left out (present only then).
    bool isNoteRow(int row) const;
    // The header line and the given rows, tab-separated, one line each.
    QString rowsText(QList<int> rows) const;

private:
    Schedule current_;
    std::optional<Schedule> pinned_;
    LocaleSettings locale_;
    std::optional<std::vector<VariationRow>> bands_;
};

// The table's view: whole rows are selected, and the copy key copies them.
class ScheduleTableView : public QTableView {
    Q_OBJECT
public:
    explicit ScheduleTableView(QWidget* parent = nullptr);
    // Puts the selected rows (or the current one) on the clipboard.
    void copySelection();
    // Fits each column to its header and its widest text, without laying out
    // every cell (a long schedule has thousands).
    void fitColumns();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Room left over goes to the columns evenly.
    void spreadColumns();
    std::vector<int> fitted_; // each column's width for its texts
};

} // namespace tamsel::ui
