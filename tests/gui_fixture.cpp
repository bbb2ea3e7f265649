/*
 * Drives the calculator's real windows for GUI tests: it finds widgets by object name, sends them
 * synthesized clicks and keys, and reads back the text they show. The free functions work on a
 * window passed to them, while the fixture owns the main window and the objects behind it. A modal
 * dialog blocks the code that opened it, so a timer in the fixture answers dialogs from within the
 * dialog's own event loop. A test therefore queues its answers before the action that opens the
 * dialogs and asks for the list of problems afterwards.
 */
#include "gui_fixture.h"

#include <QPlainTextEdit>
#include <QTest>

#include "ui/calculator/spin_box.h"
#include "ui/shared/window_style.h"
#include "ui/year_by_year/retirement_part.h"
#include "ui/year_by_year/schedule_chart.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractButton>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QPlainTextEdit>
#include <QTest>

namespace tamsel::test {

namespace {

// Every lookup must find its widget: a renamed one fails the test here.
template <class W>
W* childNamed(const QWidget& window, const QString& name)
{
    W* widget = window.findChild<W*>(name);
    if (!widget)
        qFatal("no widget named %s", qPrintable(name));
    return widget;
}

// The name serves twice: as the name of the edit and, with "Problem" added, as that of its message
// label, so "ageNow" leads to "ageNowProblem". Renaming a box means renaming its label too.
QString retirementBoxName(RetirementField field)
{
    switch (field) {
    case RetirementField::Income:
        return QStringLiteral("retirementIncome");
    case RetirementField::Rate:
        return QStringLiteral("retirementRate");
    case RetirementField::Raise:
        return QStringLiteral("retirementRaise");
    case RetirementField::AgeNow:
        return QStringLiteral("ageNow");
    case RetirementField::LastsUntil:
        return QStringLiteral("lastsUntil");
    }
    return {};
}

QString costsEditName(CostsField field)
{
    switch (field) {
    case CostsField::Fee:
        return QStringLiteral("costsFee");
    case CostsField::FixedFee:
        return QStringLiteral("costsFixedFee");
    case CostsField::Tax:
        return QStringLiteral("costsTax");
    }
    return {};
}

} // namespace

QLineEdit* retirementBox(const QWidget& yearByYear, RetirementField field)
{
    return childNamed<QLineEdit>(yearByYear, retirementBoxName(field));
}

// Gives the label's text even if the label is hidden, unlike goalProblem().
QString retirementProblem(const QWidget& yearByYear, RetirementField field)
{
    return childNamed<QLabel>(yearByYear, retirementBoxName(field) + QStringLiteral("Problem"))->text();
}

QString retirementSentence(const QWidget& yearByYear)
{
    return retirementSentenceLabel(yearByYear)->text();
}

// Selecting everything first makes the first key replace the old text. Empty text needs the Delete
// key, since typing an empty string sends no key at all and would leave the old contents in place.
void retype(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    if (text.isEmpty())
        QTest::keyClick(&edit, Qt::Key_Delete);
    else
        QTest::keyClicks(&edit, text);
    QCoreApplication::processEvents();
}

// One entry per line of the label. An empty label gives a list with one empty string, not an empty
// list.
QStringList assumptionsShown(const QWidget& yearByYear)
{
    return childNamed<QLabel>(yearByYear, QStringLiteral("assumptions"))->text().split(QLatin1Char('\n'));
}

QLabel* retirementSentenceLabel(const QWidget& yearByYear)
{
    return childNamed<QLabel>(yearByYear, QStringLiteral("retirementSentence"));
}

const ui::ChartData& chartShown(const QWidget& yearByYear)
{
    return childNamed<ui::ScheduleChart>(yearByYear, QStringLiteral("chart"))->data();
}

QComboBox* untilKindBox(const QWidget& yearByYear)
{
    return childNamed<QComboBox>(yearByYear, QStringLiteral("untilKind"));
}

QPushButton* fillIncomeButton(const QWidget& yearByYear)
{
    return childNamed<QPushButton>(yearByYear, QStringLiteral("fillIncome"));
}

QLineEdit* costsEdit(const QWidget& yearByYear, CostsField field)
{
    return childNamed<QLineEdit>(yearByYear, costsEditName(field));
}

QString costsProblem(const QWidget& yearByYear, CostsField field)
{
    return childNamed<QLabel>(yearByYear, costsEditName(field) + QStringLiteral("Problem"))->text();
}

QLabel* costsSentenceLabel(const QWidget& yearByYear)
{
    return childNamed<QLabel>(yearByYear, QStringLiteral("costsSentence"));
}

QString costsSentence(const QWidget& yearByYear) { return costsSentenceLabel(yearByYear)->text(); }

QTableView* retirementTable(const QWidget& yearByYear)
{
    return childNamed<QTableView>(yearByYear, QStringLiteral("retirementTable"));
}

// Null if the table's model is of another type; the cast does not stop the test as a failed lookup
// by name does.
const ui::RetirementTableModel* retirementRows(const QWidget& yearByYear)
{
    return qobject_cast<const ui::RetirementTableModel*>(retirementTable(yearByYear)->model());
}

ui::ScheduleTableView* scheduleTable(const QWidget& yearByYear)
{
    return childNamed<ui::ScheduleTableView>(yearByYear, QStringLiteral("table"));
}

ui::ScheduleTableModel* scheduleRows(const QWidget& yearByYear)
{
    return qobject_cast<ui::ScheduleTableModel*>(scheduleTable(yearByYear)->model());
}

ui::ScheduleChart* scheduleChart(const QWidget& yearByYear)
{
    return childNamed<ui::ScheduleChart>(yearByYear, QStringLiteral("chart"));
}

QWidget* retirementPart(const QWidget& yearByYear)
{
    return childNamed<QWidget>(yearByYear, QStringLiteral("retirement"));
}

QCheckBox* showRetirementBox(const QWidget& yearByYear)
{
    return childNamed<QCheckBox>(yearByYear, QStringLiteral("showRetirement"));
}

// Looks up without childNamed(), so a window that has no such part gives null instead of ending
// the program. Callers must allow for null.
QWidget* costsPart(const QWidget& yearByYear) { return yearByYear.findChild<QWidget*>(QStringLiteral("costs")); }

QCheckBox* showCostsBox(const QWidget& yearByYear)
{
    return childNamed<QCheckBox>(yearByYear, QStringLiteral("showCosts"));
}

QTabWidget* partTabs(const QWidget& yearByYear)
{
    return childNamed<QTabWidget>(yearByYear, QStringLiteral("parts"));
}

QSplitter* partSplitter(const QWidget& yearByYear)
{
    return childNamed<QSplitter>(yearByYear, QStringLiteral("splitter"));
}

QComboBox* goalChoice(const QWidget& goal, const char* name)
{
    return childNamed<QComboBox>(goal, QString::fromLatin1(name));
}

QLineEdit* goalEdit(const QWidget& goal, const char* name)
{
    return childNamed<QLineEdit>(goal, QString::fromLatin1(name));
}

QPushButton* goalButton(const QWidget& goal, const char* name)
{
    return childNamed<QPushButton>(goal, QString::fromLatin1(name));
}

namespace {
// A hidden label may still hold text, so it counts as showing nothing. isHidden() is about the
// label itself: a label inside a window that is not on screen yet still gives its text, which
// isVisible() would rule out.
QString shownText(const QWidget& goal, const char* name)
{
    const QLabel* label = childNamed<QLabel>(goal, QString::fromLatin1(name));
    return label->isHidden() ? QString() : label->text();
}
} // namespace

QString goalAnswer(const QWidget& goal) { return shownText(goal, "answer"); }

QString goalProblem(const QWidget& goal) { return shownText(goal, "problem"); }

GuiFixture::GuiFixture(const LocaleSettings& locale) : plan(boxes, locale)
{
    // Style and application name belong to the whole process, so only the first fixture sets them,
    // however many tests follow.
    static bool styled = false;
    if (!styled) {
        ui::installWindowStyle();
        QApplication::setApplicationName(QStringLiteral("Tamsel Saver Calculator"));
        styled = true;
    }
    window = std::make_unique<ui::MainWindow>(plan);
    form.create();
    about = new ui::TAboutBox(window.get());
    boxes.setAboutBox(about);
    QObject::connect(&watch_, &QTimer::timeout, &watch_, [this] { watchDialogs(); });
    watch_.start(20);
}

// The timer stops first so that no tick looks at dialogs during the teardown. The window is
// destroyed here, while plan and boxes, which it was built on, still exist.
GuiFixture::~GuiFixture()
{
    watch_.stop();
    window.reset();
}

bool GuiFixture::start()
{
    window->showFirst();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

QPlainTextEdit* GuiFixture::helpMemo() const
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget("MemHelp")))
        return memo;
    // The pointer entering it, told directly: a synthesized move does not
    // always reach a widget the pointer was already over.
    QWidget* standIn = widget("MemHelp");
    // A point just inside the left edge, halfway down: a height of 41 gives (2, 20). The event
    // needs the same point in widget, window and screen coordinates.
    const QPointF at(2, standIn->height() / 2);
    QEnterEvent enter(at, standIn->mapTo(standIn->window(), at), standIn->mapToGlobal(at));
    QApplication::sendEvent(standIn, &enter);
    return qobject_cast<QPlainTextEdit*>(widget("MemHelp"));
}

void GuiFixture::clickIntoMemo(QPoint at) const
{
    QPlainTextEdit* memo = helpMemo();
    // A failed check returns from this method only; the calling test carries on.
    QVERIFY(memo);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

QWidget* GuiFixture::widget(const char* name) const
{
    return window->findChild<QWidget*>(QString::fromLatin1(name));
}

// For a spin box this is the line edit inside it, so tests can type into either kind by the same
// name. Null if the name is missing or belongs to another kind of widget.
QLineEdit* GuiFixture::edit(const char* name) const
{
    QWidget* w = widget(name);
    if (auto* spin = qobject_cast<ui::SpinBox*>(w))
        return spin->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

QString GuiFixture::text(const char* name) const
{
    if (QLineEdit* e = edit(name))
        return e->text();
    if (auto* label = qobject_cast<QLabel*>(widget(name)))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget(name)))
        return button->text();
    // A readable marker instead of an empty string, so a comparison that fails shows the wrong
    // name: "<no control Foo>" for "Foo".
    return QStringLiteral("<no control %1>").arg(QString::fromLatin1(name));
}

void GuiFixture::calculate()
{
    QTest::mouseClick(widget("BtnCalc"), Qt::LeftButton);
    QCoreApplication::processEvents(); // the window refreshes once after the whole action
}

// The click comes before selectAll() because a click drops the selection. The keys go to whatever
// has the focus, as a user's would, so the click must really have moved it.
void GuiFixture::enter(const char* box, const QString& text)
{
    QTest::mouseClick(edit(box), Qt::LeftButton);
    edit(box)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), text);
}

bool GuiFixture::activateMainWindow()
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}

bool GuiFixture::openYearByYear()
{
    if (!activateMainWindow())
        return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    return window->yearByYear() && QTest::qWaitForWindowActive(window->yearByYear());
}

void GuiFixture::chooseFromContextMenu(const QString& entry, MenuWay way)
{
    QVERIFY(activateMainWindow());
    if (way == MenuWay::MenuKey) {
        widget("BtnCalc")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
    } else {
        // A control at this point would receive the right click in place of the window.
        QCOMPARE(window->childAt(470, 5), nullptr); // no control there
        // Sent to the window handle, not the widget, so that it takes Qt's normal input path,
        // where a right click also produces the context menu event.
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(470, 5));
    }
    QMenu* menu = nullptr;
    // The search is repeated on each try, as the menu may not exist until the event has been
    // handled.
    QTRY_VERIFY((menu = window->findChild<QMenu*>(QStringLiteral("contextMenu"))) && menu->isVisible());
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == entry)
            chosen = action;
    QVERIFY2(chosen, qPrintable(entry));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

bool GuiFixture::popUpYearByYearFileMenu()
{
    ui::YearByYearWindow* yby = window->yearByYear();
    if (!yby)
        return false;
    yby->activateWindow();
    if (!QTest::qWaitForWindowActive(yby))
        return false;
    QMenu* file = yby->fileMenu();
    auto* bar = qobject_cast<QMenuBar*>(file->parentWidget());
    if (!bar)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    return QTest::qWaitFor([file] { return file->isVisible(); });
}

QString GuiFixture::focusedName() const
{
    // A spin box's inner line edit stands for the spin box.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            return w->objectName();
    return {};
}

// Answers are used in the order they were queued, one per dialog. Each must close its dialog, or
// the next tick would hand the same dialog to the following answer.
void GuiFixture::expectDialog(std::function<void(QWidget*)> answer) { expected_.push_back(std::move(answer)); }

// Joins both kinds of failure: dialogs nobody expected, and answers left over. With three queued
// and two used, it reports "1 expected dialog(s) did not appear". An empty list means neither
// happened.
QStringList GuiFixture::dialogProblems() const
{
    QStringList problems = unexpected_;
    if (!expected_.empty())
        problems << QStringLiteral("%1 expected dialog(s) did not appear").arg(expected_.size());
    return problems;
}

void GuiFixture::watchDialogs()
{
    // Every answer closes its dialog before it returns, so a dialog seen
    // here has not been answered yet (the About box comes back as the same
    // widget).
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // A dialog is answered once it is the active window and has placed its
    // focus, as a user sees it; a loaded machine can take a while to get there.
    if (QApplication::activeWindow() != modal && ++waitedForActive_ < 50)
        return;
    // Only ticks with the dialog inactive are counted: the first 49 return, the 50th goes on
    // regardless, about one second at 20 ms a tick. Starting again from zero gives the next dialog
    // its full wait.
    waitedForActive_ = 0;
    // Comes before the queue, so answers queued in this mode stay unused and are reported as
    // missing dialogs.
    if (acceptAll_) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
        else
            modal->close();
        return;
    }
    if (!expected_.empty()) {
        // Taken off the queue before it runs, so an answer that itself calls expectDialog() or
        // dialogProblems() no longer finds itself there.
        auto answer = std::move(expected_.front());
        expected_.pop_front();
        answer(modal);
        return;
    }
    // Recorded and then dismissed, so the code waiting on the dialog can return and the test
    // reports a failure instead of hanging.
    QString what = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        what += QStringLiteral(": ") + box->text();
    unexpected_ << QStringLiteral("unexpected dialog \"%1\"").arg(what);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

// Qt Test calls this before each test function and skips that function if the check fails. If gui
// still holds a fixture, the new one is built before the old one is destroyed.
void GuiTest::init()
{
    gui = std::make_unique<GuiFixture>();
    QVERIFY(gui->start());
}

} // namespace tamsel::test
