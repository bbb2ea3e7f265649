// The About box: shown modally from the main window, closed by its keys, its
// OK button or its close box, and reused with its memo's text kept.
#include "gui_fixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>


// Drives the About box as a user would and looks at what remains once it has closed. Because the
// box is modal, each test first hands expectDialog a handler that acts inside the open box, and
// only then presses the key or button that opens it. Results are collected in locals or read from
// the dialog object, which outlives its showing, and are compared afterwards. The last test uses
// its own QtModalBoxes and owner to watch when the box is made.
class AboutBoxTest : public tamsel::test::GuiTest {
    Q_OBJECT

private slots:
    void closesByItsKeysAndButtons_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("enter in the memo") << QStringLiteral("enter") << int(QDialog::Accepted);
        // Esc is expected to accept, where a plain QDialog would reject. Of the four ways out,
        // only the close box leaves Rejected.
        QTest::newRow("esc") << QStringLiteral("esc") << int(QDialog::Accepted);
        QTest::newRow("OK button") << QStringLiteral("ok") << int(QDialog::Accepted);
        QTest::newRow("close box") << QStringLiteral("close") << int(QDialog::Rejected);
    }
    void closesByItsKeysAndButtons()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        QString focused, title;
        QSize size;
        QPoint centre, screenCentre;
        gui->expectDialog([&](QWidget* dialog) {
            // The focus moves in once the platform has made the box the active
            // window, which may come after the box is seen shown.
            QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
            // These are noted while the box is open and compared after it has closed, when focus
            // and position could no longer be read from it.
            focused = QApplication::focusWidget()->objectName();
            title = dialog->windowTitle();
            size = dialog->size();
            centre = dialog->frameGeometry().center();
            screenCentre = dialog->screen()->availableGeometry().center();
            auto* memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            if (how == QStringLiteral("enter"))
                QTest::keyClick(memo, Qt::Key_Return);
            else if (how == QStringLiteral("esc"))
                QTest::keyClick(memo, Qt::Key_Escape);
            else if (how == QStringLiteral("ok"))
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
            else
                dialog->close();
        });
        // Read before the box opens, so that a line break added by Enter would show as a
        // difference later.
        const QString memoBefore = gui->about->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
        // Alt+A is sent to whichever widget has the focus and opens the box by its letter. The
        // handler above runs while the box is up, so its locals are filled by the next line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);

        QCOMPARE(focused, QStringLiteral("Memo1"));
        QCOMPARE(title, QStringLiteral("About Tamsel Calc"));
        QCOMPARE(size, QSize(298, 213));
        // Allows a pixel or so each way, because both centres are rounded to whole pixels.
        QVERIFY((centre - screenCentre).manhattanLength() <= 2);
        QCOMPARE(gui->about->result(), result);
        QVERIFY(!gui->about->isVisible());
        // Enter did not add a line to the memo.
        QCOMPARE(gui->about->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText(), memoBefore);
        // Pressed by its letter: the focus stayed in the salary box.
        QTRY_COMPARE(gui->focusedName(), QStringLiteral("le_Salary")); // once the window is active again
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void memoKeepsItsTextBetweenShowings()
    {
        // Two handlers are queued before the two clicks and serve them in order: the first showing
        // writes the note, the second reads it back.
        gui->expectDialog([](QWidget* dialog) {
            auto* memo = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
            // Ctrl+End puts the cursor behind the existing text, which the endsWith check below
            // relies on.
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(memo, "my note");
            QTest::keyClick(memo, Qt::Key_Escape);
        });
        QString seen;
        gui->expectDialog([&](QWidget* dialog) {
            seen = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
            dialog->close();
        });
        QTest::mouseClick(gui->widget("BtAbt"), Qt::LeftButton);
        QTest::mouseClick(gui->widget("BtAbt"), Qt::LeftButton);
        QVERIFY2(seen.startsWith(QStringLiteral("Calculations Based on Formula: \n")), qPrintable(seen));
        QVERIFY2(seen.endsWith(QStringLiteral("my note")), qPrintable(seen));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void madeOnFirstUseThenKept()
    {
        tamsel::app::QtModalBoxes boxes;
        QWidget owner;
        boxes.makeAboutBoxOnDemand(&owner);
        // Naming the owner must not build anything yet; the box is due only at the first
        // showAbout.
        QVERIFY(owner.findChildren<tamsel::ui::TAboutBox*>().isEmpty());
        for (int i = 0; i < 2; ++i) {
            gui->expectDialog([](QWidget* dialog) { static_cast<QDialog*>(dialog)->accept(); });
            boxes.showAbout();
        }
        // Two showings, one box: a second one under the same owner would mean it was made anew
        // each time.
        QCOMPARE(owner.findChildren<tamsel::ui::TAboutBox*>().size(), 1);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

QTEST_MAIN(AboutBoxTest)
#include "gui_about_box_test.moc"
