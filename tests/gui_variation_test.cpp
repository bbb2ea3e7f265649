// The Year by Year window's returns-that-vary part on the real widgets: the
// example typed into its boxes against the band to the cent (en_US and
// de_DE), on into retirement against the script driver, built only when
// first shown, texts that do not read, the New Seed button, a long run's
// progress, the letters and the room at the smallest size.
#include "gui_fixture.h"
#include "script_runner.h"

#include "calc/plan/costs_plan.h"
#include "calc/texts/variation_texts.h"
#include "ui/year_by_year/retirement_part.h"
#include "ui/year_by_year/lasts_chart.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <QStyle>

#include <map>
#include <sstream>

using tamsel::test::GuiFixture;
using tamsel::test::retype;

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
        retype(*named<QLineEdit>(box), text);
    }

    // The program started again under the de_DE settings.
    bool restartInGerman()
    {
        gui.reset();
        gui = std::make_unique<GuiFixture>(tamsel::test::germanSettings());
        return gui->start();
    }

    static QString digitsOf(QString text) { return text.remove(QRegularExpression(QStringLiteral("[^0-9]"))); }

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
        if (german)
            QVERIFY(restartInGerman());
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
        // Then in today's money: each over 1.03 to the 40th.
        const char* today[][2] = {{"$43,805.40", "43.805,40 \u20AC"},
                                  {"$72,187.77", "72.187,77 \u20AC"},
                                  {"$115,265.81", "115.265,81 \u20AC"}};
        for (int which = 0; which < 3; ++which) {
            QCOMPARE(table()->headerText(table()->bandColumn(3 + which)),
                     QString::fromStdString(tamsel::variationHeader(tamsel::bandColumns[3 + which])));
            QCOMPARE(table()->cellText(39, table()->bandColumn(3 + which)), QString::fromUtf8(today[which][german]));
        }
        // The chart shades the band and draws the middle, year by year.
        const auto& chart = tamsel::test::chartShown(*yby());
        QCOMPARE(chart.bandMiddle.size(), std::size_t(40));
        QVERIFY(chart.bandLow[39] < chart.bandMiddle[39] && chart.bandMiddle[39] < chart.bandHigh[39]);
        auto* sentence = named<QLabel>("variationSentence");
        QVERIFY2(sentence->text().startsWith(QStringLiteral("In 9 of 10 trials the fund is at least ")),
                 qPrintable(sentence->text()));
        QVERIFY2(sentence->text().contains(middle), qPrintable(sentence->text()));
        QCOMPARE(QAccessible::queryAccessibleInterface(sentence)->text(QAccessible::Description), sentence->text());
        // The chart's tooltip lists the year's band after the plan's figures.
        const QString tip = tamsel::ui::chartYearText(chart, 40);
        const QString band =
            german ? QStringLiteral("\nLow of the trials: 142.894,87 \u20AC\nMiddle of the trials: 235.479,24 \u20AC\n"
                                    "High of the trials: 376.001,42 \u20AC")
                   : QStringLiteral("\nLow of the trials: $142,894.87\nMiddle of the trials: $235,479.24\n"
                                    "High of the trials: $376,001.42");
        QVERIFY2(tip.startsWith(QStringLiteral("Year 40\nFund value")) && tip.endsWith(band), qPrintable(tip));
        // Hidden, the table is the plan's alone.
        QTest::mouseClick(named<QCheckBox>("showVariation"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(table()->bandColumn(1), -1);
        QVERIFY(tamsel::test::chartShown(*yby()).bandMiddle.empty());
        QVERIFY(!tamsel::ui::chartYearText(tamsel::test::chartShown(*yby()), 40).contains(QStringLiteral("trials")));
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
        // In today's money, the plan after costs in today's money, every year.
        for (int row = 0; row < 40; ++row)
            for (int which = 3; which < 6; ++which)
                QCOMPARE(table()->cellText(row, table()->bandColumn(which)),
                         table()->cellText(row, tamsel::ScheduleColumn::AfterCostsToday));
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
        // Shown whole, so it can be noted: neither end scrolled out of the box.
        {
            QLineEdit* box = named<QLineEdit>("variationSeed");
            // The text's room: inside the frame and Qt's 2-pixel margins.
            const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
            const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right() -
                             2 * frame - 2 * 2;
            const int needed = box->fontMetrics().horizontalAdvance(box->text());
            QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1 needed, %2 there").arg(needed).arg(room)));
        }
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
            {Qt::Key_B, "variationSpread"}, {Qt::Key_K, "variationTrials"}, {Qt::Key_J, "variationSeed"}};
        for (const auto& [key, name] : letters) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(name));
        }
        // New Seed's letter draws one.
        type("variationSeed", QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(named<QLineEdit>("variationSeed")->text() != QStringLiteral("1"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // With every part shown, no two of the window's letters are the same:
    // the menu bar's, the buttons', the boxes' (through their captions) and
    // the tabs', on every tab.
    void everyLetterInTheWindowIsItsOwn()
    {
        QVERIFY(openWithVariation());
        QTest::mouseClick(tamsel::test::showCostsBox(*yby()), Qt::LeftButton);
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        std::map<QChar, QStringList> owners;
        auto take = [&](const QString& text) {
            const QKeySequence letter = QKeySequence::mnemonic(text);
            if (!letter.isEmpty())
                owners[QChar(letter[0].key())] << text;
        };
        for (QMenuBar* bar : yby()->findChildren<QMenuBar*>())
            for (QAction* top : bar->actions())
                take(top->text());
        for (QAbstractButton* b : yby()->findChildren<QAbstractButton*>())
            take(b->text());
        for (QLabel* l : yby()->findChildren<QLabel*>())
            if (l->buddy())
                take(l->text());
        for (QTabBar* tabs : yby()->findChildren<QTabBar*>())
            for (int i = 0; i < tabs->count(); ++i)
                take(tabs->tabText(i));
        QStringList clashes;
        for (const auto& [letter, texts] : owners)
            if (texts.size() > 1)
                clashes << texts.join(QStringLiteral(" and "));
        QVERIFY(owners.count(QChar(u'S')));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // With the retirement years shown the trials go on into retirement: the
    // band on the chart, the share still paying in the small chart, year by
    // year, and the sentence, all as the script driver's `lasts` gives them
    // for the part's inputs (the start plan's income that lasts 25 years,
    // $3,850.37 in today's money, at 4 % raised 3 %).
    void theShareStillPayingIsShown_data() { theExampleToTheCent_data(); }
    void theShareStillPayingIsShown()
    {
        QFETCH(bool, german);
        if (german)
            QVERIFY(restartInGerman());
        QVERIFY(openWithVariation());
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        tamsel::test::partTabs(*yby())->setCurrentWidget(part());
        type("variationSpread", QStringLiteral("10"));
        type("variationTrials", QStringLiteral("200"));
        type("variationSeed", QStringLiteral("1"));
        auto* sentence = named<QLabel>("variationLastsSentence");
        const QString expected =
            german ? QStringLiteral("The income of 3.850,37 \u20AC a year in today's money lasts until year 65 in 63 of "
                                    "200 trials (31,5 %).")
                   : QStringLiteral("The income of $3,850.37 a year in today's money lasts until year 65 in 63 of 200 "
                                    "trials (31.5 %).");
        QTRY_COMPARE_WITH_TIMEOUT(sentence->text(), expected, 20000);
        QVERIFY(sentence->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(sentence)->text(QAccessible::Description), expected);

        // The driver, for the same plan and inputs.
        std::ostringstream out;
        tamsel::ScriptSession driver(out);
        if (german)
            driver.line("locale , . \u20AC 3 8");
        for (const char* line : {"start", "key Alt+C", "vary 10 200 1"})
            driver.line(line);
        driver.line(german ? "lasts 3850,37 4 3 25" : "lasts 3850.37 4 3 25");
        const QStringList lines = QString::fromStdString(out.str()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(german ? QStringLiteral("lasts: 63 of 200 trials pay 25 years (31,5 %)")
                                      : QStringLiteral("lasts: 63 of 200 trials pay 25 years (31.5 %)")));
        const QRegularExpression yearLine(QStringLiteral("^(\\d+): year (\\d+), paying (\\d+), low (.+), middle (.+), high (.+)$"));
        auto* lasts = named<tamsel::ui::LastsChart>("variationLasts");
        QVERIFY(lasts->isVisible());
        QCOMPARE(lasts->trials(), 200u);
        QCOMPARE(lasts->years().size(), std::size_t(25));
        const auto& chart = tamsel::test::chartShown(*yby());
        QCOMPARE(chart.bandHigh.size(), std::size_t(65)); // 40 saving years, 25 in retirement
        int matched = 0;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = yearLine.match(line);
            if (!m.hasMatch())
                continue;
            const auto k = static_cast<std::size_t>(m.captured(1).toInt());
            QVERIFY(k >= 1 && k <= 25);
            const tamsel::LastsYear& y = lasts->years()[k - 1];
            QCOMPARE(y.year, m.captured(2).toLongLong());
            QCOMPARE(y.paying, m.captured(3).toUInt());
            // The chart's band in retirement: the driver's figures, in a
            // locale-neutral form for doubles.
            const QString high = QString(m.captured(6)).remove(QLatin1Char('.')).remove(QLatin1Char(','));
            QCOMPARE(qRound64(chart.bandHigh[39 + k] * 100), high.toLongLong());
            // The retirement table's band and trials paying: the driver's
            // figures, digit for digit.
            const auto* table = tamsel::test::retirementRows(*yby());
            const int row = static_cast<int>(k) - 1;
            const std::pair<tamsel::VariationColumn, int> columns[] = {{tamsel::VariationColumn::Low, 4},
                                                                       {tamsel::VariationColumn::Middle, 5},
                                                                       {tamsel::VariationColumn::High, 6},
                                                                       {tamsel::VariationColumn::Paying, 3}};
            for (const auto& [column, captured] : columns)
                QCOMPARE(digitsOf(table->cellText(row, column)), digitsOf(m.captured(captured)));
            ++matched;
        }
        QCOMPARE(matched, 25);
        QCOMPARE(lasts->years()[24].paying, 63u);
        QCOMPARE(tamsel::test::retirementRows(*yby())->cellText(24, tamsel::VariationColumn::Share),
                 german ? QStringLiteral("31,5 %") : QStringLiteral("31.5 %"));
        // The chart's tooltip: the band after the drawdown's figures while
        // the trials go on (year 41 and 65), none after them (year 66, the
        // drawdown's last).
        const struct {
            int year;
            const char* high; // its digits
        } tips[] = {{41, "39995044"}, {65, "29523489"}, {66, nullptr}};
        for (const auto& t : tips) {
            const QStringList tip = tamsel::ui::chartYearText(chart, t.year).split(QLatin1Char('\n'));
            QVERIFY2(tip.front().startsWith(QStringLiteral("Year %1 in retirement").arg(t.year)), qPrintable(tip.front()));
            const QString last = tip.back();
            if (t.high) {
                QVERIFY2(last.startsWith(QStringLiteral("High of the trials: ")), qPrintable(last));
                QCOMPARE(digitsOf(last), QString::fromLatin1(t.high));
                QVERIFY(tip[tip.size() - 3].startsWith(QStringLiteral("Low of the trials: ")));
            } else {
                QVERIFY2(!tip.join(QLatin1Char('\n')).contains(QStringLiteral("trials")), qPrintable(last));
            }
        }
        QVERIFY(lasts->accessibleDescription().contains(german ? QStringLiteral("63 of 200 trials still paying (31,5 %)")
                                                               : QStringLiteral("63 of 200 trials still paying (31.5 %)")));

        // Retirement hidden again: neither the sentence nor the small chart.
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby()), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!middleOfYear40().isEmpty(), 20000);
        QVERIFY(!sentence->isVisible());
        QVERIFY(!lasts->isVisible());
        QCOMPARE(tamsel::test::chartShown(*yby()).bandHigh.size(), std::size_t(40));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The retirement table adds the trials' band (in the money of each year
    // and in today's) and the trials still paying, year for year as the
    // core has them, and goes on as far as the drawdown or the trials go:
    // the plan's income empties the fund the year after the 25 the trials
    // run; a larger one empties it years before.
    void theRetirementTableAddsTheTrials_data()
    {
        QTest::addColumn<QString>("income");
        QTest::addColumn<bool>("runsOutFirst");
        QTest::newRow("the income that lasts") << QString() << false;
        QTest::newRow("an income that runs out first") << QStringLiteral("9000") << true;
    }
    void theRetirementTableAddsTheTrials()
    {
        QFETCH(QString, income);
        QFETCH(bool, runsOutFirst);
        QVERIFY(openWithVariation());
        type("variationTrials", QStringLiteral("200"));
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        if (!income.isEmpty()) {
            QLineEdit* edit = tamsel::test::retirementBox(*yby(), tamsel::RetirementField::Income);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, income);
        }
        tamsel::test::retirementBox(*yby(), tamsel::RetirementField::AgeNow)->setFocus();
        QTest::keyClicks(tamsel::test::retirementBox(*yby(), tamsel::RetirementField::AgeNow), QStringLiteral("25"));
        const auto* table = tamsel::test::retirementRows(*yby());
        QTRY_VERIFY_WITH_TIMEOUT(table->bandColumn(tamsel::VariationColumn::Share) >= 0, 20000);

        const std::optional<tamsel::VariationFigures> core = tamsel::variationFigures(gui->plan);
        QVERIFY(core.has_value());
        const std::vector<tamsel::VariationRow> trials = tamsel::variationRetirementRows(core->outcome);
        QCOMPARE(trials.size(), std::size_t(25));
        const std::size_t drawdown = table->outcome().drawdown.years.size();
        QCOMPARE(drawdown < trials.size(), runsOutFirst);
        QCOMPARE(table->rowCount(), static_cast<int>(std::max(drawdown, trials.size())));
        const tamsel::LocaleSettings& locale = gui->form.form().locale();
        for (int row = 0; row < table->rowCount(); ++row) {
            const auto r = static_cast<std::size_t>(row);
            QCOMPARE(table->cellText(row, tamsel::RetirementColumn::Year), QString::number(41 + row));
            QCOMPARE(table->cellText(row, tamsel::RetirementColumn::Age), QString::number(25 + 41 + row));
            QCOMPARE(table->cellText(row, tamsel::RetirementColumn::Balance).isEmpty(), r >= drawdown);
            for (const tamsel::VariationColumn column :
                 {tamsel::VariationColumn::Low, tamsel::VariationColumn::Middle, tamsel::VariationColumn::High,
                  tamsel::VariationColumn::LowToday, tamsel::VariationColumn::MiddleToday,
                  tamsel::VariationColumn::HighToday, tamsel::VariationColumn::Paying, tamsel::VariationColumn::Share})
                QCOMPARE(table->cellText(row, column),
                         r < trials.size()
                             ? QString::fromStdString(tamsel::variationCellText(trials[r], column, 200, locale))
                             : QString());
        }
        QCOMPARE(table->headerText(table->bandColumn(tamsel::VariationColumn::Paying)), QStringLiteral("Trials paying"));

        // The part hidden: the table is the drawdown's alone again.
        QTest::mouseClick(named<QCheckBox>("showVariation"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(table->bandColumn(tamsel::VariationColumn::Low), -1);
        QCOMPARE(table->rowCount(), static_cast<int>(drawdown));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // A run over a second shows how far it is, and a change of input stops
    // it and starts the trials again at once.
    void aLongRunShowsItsProgressAndAChangeStartsAgain()
    {
        // A chain of ten 100-year periods, each re-invested into the next.
        gui->expectDialog([](QWidget* box) { qobject_cast<QMessageBox*>(box)->accept(); });
        QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        gui->enter("se_time", QStringLiteral("100"));
        for (int i = 0; i < 9; ++i)
            gui->calculate();
        QVERIFY(openWithVariation());
        type("variationTrials", QStringLiteral("100000"));
        auto* bar = named<QProgressBar>("variationProgress");
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 30000);
        QCOMPARE(named<QLabel>("variationSentence")->text(), QStringLiteral("Working out the trials..."));
        // The window still answers: a box takes what is typed.
        type("variationTrials", QStringLiteral("20"));
        QCOMPARE(named<QLineEdit>("variationTrials")->text(), QStringLiteral("20"));
        QTRY_VERIFY_WITH_TIMEOUT(named<QLabel>("variationSentence")->text().startsWith(QStringLiteral("In 9 of 10")),
                                 20000);
        QVERIFY(!bar->isVisible());
        QCOMPARE(tamsel::test::chartShown(*yby()).bandHigh.size(), std::size_t(1000));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The tab in front is kept with the plan, and a plan's layout brings it
    // to the front.
    void theTabInFrontIsKeptInThePlan()
    {
        QVERIFY(openWithVariation());
        QCOMPARE(gui->plan.yearByYearLayout().part, tamsel::YearByYearPart::ReturnsThatVary);
        tamsel::test::partTabs(*yby())->setCurrentWidget(tamsel::test::scheduleTable(*yby()));
        QCOMPARE(gui->plan.yearByYearLayout().part, tamsel::YearByYearPart::SavingYears);
        gui->plan.yearByYearLayout().part = tamsel::YearByYearPart::ReturnsThatVary;
        yby()->refresh();
        QCOMPARE(tamsel::test::partTabs(*yby())->currentWidget(), part());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

QTEST_MAIN(VariationTest)
#include "gui_variation_test.moc"
