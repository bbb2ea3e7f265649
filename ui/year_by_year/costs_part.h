#pragma once
// The Year by Year window's fees-and-tax part: the yearly fee in percent of
// the fund, the fixed fee a year and the tax rate on the fund's earnings,
// what they take in one sentence, and how they are used.
//
// The inputs live in the plan (PlanDocument::costsInputs()); this part only
// shows them and forwards what the user types. The window builds it the
// first time the user shows the costs and gives it a tab of its own while
// they are shown. A text that does not read is told under its box, never in
// a box that takes the focus.
#include "calc/plan/costs_plan.h"
#include "ui/shared/show_failures.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

class CostsPart : public QWidget {
    Q_OBJECT
public:
    CostsPart(PlanDocument& plan, QWidget* parent = nullptr);

    // Shows the plan's inputs and what they take now.
    void refresh();

signals:
    // The user typed in a box: every figure of the window follows.
    void inputsChanged();

private:
    void build();
    void edited(CostsField field, const QString& text);
    void showProblems(const std::vector<CostsFieldProblem>& problems);

    PlanDocument& plan_;
    // Every action it runs from a Qt event goes through here.
    FailureGuard guarded;
    QLineEdit* edits_[3] = {};  // by CostsField
    QLabel* problems_[3] = {};  // the message under each box
    QLabel* sentence_ = nullptr;
};

} // namespace tamsel::ui
