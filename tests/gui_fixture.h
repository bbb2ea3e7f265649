#pragma once
// One fixture for the GUI tests: a fresh main window on a pinned locale,
// shown and active, with its About box, and a watch on modal dialogs. A modal
// dialog that no test asked for fails the test (and is closed so the test
// cannot hang); expected ones are answered by the test's own code.
#include "app/qt_modal_boxes.h"
#include "calc/plan/costs_plan.h"
#include "calc/plan/plan_document.h"
#include "calc/plan/retirement_plan.h"
#include "checks/german_locale.h"
#include "ui/calculator/about_box.h"
#include "ui/calculator/main_window.h"

#include <QLineEdit>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;

namespace tamsel::ui {
struct ChartData;
class RetirementTableModel;
class ScheduleChart;
class ScheduleTableModel;
class ScheduleTableView;
}

namespace tamsel::test {

// The Year by Year window as its user sees it, found by object name: a box
// of the retirement part, the message under it (empty while the text reads),
// the part's sentence, and the figures its chart draws.
QLineEdit* retirementBox(const QWidget& yearByYear, RetirementField field);
QString retirementProblem(const QWidget& yearByYear, RetirementField field);
QString retirementSentence(const QWidget& yearByYear);
QLabel* retirementSentenceLabel(const QWidget& yearByYear);
const ui::ChartData& chartShown(const QWidget& yearByYear);
// The retirement part's "lasts until" choice, its Fill button, its table and
// the rows that table shows.
QComboBox* untilKindBox(const QWidget& yearByYear);
QPushButton* fillIncomeButton(const QWidget& yearByYear);
QTableView* retirementTable(const QWidget& yearByYear);
const ui::RetirementTableModel* retirementRows(const QWidget& yearByYear);
// The same for the fees-and-tax part: a box, the message under it, the
// sentence.
QLineEdit* costsEdit(const QWidget& yearByYear, CostsField field);
QString costsProblem(const QWidget& yearByYear, CostsField field);
QLabel* costsSentenceLabel(const QWidget& yearByYear);
QString costsSentence(const QWidget& yearByYear);

// The Year by Year window's own widgets by object name: the schedule's
// table with its rows, the chart, the parts (the costs part is null until
// first shown), the boxes that show them, and the tabs and splitter they sit in.
ui::ScheduleTableView* scheduleTable(const QWidget& yearByYear);
// A box's text replaced as a user does it: the box focused, its text
// selected and typed over (Delete for no text).
void retype(QLineEdit& edit, const QString& text);
// The assumptions above the chart as the window shows them, one a line.
QStringList assumptionsShown(const QWidget& yearByYear);
ui::ScheduleTableModel* scheduleRows(const QWidget& yearByYear);
ui::ScheduleChart* scheduleChart(const QWidget& yearByYear);
QWidget* retirementPart(const QWidget& yearByYear);
QCheckBox* showRetirementBox(const QWidget& yearByYear);
QWidget* costsPart(const QWidget& yearByYear);
QCheckBox* showCostsBox(const QWidget& yearByYear);
QTabWidget* partTabs(const QWidget& yearByYear);
QSplitter* partSplitter(const QWidget& yearByYear);

// The Reach a Goal window's widgets by object name: the choices "solveFor"
// and "target", the boxes "amount" and "years", the buttons "solve" and
// "apply"; and the answer and the problem as shown (empty while hidden).
QComboBox* goalChoice(const QWidget& goal, const char* name);
QLineEdit* goalEdit(const QWidget& goal, const char* name);
QPushButton* goalButton(const QWidget& goal, const char* name);
QString goalAnswer(const QWidget& goal);
QString goalProblem(const QWidget& goal);

// The real boxes, with the beeps counted; `watcher`, when set, is told of
// each error and information box before it shows.
class CountingBoxes : public app::QtModalBoxes {
public:
    int beeps = 0;
    ModalBoxes* watcher = nullptr;
    void beep() override { ++beeps; }
    void showError(const std::string& text) override
    {
        if (watcher)
            watcher->showError(text);
        QtModalBoxes::showError(text);
    }
    void showInformation(const std::string& text, int left, int top) override
    {
        if (watcher)
            watcher->showInformation(text, left, top);
        QtModalBoxes::showInformation(text, left, top);
    }
};

class GuiFixture {
public:
    explicit GuiFixture(const LocaleSettings& locale = {});
    ~GuiFixture();

    CountingBoxes boxes;
    PlanDocument plan;
    TForm1& form = plan.window();
    std::unique_ptr<ui::MainWindow> window;
    ui::TAboutBox* about = nullptr; // owned by the window

    // Shows the window as the program does and waits until it is active.
    bool start();

    // A control's widget by its design name.
    QWidget* widget(const char* name) const;
    // The line edit of an edit box or spin box.
    QLineEdit* edit(const char* name) const;
    QString text(const char* name) const;
    // The design name of the control that has the keyboard focus.
    QString focusedName() const;

    // The help memo, made first if only its stand-in shows: the pointer
    // enters its edge at the window's side, as a user's would.
    QPlainTextEdit* helpMemo() const;
    // Clicks into the help memo at `at` of its text area.
    void clickIntoMemo(QPoint at) const;

    // Clicks Calculate, then lets the windows refresh once after the whole
    // action.
    void calculate();
    // Clicks into the box and types the text over its text.
    void enter(const char* box, const QString& text);
    // Makes the calculator the active window again; false when it does not
    // become active.
    bool activateMainWindow();
    // Opens the Year by Year window from the calculator with Ctrl+Y; false
    // when it does not come up active.
    bool openYearByYear();
    // Opens the calculator's context menu, by a right-click on its background
    // or by the Menu key on Calculate, and clicks the entry with this text.
    enum class MenuWay { RightClick, MenuKey };
    void chooseFromContextMenu(const QString& entry, MenuWay way = MenuWay::RightClick);
    // Clicks the File menu in the Year by Year window's menu bar; false when
    // the window does not become active or the menu does not open.
    bool popUpYearByYearFileMenu();

    // The next modal dialog is answered by `answer`, which must close it.
    void expectDialog(std::function<void(QWidget*)> answer);
    // From now on every modal dialog is expected and closed with its
    // default answer.
    void acceptEveryDialog() { acceptAll_ = true; }
    // Empty when every expected dialog came and no other did.
    QStringList dialogProblems() const;

private:
    void watchDialogs();

    QTimer watch_;
    std::deque<std::function<void(QWidget*)>> expected_;
    QStringList unexpected_;
    bool acceptAll_ = false;
    int waitedForActive_ = 0;
};

// A test class whose every test starts with a fresh fixture, shown and active.
class GuiTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<GuiFixture> gui;

private slots:
    void init();
    void cleanup() { gui.reset(); }
};

} // namespace tamsel::test

// Verifies that the dialogs went as expected; use at the end of each test.
#define TAMSEL_VERIFY_DIALOGS(fixture)                                                                     \
    do {                                                                                                   \
        const QStringList problems_ = (fixture).dialogProblems();                                          \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(QStringLiteral("; "))));                   \
    } while (false)
