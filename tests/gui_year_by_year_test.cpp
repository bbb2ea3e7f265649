// The Year by Year window on the real widgets: every way of opening it (and
// that it stays one window), its table against the script driver's
// `schedule`, live updates, copying rows, the comparison with a pinned plan
// and what screen readers are told.
#include "gui_fixture.h"

#include "app/locale_watcher.h"
#include "calc/numbers/numtext.h"
#include "script_runner.h"
#include "ui/year_by_year/schedule_chart.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/calculator/spin_box.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QBuffer>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>

#include <cmath>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <map>
#include <memory>
#include <sstream>

using tamsel::test::GuiFixture;
using tamsel::test::chartShown;
using tamsel::test::germanSettings;
using tamsel::ScheduleColumn;
using tamsel::ui::ScheduleTableModel;
using tamsel::ui::YearByYearWindow;

namespace {

// A figure's digits and its failure mark, whatever the locale's symbols.
QString digitsOf(const QString& text)
{
    // The failure mark has no digits, so it is returned as it stands; otherwise it would become an
    // empty string. In any other text the currency sign, the separators and the spaces drop out:
    // "$277,610.39" and "277.610,39 €" both give "27761039".
    if (text == QStringLiteral("-"))
        return text;
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

// A click as the window system delivers it, through the window (so that a
// right button press also asks for a context menu, as on a desktop).
void clickThroughWindow(QWidget* w, Qt::MouseButton button, bool twice = false)
{
    // windowHandle() is null until the top-level window has been created, so the widget must sit
    // in a window already shown. The widget's centre goes to global coordinates and back to the
    // window's, because the event is sent to the window and Qt then finds the child under that
    // point.
    QWindow* window = w->window()->windowHandle();
    const QPoint at = w->window()->mapFromGlobal(w->mapToGlobal(w->rect().center()));
    if (twice)
        QTest::mouseDClick(window, button, {}, at);
    else
        QTest::mouseClick(window, button, {}, at);
}

} // namespace

// The tests work on the inherited fixture `gui`, which holds the main window, the form model
// behind it and the plan. Each data row expects a fresh one: opensEachWayAsOneWindow starts every
// row by checking that no Year by Year window exists, though the row before opened one.
class YearByYearTest : public tamsel::test::GuiTest {
    Q_OBJECT

private:
    // Null until the window is first asked for. Closing it hides the window and keeps the object,
    // so the pointer stays usable after Esc, Ctrl+W or close().
    YearByYearWindow* yby() const { return gui->window->yearByYear(); }
    // Dereferences yby(), so the window must have been opened once before this is called. It may
    // be closed again by then, as closedWindowCatchesUpWhenOpened does.
    ScheduleTableModel* table() const { return tamsel::test::scheduleRows(*yby()); }

    // 1,100 years: eleven re-invested periods of the longest term, past the
    // table's 1,000 rows.
    void calculateElevenCenturies()
    {
        // The answer to the message box is registered before the click that brings the box up. The
        // click does not return until the box is closed, so nothing after it could answer.
        gui->expectDialog([](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
        QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
        // The message box took the activation. The typing below needs the main window active
        // again, so that the term box really gets the focus.
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        QTest::mouseClick(gui->edit("se_time"), Qt::LeftButton);
        gui->edit("se_time")->selectAll();
        QTest::keyClicks(gui->edit("se_time"), QStringLiteral("100"));
        // In this mode every calculation adds a period to the chain: 11 periods of 100 years make
        // 1,100 years. A failed check above leaves this helper but not the test that called it, so
        // callers ask currentTestFailed() before going on.
        for (int i = 0; i < 11; ++i)
            gui->calculate();
    }

    // Opens the window with Ctrl+Y from the main window and waits for it.
    bool openWithKeys()
    {
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // main window must be active before a key can be sent to it. The result is a bool rather
        // than a QVERIFY in here, so that a failure is reported at the caller's own line and ends
        // the caller.
        gui->window->activateWindow();
        if (!QTest::qWaitForWindowActive(gui->window.get()))
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        // yby() is tested first because it is still null if the shortcut did nothing, and waiting
        // on a null window would crash.
        return yby() && QTest::qWaitForWindowActive(yby());
    }

    // The popped-up context menu's first entry, chosen with the keyboard.
    void chooseFirstEntryOfContextMenu()
    {
        // The search runs anew on each poll, since the menu may not exist yet when this is called.
        // Both conditions matter: a menu left over from an earlier popup is found too, but is not
        // visible.
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = gui->window->findChild<QMenu*>(QStringLiteral("contextMenu"))) && menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("&Year by Year..."));
        // A menu just popped up has no current entry. Down moves to the first one and Return
        // chooses it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    // Every row of the table against the driver's `schedule` lines.
    void compareWithDriver(const QStringList& script)
    {
        // Runs the same steps through a script session that writes into a string, then asks it for
        // the schedule. The caller must list in `script` exactly what it did in the window, in the
        // same order, or the two plans differ.
        std::ostringstream out;
        tamsel::ScriptSession session(out);
        for (const QString& line : script)
            QVERIFY(session.line(line.toStdString()));
        QVERIFY(session.line("schedule"));
        QStringList lines = QString::fromStdString(out.str()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Only the schedule: the boxes the script answered come before it.
        while (!lines.isEmpty() && !lines.first().startsWith(QStringLiteral("1: ")))
            lines.removeFirst();
        QVERIFY(!lines.isEmpty());
        const ScheduleTableModel* model = table();
        // The counts are compared before the loop, so that neither side is read past its end and a
        // missing last year cannot go unnoticed.
        QCOMPARE(model->rowCount(), lines.size());
        for (int r = 0; r < lines.size(); ++r) {
            // "Y: paid PAID, value VALUE, today TODAY"
            const QStringList words = lines[r].split(QLatin1Char(' '));
            // Split at spaces, a line gives seven words: the year with its colon, then three
            // labels each followed by a figure. The figures are therefore words 2, 4 and 6.
            // chopped(1) turns "1:" into "1", and digitsOf drops the commas that end words 2 and
            // 4.
            QCOMPARE(words.size(), 7);
            const QString year = words[0].chopped(1);
            QCOMPARE(model->cellText(r, ScheduleColumn::Year), year);
            QCOMPARE(digitsOf(model->cellText(r, ScheduleColumn::PaidToDate)), digitsOf(words[2]));
            QCOMPARE(digitsOf(model->cellText(r, ScheduleColumn::Value)), digitsOf(words[4]));
            QCOMPARE(digitsOf(model->cellText(r, ScheduleColumn::Today)), digitsOf(words[6]));
        }
    }

private slots:
    // The text in `way` also steers the test: its beginning picks the action, the part after the
    // space names the control to right-click, and an ending of "check box" moves the focus first.
    // A new row has to keep to these patterns.
    void opensEachWayAsOneWindow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+Y in the salary box") << QStringLiteral("ctrl+y");
        QTest::newRow("Ctrl+Y on a check box") << QStringLiteral("ctrl+y on check box");
        QTest::newRow("Menu key on a check box") << QStringLiteral("menu key");
        QTest::newRow("right-click on the background") << QStringLiteral("right-click Form1");
        QTest::newRow("right-click on a label") << QStringLiteral("right-click LbEpRt");
        QTest::newRow("right-click on a figure") << QStringLiteral("right-click LbRVAL");
        QTest::newRow("right-click on a button") << QStringLiteral("right-click BtAbt");
        QTest::newRow("double-click on the fund value") << QStringLiteral("double-click");
    }
    void opensEachWayAsOneWindow()
    {
        QFETCH(QString, way);
        QCOMPARE(yby(), nullptr); // nothing of it exists before it is asked for
        // The focus starts in the salary box, and one Tab takes it to the check box. The rows
        // without this step send their key to the salary box, where a Y could end up as typed
        // text.
        if (way.endsWith(QStringLiteral("check box")) || way == QStringLiteral("menu key")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(gui->focusedName(), QStringLiteral("cbx_Rinvest"));
        }
        // Kept so that the check after opening can tell whether the shortcut's letter was also
        // typed into the box.
        const QString salary = gui->text("le_Salary");
        if (way.startsWith(QStringLiteral("ctrl+y"))) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        } else if (way == QStringLiteral("menu key")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
            chooseFirstEntryOfContextMenu();
        } else if (way.startsWith(QStringLiteral("right-click"))) {
            const QString name = way.section(QLatin1Char(' '), 1);
            // childAt() gives null where no child lies, and that is the wanted answer for "Form1".
            // The check below accepts null or a widget of the right name, so a control that one
            // day covers this point makes the row fail instead of being clicked by mistake.
            QWidget* target = name == QStringLiteral("Form1") ? gui->window->childAt(470, 5) : gui->widget(qPrintable(name));
            QVERIFY(target == nullptr || target->objectName() == name);
            // The window's own background: a point no control covers.
            if (!target)
                target = gui->window.get();
            if (target == gui->window.get()) {
                // The window itself is clicked at the probed point and not through
                // clickThroughWindow, which aims at the centre, where a control may lie.
                QTest::mouseClick(gui->window->windowHandle(), Qt::RightButton, {}, QPoint(470, 5));
            } else {
                clickThroughWindow(target, Qt::RightButton);
            }
            chooseFirstEntryOfContextMenu();
        } else {
            // The third argument asks for a double-click. This way in opens the window directly,
            // with no context menu between.
            clickThroughWindow(gui->widget("lbl_Anuity"), Qt::LeftButton, true);
        }
        QVERIFY(yby());
        QVERIFY(QTest::qWaitForWindowActive(yby()));
        QCOMPARE(yby()->windowTitle(), QStringLiteral("Year by Year - Tamsel Saver Calculator"));
        QVERIFY(yby()->isWindow());
        // The calculator itself is as it was: no key reached a box, nothing was pressed.
        QCOMPARE(gui->text("le_Salary"), salary);
        QVERIFY(!gui->form.cbx_Rinvest.checked());
        QCOMPARE(gui->text("lbl_Anuity"), QString());

        // Again from the main window: the same window comes to the front.
        YearByYearWindow* first = yby();
        // The Year by Year window is in front at this point. openWithKeys activates the main
        // window first, so the shortcut is pressed there and has to bring the existing window
        // back.
        QVERIFY(openWithKeys());
        QCOMPARE(yby(), first);
        // The equal pointer alone would not show a second window that yby() does not know of, so
        // all top-level widgets of the application are counted, hidden ones included.
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<YearByYearWindow*>(w))
                ++windows;
        QCOMPARE(windows, 1);

        // Esc closes it, Ctrl+W too after opening again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!yby()->isVisible());
        QVERIFY(openWithKeys());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!yby()->isVisible());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // A right-click on a button, a check box or an arrow asks for a menu: it
    // must not take the focus from the box being typed in, whose exit event
    // would run (and here fail on the text typed so far).
    void rightClickLeavesTheFocusWhereItIs_data()
    {
        // `windowMenu` tells which popup the row expects: the main window's shared "contextMenu",
        // or the "qt_edit_menu" of the text box for a spin box's arrow.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("windowMenu");
        QTest::newRow("button") << QStringLiteral("BtnCalc") << true;
        QTest::newRow("About button") << QStringLiteral("BtAbt") << true;
        QTest::newRow("check box") << QStringLiteral("CbxAutRaise") << true;
        QTest::newRow("spin box arrow") << QStringLiteral("se_time.up") << false;
    }
    void rightClickLeavesTheFocusWhereItIs()
    {
        QFETCH(QString, target);
        QFETCH(bool, windowMenu);
        QTest::mouseClick(gui->edit("le_PVal"), Qt::LeftButton);
        QTest::keyClick(gui->edit("le_PVal"), Qt::Key_End);
        // With the x the box holds "0.00x", which is no number. If the right-click moved the
        // focus, the exit event would put up an error box, and the dialog check at the end would
        // see it.
        QTest::keyClicks(gui->edit("le_PVal"), QStringLiteral("x"));
        QCOMPARE(gui->focusedName(), QStringLiteral("le_PVal"));

        // The arrow has no name to look up, so "se_time.up" is made for this test and turned into
        // the spin box's own up arrow here.
        QWidget* w = target == QStringLiteral("se_time.up")
                         ? static_cast<tamsel::ui::SpinBox*>(gui->widget("se_time"))->upArrow()
                         : gui->widget(qPrintable(target));
        clickThroughWindow(w, Qt::RightButton);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(),
                 windowMenu ? QStringLiteral("contextMenu") : QStringLiteral("qt_edit_menu"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        QCOMPARE(gui->focusedName(), QStringLiteral("le_PVal"));
        // The Qt widgets and the form model each keep their own idea of the focused control. Both
        // must still name le_PVal, since the exit event belongs to the model.
        QCOMPARE(gui->form.form().focused()->name(), std::string("le_PVal"));
        QCOMPARE(gui->text("le_PVal"), QStringLiteral("0.00x"));
        QCOMPARE(gui->text("lbl_Anuity"), QString()); // nothing was pressed
        QVERIFY(!gui->form.CbxAutRaise.checked());
        TAMSEL_VERIFY_DIALOGS(*gui); // no error box from leaving le_PVal
    }

    // The last check looks for the window's own menu by name and expects none at all: the
    // right-clicks were answered by the boxes themselves and did not even create it.
    void editBoxesKeepTheirOwnMenu()
    {
        clickThroughWindow(gui->edit("le_Salary"), Qt::RightButton);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget* popup = QApplication::activePopupWidget();
        QCOMPARE(popup->objectName(), QStringLiteral("qt_edit_menu"));
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // A spin box's arrows give the spin box's own menu too.
        clickThroughWindow(static_cast<tamsel::ui::SpinBox*>(gui->widget("se_time"))->upArrow(), Qt::RightButton);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("qt_edit_menu"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QCOMPARE(gui->window->findChild<QMenu*>(QStringLiteral("contextMenu")), nullptr);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Two locales times two plans give four rows. "start" calculates once with the values on the
    // form, while "chain" re-invests three times with the yearly raise switched on.
    void tableEqualsTheDriversSchedule_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("plan");
        for (bool german : {false, true}) {
            const char* locale = german ? "de_DE" : "en_US";
            QTest::addRow("%s, start projection", locale) << german << QStringLiteral("start");
            QTest::addRow("%s, chain with a raise", locale) << german << QStringLiteral("chain");
        }
    }
    void tableEqualsTheDriversSchedule()
    {
        QFETCH(bool, german);
        QFETCH(QString, plan);
        QStringList script;
        if (german) {
            // The new fixture is built in full before the assignment destroys the old one. It must
            // be replaced before anything is opened or clicked, and the matching `locale` line
            // must come before `start` in the script, so that both sides begin with the same
            // settings.
            gui = std::make_unique<GuiFixture>(germanSettings());
            QVERIFY(gui->start());
            script << QStringLiteral("locale , . \u20AC 3 8");
        }
        script << QStringLiteral("start");
        QVERIFY(openWithKeys());
        // Opened before any calculation, the window has no rows and says what to do. It then stays
        // open behind the main window, so the rows compared below arrive by live update.
        QCOMPARE(table()->rowCount(), 0);
        QVERIFY(tamsel::test::assumptionsShown(*yby()).join(QLatin1Char(' ')).contains(QStringLiteral("press Calculate")));
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        if (plan == QStringLiteral("chain")) {
            // A 40-year term is cut to 5 with a message when the mode starts.
            gui->expectDialog([](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
            // Each click here has its `click` line in the script, in the same order. The order
            // counts, because starting the re-invest mode changes the term.
            QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
            QTest::mouseClick(gui->widget("CbxAutRaise"), Qt::LeftButton);
            script << QStringLiteral("click cbx_Rinvest") << QStringLiteral("click CbxAutRaise");
            for (int i = 0; i < 3; ++i) {
                gui->calculate();
                script << QStringLiteral("click BtnCalc");
            }
        } else {
            gui->calculate();
            script << QStringLiteral("click BtnCalc");
        }
        compareWithDriver(script);
        const int last = table()->rowCount() - 1;
        // The last row must show the very text of the main window's result, symbols included.
        // compareWithDriver looks at digits alone and would miss a wrong separator.
        QCOMPARE(table()->cellText(last, ScheduleColumn::Value), gui->text("lbl_Anuity"));
        if (plan == QStringLiteral("chain")) {
            // Three periods of 5 years make 15 rows. The chart lists the years in which a later
            // period begins, 6 and 11; year 1 is not among them.
            QCOMPARE(last + 1, 15);
            const QStringList assumptions = tamsel::test::assumptionsShown(*yby());
            QVERIFY(assumptions.join(QLatin1Char('\n')).contains(QStringLiteral("Period 3, years 11 to 15: fund rate ")));
            QCOMPARE(assumptions.filter(QStringLiteral("salary rose 2.5%")).size(), 3);
            QCOMPARE(chartShown(*yby()).periodStarts, (std::vector<std::int32_t>{6, 11}));
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void followsCalculateInflationAndLocale()
    {
        // The window is opened first and the plan calculated afterwards, so the rows can come from
        // nothing but the live update.
        QVERIFY(openWithKeys());
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        gui->calculate();
        QCOMPARE(table()->rowCount(), 40);
        QCOMPARE(table()->cellText(39, ScheduleColumn::Value), QStringLiteral("$277,610.39"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::Today), gui->text("LbFVR"));
        QCOMPARE(table()->cellText(0, ScheduleColumn::Rate), QStringLiteral("4.00%"));

        // Another inflation rate, typed into its box: today's money follows.
        QTest::mouseClick(gui->edit("se_IRate"), Qt::LeftButton);
        // Selecting all makes the typed 5 replace the old rate; without it the digit would be
        // added to the text already there. No Calculate follows, as today's money has to change on
        // the edit alone.
        gui->edit("se_IRate")->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCoreApplication::processEvents();
        QCOMPARE(gui->text("se_IRate"), QStringLiteral("5"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::Today), gui->text("LbFVR"));
        // $85,103.36 is the figure at the old inflation rate. The check above would also hold if
        // the window and the main form had both failed to move.
        QVERIFY(table()->cellText(39, ScheduleColumn::Today) != QStringLiteral("$85,103.36"));
        QVERIFY(tamsel::test::assumptionsShown(*yby()).join(QLatin1Char(' ')).contains(QStringLiteral("5% a year")));

        // A locale change reaches the main window's model first, then here.
#ifdef Q_OS_WIN
        QSKIP("On Windows the settings are the user's Windows locale, which LC_ALL does not set");
#endif
        tamsel::app::LocaleWatcher watcher(gui->form.form());
        gui->window->installEventFilter(&watcher);
        // The environment belongs to the whole process and later tests read it, so the old value
        // is put back before the next check, whose failure would leave the function. A null value
        // means the variable was not set, which differs from set but empty, so it is unset again.
        const QByteArray saved = qgetenv("LC_ALL");
        qputenv("LC_ALL", "de_DE.UTF-8");
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        if (saved.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", saved);
        QTRY_COMPARE(table()->cellText(39, ScheduleColumn::Value), QStringLiteral("277.610,39 \u20AC"));
        QCOMPARE(table()->cellText(0, ScheduleColumn::Rate), QStringLiteral("4,00%"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void closedWindowCatchesUpWhenOpened()
    {
        QVERIFY(openWithKeys());
        // close() hides the window and keeps its model, which is why table() can still be asked
        // for its rows afterwards.
        yby()->close();
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        gui->calculate();
        QCOMPARE(table()->rowCount(), 0); // nothing is worked out for a closed window
        QVERIFY(openWithKeys());
        QCOMPARE(table()->rowCount(), 40);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void copiesSelectedRowsWithAHeader()
    {
        gui->calculate();
        QVERIFY(openWithKeys());
        auto* view = tamsel::test::scheduleTable(*yby());
        view->setFocus();
        // Select without Clear adds to the selection, so the first and the last row are selected
        // together with a gap between them. Rows widens each single index to its whole line.
        view->selectionModel()->select(table()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->select(table()->index(39, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Emptied first, so that text left on the clipboard from before cannot pass for a copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // The columns are joined by tabs, and the rows come in table order under a header. The
        // figures hang together: 40 payments of 2,921.43 make 116,857.20, and 2,921.43 / 1.03 is
        // the 2,836.34 in today's money after one year.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Year\tFund rate\tPaid this year\tPaid to date\tFund value\tIn today's money\n"
                                "1\t4.00%\t$2,921.43\t$2,921.43\t$2,921.43\t$2,836.34\n"
                                "40\t4.00%\t$2,921.43\t$116,857.20\t$277,610.39\t$85,103.36\n"));

        // The keyboard walks the rows; Shift+Down selects one more.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The header and two rows. The second year's value is the first one grown by 4% plus a new
        // payment: 2,921.43 x 1.04 + 2,921.43 = 5,959.72.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[2].startsWith(QStringLiteral("2\t4.00%\t$2,921.43\t$5,842.86\t$5,959.72\t")));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Tab walks the buttons as they stand, left to right, then the chart, the
    // tabs of the parts and the table.
    void tabWalksTheButtonsInTheirOrder()
    {
        gui->calculate();
        QVERIFY(openWithKeys());
        yby()->pinAction()->trigger(); // Clear Comparison takes the focus only when it can be used
        yby()->findChild<QWidget*>(QStringLiteral("pinButton"))->setFocus();
        QStringList walked;
        // Eight Tabs from the pin button must visit eight stops. The chart is recognised by its
        // pointer and entered as "chart"; the other stops go by their object names.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            walked << (w == tamsel::test::scheduleChart(*yby()) ? QStringLiteral("chart") : w->objectName());
        }
        QCOMPARE(walked, (QStringList{QStringLiteral("clearComparisonButton"), QStringLiteral("goalButton"),
                                      QStringLiteral("showRetirement"), QStringLiteral("showCosts"),
                                      QStringLiteral("showVariation"), QStringLiteral("chart"),
                                      QStringLiteral("partTabs"), QStringLiteral("table")}));
    }

    void pinnedPlanIsComparedUntilCleared()
    {
        gui->calculate();
        QVERIFY(openWithKeys());
        QCOMPARE(table()->columnCount(), 6);
        QVERIFY(!yby()->clearComparisonAction()->isEnabled());
        // The plan is pinned against itself, so the new seventh column must show $0.00 even in the
        // last year.
        yby()->pinAction()->trigger();
        QCOMPARE(table()->columnCount(), 7);
        QCOMPARE(table()->headerText(6), QStringLiteral("Difference"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::Difference), QStringLiteral("$0.00"));

        // A better rate over a shorter term, calculated in the main window.
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        QTest::mouseClick(gui->edit("se_Rate"), Qt::LeftButton);
        gui->edit("se_Rate")->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_6);
        gui->calculate();
        // The second year is the first in which the rate tells: at 6% it is worth 2,921.43 x 2.06
        // = 6,018.15, less the pinned 5,959.72 gives 58.43. After 40 years the gap is 452,126.25 -
        // 277,610.39 = 174,515.86.
        QCOMPARE(table()->cellText(1, ScheduleColumn::Difference), QStringLiteral("$58.43"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::Difference), QStringLiteral("$174,515.86"));
        QVERIFY(tamsel::test::assumptionsShown(*yby()).join(QLatin1Char(' ')).contains(QStringLiteral("$277,610.39 at the end")));
        QCOMPARE(chartShown(*yby()).pinnedValue.size(), std::size_t(40));
        QVERIFY(tamsel::test::scheduleChart(*yby())->accessibleDescription().contains(QStringLiteral("pinned plan")));

        // 30 years now: every year has a pinned one to compare with. The
        // pinned plan is changed by nothing the main window does.
        QTest::mouseClick(gui->edit("se_time"), Qt::LeftButton);
        gui->edit("se_time")->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30"));
        gui->calculate();
        QCOMPARE(table()->rowCount(), 30);
        QVERIFY(!table()->cellText(29, ScheduleColumn::Difference).isEmpty());
        // The table has shrunk to 30 rows, but the pinned schedule keeps its 40 years. It is held
        // apart from the current plan and not cut to fit it.
        QCOMPARE(yby()->pinnedSchedule()->rows.size(), std::size_t(40));

        // Pinned at 30 years, then 40: the last ten years have nothing to compare with.
        yby()->pinAction()->trigger();
        // The pin above replaced the old pinned plan without clearing it first, so the comparison
        // is now with 30 years.
        QTest::mouseClick(gui->edit("se_time"), Qt::LeftButton);
        gui->edit("se_time")->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
        gui->calculate();
        QCOMPARE(table()->rowCount(), 40);
        QCOMPARE(table()->cellText(29, ScheduleColumn::Difference), QStringLiteral("$0.00"));
        // Row 29 is year 30, the last one both plans have. From row 30 on the cell is empty and
        // not zero, since there is no figure to subtract.
        QCOMPARE(table()->cellText(30, ScheduleColumn::Difference), QString());
        QCOMPARE(table()->cellText(39, ScheduleColumn::Difference), QString());

        QVERIFY(yby()->clearComparisonAction()->isEnabled());
        yby()->clearComparisonAction()->trigger();
        QCOMPARE(table()->columnCount(), 6);
        QVERIFY(!yby()->pinnedSchedule());
        QVERIFY(chartShown(*yby()).pinnedValue.empty());
        QVERIFY(!tamsel::test::assumptionsShown(*yby()).join(QLatin1Char(' ')).contains(QStringLiteral("pinned")));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The Difference column tells a failed figure ("-") from a year the
    // pinned plan does not have (empty), as the PDF report does.
    void failedDifferenceIsADashAndAMissingYearEmpty()
    {
        // The model is filled directly, with no window. The current plan has two years and a first
        // number of -1, which makes its value fail; the pinned one has a single good year. Row 0
        // can thus be compared but fails, and row 1 has no partner.
        ScheduleTableModel model;
        const tamsel::Schedule now = tamsel::computeSchedule({{-1, 2, 100, 0}}, tamsel::inflationBase(0));
        const tamsel::Schedule pinned = tamsel::computeSchedule({{0, 1, 100, 0}}, tamsel::inflationBase(0));
        model.setSchedule(now, pinned, tamsel::LocaleSettings{});
        QCOMPARE(model.cellText(0, ScheduleColumn::Value), QStringLiteral("-"));
        QCOMPARE(model.cellText(0, ScheduleColumn::Difference), QStringLiteral("-"));
        QCOMPARE(model.cellText(1, ScheduleColumn::Difference), QString());
    }

    void screenReadersGetTheFigures()
    {
        QVERIFY(openWithKeys());
        // With no plan there are no figures to read out, so the description says how to get some.
        QCOMPARE(tamsel::test::scheduleChart(*yby())->accessibleDescription(),
                 QStringLiteral("No years to show: press Calculate in the calculator."));
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        gui->calculate();
        // Qt keeps the accessible interfaces it hands out, so the pointers from these queries are
        // not deleted here.
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(tamsel::test::scheduleChart(*yby()));
        QVERIFY(chart);
        QCOMPARE(chart->text(QAccessible::Description),
                 QStringLiteral("Over 40 years the fund value goes from $2,921.43 in year 1 to $277,610.39 in year "
                                "40; paid to date from $2,921.43 to $116,857.20; in today's money from $2,836.34 "
                                "to $85,103.36."));
        // A currency symbol that looks like a place marker stays as it is.
        const tamsel::LocaleSettings percent{U'.', U',', "%", 0, 1};
        QCOMPARE(tamsel::ui::chartDescription(
                     tamsel::ui::makeChartData(gui->plan.schedule(), gui->plan.schedule(), percent)),
                 QStringLiteral("Over 40 years the fund value goes from %2,921.43 in year 1 to %277,610.39 in year "
                                "40; paid to date from %2,921.43 to %116,857.20; in today's money from %2,836.34 "
                                "to %85,103.36. The pinned plan's fund value, dashed, goes from %2,921.43 in year 1 "
                                "to %277,610.39 in year 40."));

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(tamsel::test::scheduleTable(*yby()));
        QVERIFY(table && table->tableInterface());
        // Rows count from 0, so row 39 is year 40. The cell's name must be the formatted figure,
        // as that is what gets read out.
        QAccessibleInterface* cell = table->tableInterface()->cellAt(39, static_cast<int>(ScheduleColumn::Value));
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("$277,610.39"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void chartTellsTheYearUnderTheMouseAndTheKeys()
    {
        gui->calculate();
        QVERIFY(openWithKeys());
        tamsel::ui::ScheduleChart* chart = tamsel::test::scheduleChart(*yby());
        // The geometry is worked out from the chart's own font, size and data, so it places year
        // 40 where the chart drew it. Fixed pixel positions would break with another font or
        // window size.
        const tamsel::ui::ChartGeometry g =
            tamsel::ui::chartGeometry(QFontMetricsF(chart->font(), chart), QRectF(chart->rect()), chart->data());
        const QPoint at(qRound(g.xOfYear(40)), qRound(g.plot.center().y()));
        // The tooltip event is sent straight to the chart, which avoids a real mouse move and the
        // wait for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, chart->mapToGlobal(at));
        QApplication::sendEvent(chart, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Year 40\nFund value: $277,610.39\nPaid to date: $116,857.20\n"
                                                  "In today's money: $85,103.36"));
        QToolTip::hideText();

        // From the keyboard: Home is the first year, Right the next.
        chart->setFocus();
        QTest::keyClick(chart, Qt::Key_Home);
        QTest::keyClick(chart, Qt::Key_Right);
        // Home marks year 1 and Right moves on to year 2. The mark is a year, counted from 1, not
        // a row index.
        QCOMPARE(chart->markedYear(), 2);
        QTRY_VERIFY(QToolTip::text().startsWith(QStringLiteral("Year 2\nFund value: $5,959.72")));
        QToolTip::hideText();
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void chartKeepsItsContrastInLightAndDarkPalettes_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("window grey") << QColor(0xf0, 0xf0, 0xf0) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x1e, 0x1e, 0x1e) << QColor(0xe6, 0xe6, 0xe6);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    }

    // Every curve must stand out from the chart's background by at least
    // the 3:1 contrast asked of graphics, and be drawn in its colour.
    void chartKeepsItsContrastInLightAndDarkPalettes()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        // The relative luminance of the WCAG definition: each channel is made linear, then
        // weighted, green the most. The contrast puts the lighter colour on top whatever the order
        // of the arguments, so black on white gives 1.05 / 0.05 = 21.
        auto luminance = [](const QColor& c) {
            auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        auto contrast = [&](const QColor& a, const QColor& b) {
            const double la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        QPalette palette;
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        // The colours are taken from the same palette that is handed to the painting below, so the
        // pixels can be compared with them exactly.
        const tamsel::ui::ChartColours colours = tamsel::ui::chartColours(palette);

        gui->calculate();
        QVERIFY(openWithKeys());
        // Without a pinned plan the chart has no fourth curve, and its colour would be found
        // nowhere in the image.
        yby()->pinForComparison();
        const tamsel::ui::ChartData data = chartShown(*yby());
        QImage image(640, 400, QImage::Format_RGB32);
        {
            // The painter ends with this block, before the pixels are read. The image was not
            // filled first, so the check of the corner pixel shows that the chart paints its own
            // background.
            QPainter painter(&image);
            tamsel::ui::paintScheduleChart(painter, QRectF(0, 0, 640, 400), data, palette);
        }
        QCOMPARE(QColor(image.pixel(0, 0)), base);
        const std::pair<const char*, QColor> curves[] = {{"fund value", colours.value},
                                                         {"paid to date", colours.paid},
                                                         {"today's money", colours.today},
                                                         {"pinned fund value", colours.pinned}};
        for (const auto& [name, colour] : curves) {
            QVERIFY2(contrast(colour, base) >= 3.0,
                     qPrintable(QStringLiteral("%1: %2").arg(name).arg(contrast(colour, base))));
            int drawn = 0;
            // Pixels must match the colour exactly. Edges blended into the background by smoothing
            // do not count, which is why a small number such as 20 is enough to ask for.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    drawn += image.pixel(x, y) == colour.rgb();
            QVERIFY2(drawn > 20, name);
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The pinned plan's own curve is drawn in the plot, apart from the
    // current plan's: its colour counted inside the axes only, where the
    // legend's sample cannot count.
    void chartDrawsThePinnedCurveInThePlot()
    {
        gui->calculate();
        QVERIFY(openWithKeys());
        // The pin comes before the salary is changed. Pinning afterwards would lay both curves on
        // top of each other, and the pinned one could not be told apart.
        yby()->pinForComparison();
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        QTest::mouseClick(gui->edit("le_Salary"), Qt::LeftButton);
        gui->edit("le_Salary")->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("60000"));
        gui->calculate();
        QCOMPARE(chartShown(*yby()).pinnedValue.size(), std::size_t(40));

        QPalette palette;
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        const QColor pinned = tamsel::ui::chartColours(palette).pinned;
        QImage image(640, 400, QImage::Format_RGB32);
        QFont font;
        // A fixed pixel size gives the painter and the geometry below the same font metrics. With
        // different fonts the computed plot area would not be the one painted.
        font.setPixelSize(12);
        tamsel::ui::ChartGeometry g;
        {
            QPainter painter(&image);
            painter.setFont(font);
            tamsel::ui::paintScheduleChart(painter, QRectF(0, 0, 640, 400), chartShown(*yby()), palette);
            g = tamsel::ui::chartGeometry(QFontMetricsF(font, &image), QRectF(0, 0, 640, 400), chartShown(*yby()));
        }
        // toAlignedRect() rounds outwards to whole pixels, so the area is drawn in by 2 on each
        // side to leave out its border and whatever touches it from outside.
        const QRect plot = g.plot.toAlignedRect().adjusted(2, 2, -2, -2);
        int inPlot = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                inPlot += image.pixel(x, y) == pinned.rgb();
        QVERIFY2(inPlot > 40, qPrintable(QString::number(inPlot)));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void chartPaintsOnAnyPainter()
    {
        gui->calculate();
        QVERIFY(openWithKeys());
        yby()->pinForComparison();
        // The chart is handed out as a function that takes a painter and a rectangle. The same one
        // is used for both the image and the PDF, so it must not depend on the widget's size or on
        // a screen.
        const auto paint = yby()->chartPainter();

        // An image, as a report's page might be drawn.
        QImage image(640, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paint(painter, QRectF(0, 0, 640, 400));
        }
        int inked = 0;
        // Every second pixel in both directions is looked at, 320 x 200 = 64,000 in all. More than
        // 1,000 of them must differ from the white the image was filled with.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ++inked;
        QVERIFY2(inked > 1000, qPrintable(QString::number(inked)));

        // A PDF page at printing resolution: the sizes follow its font.
        QBuffer pdf;
        // The buffer has to be open for writing before the writer starts. The painter is destroyed
        // before the writer, being declared after it, and that finishes the document; the data is
        // therefore read after the block.
        pdf.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&pdf);
            writer.setResolution(1200);
            QPainter painter(&writer);
            QVERIFY(painter.isActive());
            paint(painter, QRectF(0, 0, writer.width(), writer.height() / 2.0));
        }
        QVERIFY(pdf.data().startsWith("%PDF"));
        QVERIFY(pdf.size() > 2000);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void savingActionsAreInTheFileMenuAndWired()
    {
        QVERIFY(openWithKeys());
        // No plan has been calculated here, and yet both actions must be enabled.
        QAction* csv = yby()->saveCsvAction();
        QAction* report = yby()->saveReportAction();
        QVERIFY(yby()->fileMenu()->actions().contains(csv));
        QVERIFY(yby()->fileMenu()->actions().contains(report));
        QCOMPARE(csv->text(), QStringLiteral("Save as CS&V..."));
        QCOMPARE(report->text(), QStringLiteral("Save Report as &PDF..."));
        // The main window saves what the window shows.
        QVERIFY(csv->isEnabled() && report->isEnabled());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void cutScheduleSaysSoInItsLastLine()
    {
        calculateElevenCenturies();
        // A failed check in the helper returns from the helper alone. Without this test the code
        // would go on with a half-made chain and report misleading errors.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(openWithKeys());
        // 1,000 years and one more row for the note, at index 1000. The note speaks for the 100
        // years that have no row, and it spans all columns so that its text is not squeezed into
        // the first.
        QCOMPARE(table()->rowCount(), 1001);
        QVERIFY(table()->isNoteRow(1000));
        QVERIFY(table()->cellText(1000, 0).contains(QStringLiteral("left out")));
        QCOMPARE(tamsel::test::scheduleTable(*yby())->columnSpan(1000, 0), table()->columnCount());
        QVERIFY(tamsel::test::assumptionsShown(*yby()).join(QLatin1Char(' ')).contains(QStringLiteral("first 1000 years")));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // A pinned plan longer than the table tells its whole length and its
    // own fund value at the end, not those of the last year shown.
    void pinnedPlanCutAtAThousandYearsIsToldWhole()
    {
        calculateElevenCenturies();
        if (QTest::currentTestFailed())
            return;
        const QString fundValue = gui->widget("lbl_Anuity")->accessibleName(); // whole, though too wide to show
        QVERIFY(openWithKeys());
        yby()->pinAction()->trigger();
        const QStringList compared = tamsel::test::assumptionsShown(*yby()).filter(QStringLiteral("pinned plan"));
        // Exactly one line may speak of the pinned plan, so the checks below read that line and no
        // other.
        QCOMPARE(compared.size(), 1);
        QVERIFY2(compared[0].contains(QStringLiteral("1100 years, fund value %1 at the end").arg(fundValue)),
                 qPrintable(compared[0]));
        QVERIFY2(compared[0].contains(QStringLiteral("only the first 1000 years")), qPrintable(compared[0]));
        // Row 999 is year 1000, the last one shown. If its value equalled the one after 1,100
        // years, the check above could not tell the whole plan's end from the table's.
        QVERIFY(table()->cellText(999, ScheduleColumn::Value) != fundValue);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Every menu's entries and every menu bar's menus have letters of their
    // own: pressing one in the open menu chooses, never only moves.
    void everyMenuHasDistinctLetters()
    {
        QVERIFY(openWithKeys());
        // Finds the character after the first single "&": V in "Save as CS&V...", P in "Save
        // Report as &PDF...". A doubled "&&" stands for a plain ampersand and is skipped as a
        // pair. The result is upper case, as the keys make no difference, and null when there is
        // no letter.
        auto letterOf = [](const QString& text) -> QChar {
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                if (text[i] != u'&')
                    continue;
                if (text[i + 1] == u'&') {
                    ++i;
                    continue;
                }
                return text[i + 1].toUpper();
            }
            return {};
        };
        QStringList clashes;
        int walked = 0;
        auto walk = [&](const QString& where, const QList<QAction*>& actions) {
            ++walked;
            // A new map for each call, as a letter has to be unique within one menu and may come
            // back in another.
            std::map<QChar, QString> taken;
            for (QAction* action : actions) {
                const QChar letter = letterOf(action->text());
                if (action->isSeparator() || letter.isNull())
                    continue;
                // Clashes are collected and reported together at the end, so one run names all of
                // them.
                if (const auto it = taken.find(letter); it != taken.end())
                    clashes << QStringLiteral("%1: \"%2\" and \"%3\"").arg(where, it->second, action->text());
                else
                    taken[letter] = action->text();
            }
        };
        // The Year by Year window's menu bar and its menus.
        for (QMenuBar* bar : yby()->findChildren<QMenuBar*>()) {
            walk(QStringLiteral("Year by Year menu bar"), bar->actions());
            for (QAction* top : bar->actions())
                if (top->menu())
                    walk(top->text(), top->menu()->actions());
        }
        // The calculator's context menu.
        QMenu context;
        // The entries are put into a local menu that is never shown, which spares the test a popup
        // to wait for and close.
        gui->window->fillContextMenu(context);
        walk(QStringLiteral("calculator's context menu"), context.actions());
        // The text boxes' and the help text's own menus.
        for (const char* name : {"le_Salary", "se_time"}) {
            // The caller owns the menu that createStandardContextMenu() returns, hence the
            // unique_ptr.
            std::unique_ptr<QMenu> menu(gui->edit(name)->createStandardContextMenu());
            walk(QString::fromLatin1(name), menu->actions());
        }
        QTest::mouseClick(gui->widget("bb_help"), Qt::LeftButton); // the help text is made when first shown
        auto* help = qobject_cast<QPlainTextEdit*>(gui->widget("MemHelp"));
        QVERIFY(help);
        std::unique_ptr<QMenu> helpMenu(help->createStandardContextMenu());
        walk(QStringLiteral("help text"), helpMenu->actions());
        // Guards against a pass with nothing looked at. The calculator's menu, the two boxes and
        // the help text make four, the menu bar is the fifth, so at least two menus must have been
        // found under the bar.
        QVERIFY(walked >= 7);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

// QTEST_MAIN supplies main() with an application object. The class is declared in a source file
// and uses Q_OBJECT, so the generated moc code must be included after it.
QTEST_MAIN(YearByYearTest)
#include "gui_year_by_year_test.moc"
