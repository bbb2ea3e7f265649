// The Year by Year window's returns-that-vary part on the real widgets: the
// example typed into its boxes against the band to the cent (en_US and
// de_DE), built only when first shown, texts that do not read, and the New
// Seed button.
#include "gui_fixture.h"

#include "calc/plan/costs_plan.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using tamsel::test::GuiFixture;

class VariationTest : public tamsel::test::GuiTest {
    Q_OBJECT

private:
    tamsel::ui::YearByYearWindow* yby() const { return gui->window->yearByYear(); }
    QWidget* part() const { return yby()->findChild<QWidget*>(QStringLiteral("variation")); }
    tamsel::ui::ScheduleTableModel* table() const { return tamsel::test::scheduleRows(*yby()); }
    template <class W> W* named(const char* name) const { return yby()->findChild<W*>(QString::fromLatin1(name)); }

    bool openWithVariation()
    {
        gui->calculate();
        gui->window->openYearByYear();
        if (!yby() || !QTest::qWaitForWindowActive(yby()))
            return false;
        if (part())
            return false; // built only when first shown
        QTest::mouseClick(named<QCheckBox>("showVariation"), Qt::LeftButton);
        QCoreApplication::processEvents();
        return part() && part()->isVisible();
    }

    void type(const char* box, const QString& text)
    {
        QLineEdit* edit = named<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    QString middleOfYear40() const
    {
        const int c = table()->bandColumn(1);
        return c < 0 ? QString() : table()->cellText(39, c);
    }

private slots:
    void theExampleToTheCent_data()
    {
        QTest::addColumn<bool>("german");
        QTest::newRow("en_US") << false;
        QTest::newRow("de_DE") << true;
    }
    void theExampleToTheCent()
    {
        QFETCH(bool, german);
        if (german) {
            gui.reset();
            gui = std::make_unique<GuiFixture>(tamsel::test::germanSettings());
            QVERIFY(gui->start());
        }
        QVERIFY(openWithVariation());
        QCOMPARE(tamsel::test::partTabs(*yby())->currentWidget(), part());
        QCOMPARE(named<QLineEdit>("variationSpread")->text(), QStringLiteral("10"));
        QCOMPARE(named<QLineEdit>("variationTrials")->text(), QStringLiteral("10000"));
        QCOMPARE(named<QLineEdit>("variationSeed")->text(), QStringLiteral("1"));
        type("variationSpread", QStringLiteral("10"));
        type("variationTrials", QStringLiteral("200"));
        type("variationSeed", QStringLiteral("1"));
        const QString middle = german ? QStringLiteral("235.479,24 \u20AC") : QStringLiteral("$235,479.24");
        QTRY_COMPARE_WITH_TIMEOUT(middleOfYear40(), middle, 20000);
        QCOMPARE(table()->headerText(table()->bandColumn(0)), QStringLiteral("Low"));
        QCOMPARE(table()->cellText(39, table()->bandColumn(0)),
                 german ? QStringLiteral("142.894,87 \u20AC") : QStringLiteral("$142,894.87"));
        QCOMPARE(table()->cellText(39, table()->bandColumn(2)),
                 german ? QStringLiteral("376.001,42 \u20AC") : QStringLiteral("$376,001.42"));
        // The chart shades the band and draws the middle, year by year.
        const auto& chart = tamsel::test::chartShown(*yby());
        QCOMPARE(chart.bandMiddle.size(), std::size_t(40));
        QVERIFY(chart.bandLow[39] < chart.bandMiddle[39] && chart.bandMiddle[39] < chart.bandHigh[39]);
        auto* sentence = named<QLabel>("variationSentence");
        QVERIFY2(sentence->text().startsWith(QStringLiteral("In 9 of 10 trials the fund is at least ")),
                 qPrintable(sentence->text()));
        QVERIFY2(sentence->text().contains(middle), qPrintable(sentence->text()));
        QCOMPARE(QAccessible::queryAccessibleInterface(sentence)->text(QAccessible::Description), sentence->text());
        // Hidden, the table is the plan's alone.
        QTest::mouseClick(named<QCheckBox>("showVariation"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(table()->bandColumn(1), -1);
        QVERIFY(tamsel::test::chartShown(*yby()).bandMiddle.empty());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // With costs counted the trials take them: a spread of 0 is the plan
    // after costs to the cent, and the sentence says so.
    void theTrialsTakeTheCostsThatCount()
    {
        QVERIFY(openWithVariation());
        QTest::mouseClick(tamsel::test::showCostsBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        const std::pair<tamsel::CostsField, const char*> costs[] = {
            {tamsel::CostsField::Fee, "1"}, {tamsel::CostsField::FixedFee, "36"}, {tamsel::CostsField::Tax, "28"}};
        for (const auto& [field, text] : costs) {
            QLineEdit* edit = tamsel::test::costsEdit(*yby(), field);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        tamsel::test::partTabs(*yby())->setCurrentWidget(part());
        type("variationSpread", QStringLiteral("0"));
        type("variationTrials", QStringLiteral("5"));
        QTRY_COMPARE_WITH_TIMEOUT(middleOfYear40(), QStringLiteral("$168,772.80"), 20000);
        QCOMPARE(table()->cellText(39, table()->bandColumn(0)), QStringLiteral("$168,772.80"));
        QVERIFY2(named<QLabel>("variationSentence")->text().endsWith(QStringLiteral("The trials take the fees and tax.")),
                 qPrintable(named<QLabel>("variationSentence")->text()));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void aTextThatDoesNotReadIsToldUnderItsBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("spread not a number") << QStringLiteral("variationSpread") << QStringLiteral("1x")
                                             << QStringLiteral("'1x' is not a valid floating point value");
        QTest::newRow("spread above 100") << QStringLiteral("variationSpread") << QStringLiteral("101")
                                          << QStringLiteral("The spread must be from 0 to 100 points");
        QTest::newRow("no trials") << QStringLiteral("variationTrials") << QStringLiteral("0")
                                   << QStringLiteral("The number of trials must be a whole number from 1 to 100000");
        QTest::newRow("too many trials")
            << QStringLiteral("variationTrials") << QStringLiteral("100001")
            << QStringLiteral("The number of trials must be a whole number from 1 to 100000");
        QTest::newRow("seed past 2^64 - 1")
            << QStringLiteral("variationSeed") << QStringLiteral("18446744073709551616")
            << QStringLiteral("The seed must be a whole number from 0 to 18446744073709551615");
    }
    void aTextThatDoesNotReadIsToldUnderItsBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QVERIFY(openWithVariation());
        type(qPrintable(box), text);
        auto* reason = yby()->findChild<QLabel*>(box + QStringLiteral("Problem"));
        QCOMPARE(reason->text(), problem);
        QCOMPARE(QAccessible::queryAccessibleInterface(yby()->findChild<QLineEdit*>(box))->text(QAccessible::Description),
                 problem);
        QCOMPARE(table()->bandColumn(1), -1);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void theLargestSeedReadsAndNewSeedShowsOne()
    {
        QVERIFY(openWithVariation());
        type("variationTrials", QStringLiteral("20"));
        type("variationSeed", QStringLiteral("18446744073709551615"));
        QCOMPARE(named<QLabel>("variationSeedProblem")->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!middleOfYear40().isEmpty(), 20000);
        QTest::mouseClick(named<QPushButton>("newSeed"), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QString seed = named<QLineEdit>("variationSeed")->text();
        QCOMPARE(QString::fromStdString(gui->plan.variationInputs().seed), seed);
        QCOMPARE(named<QLabel>("variationSeedProblem")->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!middleOfYear40().isEmpty(), 20000);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void eachBoxHasItsLetter()
    {
        QVERIFY(openWithVariation());
        const std::pair<Qt::Key, const char*> letters[] = {
            {Qt::Key_C, "variationSpread"}, {Qt::Key_B, "variationTrials"}, {Qt::Key_K, "variationSeed"}};
        for (const auto& [key, name] : letters) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(name));
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

QTEST_MAIN(VariationTest)
#include "gui_variation_test.moc"
