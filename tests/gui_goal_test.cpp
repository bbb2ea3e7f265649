// The Reach a Goal window on the real widgets: the three ways of opening it
// (one window, the calculator's keys unchanged), solving, Apply through the
// calculator's own paths with the Year by Year window following, a target
// that cannot be reached, a text that does not read, German settings and
// what screen readers are told.
#include "gui_fixture.h"

#include "ui/goal/goal_window.h"
#include "ui/year_by_year/retirement_part.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using tamsel::test::GuiFixture;
using tamsel::test::goalAnswer;
using tamsel::test::goalButton;
using tamsel::test::goalChoice;
using tamsel::test::goalEdit;
using tamsel::test::goalProblem;
using tamsel::test::retirementBox;
using tamsel::ui::GoalWindow;

// Drives the Reach a Goal window through real clicks and keys and compares the texts it shows with
// exact figures. Each test gets a fresh, active calculator from the base class, opens the goal
// window, fills and solves it through ask(), then reads the answer or the problem and the state of
// Apply. Where Apply is pressed, the test goes back to the calculator's own boxes, and in some
// cases the Year by Year window, to see that the answer arrived there. The goal window has to be
// open before ask() runs, and the figures rest on the plan the calculator opens with.
class GoalWindowTest : public tamsel::test::GuiTest {
    Q_OBJECT

private:
    // Asked of the main window at every call and not kept, because it is null until the window is
    // first opened. ask() dereferences it unchecked, so a test opens the window first.
    GoalWindow* goal() const { return gui->window->goal(); }
    // The calculator's own focus, whichever window is active.
    QString calculatorFocus() const { return QString::fromStdString(gui->form.form().focused()->name()); }

    // A bare click, without the refresh that the fixture's own calculate() adds; tests that read a
    // window which follows later call processEvents() themselves.
    void calculate() { QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton); }

    // Opens the window with Ctrl+G from the calculator's focused box.
    bool openWithKeys()
    {
        // Activation comes from the window system some time after the request. Without the wait,
        // focusWidget() could be null or belong to another window, and the shortcut would go
        // there.
        gui->window->activateWindow();
        if (!QTest::qWaitForWindowActive(gui->window.get()))
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        // The null check comes first, so a shortcut that opened nothing gives false and the wait
        // is not handed a null window.
        return goal() && QTest::qWaitForWindowActive(goal());
    }

    // Chooses what to solve for and the target, types the amount and presses Solve.
    void ask(const QString& input, const QString& kind, const QString& amount, const QString& years = {})
    {
        // The choice is found by its shown text. findText() gives -1 for a text that is not in the
        // list, which would leave the box with nothing chosen, so the strings passed in must match
        // the entries exactly.
        goalChoice(*goal(), "solveFor")->setCurrentIndex(goalChoice(*goal(), "solveFor")->findText(input));
        goalChoice(*goal(), "target")->setCurrentIndex(goalChoice(*goal(), "target")->findText(kind));
        // Selecting everything first makes the typed amount replace the old one; otherwise a
        // second ask() in the same test would add its digits to the first amount.
        goalEdit(*goal(), "amount")->selectAll();
        QTest::keyClicks(goalEdit(*goal(), "amount"), amount);
        // Empty years leave the box as it stands; the fund value goals here are asked that way.
        if (!years.isEmpty()) {
            goalEdit(*goal(), "years")->selectAll();
            QTest::keyClicks(goalEdit(*goal(), "years"), years);
        }
        QTest::mouseClick(goalButton(*goal(), "solve"), Qt::LeftButton);
    }

private slots:
    void opensEachWayAsOneWindow_data()
    {
        // The test body compares these strings one by one, and its last branch takes whatever is
        // left, now "yby". A new way needs a branch of its own or it would silently press the Year
        // by Year button.
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+G") << QStringLiteral("keys");
        QTest::newRow("context menu") << QStringLiteral("menu");
        QTest::newRow("Year by Year button") << QStringLiteral("yby");
        QTest::newRow("Ctrl+G in Year by Year") << QStringLiteral("yby keys");
    }
    void opensEachWayAsOneWindow()
    {
        QFETCH(QString, way);
        QVERIFY(!goal()); // nothing of it exists before it is first opened
        if (way == QStringLiteral("yby keys"))
            gui->window->openYearByYear(); // before the calculator's state is noted: it takes no focus there
        // Noted before the goal window opens and compared at the end, so both the first opening
        // and the second one by keys are covered.
        const QString salary = gui->text("le_Salary");
        const QString focused = calculatorFocus();
        if (way == QStringLiteral("keys")) {
            QVERIFY(openWithKeys());
        } else if (way == QStringLiteral("menu")) {
            // The menu is filled but never popped up, so no modal menu loop runs; trigger() acts
            // on the entry directly. The ampersand is part of an action's text and has to be in
            // the string compared.
            QMenu menu;
            gui->window->fillContextMenu(menu);
            QAction* entry = nullptr;
            for (QAction* a : menu.actions())
                if (a->text() == QStringLiteral("Reach a &Goal..."))
                    entry = a;
            QVERIFY(entry);
            QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
            entry->trigger();
        } else if (way == QStringLiteral("yby keys")) {
            // The key is sent to the focused widget, so the Year by Year window must be active
            // first or the shortcut would be tried in the calculator again.
            QVERIFY(QTest::qWaitForWindowActive(gui->window->yearByYear()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        } else {
            gui->window->openYearByYear();
            auto* button = gui->window->yearByYear()->findChild<QToolButton*>(QStringLiteral("goalButton"));
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Being exposed is enough here, since openWithKeys() below checks that the window becomes
        // active.
        QVERIFY(goal() && QTest::qWaitForWindowExposed(goal()));
        GoalWindow* first = goal();
        // Again by the keys: the same window comes to the front.
        QVERIFY(openWithKeys());
        QCOMPARE(goal(), first);
        // The calculator's boxes and focus are as they were.
        QCOMPARE(gui->text("le_Salary"), salary);
        QCOMPARE(calculatorFocus(), focused);
        QCOMPARE(gui->boxes.beeps, 0);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void solvesAndAppliesThroughTheCalculator()
    {
        calculate();
        QVERIFY(openWithKeys());
        // Nothing has been solved yet, so there is no answer that Apply could enter.
        QVERIFY(!goalButton(*goal(), "apply")->isEnabled());
        ask(QStringLiteral("Employee rate"), QStringLiteral("Fund value"), QStringLiteral("300000"));
        // The answer is the lowest step that reaches the target, with the step below it for
        // comparison: 3% gives $277,610.39, short of $300,000, and 4% gives $315,620.60, which is
        // enough.
        QCOMPARE(goalAnswer(*goal()), QStringLiteral("Employee rate 4% gives a fund of $315,620.60; 3% gives $277,610.39"));
        QVERIFY(goalProblem(*goal()).isEmpty());
        // Solving tried copies: the calculator still shows its own plan.
        QCOMPARE(gui->text("se_rke"), QStringLiteral("3"));
        QCOMPARE(gui->text("lbl_Anuity"), QStringLiteral("$277,610.39"));

        // Opened before Apply, so that its schedule has to follow the change and is not simply
        // built from the new plan.
        gui->window->openYearByYear();
        QTest::mouseClick(goalButton(*goal(), "apply"), Qt::LeftButton);
        // Lets pending updates run before the windows are read.
        QCoreApplication::processEvents();
        QCOMPARE(gui->text("se_rke"), QStringLiteral("4"));
        QCOMPARE(gui->text("lbl_Anuity"), QStringLiteral("$315,620.60"));
        // Typed as the user types: the focus went to the box, then Calculate.
        QCOMPARE(calculatorFocus(), QStringLiteral("BtnCalc"));
        auto* table = tamsel::test::scheduleRows(*gui->window->yearByYear());
        // The schedule must carry the figure now in lbl_Anuity; a table that had not followed
        // would still belong to the 3% plan.
        QCOMPARE(table->cellText(39, tamsel::ScheduleColumn::Value), QStringLiteral("$315,620.60"));
        QCOMPARE(gui->boxes.beeps, 0);
        // The window says what it entered; there is nothing more to apply.
        QCOMPARE(goalAnswer(*goal()),
                 QStringLiteral("Entered 4% as the employee rate and pressed Calculate. Employee rate 4% gives a "
                                "fund of $315,620.60; 3% gives $277,610.39"));
        QVERIFY(!goalButton(*goal(), "apply")->isEnabled());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // An answer worked out from another plan is not left standing: a new
    // Calculate, or retirement inputs typed since, mark it out of date.
    void aChangedPlanMakesTheAnswerOutOfDate_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a new salary calculated") << QStringLiteral("salary");
        QTest::newRow("a retirement rate typed") << QStringLiteral("retirement");
        // The control row: an empty change skips both branches below, and the answer must then
        // survive untouched.
        QTest::newRow("nothing") << QString();
    }
    void aChangedPlanMakesTheAnswerOutOfDate()
    {
        QFETCH(QString, change);
        calculate();
        gui->window->openYearByYear();
        auto* yby = gui->window->yearByYear();
        QVERIFY(openWithKeys());
        ask(QStringLiteral("Salary"), QStringLiteral("Income in today's money"), QStringLiteral("10000"),
            QStringLiteral("25"));
        // Kept whole for the control row, which compares the full text; the check of its beginning
        // makes sure that there was a real answer to go out of date.
        const QString answer = goalAnswer(*goal());
        QVERIFY(answer.startsWith(QStringLiteral("Salary $117,766.14")));
        if (change == QStringLiteral("salary")) {
            gui->window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
            QTest::mouseClick(gui->edit("le_Salary"), Qt::LeftButton);
            gui->edit("le_Salary")->selectAll();
            QTest::keyClicks(gui->edit("le_Salary"), QStringLiteral("50000"));
            calculate();
        } else if (change == QStringLiteral("retirement")) {
            yby->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(yby));
            // The part is shown first, because its rate box cannot take the keyboard focus while
            // it is hidden.
            QTest::mouseClick(tamsel::test::showRetirementBox(*yby), Qt::LeftButton);
            QLineEdit* rate = retirementBox(*yby, tamsel::RetirementField::Rate);
            rate->setFocus();
            rate->selectAll();
            QTest::keyClicks(rate, QStringLiteral("6"));
        }
        goal()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(goal()));
        QCoreApplication::processEvents();
        // An answer that is out of date is replaced as a whole and Apply is switched off with it,
        // so a figure worked out for the old plan cannot be entered into the new one.
        if (change.isEmpty()) {
            QCOMPARE(goalAnswer(*goal()), answer);
            QVERIFY(goalButton(*goal(), "apply")->isEnabled());
        } else {
            QCOMPARE(goalAnswer(*goal()),
                     QStringLiteral("The plan has changed since this goal was solved: press Solve to work it out "
                                    "for the plan as it is now."));
            QVERIFY(!goalButton(*goal(), "apply")->isEnabled());
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Solved for the fund rate, an income goal follows the plan in every
    // trial as the retirement part does: after Apply the part shows the
    // answer's income.
    void anIncomeByTheFundRateIsWhatThePartShowsAfterApply()
    {
        calculate();
        gui->window->openYearByYear();
        auto* yby = gui->window->yearByYear();
        QVERIFY(QTest::qWaitForWindowActive(yby));
        // The parts are switched on before solving, so that only Apply comes between the answer
        // and the boxes read at the end.
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby), Qt::LeftButton);
        QTest::mouseClick(tamsel::test::showCostsBox(*yby), Qt::LeftButton);
        QTest::mouseClick(yby->findChild<QCheckBox*>(QStringLiteral("showVariation")), Qt::LeftButton);
        QVERIFY(openWithKeys());
        ask(QStringLiteral("Fund rate"), QStringLiteral("Income in today's money"), QStringLiteral("5000"),
            QStringLiteral("25"));
        const QString answer = goalAnswer(*goal());
        // The fund rate moves in steps of 0.01: 4.73 gives $4,996.37, just under the $5,000 asked
        // for, and 4.74 gives $5,014.28, the first to reach it.
        QCOMPARE(answer, QStringLiteral("Fund rate 4.74% gives an income of $5,014.28 a year in today's money for "
                                        "25 years; 4.73% gives $4,996.37"));
        QTest::mouseClick(goalButton(*goal(), "apply"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(gui->text("se_Rate"), QStringLiteral("4.74"));
        // The test never types into the retirement part, so its rate can only be 4.74 by following
        // se_Rate. Its income box shows the answer's $5,014.28 as a plain number, without symbol
        // or thousands separator.
        QCOMPARE(retirementBox(*yby, tamsel::RetirementField::Rate)->text(), QStringLiteral("4.74"));
        QCOMPARE(retirementBox(*yby, tamsel::RetirementField::Income)->text(), QStringLiteral("5014.28"));
        // Apply puts a sentence about what it entered in front of the answer, so only the end of
        // the text is compared.
        QVERIFY(goalAnswer(*goal()).endsWith(answer));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void incomeAndAlreadyReached_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("answer");
        // A salary is solved to the cent: $117,766.13 gives $9,999.99, one cent short, so the
        // answer is $117,766.14.
        QTest::newRow("income") << "Salary" << "Income in today's money" << "10000" << "25"
                                << "Salary $117,766.14 gives an income of $10,000.00 a year in today's money for 25 "
                                   "years; $117,766.13 gives $9,999.99";
        // The lowest rate, 1%, already gives $171,045.93 against a target of $150,000. There is no
        // lower step to compare with, so the answer has another wording and no second half.
        QTest::newRow("already reached") << "Employee rate" << "Fund value" << "150000" << ""
                                         << "Employee rate 1%, the lowest, already gives a fund of $171,045.93";
    }
    void incomeAndAlreadyReached()
    {
        QFETCH(QString, input);
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        QFETCH(QString, years);
        QFETCH(QString, answer);
        calculate();
        QVERIFY(openWithKeys());
        ask(input, kind, amount, years);
        QCOMPARE(goalAnswer(*goal()), answer);
        // Apply is offered in both rows: a goal that the lowest value already reaches still has a
        // value to enter.
        QVERIFY(goalButton(*goal(), "apply")->isEnabled());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void cannotReachLeavesNothingToApply()
    {
        calculate();
        QVERIFY(openWithKeys());
        // Even the highest rate, 15%, gives $224,930.83 of the $1,000,000 asked for, so the answer
        // names that limit and holds no value for Apply.
        ask(QStringLiteral("Employer rate"), QStringLiteral("Fund value in today's money"), QStringLiteral("1000000"));
        QCOMPARE(goalAnswer(*goal()), QStringLiteral("A fund of $1,000,000.00 in today's money cannot be reached with "
                                                  "the employer rate: the most, 15%, gives $224,930.83"));
        QVERIFY(!goalButton(*goal(), "apply")->isEnabled());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // A text that does not read says why in the window, with no box to close.
    void textThatDoesNotReadSaysWhyInline()
    {
        QVERIFY(openWithKeys());
        // The amount has two capital letters O where zeros belong, so it cannot be read as a
        // number. The answer stays empty and the focus goes to the box at fault.
        ask(QStringLiteral("Salary"), QStringLiteral("Fund value"), QStringLiteral("3OO000"));
        QCOMPARE(goalProblem(*goal()), QStringLiteral("The amount to reach: '3OO000' is not a valid floating point value."));
        QVERIFY(goalAnswer(*goal()).isEmpty());
        QCOMPARE(QApplication::focusWidget(), goalEdit(*goal(), "amount"));
        QVERIFY(!goalButton(*goal(), "apply")->isEnabled());
        // The amount now reads, which leaves the years as the only fault: 0 lies just below the
        // allowed range of 1 to 1000. The message and the focus must both move on to that box.
        ask(QStringLiteral("Salary"), QStringLiteral("Income in today's money"), QStringLiteral("20000"),
            QStringLiteral("0"));
        QCOMPARE(goalProblem(*goal()), QStringLiteral("The retirement years must be a whole number from 1 to 1000."));
        QCOMPARE(QApplication::focusWidget(), goalEdit(*goal(), "years"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void germanSettingsAndTheirChange()
    {
        // Replaces the fixture that the test was given. The new one has not been shown yet, so it
        // needs a start() of its own before any click.
        gui = std::make_unique<GuiFixture>(tamsel::test::germanSettings());
        QVERIFY(gui->start());
        calculate();
        QVERIFY(openWithKeys());
        ask(QStringLiteral("Salary"), QStringLiteral("Fund value"), QStringLiteral("300000"));
        QCOMPARE(goalAnswer(*goal()), QStringLiteral("Salary 43.926,95 \u20AC gives a fund of 300.000,02 \u20AC; "
                                                  "43.926,94 \u20AC gives 299.999,96 \u20AC"));
        QTest::mouseClick(goalButton(*goal(), "apply"), Qt::LeftButton);
        // The box receives the number without currency symbol or thousands separator, but with the
        // decimal comma of the settings in force.
        QCOMPARE(gui->text("le_Salary"), QStringLiteral("43926,95"));
        // New settings reword the answer at once.
        tamsel::LocaleSettings swiss = tamsel::test::germanSettings();
        // Only the symbol and the thousands separator differ from the German settings; the decimal
        // comma stays, which gives 43'926,95 CHF below.
        swiss.currencySymbol = "CHF";
        swiss.thousandSeparator = U'\'';
        gui->form.form().setLocale(swiss);
        QVERIFY2(goalAnswer(*goal()).startsWith(QStringLiteral("Entered 43'926,95 CHF as the salary and pressed "
                                                            "Calculate. Salary 43'926,95 CHF gives a fund of "
                                                            "300'000,02 CHF")),
                 qPrintable(goalAnswer(*goal())));
        // The calculator's label keeps the text of its last Calculate, so it still shows the euro
        // format while the goal window has already changed.
        QCOMPARE(gui->text("lbl_Anuity"), QStringLiteral("300.000,02 \u20AC"));
        // Other number settings are not another plan: the answer stands.
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        goal()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(goal()));
        QVERIFY(goalAnswer(*goal()).startsWith(QStringLiteral("Entered 43'926,95 CHF as the salary")));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Alt and a letter reaches one thing in each window: Apply, Pin for
    // Comparison and Reach a Goal each have a letter no other control there
    // has (the Year by Year window with its retirement part shown).
    void eachWindowsLettersAreItsOwn()
    {
        calculate();
        gui->window->openYearByYear();
        auto* yby = gui->window->yearByYear();
        QVERIFY(QTest::qWaitForWindowActive(yby));
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby), Qt::LeftButton);
        QTest::mouseClick(tamsel::test::showCostsBox(*yby), Qt::LeftButton);
        QTest::mouseClick(yby->findChild<QCheckBox*>(QStringLiteral("showVariation")), Qt::LeftButton);
        QVERIFY(openWithKeys());
        for (QWidget* window : {static_cast<QWidget*>(yby), static_cast<QWidget*>(goal())}) {
            // Controls are gathered under the key their text claims; "Reach a &Goal...", for
            // example, goes under Alt+G. A list with two texts is a clash.
            QMap<QKeySequence, QStringList> owners;
            auto note = [&](const QString& text) {
                const QKeySequence key = QKeySequence::mnemonic(text);
                if (!key.isEmpty())
                    owners[key] << text;
            };
            // Hidden controls are passed over, which is why the parts were switched on above:
            // their letters count only while they are shown.
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (b->isVisibleTo(window))
                    note(b->text());
            // A label's letter works only through its buddy, the widget that it passes the focus
            // to, so labels without one claim no key.
            for (QLabel* l : window->findChildren<QLabel*>())
                if (l->buddy() && l->isVisibleTo(window))
                    note(l->text());
            // Only the titles on the bar are noted, since the entries inside a menu answer to
            // their letters only while it is open. A window without a menu bar skips this.
            if (auto* bar = window->findChild<QMenuBar*>())
                for (QAction* a : bar->actions())
                    note(a->text());
            QStringList clashes;
            for (auto it = owners.cbegin(); it != owners.cend(); ++it)
                if (it.value().size() > 1)
                    clashes << it.value().join(QStringLiteral(" / "));
            QVERIFY2(clashes.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") +
                                                   clashes.join(QStringLiteral("; "))));
        }
        // The map leaves out texts that have no letter, so a button that lost its ampersand would
        // cause no clash. These checks make sure that the letters exist at all.
        for (const char* name : {"pinButton", "clearComparisonButton", "goalButton"}) {
            const QString text = yby->findChild<QToolButton*>(QString::fromLatin1(name))->text();
            QVERIFY2(!QKeySequence::mnemonic(text).isEmpty(), qPrintable(text));
        }
        QVERIFY(!QKeySequence::mnemonic(goalButton(*goal(), "apply")->text()).isEmpty());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The answer is named by its text and read out when it comes; the boxes
    // have names of their own.
    void screenReadersHearTheAnswer()
    {
        calculate();
        QVERIFY(openWithKeys());
        // The term is solved in whole years: 21 years give $93,395.78, short of $100,000, and 22
        // give $100,053.05.
        ask(QStringLiteral("Term"), QStringLiteral("Fund value"), QStringLiteral("100000"));
        auto* answer = goal()->findChild<QLabel*>(QStringLiteral("answer"));
        // The name is read through the interface that assistive tools use, not from the label
        // itself. The query can give null, so it is checked before use.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(answer);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name),
                 QStringLiteral("Term 22 years gives a fund of $100,053.05; 21 years gives $93,395.78"));
        for (QWidget* box : {static_cast<QWidget*>(goalChoice(*goal(), "solveFor")), static_cast<QWidget*>(goalChoice(*goal(), "target")),
                             static_cast<QWidget*>(goalEdit(*goal(), "amount")), static_cast<QWidget*>(goalEdit(*goal(), "years"))})
            QVERIFY(!QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name).isEmpty());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

// Supplies main() with an application object and runs the private slots as tests, with init()
// before and cleanup() after each data row. The moc include below is needed because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(GoalWindowTest)
#include "gui_goal_test.moc"
