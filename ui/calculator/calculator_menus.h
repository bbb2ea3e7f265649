#pragma once
// What the calculator window has beside its design: the Year by Year and
// Reach a Goal windows it owns (each built when first opened, then kept), its
// context menu (a right-click on the window's background, a label, a figure
// or a button, or the Menu key on a button or check box) and the keys that
// open them (Ctrl+Y, Ctrl+G, a double-click on the fund value; Ctrl+S and
// Ctrl+O save and open a plan). None of the designed keys, clicks or focus
// rules changes: Ctrl+Y, Ctrl+G, Ctrl+S, Ctrl+O and the Menu key did nothing
// there, nor did a double-click on the fund value.
#include "calc/form/form_model.h"
#include "ui/shared/show_failures.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;
class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPoint;
class QWidget;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

class GoalWindow;
class MainWindow;
class PlanActions;
class YearByYearWindow;

class CalculatorMenus : public QObject {
public:
    CalculatorMenus(MainWindow& window, PlanDocument& plan);
    ~CalculatorMenus() override;

    // Opens the Year by Year window, or raises it when it is open.
    void openYearByYear();
    // The Year by Year window, or null before it was first opened.
    YearByYearWindow* yearByYear() const { return yearByYear_.get(); }
    // Opens the Reach a Goal window, or raises it when it is open.
    void openGoal();
    // The Reach a Goal window, or null before it was first opened.
    GoalWindow* goal() const { return goal_.get(); }
    // The entries of the context menu; the first one is "Year by Year...".
    void fillContextMenu(QMenu& menu);
    // Saving and opening plans, and the question before a changed one is lost.
    PlanActions& plans() const { return *plans_; }
    // Whether the window may close: false when the user keeps a changed plan open.
    bool mayClose();

    // ---- from the calculator window's events ----
    // A key on a control (Ctrl+Y, Ctrl+G, the Menu key): true when used up.
    bool keyPressed(const Control& c, QKeyEvent* key);
    void doubleClicked(QMouseEvent* event);
    void contextMenuRequested(QContextMenuEvent* event);

private:
    void popUpContextMenu(const QPoint& globalPos);
    void insertPlanEntries(QMenu& menu, QAction* before, QWidget* over);
    void addPlanEntries(YearByYearWindow& yby);

    MainWindow& window_;
    PlanDocument& plan_;
    // Every action it runs from a Qt event goes through here.
    FailureGuard guarded;
    PlanActions* plans_ = nullptr; // a child of the window
    std::unique_ptr<YearByYearWindow> yearByYear_;
    std::unique_ptr<GoalWindow> goal_;
    QPointer<QMenu> contextMenu_;
};

} // namespace tamsel::ui
