#pragma once
// The Year by Year window's retirement part: how long the fund lasts when
// drawn down by an income that keeps its value. Its inputs (the yearly income
// in today's money, the fund rate in retirement, the yearly raise and an
// optional age now), a way to fill in the income that lasts until a chosen
// year or age, the outcome in one sentence and the retirement years as a
// table of their own, shaded apart from the saving years.
//
// The inputs live in the plan (PlanDocument::retirementInputs()); this part only
// shows them and forwards what the user types. The window gives it a tab of
// its own while the retirement years are shown. A text that does not read is
// told under its box, never in a box that takes the focus.
#include "calc/numbers/locale_settings.h"
#include "calc/plan/retirement_plan.h"
#include "calc/texts/variation_texts.h"
#include "ui/shared/show_failures.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

#include <optional>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

class RetirementTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RetirementTableModel(QObject* parent = nullptr);

    // Shows the outcome's retirement years (none without a drawdown); drops
    // the trials' band.
    void setOutcome(RetirementOutcome outcome, const LocaleSettings& locale);
    const RetirementOutcome& outcome() const { return outcome_; }
    // The trials' band of each retirement year (in the money of the year and
    // in today's) and how many of them still pay it, in columns after the
    // others; none to drop them. The table goes on as far as either goes:
    // the trials to the year the income must last until, the drawdown to
    // the year it runs out.
    void setBands(std::optional<std::vector<VariationRow>> bands, std::uint32_t trials);
    // The place of a band column (Low to Share); -1 for none.
    int bandColumn(VariationColumn column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The column's place now: Age is there only with an age now; -1 for none.
    int columnOf(RetirementColumn column) const;
    QString cellText(int row, RetirementColumn column) const;
    QString cellText(int row, VariationColumn column) const;
    // The text of a cell at its place, whichever part it is of.
    QString cellAt(int row, int column) const;
    QString headerText(int column) const;

private:
    bool ages() const { return outcome_.ageNow.has_value(); }
    // The drawdown's rows, and the year counted from now of a row.
    int drawdownRows() const;
    std::int64_t yearOf(int row) const;
    RetirementOutcome outcome_;
    LocaleSettings locale_;
    std::optional<std::vector<VariationRow>> bands_;
    std::uint32_t trials_ = 0;
};

class RetirementPart : public QWidget {
    Q_OBJECT
public:
    RetirementPart(PlanDocument& plan, QWidget* parent = nullptr);

    // Follows the plan on show (the inputs the user has not typed) and works
    // the drawdown out again, or takes the plan's figures when the caller has
    // just worked them out.
    void refresh(std::optional<RetirementFigures> figures = std::nullopt);
    // What the part shows now.
    const RetirementOutcome& outcome() const { return model_->outcome(); }
    // The trials' band of the retirement years beside the drawdown (none to
    // drop it); see RetirementTableModel::setBands.
    void setBands(std::optional<std::vector<VariationRow>> bands, std::uint32_t trials);
    QCheckBox* showBox() const { return show_; }

signals:
    // The drawdown, or the time the income must last until, changed: the
    // chart and the trials into retirement follow.
    void outcomeChanged();
    // The user showed or hid the retirement years (or a plan did): the
    // window shows or hides this part's tab.
    void shownChanged(bool shown);

private:
    // The part as it looks: the sentence, the inputs two a row with the
    // income that lasts until a time below them, and the table.
    void build();
    void buildShowButton();
    QGridLayout* buildInputs();
    void buildSentence();
    void buildTable();
    void edited(RetirementField field, const QString& text);
    void fillIncome();
    // Shows what the inputs give: the problems, the table and the sentence.
    void showOutcome(RetirementFigures figures);
    void showProblems(const std::vector<RetirementProblem>& problems);
    void fitColumns();

    PlanDocument& plan_;
    // Every action it runs from a Qt event goes through here.
    FailureGuard guarded;
    QCheckBox* show_ = nullptr;
    QWidget* body_ = nullptr;
    QLineEdit* edits_[5] = {};   // by RetirementField
    QLabel* problems_[5] = {};   // the message under each box
    QComboBox* untilKind_ = nullptr;
    QPushButton* fill_ = nullptr;
    QLabel* sentence_ = nullptr;
    QTableView* table_ = nullptr;
    RetirementTableModel* model_ = nullptr;
    std::optional<RetirementProblem> fillProblem_;
};

} // namespace tamsel::ui
