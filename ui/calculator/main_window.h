#pragma once
// Form1 on screen: every control of the form model as a Qt widget at its
// designed place, mirroring the model and forwarding the user's actions to it.
// The model decides everything (focus, texts, check states, the window's
// width and the help panel); this class only shows and reports.
#include "calc/plan/plan_document.h"
#include "ui/calculator/calculator_menus.h"
#include "ui/shared/show_failures.h"

#include <QWidget>

#include <memory>
#include <string_view>
#include <unordered_map>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QMenu;

namespace tamsel::ui {

class HelpMemo;

class MainWindow : public QWidget, private FormObserver {
    Q_OBJECT
public:
    // The window shows the given plan's form; the plan outlives the window.
    explicit MainWindow(PlanDocument& plan, QWidget* parent = nullptr);
    ~MainWindow() override;

    TForm1& form() { return form_; }
    PlanDocument& plan() { return plan_; }

    // The first show: the salary box gets the focus with its text selected.
    void showFirst();

    // The widget of a control, by its design name (also its objectName).
    QWidget* widgetFor(std::string_view name) const;

    // The designed border on each side of the client area: the model's widths
    // are outer widths (850 outer is 844 of client area).
    static constexpr int DesignedBorder = 3;
    static constexpr int ClientHeight = 502;

    // ---- beside the designed window (calculator_menus.h) ----
    CalculatorMenus& menus() const { return *menus_; }
    void openYearByYear() { menus_->openYearByYear(); }
    YearByYearWindow* yearByYear() const { return menus_->yearByYear(); }
    void openGoal() { menus_->openGoal(); }
    GoalWindow* goal() const { return menus_->goal(); }
    void fillContextMenu(QMenu& menu) { menus_->fillContextMenu(menu); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // FormObserver
    void controlChanged(Control& c) override;
    void focusChanged(Control& c, FocusHow how) override;
    void windowChanged() override;
    void closeRequested() override;

    void build();
    // Each kind of control as its widget, bound to the control.
    QWidget* makeWidget(Control& c, QWidget* parent);
    QLabel* makeCaption(const Control& c, QWidget* parent);
    QWidget* makeEdit(Control& c, QWidget* parent);
    QWidget* makeSpin(Control& c, QWidget* parent);
    QWidget* makeCheck(Control& c, QWidget* parent);
    QWidget* makeButton(Control& c, QWidget* parent);
    QWidget* makeMemo(Control& c, QWidget* parent);
    // What the user types or clicks goes to the model.
    void forwardTyping(QLineEdit* edit, Control& c);
    void forwardClicks(QAbstractButton* button, Control& c);
    void addEditCaption(const Control& c, QWidget* parent);
    void bind(QObject* part, Control& c);
    void mirror(Control& c);
    QWidget* focusTarget(const Control& c) const;
    QLineEdit* lineEditOf(const Control& c) const;
    bool handleKey(Control& c, QKeyEvent* key);
    void placeMemo();
    // Keys of the whole window, whatever has the focus: F1 and Ctrl+Q.
    void addWindowKeys();
    void makeMemoWhenSeen();

    PlanDocument& plan_;
    TForm1& form_;
    FormModel& model_;
    // Every action it runs from a Qt event goes through here.
    FailureGuard guarded;
    std::unordered_map<const Control*, QWidget*> widgets_;
    std::unordered_map<QObject*, Control*> parts_; // widgets and their inner parts
    bool applyingWindow_ = false;
    std::unique_ptr<HelpMemo> helpMemo_;
    QString memoText_; // the help text, for the memo once it is made
    CalculatorMenus* menus_ = nullptr; // a child: it goes with the window
};

} // namespace tamsel::ui
