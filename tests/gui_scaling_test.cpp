// The windows at the scale factor given by QT_SCALE_FACTOR (the test runs at
// 1, 1.5 and 2): every text fits its control and no controls overlap, in each
// state the window can show.
#include "gui_fixture.h"
#include "layout_check.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

using tamsel::test::layoutProblems;

class ScalingTest : public tamsel::test::GuiTest {
    Q_OBJECT

private slots:
    void runsAtTheAskedScale()
    {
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
    void mainWindowTextsFitWithoutOverlaps()
    {
        QFETCH(QString, state);
        if (state == QStringLiteral("re-invest")) {
            // Ticking it with a 40-year term first says the term is cut to 5.
            gui->expectDialog([](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
            QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
        }
        if (state != QStringLiteral("start") && state != QStringLiteral("help"))
            QTest::mouseClick(gui->widget("BtnCalc"), Qt::LeftButton);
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
        QStringList problems{QStringLiteral("the About box did not show")};
        gui->expectDialog([&](QWidget* about) {
            problems = layoutProblems({about, about->findChild<QWidget*>(QStringLiteral("Panel1"))});
            about->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

};

QTEST_MAIN(ScalingTest)
#include "gui_scaling_test.moc"
