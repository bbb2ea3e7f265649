// The windows at the scale factor given by QT_SCALE_FACTOR (the test runs at
// 1, 1.5 and 2): every text fits its control and no controls overlap, in each
// state the window can show.
#include "gui_fixture.h"
#include "layout_check.h"

#include "ui/goal/goal_window.h"
#include "ui/year_by_year/schedule_chart.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>

using tamsel::test::layoutProblems;

namespace {

// Header captions and the texts of the rows in sight that their columns
// cut short.
QStringList tableProblems(const QTableView* view)
{
    // Problems are gathered rather than stopping at the first, so one failing run names each text
    // that is cut. An empty list means the table fits.
    QStringList problems;
    const QAbstractItemModel* model = view->model();
    const QFontMetrics header(view->horizontalHeader()->font());
    const QFontMetrics cells(view->font());
    // rowAt() gives -1 where no row lies. In an empty table first becomes 0 and last becomes -1,
    // so the row loop below doesn't run and only the headers are measured.
    const int first = std::max(0, view->rowAt(0));
    // When the rows end above the bottom of the viewport, rowAt() finds none there and the model's
    // last row is taken. Otherwise only the rows in sight are measured, which keeps a table of
    // 1000 years quick to check.
    const int last = view->rowAt(view->viewport()->height() - 1) < 0 ? model->rowCount() - 1
                                                                     : view->rowAt(view->viewport()->height() - 1);
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // A caption may fill its column exactly; only a wider one is reported.
        if (header.horizontalAdvance(caption) > view->columnWidth(c))
            problems << QStringLiteral("header \"%1\" in %2").arg(caption).arg(view->columnWidth(c));
        for (int r = first; r <= last; ++r) {
            if (view->columnSpan(r, c) > 1)
                continue; // the note line spans the table
            const QString text = model->index(r, c).data().toString();
            // A cell needs 6 pixels beyond its text: a text 60 wide is reported in a column of 65
            // and passes in one of 66.
            if (cells.horizontalAdvance(text) + 6 > view->columnWidth(c))
                problems << QStringLiteral("\"%1\" in %2").arg(text).arg(view->columnWidth(c));
        }
    }
    // The first row stands for the others. Without the rowCount() guard an empty table would be
    // reported, as the height of a missing row is 0.
    if (model->rowCount() > 0 && cells.height() > view->rowHeight(0))
        problems << QStringLiteral("rows %1 high for text %2").arg(view->rowHeight(0)).arg(cells.height());
    return problems;
}

// The chart's labels: money ticks a line apart, year labels apart, the
// legend above the plot and the plot inside the chart.
QStringList chartProblems(const tamsel::ui::ScheduleChart* chart)
{
    QStringList problems;
    // The geometry is worked out again from the chart's present font, size and data, so the checks
    // below judge positions and need no painted picture.
    const QFontMetricsF fm(chart->font(), chart);
    const tamsel::ui::ChartGeometry g = tamsel::ui::chartGeometry(fm, QRectF(chart->rect()), chart->data());
    // The least size is measured in lines of text, so it grows with the font: at a line height of
    // 20 the plot must be at least 100 wide and 60 high.
    if (g.plot.width() < fm.height() * 5 || g.plot.height() < fm.height() * 3)
        problems << QStringLiteral("plot only %1 x %2").arg(g.plot.width()).arg(g.plot.height());
    if (!QRectF(chart->rect()).contains(g.plot))
        problems << QStringLiteral("plot outside the chart");
    if (g.legendBottom > g.plot.top())
        problems << QStringLiteral("legend runs into the plot");
    const std::vector<double> ticks = g.moneyTicks();
    for (std::size_t i = 1; i < ticks.size(); ++i)
        if (g.yOfMoney(ticks[i - 1]) - g.yOfMoney(ticks[i]) < fm.height())
            problems << QStringLiteral("money labels closer than a line");
    // The last year has the most digits, so its width serves for every year label: for 1000 years
    // the step must leave room for "1000", even between 10 and 20.
    const double label = fm.horizontalAdvance(QString::number(g.years));
    // With no more years than one step there is no full step inside the plot to measure, so the
    // check is left out.
    if (g.years > g.yearStep && g.xOfYear(g.yearStep) - g.xOfYear(0) < label)
        problems << QStringLiteral("year labels overlap");
    return problems;
}

} // namespace

// Apart from the check of the scale itself, the tests follow one pattern: bring a window into the
// state named by the data row, collect the layout problems, and fail with all of them joined in
// one message. The state strings in the _data() functions must match those compared in the tests,
// since an unmatched one silently takes the default path.
class ScalingTest : public tamsel::test::GuiTest {
    Q_OBJECT

private slots:
    // Guards the other tests: if the scale factor did not take effect, they would pass at a scale
    // nobody asked for.
    void runsAtTheAskedScale()
    {
        // Without the variable a scale of 1 is expected. A value that is no number reads as 0 and
        // fails the comparison.
        const double asked = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        QCOMPARE(gui->window->devicePixelRatio(), asked);
    }

    void mainWindowTextsFitWithoutOverlaps_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("at start") << QStringLiteral("start");
        QTest::newRow("calculated") << QStringLiteral("calculated");
        QTest::newRow("re-invest period") << QStringLiteral("re-invest");
        QTest::newRow("help panel open") << QStringLiteral("help");
    }
    // The order matters: the re-invest box is ticked before the calculation, so that the result is
    // one for the shortened term, and the layout is measured last.
    void mainWindowTextsFitWithoutOverlaps()
    {
        QFETCH(QString, state);
        if (state == QStringLiteral("re-invest")) {
            // Ticking it with a 40-year term first says the term is cut to 5.
            gui->expectDialog([](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
            // The answer to the message box is set up before this click, because the box comes up
            // while the click is still being handled.
            QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
        }
        // The help state skips the calculation too, so the panel is measured beside a window
        // without results.
        if (state != QStringLiteral("start") && state != QStringLiteral("help"))
            QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton);
        // Shows that the term really was cut before the layout of this state is judged.
        if (state == QStringLiteral("re-invest"))
            QCOMPARE(gui->text("lbInvTm"), QStringLiteral("Period 5 Yrs"));
        if (state == QStringLiteral("help"))
            QTest::mouseClick(gui->widget("bb_help"), Qt::LeftButton);

        const QStringList problems = layoutProblems({gui->window.get(), gui->widget("GroupBox1")});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void aboutBoxTextsFitWithoutOverlaps()
    {
        // Starts with a problem in the list, which only the dialog handler replaces. If the box
        // never comes up, the test fails instead of passing on an empty list.
        QStringList problems{QStringLiteral("the About box did not show")};
        // The box is measured while it is open, inside the handler, and then closed there so that
        // the test can go on.
        gui->expectDialog([&](QWidget* about) {
            problems = layoutProblems({about, about->findChild<QWidget*>(QStringLiteral("Panel1"))});
            about->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void yearByYearWindowTextsFit_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("nothing calculated") << QStringLiteral("start");
        QTest::newRow("40 years") << QStringLiteral("calculated");
        QTest::newRow("chain, pinned") << QStringLiteral("chain");
        QTest::newRow("1000 years and a note") << QStringLiteral("cut");
    }
    void yearByYearWindowTextsFit()
    {
        QFETCH(QString, state);
        // Both states need the re-invest box ticked, and with the 40-year term that brings up the
        // message box, which is accepted here.
        if (state == QStringLiteral("chain") || state == QStringLiteral("cut")) {
            gui->expectDialog([](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
            QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
            // The message box took the activation. The main window must have it back before the
            // next clicks and keys, or typing the term could go astray.
            QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        }
        if (state == QStringLiteral("cut")) {
            QTest::mouseClick(gui->edit("se_time"), Qt::LeftButton);
            // Selecting the old term makes the typed 100 replace it instead of being added to its
            // digits.
            gui->edit("se_time")->selectAll();
            QTest::keyClicks(gui->edit("se_time"), QStringLiteral("100"));
        }
        // Eleven calculations with a term of 100 come to 1100 years, past the 1000 in the row's
        // name. The chain has three here and gets a fourth after pinning.
        const int calculations = state == QStringLiteral("start") ? 0
                                 : state == QStringLiteral("calculated") ? 1
                                 : state == QStringLiteral("chain")      ? 3
                                                                         : 11;
        for (int i = 0; i < calculations; ++i)
            QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton);
        // Opened after the calculations, so the window is first laid out with the figures of its
        // state, or with none at all for "start".
        gui->window->openYearByYear();
        tamsel::ui::YearByYearWindow* window = gui->window->yearByYear();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        // Pinning comes before the extra calculation, so the new plan is compared with the pinned
        // one. The comparison adds the seventh column, which makes this the widest table to fit.
        if (state == QStringLiteral("chain")) {
            window->pinForComparison();
            QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton);
            // Handles the events still waiting, so that the layout is measured after the table has
            // changed.
            QCoreApplication::processEvents();
            QCOMPARE(tamsel::test::scheduleRows(*window)->columnCount(), 7);
        }

        auto* assumptions = window->findChild<QScrollArea*>(QStringLiteral("assumptionsArea"));
        QStringList problems = layoutProblems({window, assumptions->viewport()});
        // The cells of a table view and the chart's labels are painted, not widgets of their own,
        // so they get their own measurements beside the check of the controls.
        problems << tableProblems(tamsel::test::scheduleTable(*window)) << chartProblems(tamsel::test::scheduleChart(*window));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void goalWindowTextsFit_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("opened") << QStringLiteral("start");
        QTest::newRow("an income answer") << QStringLiteral("income");
        QTest::newRow("a text that does not read") << QStringLiteral("problem");
    }
    void goalWindowTextsFit()
    {
        QFETCH(QString, state);
        QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton);
        gui->window->openGoal();
        tamsel::ui::GoalWindow* window = gui->window->goal();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        if (state == QStringLiteral("income")) {
            // The last entry is taken by count, here and for the target below. An entry added at
            // the end of either list changes what this state shows.
            tamsel::test::goalChoice(*window, "solveFor")->setCurrentIndex(tamsel::test::goalChoice(*window, "solveFor")->count() - 1);
            tamsel::test::goalChoice(*window, "target")->setCurrentIndex(tamsel::test::goalChoice(*window, "target")->count() - 1);
            QTest::keyClicks(tamsel::test::goalEdit(*window, "amount"), QStringLiteral("12345678"));
            QTest::keyClicks(tamsel::test::goalEdit(*window, "years"), QStringLiteral("25"));
        } else if (state == QStringLiteral("problem")) {
            QTest::keyClicks(tamsel::test::goalEdit(*window, "amount"), QStringLiteral("not a number at all"));
        }
        // The state "start" is measured as the window opens. In the other two the answer, or the
        // complaint about the amount, must be on show first.
        if (state != QStringLiteral("start"))
            QTest::mouseClick(tamsel::test::goalButton(*window, "solve"), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QStringList problems = layoutProblems({window});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

// Qt reads QT_SCALE_FACTOR when the application starts, so one process can test one scale only and
// each further scale needs a run of its own.
QTEST_MAIN(ScalingTest)
#include "gui_scaling_test.moc"
