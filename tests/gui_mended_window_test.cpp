// The designed window's faults mended, in the real window: the hidden help
// memo, the whole-number spin boxes, the boxes read on leaving when a button
// is pressed by its letter, the one-year employee return, and a figure too
// wide for its label.
#include "gui_fixture.h"
#include "layout_check.h"

#include "calc/numbers/numtext.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A key together with its modifiers, so that tables of steps can hold whole key presses. A key
// given alone has no modifiers.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Sends the key to whichever widget has the focus at that moment, so a series of presses follows
// the focus as it moves.
void press(Key k) { QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers); }

const Key Tab{Qt::Key_Tab};
// Shift has to be given along with Key_Backtab, as it is when Qt reports a real Shift+Tab.
const Key BackTab{Qt::Key_Backtab, Qt::ShiftModifier};
const Key CtrlTab{Qt::Key_Tab, Qt::ControlModifier};
const Key CtrlBackTab{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier};
const Key AltC{Qt::Key_C, Qt::AltModifier};
const Key AltH{Qt::Key_H, Qt::AltModifier};

} // namespace

// Covers the rules for moving the focus, filtering typed text, reading boxes before a button acts,
// and showing large figures. Typing goes through gui->enter and whole key presses through press(),
// while paste() brings in text that the filter on typed characters does not see. The expected
// amounts build on the start values: a salary of 40000 at 3% each from employee and employer, a
// fund rate of 4% and a term of 40 years.
class MendedWindowTest : public tamsel::test::GuiTest {
    Q_OBJECT

    // A click on the memo's edge, all of it that shows with the panel hidden.
    void clickIntoMemo() { gui->clickIntoMemo(QPoint(1, 1)); }

    // Selects the old text first, so the pasted text replaces it, and pastes with Ctrl+V as a user
    // would. This overwrites the clipboard, and the focus stays in the box afterwards.
    void paste(const char* box, const QString& text)
    {
        QTest::mouseClick(gui->edit(box), Qt::LeftButton);
        gui->edit(box)->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(gui->edit(box), Qt::Key_V, Qt::ControlModifier);
    }

private slots:
    void hiddenMemoIsNoTabStop()
    {
        struct Step {
            Key key;
            const char* focused;
        };
        // One continuous walk that starts in the salary box, so the order of the steps matters. It
        // ends on cbx_Rinvest, and the click into the memo comes from there.
        const Step hidden[] = {
            {Tab, "cbx_Rinvest"}, {Tab, "bb_help"}, {Tab, "cbKick"}, // the memo passed over
            {BackTab, "bb_help"}, {BackTab, "cbx_Rinvest"},
        };
        for (const Step& step : hidden) {
            press(step.key);
            QCOMPARE(gui->focusedName(), QString::fromLatin1(step.focused));
        }

        // Clicked into while hidden, it lets Tab and Shift+Tab go.
        clickIntoMemo();
        QCOMPARE(gui->focusedName(), QStringLiteral("MemHelp"));
        // From the hidden memo, Tab goes to the control after it and Shift+Tab to the one before
        // it. The memo thus keeps its place in the order although Tab does not stop there.
        press(Tab);
        QCOMPARE(gui->focusedName(), QStringLiteral("cbKick"));
        clickIntoMemo();
        press(BackTab);
        QCOMPARE(gui->focusedName(), QStringLiteral("bb_help"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void shownMemoKeepsTabAndCtrlTabLeavesIt()
    {
        // The click also puts the focus on the help button, which is where the walk below starts.
        QTest::mouseClick(gui->widget("bb_help"), Qt::LeftButton);
        QCOMPARE(gui->form.form().width(), 850);
        struct Step {
            Key key;
            const char* focused;
        };
        // While shown, the memo is a stop between bb_help and cbKick. Tab and Shift+Tab lead into
        // it but not out again; only the Ctrl forms leave it, forwards to cbKick and backwards to
        // bb_help.
        const Step steps[] = {
            {Tab, "MemHelp"},        {Tab, "MemHelp"},     {BackTab, "MemHelp"}, // the memo keeps both
            {CtrlTab, "cbKick"},     {BackTab, "MemHelp"}, {CtrlBackTab, "bb_help"},
            {Tab, "MemHelp"},
        };
        for (const Step& step : steps) {
            press(step.key);
            QCOMPARE(gui->focusedName(), QString::fromLatin1(step.focused));
        }

        // Hidden with the focus in it, the memo lets Tab go.
        press(AltH);
        QCOMPARE(gui->form.form().width(), 485);
        QCOMPARE(gui->focusedName(), QStringLiteral("MemHelp"));
        press(Tab);
        QCOMPARE(gui->focusedName(), QStringLiteral("cbKick"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The four boxes that hold whole numbers drop the separator, so 4.5 arrives as 45 with one
    // beep. The fund rate takes fractions, so it keeps 4.5 and does not beep.
    void wholeNumberSpinBoxesRefuseTheSeparator_data()
    {
        QTest::addColumn<QByteArray>("spin");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("employee rate") << QByteArray("se_rke") << QStringLiteral("45") << 1;
        QTest::newRow("employer rate") << QByteArray("se_rkr") << QStringLiteral("45") << 1;
        QTest::newRow("term") << QByteArray("se_time") << QStringLiteral("45") << 1;
        QTest::newRow("inflation rate") << QByteArray("se_IRate") << QStringLiteral("45") << 1;
        QTest::newRow("fund rate, read as a text") << QByteArray("se_Rate") << QStringLiteral("4.5") << 0;
    }
    void wholeNumberSpinBoxesRefuseTheSeparator()
    {
        QFETCH(QByteArray, spin);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        gui->enter(spin.constData(), QStringLiteral("4.5"));
        // Read before the focus leaves the box. The rate of 45 is still out of range here, because
        // limits are applied only on leaving.
        QCOMPARE(gui->text(spin.constData()), shown);
        QCOMPARE(gui->boxes.beeps, beeps);

        // Pasted text is not filtered.
        paste(spin.constData(), QStringLiteral("4.5"));
        QCOMPARE(gui->text(spin.constData()), QStringLiteral("4.5"));
        // The count is the same as before the paste, so pasting the separator caused no further
        // beep.
        QCOMPARE(gui->boxes.beeps, beeps);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void employeeRateTypedWithASeparatorIsTheRateUsed()
    {
        gui->enter("se_rke", QStringLiteral("4.5"));
        press(Tab);
        // 45 is brought within 1 to 10 as the focus leaves: what shows is used.
        QCOMPARE(gui->text("se_rke"), QStringLiteral("10"));
        // The rate actually used is 10% of the 40000 salary, which matches the 10 now shown and
        // neither the 45 nor the 4.5 that was typed.
        QCOMPARE(gui->text("le_empe"), QStringLiteral("$4,000.00"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // A button pressed by its letter or by F1 does not take the focus, yet the box must be read
    // and rewritten first, or the button would work with the old value. Rows with an empty fund
    // open the help panel, at width 850, and calculate nothing.
    void boxReadOnLeavingCountsForAButtonPressedByItsLetter_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("rewritten");
        QTest::addColumn<QString>("fund");
        QTest::addColumn<int>("width");
        const int alt = Qt::AltModifier;
        // 50000 at 4% for 40 years adds 240051.03 to the start fund.
        QTest::newRow("initial value, Alt+C") << QByteArray("le_PVal") << QStringLiteral("50000") << int(Qt::Key_C)
                                              << alt << QStringLiteral("50000.00") << QStringLiteral("$517,661.42")
                                              << 485;
        // 5000 a year for 40 years at 4%: 5000 x 95.0255.
        QTest::newRow("total invested, Alt+C") << QByteArray("LE_YINV") << QStringLiteral("5000") << int(Qt::Key_C)
                                               << alt << QStringLiteral("5000.00") << QStringLiteral("$475,127.58")
                                               << 485;
        QTest::newRow("initial value, Alt+H") << QByteArray("le_PVal") << QStringLiteral("100") << int(Qt::Key_H)
                                              << alt << QStringLiteral("100.00") << QString() << 850;
        QTest::newRow("total invested, F1") << QByteArray("LE_YINV") << QStringLiteral("3000") << int(Qt::Key_F1)
                                            << 0 << QStringLiteral("3000.00") << QString() << 850;
    }
    void boxReadOnLeavingCountsForAButtonPressedByItsLetter()
    {
        QFETCH(QByteArray, box);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, rewritten);
        QFETCH(QString, fund);
        QFETCH(int, width);
        gui->enter(box.constData(), typed);
        // Key and modifiers travel through the table as plain integers and become Qt types again
        // here. The F1 row has 0, which means no modifiers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(gui->text(box.constData()), rewritten);
        // The box was read as if it had been left, but the focus has not moved.
        QCOMPARE(gui->focusedName(), QString::fromLatin1(box));
        QCOMPARE(gui->text("lbl_Anuity"), fund);
        QCOMPARE(gui->form.form().width(), width);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void aboutByItsLetterReadsTheBoxFirst()
    {
        gui->enter("le_PVal", QStringLiteral("100"));
        // Set up before the key press, since the About box opens while the key is being handled
        // and has to be closed from within this callback.
        gui->expectDialog([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
        press({Qt::Key_A, Qt::AltModifier});
        QCOMPARE(gui->text("le_PVal"), QStringLiteral("100.00"));
        // The focus comes back only when the window is active again, so the check is repeated
        // until it holds or the time runs out.
        QTRY_COMPARE(gui->focusedName(), QStringLiteral("le_PVal")); // back once the box has closed
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void failingExitKeepsTheBoxAndPressesNothing()
    {
        gui->enter("le_PVal", QStringLiteral("x"));
        QString message;
        gui->expectDialog([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            message = box ? box->text() : QStringLiteral("<not a message box>");
            box->accept();
        });
        press(AltC);
        QCOMPARE(message, QStringLiteral("'x' is not a valid floating point value."));
        QTRY_COMPARE(gui->focusedName(), QStringLiteral("le_PVal")); // back once the box has closed
        // The text that failed is selected, so typing replaces it.
        QCOMPARE(gui->edit("le_PVal")->selectedText(), QStringLiteral("x"));
        QCOMPARE(gui->text("lbl_Anuity"), QString()); // Calculate was not pressed
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The salary is the exception among these boxes: Alt+C leaves its text as typed. The result is
    // still right because the salary is read at every keystroke; 3521.43 a year instead of 2921.43
    // gives 334,625.70.
    void salaryBoxKeepsTheDesignedRule()
    {
        gui->enter("le_Salary", QStringLiteral("50000"));
        press(AltC);
        QCOMPARE(gui->text("le_Salary"), QStringLiteral("50000")); // not rewritten: no exit event
        QCOMPARE(gui->text("lbl_Anuity"), QStringLiteral("$334,625.70"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void oneYearTermHasAnEmployeeReturn()
    {
        // $1 grown for a year at 172,043% and the employee's 1,200 paid at
        // its end make the fund's 2,921.43.
        gui->enter("se_time", QStringLiteral("1"));
        press(AltC);
        // The year's 1200.00, 1200.00 and 521.43 are paid at its end and earn nothing, so the fund
        // equals their sum.
        QCOMPARE(gui->text("lbl_Anuity"), QStringLiteral("$2,921.43"));
        // The dollar grows to 1 + 1720.43 = 1721.43, and adding 1200 gives 2921.43. The box shows
        // the rate without a thousands separator.
        QCOMPARE(gui->text("le_ERR"), QStringLiteral("172043.00"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void figureTooWideIsShownWholeByItsNameAndTooltip()
    {
        // Pasted in one go, so the window does not read half-typed forms of the number on the way.
        paste("le_Salary", QStringLiteral("1e300"));
        press(AltC);
        const tamsel::Calculator& s = gui->form.state();
        const QString whole = QString::fromStdString(tamsel::currencyText(s.FundValue, gui->form.form().locale()));
        // Twice 3% of 1e300 is 6e298 a year, and times 95.0255 that makes about 5.7015e300. The
        // fixed 521.43 is far too small to show in it.
        QCOMPARE(whole, QStringLiteral("5.701530941905E300"));

        auto* label = qobject_cast<QLabel*>(gui->widget("lbl_Anuity"));
        // Qt keeps and owns this object, so the test must not delete it.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), whole);
        QCOMPARE(label->toolTip(), whole);
        // What shows is its start, cut at the end where it visibly is cut.
        const QString shown = label->text();
        // The character is the single ellipsis sign. Without it, the rest must be the exact
        // beginning of the full figure, and more than the sign alone must remain.
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(whole.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY2(shown.size() > 1, qPrintable(shown));
        const QStringList problems = tamsel::test::layoutProblems({gui->window.get(), gui->widget("GroupBox1")});
        // The whole layout is checked, but only problems that name this label count. If there are
        // any, the complete list is printed.
        QVERIFY2(problems.filter(QStringLiteral("lbl_Anuity")).isEmpty(), qPrintable(problems.join(u'\n')));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The counterpart of the test above: figures that fit are shown as the model holds them, with
    // no ellipsis and no tooltip, and a screen reader gets the same text.
    void ordinaryFiguresKeepTheirDesignedLooks()
    {
        press(AltC);
        for (const char* name : {"lbl_Anuity", "LbRVAL", "LbPrcPwr", "Lb1dr", "LbFVR", "LbRtInc"}) {
            auto* label = qobject_cast<QLabel*>(gui->widget(name));
            const QString whole = QString::fromStdString(gui->form.form().at(name).text());
            QCOMPARE(label->text(), whole);
            QCOMPARE(label->toolTip(), QString());
            QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), whole);
        }
        QCOMPARE(gui->text("lbl_Anuity"), QStringLiteral("$277,610.39"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

// This file has its own main() as well, so it has to be built as a separate program from the other
// test.
QTEST_MAIN(MendedWindowTest)
#include "gui_mended_window_test.moc"
