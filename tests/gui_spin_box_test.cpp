// The spin boxes driven with keys and the mouse: the key filter, paste, the
// arrows and the Up and Down keys, and the limits applied when the focus leaves.
#include "gui_fixture.h"

#include "ui/calculator/spin_box.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>

using tamsel::ui::SpinArrow;
using tamsel::ui::SpinBox;

// Keys go to the line edit inside each spin box, and results are read from the edit's text, from
// the labels that depend on it and from the fixture's count of beeps. The tests rely on the form's
// starting values, such as a term of 40 and a salary of 40000.
class SpinBoxTest : public tamsel::test::GuiTest {
    Q_OBJECT

private slots:
    // The limits show in the last column: 150 comes down to 100 and -3 up to 0. The 4.5 stays,
    // since only whole numbers are brought within the limits.
    void typedTextStaysUntilTheFocusLeaves_data()
    {
        QTest::addColumn<QByteArray>("spin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterLeaving");
        QTest::newRow("above the limit") << QByteArray("se_time") << QStringLiteral("150") << QStringLiteral("100");
        QTest::newRow("below the limit") << QByteArray("se_rkr") << QStringLiteral("-3") << QStringLiteral("0");
        QTest::newRow("within") << QByteArray("se_IRate") << QStringLiteral("7") << QStringLiteral("7");
        QTest::newRow("not a whole number") << QByteArray("se_Rate") << QStringLiteral("4.5") << QStringLiteral("4.5");
    }
    void typedTextStaysUntilTheFocusLeaves()
    {
        QFETCH(QByteArray, spin);
        QFETCH(QString, typed);
        QFETCH(QString, afterLeaving);
        QLineEdit* edit = gui->edit(spin.constData());
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // The text is compared before the focus moves: a limit applied while typing would already
        // show here.
        QCOMPARE(edit->text(), typed);
        QCOMPARE(gui->boxes.beeps, 0);
        // Tab takes the focus out of the box, and that applies the limits.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), afterLeaving);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void termChangeRunsAtTypingAndAtLeaving()
    {
        // The change event of se_time refreshes the inflation group; the
        // typed 150 counts as 150 until leaving makes it 100.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(gui->text("LbPrcPwr"), QStringLiteral("Purchasing power in 40 years"));
        QLineEdit* edit = gui->edit("se_time");
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, "150");
        // The shortcut is sent to the edit, which keeps its text of 150. Had the focus left first,
        // the limit would have made it 100 and the label would say so.
        QTest::keyClick(edit, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(gui->text("LbPrcPwr"), QStringLiteral("Purchasing power in 150 years"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(gui->text("LbPrcPwr"), QStringLiteral("Purchasing power in 100 years"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The filter judges the key, not the text it leads to: the minus is taken after the 4 although
    // "4-" is no number. A refused key beeps once and leaves the text alone.
    void refusedKeysBeep_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << int(Qt::Key_X) << 1 << QStringLiteral("4");
        QTest::newRow("thousands separator") << int(Qt::Key_Comma) << 1 << QStringLiteral("4");
        QTest::newRow("enter") << int(Qt::Key_Return) << 1 << QStringLiteral("4");
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << QStringLiteral("47");
        QTest::newRow("decimal separator") << int(Qt::Key_Period) << 0 << QStringLiteral("4.");
        QTest::newRow("minus") << int(Qt::Key_Minus) << 0 << QStringLiteral("4-");
        // The box holds the single digit 4, so nothing is left. A null QString compares equal to
        // an empty one.
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << QString();
    }
    void refusedKeysBeep()
    {
        QFETCH(int, key);
        QFETCH(int, beeps);
        QFETCH(QString, text);
        QLineEdit* edit = gui->edit("se_Rate");
        QTest::mouseClick(edit, Qt::LeftButton);
        // The click may put the cursor on either side of the 4. Moving it to the end without
        // selecting makes 7 give "47", and gives Backspace a digit to delete.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(gui->boxes.beeps, beeps);
        QCOMPARE(edit->text(), text);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void pasteIsNotFiltered()
    {
        QLineEdit* edit = gui->edit("se_rke");
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        // Typed as a key, the x would be refused with a beep; pasted, it gets in.
        QApplication::clipboard()->setText(QStringLiteral("x9"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("x9"));
        QCOMPARE(gui->boxes.beeps, 0);
        // Not a whole number: it reads as the minimum, 1%, and stays on leaving.
        QCOMPARE(gui->text("le_empe"), QStringLiteral("$400.00"));
        // Leaving applies the limits to whole numbers only, so the unreadable text is not replaced
        // by the minimum it counts as.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(edit->text(), QStringLiteral("x9"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // A step is worked out first and then held within the limits: 20 + 1 is 21 and becomes the
    // top, 15. The x counts as the minimum 1, and 1 - 1 is 0, which becomes 1 again.
    void arrowsAndKeysStepWithinTheLimits_data()
    {
        QTest::addColumn<QByteArray>("spin");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("after");
        QTest::newRow("up arrow") << QByteArray("se_rkr") << QStringLiteral("3") << true << +1 << QStringLiteral("4");
        QTest::newRow("down arrow") << QByteArray("se_IRate") << QStringLiteral("3") << true << -1 << QStringLiteral("2");
        QTest::newRow("up arrow at the top") << QByteArray("se_rkr") << QStringLiteral("15") << true << +1 << QStringLiteral("15");
        QTest::newRow("up arrow above the top") << QByteArray("se_rkr") << QStringLiteral("20") << true << +1 << QStringLiteral("15");
        QTest::newRow("up key") << QByteArray("se_rke") << QStringLiteral("3") << false << +1 << QStringLiteral("4");
        QTest::newRow("down key at the bottom") << QByteArray("se_rke") << QStringLiteral("1") << false << -1 << QStringLiteral("1");
        QTest::newRow("down key from no number") << QByteArray("se_rke") << QStringLiteral("x") << false << -1 << QStringLiteral("1");
    }
    void arrowsAndKeysStepWithinTheLimits()
    {
        QFETCH(QByteArray, spin);
        QFETCH(QString, start);
        QFETCH(bool, byMouse);
        QFETCH(int, delta);
        QFETCH(QString, after);
        auto* box = qobject_cast<SpinBox*>(gui->widget(spin.constData()));
        QLineEdit* edit = box->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        // The start text is pasted because the key filter would refuse the x. A start of 20 also
        // stays above its limit, as the focus doesn't leave before the step.
        QApplication::clipboard()->setText(start);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), start);

        // The sign of delta picks the arrow or the key; its size is not used.
        if (byMouse)
            QTest::mouseClick(delta > 0 ? box->upArrow() : box->downArrow(), Qt::LeftButton);
        else
            QTest::keyClick(edit, delta > 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(edit->text(), after);
        // The focus must still be in the box. Had the arrow taken it, the limits would have been
        // applied by the leaving and not by the step.
        QCOMPARE(gui->focusedName(), QString::fromLatin1(spin));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void arrowStepsRunTheChangeEventOnlyOnChange()
    {
        auto* box = qobject_cast<SpinBox*>(gui->widget("se_rkr"));
        QTest::mouseClick(box->upArrow(), Qt::LeftButton);
        // The step takes the rate from 3 to 4, and 4% of 40000 is 1600.
        QCOMPARE(gui->text("le_employer"), QStringLiteral("$1,600.00"));
        QCOMPARE(gui->focusedName(), QStringLiteral("se_rkr"));
        // The salary box was left for the spin box: its exit event ran.
        QCOMPARE(gui->text("le_Salary"), QStringLiteral("40000.00"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void arrowPressIsSwallowedWhenTheExitFails()
    {
        QLineEdit* total = gui->edit("LE_YINV");
        QTest::mouseClick(total, Qt::LeftButton);
        total->selectAll();
        // The q makes the box's text unreadable, so its exit fails when the focus is about to
        // move.
        QTest::keyClicks(total, "q");
        // Set up before the click on the arrow, which is what brings the error up. Return closes
        // it.
        gui->expectDialog([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        auto* box = qobject_cast<SpinBox*>(gui->widget("se_rkr"));
        QTest::mouseClick(box->upArrow(), Qt::LeftButton);
        // The same click on a box that can be entered steps to 4, so an unchanged 3 shows that the
        // press was dropped with the failed exit.
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("3"));
        QTRY_COMPARE(gui->focusedName(), QStringLiteral("LE_YINV")); // once the window is active again
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void heldArrowRepeats_data()
    {
        QTest::addColumn<bool>("releaseOutside");
        QTest::addColumn<int>("releaseStep");
        QTest::newRow("released on the arrow") << false << 1;
        QTest::newRow("released beside it") << true << 0;
    }
    void heldArrowRepeats()
    {
        QFETCH(bool, releaseOutside);
        QFETCH(int, releaseStep);
        auto* box = qobject_cast<SpinBox*>(gui->widget("se_time"));
        QWidget* up = box->upArrow();
        // Reads the edit anew at each call, so a repeat that ran during a wait is seen.
        auto value = [box] { return box->lineEdit()->text().toInt(); };
        QElapsedTimer held;
        held.start(); // before the press: what it reads is never less than the hold
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(value(), 40); // no step on the press itself

        // Nothing until the first repeat at 400 ms. A coarse timer may fire up
        // to 5% early, so only readings taken before that count; a slow
        // machine that overshoots just reads fewer of them.
        int readings = 0;
        // At 400 ms the loop ends after 300 ms, while readings count up to 380 ms. The gap lets
        // the last wait of 10 ms overrun a good deal and its reading still count.
        while (held.elapsed() < SpinArrow::FirstRepeatMs * 3 / 4) {
            QTest::qWait(10);
            // The value is read before the clock. If the clock then still shows less than 380 ms,
            // the reading was surely taken in time; the other way round, a pause between the two
            // could let in a repeat.
            const int v = value();
            if (held.elapsed() < SpinArrow::FirstRepeatMs * 19 / 20) {
                QCOMPARE(v, 40);
                ++readings;
            }
        }
        // Without a single reading in time the loop would have checked nothing and the test would
        // pass all the same.
        QVERIFY(readings > 0);
        // Then it repeats while held.
        QTRY_VERIFY(value() > 40);

        // The release steps once more on the arrow, not beside it. Off the
        // arrow the repeats stop too, so the value read just before the
        // release is the one the release starts from.
        if (releaseOutside)
            QTest::mouseMove(up, QPoint(-20, -20));
        const int before = value();
        // The point is relative to the arrow, so (-20, -20) lies above and to the left of it. From
        // 41, a release on the arrow gives 42 and one beside it leaves 41.
        QTest::mouseRelease(up, Qt::LeftButton, {}, releaseOutside ? QPoint(-20, -20) : up->rect().center());
        QCOMPARE(value(), before + releaseStep);
        // and no repeat follows the release
        QTest::qWait(SpinArrow::FirstRepeatMs + SpinArrow::RepeatMs);
        QCOMPARE(value(), before + releaseStep);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

QTEST_MAIN(SpinBoxTest)
#include "gui_spin_box_test.moc"
