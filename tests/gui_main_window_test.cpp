// The main window driven as a user does: typing, Tab, mnemonics, clicks, the
// help panel and the error display.
#include "gui_fixture.h"

#include "app/locale_watcher.h"
#include "ui/shared/program_icon.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>


// Drives the calculator's main window with simulated keys and mouse clicks, then compares what the
// widgets show with fixed expected texts, sizes and focus. The tests work through the inherited
// gui object: input goes to real widgets, while gui->form gives the model behind them, so several
// tests can check that the two agree. They count on a window in its start state, with the salary
// box focused and 40000.00 selected, so the first typed key replaces that text. A test that opens
// a message box must register its answer with expectDialog before sending the input that raises
// it. The tests end with the TAMSEL_VERIFY_DIALOGS check.
class MainWindowTest : public tamsel::test::GuiTest {
    Q_OBJECT

private slots:
    void startsWithSalaryFocusedAndSelected()
    {
        QCOMPARE(gui->focusedName(), QStringLiteral("le_Salary"));
        QCOMPARE(gui->edit("le_Salary")->selectedText(), QStringLiteral("40000.00"));
        QCOMPARE(gui->window->windowTitle(), QStringLiteral("Tamsel Saver Calculator"));
        // The form counts 485 pixels of width, and the window's own width is 6 less. The other
        // width checks keep the same difference: 850 on the form is 844 on the window.
        QCOMPARE(gui->window->width(), 485 - 6);
        QCOMPARE(gui->text("bb_help"), QStringLiteral("&Help"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The icon is compiled in as a table of pixels: it must be the picture
    // installed beside the program, pixel for pixel.
    void windowIconIsTheInstalledPicture()
    {
        const QImage installed(QStringLiteral(":/tamsel/tamsel-icon-32.png"));
        QVERIFY(!installed.isNull());
        // The file's picture takes the same trip through QPixmap as the icon does. Going through a
        // pixmap can change the pixel format, and QImage's comparison also looks at the format, so
        // comparing with the raw file could fail on equal pictures.
        const QImage shown = QPixmap::fromImage(installed).toImage();
        QCOMPARE(tamsel::ui::programPixmap().toImage(), shown);
        const QIcon icon = gui->window->windowIcon();
        // A single size means that Qt has to scale this picture for any other size asked for.
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        // The ratio 1.0 asks for exactly 32 by 32 device pixels, so a screen with a higher scale
        // does not change the result.
        QCOMPARE(icon.pixmap(QSize(32, 32), 1.0).toImage(), shown);
    }

    // Shows that the contributions are recalculated while the salary box still has the focus. The
    // employee and employer boxes must agree after each key, since both start at 3%.
    void typingSalaryUpdatesContributionsAtEachKeystroke()
    {
        struct Step {
            char key;
            const char* employee;
        };
        // 3% of the salary typed so far; the selected start text is replaced.
        const Step steps[] = {{'5', "$0.15"}, {'0', "$1.50"}, {'0', "$15.00"}, {'0', "$150.00"}, {'0', "$1,500.00"}};
        for (const Step& step : steps) {
            // The first key replaces the selected start text, so the salary reads 5, 50, 500, 5000
            // and 50000 in turn. Without that selection the digits would join 40000.00 and the
            // expected amounts would not fit.
            QTest::keyClick(QApplication::focusWidget(), step.key);
            QCOMPARE(gui->text("le_empe"), QString::fromLatin1(step.employee));
            QCOMPARE(gui->text("le_employer"), QString::fromLatin1(step.employee));
        }
        // The yearly total adds up three parts: 1500.00 from the employee, 1500.00 from the
        // employer and this 521.43, which gives 3521.43.
        QCOMPARE(gui->text("le_GvtPA"), QStringLiteral("521.43"));
        QCOMPARE(gui->text("LE_YINV"), QStringLiteral("3521.43"));
        // Still without decimals, because the box is rewritten as 50000.00 only when the focus
        // leaves it.
        QCOMPARE(gui->text("le_Salary"), QStringLiteral("50000"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The help memo's own keys are in gui_mended_window_test.cpp.
    void tabOrderFromSalary()
    {
        // One key to send and the name of the widget that must hold the focus afterwards. The
        // steps form a single walk, so each one starts where the step before it ended.
        struct Step {
            Qt::Key key;
            const char* focused;
        };
        // Walks forward to the help button, back to the salary box, then forward again as far as
        // cbKick. The help memo does not appear between bb_help and cbKick, because the panel is
        // closed.
        const Step steps[] = {
            {Qt::Key_Tab, "cbx_Rinvest"}, {Qt::Key_Tab, "bb_help"},
            {Qt::Key_Backtab, "cbx_Rinvest"}, {Qt::Key_Backtab, "le_Salary"},
            {Qt::Key_Tab, "cbx_Rinvest"}, {Qt::Key_Tab, "bb_help"}, {Qt::Key_Tab, "cbKick"},
            {Qt::Key_Backtab, "bb_help"},
        };
        for (const Step& step : steps) {
            // Qt reports Shift+Tab as Key_Backtab with the Shift modifier set, so the simulated
            // key has to carry both.
            const auto modifiers = step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::keyClick(QApplication::focusWidget(), step.key, modifiers);
            QCOMPARE(gui->focusedName(), QString::fromLatin1(step.focused));
            // Coming back by keyboard must select the whole text again, so that the next typed
            // digit replaces the salary as it does at the start.
            if (gui->focusedName() == QStringLiteral("le_Salary"))
                QCOMPARE(gui->edit("le_Salary")->selectedText(), QStringLiteral("40000.00"));
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // A calculation started by mnemonic leaves the focus where it is. The results must still use
    // the typed salary, which the window has already read key by key.
    void altCInSalaryCalculatesWithoutLeavingIt()
    {
        QTest::keyClicks(QApplication::focusWidget(), "40000");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);

        // The salary box was not left, so its text was not rewritten.
        QCOMPARE(gui->focusedName(), QStringLiteral("le_Salary"));
        QCOMPARE(gui->text("le_Salary"), QStringLiteral("40000"));
        // "&Close" shares the letter but comes after "&Calculate".
        QVERIFY(gui->window->isVisible());

        // The figures hang together: 1200 a year for 40 years is the 48,000.00 paid in, and 4% of
        // the fund of 277,610.39 is the income of 11,104.42. In the same way, 4% of 85,103.36
        // gives 3,404.13, and 85,103.36 divided by 277,610.39 gives the 0.31 left of one dollar.
        const std::pair<const char*, const char*> shown[] = {
            {"lbl_Anuity", "$277,610.39"},
            {"LbRVAL", "$11,104.42"},
            {"le_EmpCont", "$48,000.00"},
            {"le_ERR", "7.57"},
            {"LbPrcPwr", "Purchasing power in 40 years"},
            {"Lb1dr", "$0.31"},
            {"LbFVR", "$85,103.36"},
            {"LbRtInc", "$3,404.13"},
        };
        for (const auto& [name, expected] : shown)
            QCOMPARE(gui->text(name), QString::fromLatin1(expected));

        // Leaving the box now does rewrite its text with two decimals, which shows that the
        // earlier check saw a box that had not been left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(gui->text("le_Salary"), QStringLiteral("40000.00"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Qt Test runs this function first and then calls the test of the same name without _data once
    // for each row. The width is the form's, 850 with the help panel open and 485 with it closed;
    // calculated tells whether the fund label gets a text.
    void keysOnFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("calculated");
        // A plain letter acts as Alt+letter; Enter and Esc press nothing.
        QTest::newRow("own letter") << int(Qt::Key_H) << 850 << false;
        // The focus is on the help button, yet C presses Calculate: the panel stays closed at 485
        // and the fund is filled in.
        QTest::newRow("another button's letter") << int(Qt::Key_C) << 485 << true;
        QTest::newRow("space") << int(Qt::Key_Space) << 850 << false;
        QTest::newRow("enter") << int(Qt::Key_Return) << 485 << false;
        QTest::newRow("esc") << int(Qt::Key_Escape) << 485 << false;
    }
    void keysOnFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, width);
        QFETCH(bool, calculated);
        // Two Tabs lead from the salary box through cbx_Rinvest to the help button. The focus is
        // checked before the row's key is sent, so a changed tab order fails there and not in the
        // results.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(gui->focusedName(), QStringLiteral("bb_help"));
        // The column holds a plain int, so the value is turned back into a Qt::Key here.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(gui->form.form().width(), width);
        QCOMPARE(gui->window->width(), width - 6);
        // The fund label is empty until the first calculation, so an empty text shows that
        // Calculate was not pressed.
        QCOMPARE(gui->text("lbl_Anuity").isEmpty(), !calculated);
        QCOMPARE(gui->focusedName(), QStringLiteral("bb_help"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Opens and closes the panel with the same button. Both states are checked in full, so closing
    // has to restore the caption, the window's width and the memo's place.
    void helpButtonTogglesThePanel()
    {
        QWidget* help = gui->widget("bb_help");
        QTest::mouseClick(help, Qt::LeftButton);
        QWidget* memo = gui->widget("MemHelp");
        QCOMPARE(gui->window->width(), 844);
        QCOMPARE(gui->text("bb_help"), QStringLiteral("&Hide"));
        // The memo fills the added space exactly: it starts at 484 and is 360 wide, which ends at
        // the window's new width of 844.
        QCOMPARE(memo->geometry(), QRect(484, 0, 360, 502));
        QVERIFY(static_cast<QPlainTextEdit*>(memo)->toPlainText().startsWith(QStringLiteral("\tBasic Operation\n")));
        QCOMPARE(QFontInfo(memo->font()).pixelSize(), 13);

        QTest::mouseClick(help, Qt::LeftButton);
        QCOMPARE(gui->window->width(), 479);
        QCOMPARE(gui->text("bb_help"), QStringLiteral("&Help"));
        // The closed window is 479 wide and the memo starts at 477, so a strip two pixels wide
        // still shows and can be clicked.
        QCOMPARE(memo->geometry(), QRect(477, 12, 360, 484));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // F1 presses the help button from wherever the focus is, and leaves the
    // focus there: the salary box keeps the text typed into it, unrewritten.
    void f1TogglesTheHelpPanelFromAnyControl_data()
    {
        // A row moves the focus either by a click into the named widget or by a number of Tabs
        // from the salary box. An empty name with no Tabs leaves the focus in the salary box.
        QTest::addColumn<QString>("clickInto");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("focused");
        QTest::newRow("salary box") << QString() << 0 << QStringLiteral("le_Salary");
        QTest::newRow("spin box") << QStringLiteral("se_rke") << 0 << QStringLiteral("se_rke");
        QTest::newRow("check box") << QString() << 1 << QStringLiteral("cbx_Rinvest");
        QTest::newRow("help button") << QString() << 2 << QStringLiteral("bb_help");
        QTest::newRow("help memo") << QStringLiteral("MemHelp") << 0 << QStringLiteral("MemHelp");
    }
    void f1TogglesTheHelpPanelFromAnyControl()
    {
        QFETCH(QString, clickInto);
        QFETCH(int, tabs);
        QFETCH(QString, focused);
        // Gives the salary box a text that has not yet been rewritten, so the first row can show
        // that F1 does not count as leaving the box.
        QTest::keyClicks(QApplication::focusWidget(), "5");
        // The memo needs its own helper because only a narrow strip of it shows while the panel is
        // closed. The point (1, 1) lies inside that strip.
        if (clickInto == QStringLiteral("MemHelp"))
            gui->clickIntoMemo(QPoint(1, 1));
        else if (!clickInto.isEmpty())
            QTest::mouseClick(gui->edit(qPrintable(clickInto)), Qt::LeftButton);
        // The focus widget is looked up again on each pass, since every Tab moves it.
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(gui->focusedName(), focused);
        // Taken after the focus has moved, because leaving the salary box can rewrite its text.
        // From here on, the two F1 presses must not change it.
        const QString salary = gui->text("le_Salary");

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(gui->form.form().width(), 850);
        QCOMPARE(gui->window->width(), 844);
        QCOMPARE(gui->text("bb_help"), QStringLiteral("&Hide"));
        QCOMPARE(gui->widget("MemHelp")->geometry(), QRect(484, 0, 360, 502));
        QCOMPARE(gui->focusedName(), focused);

        // The second press closes the panel with the focus still on the same control, even where
        // that control is the memo now being hidden.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(gui->form.form().width(), 485);
        QCOMPARE(gui->window->width(), 479);
        QCOMPARE(gui->text("bb_help"), QStringLiteral("&Help"));
        QCOMPARE(gui->focusedName(), focused);
        QCOMPARE(gui->text("le_Salary"), salary);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Ctrl+Q closes the window as the close button does, from any control,
    // and runs no exit event on the way: a total that does not read shows no
    // error box.
    void ctrlQClosesTheWindowFromAnyControl_data()
    {
        QTest::addColumn<QString>("clickInto");
        QTest::addColumn<QString>("typed");
        QTest::newRow("salary box") << QStringLiteral("le_Salary") << QStringLiteral("5");
        QTest::newRow("total that does not read") << QStringLiteral("LE_YINV") << QStringLiteral("x");
        QTest::newRow("spin box") << QStringLiteral("se_time") << QStringLiteral("7");
    }
    void ctrlQClosesTheWindowFromAnyControl()
    {
        QFETCH(QString, clickInto);
        QFETCH(QString, typed);
        QLineEdit* edit = gui->edit(qPrintable(clickInto));
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, typed);
        // The text is kept just before closing and compared with the model's afterwards. Only its
        // end is checked here, so the test does not depend on where the click put the cursor or
        // what it selected.
        const QString text = gui->text(qPrintable(clickInto));
        QVERIFY(text.endsWith(typed));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!gui->window->isVisible());
        // The form is asked and not Qt, because a closed window no longer holds the keyboard
        // focus. The form must still name the same box, with its text as typed.
        QCOMPARE(gui->form.form().focused()->name(), clickInto.toStdString());
        QCOMPARE(QString::fromStdString(gui->form.form().at(qPrintable(clickInto)).text()), text);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void memoClickedIntoHoldsTheHelpText()
    {
        // With the panel closed, its keys (select all, copy) work on the text.
        gui->clickIntoMemo(QPoint(1, 1));
        QCOMPARE(gui->focusedName(), QStringLiteral("MemHelp"));
        auto* memo = qobject_cast<QPlainTextEdit*>(gui->widget("MemHelp"));
        QVERIFY(memo);
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("\tBasic Operation\n")));
        // The help text begins with a tab character, so its layout depends on tab stops eight
        // average characters wide.
        QCOMPARE(memo->tabStopDistance(), 8.0 * QFontMetrics(memo->font()).averageCharWidth());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void labelsOfAutomaticSizeFitTheirText()
    {
        // As large as Qt's size hint for their text, at start and after a
        // Calculate has rewritten them.
        QList<QLabel*> labels = gui->window->findChildren<QLabel*>(QRegularExpression(QStringLiteral("_EditLabel$")));
        // These labels do not share the name ending searched for above, so they are added by name.
        for (const char* name : {"LbEpRt", "LbEmRt", "LbEpCnt", "LbEmCnt", "LbFndRt", "LbYrs", "lbInvTm", "Lbl_totalFund",
                                 "Lbl_INC", "LbInfRt", "Lb1d", "LbFVal", "LbRtVal"})
            labels << qobject_cast<QLabel*>(gui->widget(name));
        // Thirteen labels are added by name, so more than thirteen proves that the search by name
        // ending found at least one.
        QVERIFY(labels.size() > 13);
        for (int round = 0; round < 2; ++round) {
            for (QLabel* label : labels) {
                // The cast gives null when a name belongs to a widget that is not a QLabel. This
                // stops the test before the pointer is used.
                QVERIFY(label);
                QCOMPARE(label->size(), label->sizeHint());
            }
            // The first pass checks the start texts, and this click prepares the second pass,
            // which checks the rewritten ones.
            QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton);
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The labels paint the layout that sized them; each must paint as a plain
    // QLabel of the same font, palette, size and text does, at start and
    // after a Calculate (the About box, the window's child, included).
    void labelsPaintAsQtLabelsDo()
    {
        // Builds a plain QLabel with the same settings and compares the two as images. grab()
        // paints a widget into a pixmap without needing it on the screen, and the plain label is
        // destroyed on return, before its parent.
        const auto samePixels = [](QLabel* label) {
            QLabel plain(label->parentWidget()); // not shown, inheriting what the label inherits
            plain.setFont(label->font());
            plain.setPalette(label->palette());
            plain.setTextFormat(label->textFormat());
            plain.setAlignment(label->alignment());
            plain.setMargin(label->margin());
            plain.setIndent(label->indent());
            plain.setWordWrap(label->wordWrap());
            plain.setText(label->text());
            plain.resize(label->size());
            return label->grab().toImage() == plain.grab().toImage();
        };
        for (int round = 0; round < 2; ++round) {
            // Collected anew in each round and before any comparison label exists, so the list
            // holds just the window's own labels.
            const QList<QLabel*> labels = gui->window->findChildren<QLabel*>();
            QVERIFY(labels.size() > 20);
            // Makes sure that the search also reached the About box, whose labels would otherwise
            // drop out of the test unnoticed.
            QVERIFY(gui->about->isAncestorOf(labels.last()));
            for (QLabel* label : labels)
                if (label->pixmap().isNull()) // the About box's program icon is a picture
                    QVERIFY2(samePixels(label), qPrintable(label->objectName() + u' ' + label->text()));
            QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton);
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void helpPanelMovesTheWindowOffTheScreenEdge()
    {
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        gui->window->move(screenWidth - 600, 20);
        QCOMPARE(gui->form.form().left(), screenWidth - 600);
        QTest::mouseClick(gui->widget("bb_help"), Qt::LeftButton);
        // The form's width of 850 counts here, plus a gap of 5. On a screen 1920 wide the window
        // starts at 1320, where the open form would reach 2170, so it moves to 1065 and ends at
        // 1915.
        QCOMPARE(gui->window->x(), screenWidth - 850 - 5);
        QCOMPARE(gui->form.form().left(), screenWidth - 855);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void localeChangeTakesNewSettingsForLaterTexts()
    {
#ifdef Q_OS_WIN
        QSKIP("On Windows the settings are the user's Windows locale, which LC_ALL does not set");
#endif
        tamsel::app::LocaleWatcher watcher(gui->form.form());
        // The watcher sees the window's events through this filter. It is a local object, and Qt
        // drops the filter when it is destroyed at the end of the test.
        gui->window->installEventFilter(&watcher);
        const QByteArray saved = qgetenv("LC_ALL");
        qputenv("LC_ALL", "de_DE.UTF-8");
        QEvent change(QEvent::LocaleChange);
        // sendEvent returns only after the event has been handled, so the event can live on the
        // stack and the variable can be put back straight afterwards.
        QCoreApplication::sendEvent(qApp, &change); // the application passes it on to its windows
        // A null value means that the variable was not set, which differs from set but empty.
        // Restoring it keeps German settings out of the tests that follow.
        if (saved.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", saved);

        QCOMPARE(gui->text("le_empe"), QStringLiteral("$1,200.00")); // what is shown stays
        // The key replaces the selected salary, so 3% of 5 is formatted anew, now with a comma and
        // the euro sign.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(gui->text("le_empe"), QStringLiteral("0,15 \u20AC"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void invalidSalaryShowsTheErrorBox()
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        int buttons = 0;
        // Registered before the key is sent, because the box opens while that key is being
        // handled. The values are copied out and compared later, since a failed check in here
        // would leave only the callback and not the test.
        gui->expectDialog([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            format = box->textFormat();
            buttons = int(box->buttons().size());
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        QCOMPARE(title, QStringLiteral("Tamsel Saver Calculator"));
        QCOMPARE(text, QStringLiteral("'a' is not a valid floating point value."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(format, Qt::PlainText); // typed text such as "<b>" is never markup
        QCOMPARE(buttons, 1);
        // The program goes on with the previous contributions.
        QCOMPARE(gui->text("le_Salary"), QStringLiteral("a"));
        QCOMPARE(gui->text("le_empe"), QStringLiteral("$1,200.00"));
        QTRY_COMPARE(gui->focusedName(), QStringLiteral("le_Salary")); // once the window is active again
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // An error on leaving a box cancels the click that caused it: the message appears, Calculate
    // does not run, and the focus returns with the wrong text selected for retyping.
    void failedExitSwallowsTheClick()
    {
        QTest::mouseClick(gui->edit("LE_YINV"), Qt::LeftButton);
        QCOMPARE(gui->focusedName(), QStringLiteral("LE_YINV"));
        gui->edit("LE_YINV")->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "x1");

        QString text;
        gui->expectDialog([&](QWidget* dialog) {
            text = qobject_cast<QMessageBox*>(dialog)->text();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton);
        QCOMPARE(text, QStringLiteral("'x1' is not a valid floating point value."));
        // Still empty, so the click did not reach the Calculate button.
        QCOMPARE(gui->text("lbl_Anuity"), QString());
        QTRY_COMPARE(gui->focusedName(), QStringLiteral("LE_YINV")); // once the window is active again
        QCOMPARE(gui->edit("LE_YINV")->selectedText(), QStringLiteral("x1"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Ticking the box puts 1000.00 into le_PVal, and unticking it puts 0.00 there. The second row
    // also shows that the space bar works on the box that was just clicked.
    void checkBoxFollowsTheModel_data()
    {
        QTest::addColumn<bool>("thenSpace");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("initialValue");
        QTest::newRow("click") << false << true << QStringLiteral("1000.00");
        QTest::newRow("click, then space") << true << false << QStringLiteral("0.00");
    }
    void checkBoxFollowsTheModel()
    {
        QFETCH(bool, thenSpace);
        QFETCH(bool, checked);
        QFETCH(QString, initialValue);
        auto* box = qobject_cast<QCheckBox*>(gui->widget("cbKick"));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(gui->focusedName(), QStringLiteral("cbKick"));
        if (thenSpace)
            QTest::keyClick(box, Qt::Key_Space);
        // The widget and the model are checked separately, since either could change without the
        // other.
        QCOMPARE(box->isChecked(), checked);
        QCOMPARE(gui->form.cbKick.checked(), checked);
        QCOMPARE(gui->text("le_PVal"), initialValue);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void informationBoxStaysOnTheScreen()
    {
        // Ticking "Re Invest" with a 40-year term asks for a box at
        // (Left + 100, Top + 270); near the screen's corner it is pulled in.
        const QRect area = gui->window->screen()->availableGeometry();
        // The box would start 50 pixels left of the area's right edge (100 - 150) and 170 below
        // its bottom (270 - 100), so it has to be moved both ways to fit.
        gui->window->move(area.right() - 150, area.bottom() - 100);
        QString title, text;
        QRect placed;
        gui->expectDialog([&](QWidget* dialog) {
            title = dialog->windowTitle();
            text = qobject_cast<QMessageBox*>(dialog)->text();
            // Read while the box is still open. The frame is included, so the title bar and
            // borders must lie on the screen too.
            placed = dialog->frameGeometry();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Information"));
        QCOMPARE(text, QStringLiteral("Term reduced to 5 yearly as 40 is too large! Smaller steps improve accuracy. "
                                      "Wages increase 3 yearly on average. Change as needed."));
        QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("placed at %1,%2 %3x%4")
                                                       .arg(placed.x()).arg(placed.y())
                                                       .arg(placed.width()).arg(placed.height())));
        QCOMPARE(gui->text("se_time"), QStringLiteral("5"));
        QTRY_COMPARE(gui->focusedName(), QStringLiteral("cbx_Rinvest")); // once the window is active again
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

// Supplies main(), which creates the application object and runs the private slots as tests. The
// moc file is included after it because a class with Q_OBJECT defined in a .cpp file needs its
// generated code in the same unit.
QTEST_MAIN(MainWindowTest)
#include "gui_main_window_test.moc"
