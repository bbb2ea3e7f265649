#pragma once
// The Reach a Goal window: what one input must be for the fund, the fund in
// today's money or an income after retirement to reach an amount. The core
// (calc/goal.h) searches on copies of the window logic and words the answer
// (calc/goal_texts.h); this window only gathers the texts, shows the answer
// and, on Apply, types it into the calculator and presses Calculate there.
//
// It is built when first opened and then kept, hidden when closed, for the
// life of the main window. Its inputs live in the form (goalInputs).
#include "calc/plan/goal.h"
#include "calc/form/listeners.h"
#include "ui/shared/show_failures.h"

#include <QWidget>

#include <optional>
#include <utility>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

class GoalWindow : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` is the calculator it stands beside; both outlive it.
    GoalWindow(PlanDocument& plan, QWidget* mainWindow);
    ~GoalWindow() override;

    // Shows the window, or raises it when already open.
    void open();

public slots:
    // Reads the texts and searches; shows the answer or the problem.
    void solve();
    // Solves again on the calculator as it is now and, when the target can
    // be reached, enters the answer into its box and presses Calculate.
    void apply();

protected:
    bool event(QEvent* event) override;

private:
    struct Solved {
        GoalInput input;
        GoalTarget target;
        GoalResult result;
        // What it was worked out from: another plan makes it out of date.
        PlanBasis basis;
        // Set once Apply entered it in the calculator.
        bool applied = false;
    };

    // The window as it looks: the question, the answer and the buttons.
    void build();
    QFormLayout* buildQuestion();
    void buildAnswer();
    std::pair<QHBoxLayout*, QPushButton*> buildButtons();
    void showInputs();
    GoalInputs inputsShown() const;
    void keepInputs();
    void showAnswer();
    void showProblem(const QString& text, QWidget* box);
    // Drops an answer worked out from another plan, and says so.
    void dropIfOutOfDate();
    void announce(QLabel* label);
    bool solveNow();

    PlanDocument& plan_;
    // Every action it runs from a Qt event goes through here.
    FailureGuard guarded;
    QWidget* mainWindow_;
    Listeners::Subscription localeChanges_;
    Listeners::Subscription scheduleChanges_;
    std::optional<Solved> solved_;
    bool placed_ = false;
    bool applying_ = false;

    QComboBox* input_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QLabel* yearsLabel_ = nullptr;
    QLineEdit* years_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* answer_ = nullptr;
    QPushButton* solve_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace tamsel::ui
