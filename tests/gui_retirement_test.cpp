// The Year by Year window's retirement part on the real widgets: its inputs
// and the rows after the saving years against the core, live updates, ages,
// a text that does not read, the comma locale, what screen readers hear, the
// exports, and (run at scale 1, 1.5 and 2) that nothing is clipped.
#include "gui_fixture.h"
#include "layout_check.h"

#include "calc/numbers/numtext.h"
#include "calc/texts/schedule_texts.h"
#include "calc/texts/schedule_csv.h"
#include "calc/texts/schedule_snapshot.h"
#include "ui/report/report_actions.h"
#include "ui/year_by_year/retirement_part.h"
#include "ui/year_by_year/schedule_chart.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using tamsel::RetirementColumn;
using tamsel::RetirementField;
using tamsel::test::GuiFixture;
using tamsel::test::retype;
using tamsel::test::retirementBox;
using tamsel::test::retirementProblem;
using tamsel::test::retirementSentence;
using tamsel::test::chartShown;
using tamsel::test::untilKindBox;
using tamsel::test::fillIncomeButton;
using tamsel::test::retirementTable;
using tamsel::test::retirementRows;
using tamsel::test::retirementSentenceLabel;

// Drives the retirement part of the window with real clicks and keystrokes and holds what it shows
// against figures worked out afresh from the plan. Most of the tests start with
// openWithRetirement(), which calculates, opens the window and ticks the box for the retirement
// years; before that there may be no window for the helpers to reach. type() then changes an input
// and compareWithCore() checks rows, sentence and chart together. The fixture's plan is what ties
// the sides together: the window writes to it, and the core, the exports and the kept layout are
// read from it. Slots ending in _data supply the rows for the slot of the same name.
class RetirementTest : public tamsel::test::GuiTest {
    Q_OBJECT

private:
    // Null until the window has been opened, which openWithRetirement() checks. part() and the
    // other helpers dereference the result without asking, so they are for use after that.
    tamsel::ui::YearByYearWindow* yby() const { return gui->window->yearByYear(); }
    QWidget* part() const { return tamsel::test::retirementPart(*yby()); }

    // Opens the window after a Calculate and shows the retirement years.
    bool openWithRetirement()
    {
        gui->calculate();
        gui->window->openYearByYear();
        // The null test has to come first, as the wait needs a window. Waiting for it to be active
        // matters because keys and focus go to the active window; a timeout makes the helper
        // return false and the test stop at its QVERIFY.
        if (!yby() || !QTest::qWaitForWindowActive(yby()))
            return false;
        // A click toggles the box rather than setting it, so this relies on the box being clear
        // beforehand. Tests click it once more to hide the part again.
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        return part()->isVisible();
    }

    // For most fields typing alone is expected to update the window. LastsUntil is different: its
    // tests follow the typing with Return or with the button that fills in the income.
    void type(RetirementField field, const QString& text)
    {
        retype(*retirementBox(*yby(), field), text);
    }

    // Every retirement row of the window against the core's drawdown of the
    // inputs the window follows, text for text.
    void compareWithCore()
    {
        // Computed anew from the plan on each call, so a window that missed an update shows up as
        // a difference here.
        const tamsel::RetirementFigures figures = tamsel::retirementFigures(gui->plan);
        const tamsel::RetirementOutcome& want = figures.outcome;
        const tamsel::ui::RetirementTableModel* model = retirementRows(*yby());
        // A failed check leaves only this function: the failure is recorded, but the calling test
        // runs on. The check also keeps the comparisons below from running on an outcome without
        // years, so call this only while the inputs read.
        QVERIFY(want.hasDrawdown());
        QCOMPARE(model->rowCount(), static_cast<int>(want.drawdown.years.size()));
        const tamsel::LocaleSettings& locale = gui->form.form().locale();
        // The cells are asked for by column name, not by position, so Age is compared even when no
        // age is typed and the table has no such column on show.
        for (int r = 0; r < model->rowCount(); ++r)
            for (RetirementColumn c : {RetirementColumn::Year, RetirementColumn::Age, RetirementColumn::Paid,
                                       RetirementColumn::Balance, RetirementColumn::PaidToday,
                                       RetirementColumn::BalanceToday})
                QCOMPARE(model->cellText(r, c),
                         QString::fromStdString(tamsel::retirementCellText(want, static_cast<std::size_t>(r), c,
                                                                           locale)));
        QCOMPARE(retirementSentence(*yby()), QString::fromStdString(figures.sentence));
        // The chart goes on after the saving years to the year the fund is empty.
        const tamsel::ui::ChartData& chart = chartShown(*yby());
        // The chart's retirement line has one point more than there are retirement years: 26 rows
        // make 27 points.
        QCOMPARE(chart.retirement.size(), want.drawdown.years.size() + 1);
        // The year is compared only when the fund really runs out. For a fund that outlasts the
        // rows the last year shown is not an end, and showsAtMostItsYears() expects 0 there.
        if (want.drawdown.end == tamsel::DrawdownEnd::RunsOut)
            QCOMPARE(chart.runsOutYear, static_cast<int>(want.drawdown.years.back().year));
    }

private slots:
    void startsFromThePlanAndGoesOnAfterTheSavingYears()
    {
        QVERIFY(openWithRetirement());
        QCOMPARE(retirementBox(*yby(), RetirementField::Income)->text(), QStringLiteral("3850.37"));
        QCOMPARE(retirementBox(*yby(), RetirementField::Rate)->text(), QStringLiteral("4.00"));
        QCOMPARE(retirementBox(*yby(), RetirementField::Raise)->text(), QStringLiteral("3.00"));
        QCOMPARE(retirementBox(*yby(), RetirementField::AgeNow)->text(), QString());
        // The saving years stay as they were; the retirement years follow.
        QCOMPARE(tamsel::test::scheduleRows(*yby())->rowCount(), 40);
        // The saving years end with 40, so the first row is year 41. 25 years paid in full reach
        // year 65, and the 26th row, year 66, holds the last small payment.
        QCOMPARE(retirementRows(*yby())->rowCount(), 26);
        QCOMPARE(retirementRows(*yby())->cellText(0, RetirementColumn::Year), QStringLiteral("41"));
        QCOMPARE(retirementRows(*yby())->cellText(25, RetirementColumn::Balance), QStringLiteral("$0.00"));
        QCOMPARE(retirementSentence(*yby()), QStringLiteral("At $3,850.37 a year in today's money, the fund pays it in full "
                                                    "for 25 years; the money runs out in year 66, with a last "
                                                    "payment of $0.04."));
        // Set apart: the rows have a band of their own colour.
        QVERIFY(retirementRows(*yby())->index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(chartShown(*yby()).runsOutYear, 66);
        // Only the start and the end of the tip are fixed. The amount between them, the income
        // paid in that year's own money, is left open here and is covered by the row comparison.
        const QString tip = tamsel::ui::chartYearText(chartShown(*yby()), 66);
        QVERIFY2(tip.startsWith(QStringLiteral("Year 66 in retirement\nBalance: $0.00\nIncome paid: $")) &&
                     tip.endsWith(QStringLiteral("\nIncome in today's money: $0.04")),
                 qPrintable(tip));
        // Year 40 is the last saving year, so it must still get the saving tip although the
        // retirement line begins right after it.
        QVERIFY(tamsel::ui::chartYearText(chartShown(*yby()), 40).startsWith(QStringLiteral("Year 40\nFund value")));
        compareWithCore();
        // Hidden again, the chart ends with the saving years.
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby()), Qt::LeftButton);
        QVERIFY(!part()->isVisible());
        QVERIFY(chartShown(*yby()).retirement.empty());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void typedInputsAgesAndTheIncomeThatLasts()
    {
        QVERIFY(openWithRetirement());
        type(RetirementField::Income, QStringLiteral("5000"));
        // Typing marks the income as the user's own. That mark tells it apart from an income that
        // is worked out again when another input changes, as followsTheLocale() expects.
        QVERIFY(gui->plan.retirementInputs().incomeOwn);
        compareWithCore();
        // 5000 a year is more than the 3850.37 the plan started with, so the fund must be empty
        // sooner than after the 26 rows of that income.
        QVERIFY(retirementRows(*yby())->rowCount() < 26);

        // An age turns the years into ages: a column and the sentence.
        type(RetirementField::AgeNow, QStringLiteral("25"));
        QCOMPARE(retirementRows(*yby())->columnCount(), 6);
        // The age in a row is the age now plus the year: 25 + 41 = 66.
        QCOMPARE(retirementRows(*yby())->cellText(0, RetirementColumn::Age), QStringLiteral("66"));
        compareWithCore();
        QVERIFY(retirementSentence(*yby()).contains(QStringLiteral(", at age ")));

        // The income that lasts until an age, then until a count of years.
        struct Case {
            // The index in the box that says how the number is meant: 1 for an age, 0 for a count
            // of years.
            int kind;
            QString until;
            // The text expected in the income box, or empty where the case gives none and only the
            // comparison with the core decides.
            QString income;
        };
        // The first two cases are the same question asked twice: at 25 now, age 90 is year 65,
        // which is 25 years after the 40 of saving. So both must give the same income. The 10
        // years come last because the row count after the loop depends on them.
        for (const Case& c : {Case{1, QStringLiteral("90"), QStringLiteral("3850.37")},
                              Case{0, QStringLiteral("25"), QStringLiteral("3850.37")},
                              Case{0, QStringLiteral("10"), QString()}}) {
            untilKindBox(*yby())->setCurrentIndex(c.kind);
            // Setting the index from code does not emit activated(), which Qt keeps for a choice
            // made by the user, so the signal is sent by hand.
            emit untilKindBox(*yby())->activated(c.kind);
            type(RetirementField::LastsUntil, c.until);
            QTest::mouseClick(fillIncomeButton(*yby()), Qt::LeftButton);
            QCOMPARE(retirementProblem(*yby(), RetirementField::LastsUntil), QString());
            if (!c.income.isEmpty())
                QCOMPARE(retirementBox(*yby(), RetirementField::Income)->text(), c.income);
            compareWithCore();
        }
        // Rounded down to the cent, it pays the 10 years in full.
        QCOMPARE(retirementRows(*yby())->rowCount(), 11);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void textsThatDoNotReadSayWhyBesideTheirBox_data()
    {
        // The field travels as an int and is cast back in the test, which spares registering the
        // enum as a type for test data.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("rate") << static_cast<int>(RetirementField::Rate) << QStringLiteral("4x");
        QTest::newRow("income") << static_cast<int>(RetirementField::Income) << QStringLiteral("12a");
        // This row and the ones below hold proper numbers that are refused for their range, unlike
        // the two above, which are not numbers at all. The two percentages differ on purpose: the
        // rate is tried at -100 itself, the raise just below it.
        QTest::newRow("age") << static_cast<int>(RetirementField::AgeNow) << QStringLiteral("151");
        QTest::newRow("years") << static_cast<int>(RetirementField::LastsUntil) << QStringLiteral("1001");
        QTest::newRow("negative income") << static_cast<int>(RetirementField::Income) << QStringLiteral("-5");
        QTest::newRow("rate -100%") << static_cast<int>(RetirementField::Rate) << QStringLiteral("-100");
        QTest::newRow("raise below -100%") << static_cast<int>(RetirementField::Raise) << QStringLiteral("-100.5");
    }
    void textsThatDoNotReadSayWhyBesideTheirBox()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        const auto f = static_cast<RetirementField>(field);
        QVERIFY(openWithRetirement());
        type(f, text);
        // Said as it is typed, before Enter too.
        QVERIFY(!retirementProblem(*yby(), f).isEmpty());
        // Return is what makes this field act, so the message has to survive the key as well as
        // the typing.
        if (f == RetirementField::LastsUntil)
            QTest::keyClick(retirementBox(*yby(), f), Qt::Key_Return);
        // Said in the window beside the box: no dialog, and the focus stays.
        QVERIFY(!retirementProblem(*yby(), f).isEmpty());
        // The message label is found by the box's object name with "Problem" added. Renaming one
        // without the other breaks this lookup.
        QVERIFY(part()->findChild<QLabel*>(retirementBox(*yby(), f)->objectName() + QStringLiteral("Problem"))->isVisible());
        QCOMPARE(retirementBox(*yby(), f)->accessibleDescription(), retirementProblem(*yby(), f));
        QCOMPARE(QApplication::focusWidget(), retirementBox(*yby(), f));
        // A bad LastsUntil does not empty the table, because it only serves to work out an income;
        // the years are drawn from the other inputs. For those, one that does not read must leave
        // no rows and a sentence that asks for the correction.
        if (f != RetirementField::LastsUntil) {
            QCOMPARE(retirementRows(*yby())->rowCount(), 0);
            QCOMPARE(retirementSentence(*yby()),
                     QStringLiteral("Correct the retirement input marked below to see how long the fund lasts."));
        }
        // Put right, the message goes.
        type(f, f == RetirementField::AgeNow ? QStringLiteral("30") : QStringLiteral("20"));
        QCOMPARE(retirementProblem(*yby(), f), QString());
        // Return on a good text must not bring the message back.
        if (f == RetirementField::LastsUntil)
            QTest::keyClick(retirementBox(*yby(), f), Qt::Key_Return);
        QCOMPARE(retirementProblem(*yby(), f), QString());
        compareWithCore();
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // A fund that lasts past the years shown: at most 100 of them, none past
    // age 120, and the sentence says that the money lasts beyond them.
    void showsAtMostItsYears_data()
    {
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("age");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("sentence");
        // The 100 rows follow 40 years of saving, so the last one is year 140.
        QTest::newRow("lasts beyond 1,000 years") << "0" << "" << 100
                                                  << "At $0.00 a year in today's money, the money lasts beyond year "
                                                     "140, the last of the 100 years of retirement shown.";
        // The fund does end here, but after the rows do. As the sentence still has money beyond
        // year 140, the 121 in the name counts years of retirement, not years of the plan.
        QTest::newRow("runs out in year 121") << "1200" << "" << 100
                                              << "At $1,200.00 a year in today's money, the money lasts beyond year "
                                                 "140, the last of the 100 years of retirement shown.";
        // Someone aged 60 now is 120 in year 60, and 60 - 40 leaves 20 rows, well before the limit
        // of 100 applies.
        QTest::newRow("to age 120") << "0" << "60" << 20
                                    << "At $0.00 a year in today's money, the money lasts beyond year 60, at age 120, "
                                       "the last of the 20 years of retirement shown.";
    }
    void showsAtMostItsYears()
    {
        QFETCH(QString, income);
        QFETCH(QString, age);
        QFETCH(int, rows);
        QFETCH(QString, sentence);
        QVERIFY(openWithRetirement());
        // Income and age are both typed before anything is compared, since the number of rows
        // depends on the two together.
        type(RetirementField::Income, income);
        type(RetirementField::AgeNow, age);
        QCOMPARE(retirementRows(*yby())->rowCount(), rows);
        QCOMPARE(retirementSentence(*yby()), sentence);
        compareWithCore();
        // The chart ends there too, with no mark of an empty fund.
        QCOMPARE(chartShown(*yby()).retirement.size(), static_cast<std::size_t>(rows + 1));
        QCOMPARE(chartShown(*yby()).runsOutYear, 0);
        const int columns = retirementRows(*yby())->columnCount();
        // The last row is searched for an E, the sign of a number written with an exponent, since
        // after so many years of growth the balance is at its longest. retirementColumn() turns
        // the position into a column, which depends on whether an age was given.
        for (int c = 0; c < columns; ++c)
            QVERIFY(!retirementRows(*yby())->cellText(rows - 1, tamsel::retirementColumn(c, !age.isEmpty())).contains('E'));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void followsCalculateAndTheInflationRate()
    {
        QVERIFY(openWithRetirement());
        // The retirement window is the active one after opening. The keys below are sent to the
        // widget with the focus, so the main window must be active again first.
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        const QString before = retirementRows(*yby())->cellText(0, RetirementColumn::Balance);

        // A new inflation rate: the raise follows it, and today's money.
        QTest::mouseClick(gui->edit("se_IRate"), Qt::LeftButton);
        // With the old text selected a single key replaces it, which makes the rate exactly 5.
        gui->edit("se_IRate")->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCoreApplication::processEvents();
        // The raise was never typed, so it takes over the new inflation rate without a Calculate.
        QCOMPARE(retirementBox(*yby(), RetirementField::Raise)->text(), QStringLiteral("5.00"));
        compareWithCore();

        // A Calculate at another rate: the fund rate follows the last period.
        QTest::mouseClick(gui->edit("se_Rate"), Qt::LeftButton);
        gui->edit("se_Rate")->selectAll();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_6);
        // The fund rate, unlike the raise, is looked at only after a Calculate.
        gui->calculate();
        QCOMPARE(retirementBox(*yby(), RetirementField::Rate)->text(), QStringLiteral("6.00"));
        QVERIFY(retirementRows(*yby())->cellText(0, RetirementColumn::Balance) != before);
        compareWithCore();

        // An income the user typed stays through both.
        type(RetirementField::Income, QStringLiteral("1000"));
        // Typing the income was done in the other window, so the main window is brought back
        // before the next Calculate.
        gui->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(gui->window.get()));
        gui->calculate();
        // The text is also left as typed, not rewritten as 1000.00.
        QCOMPARE(retirementBox(*yby(), RetirementField::Income)->text(), QStringLiteral("1000"));
        compareWithCore();
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void followsTheLocale_data()
    {
        QTest::addColumn<bool>("german");
        QTest::newRow("en_US") << false;
        QTest::newRow("de_DE") << true;
    }
    void followsTheLocale()
    {
        QFETCH(bool, german);
        if (german) {
            // The old fixture must be gone before the new one is built. With the assignment alone,
            // the new one would be constructed while the old still lived, and two main windows
            // would exist at once.
            gui.reset();
            gui = std::make_unique<GuiFixture>(tamsel::test::germanSettings());
            QVERIFY(gui->start());
        }
        QVERIFY(openWithRetirement());
        QCOMPARE(retirementBox(*yby(), RetirementField::Income)->text(),
                 german ? QStringLiteral("3850,37") : QStringLiteral("3850.37"));
        // The decimal sign has to be the one of the locale, so the same rate is typed with a comma
        // in the German run.
        type(RetirementField::Rate, german ? QStringLiteral("4,5") : QStringLiteral("4.5"));
        QCOMPARE(retirementProblem(*yby(), RetirementField::Rate), QString());
        compareWithCore();
        QVERIFY(retirementRows(*yby())->cellText(0, RetirementColumn::Paid)
                    .endsWith(german ? QStringLiteral(" \u20AC") : QStringLiteral("")));
        // The income not typed follows the rate typed.
        const tamsel::RetirementOutcome outcome = tamsel::retirementFigures(gui->plan).outcome;
        // Guards the dereferences below: the outcome carries rates only when they could be worked
        // out.
        QVERIFY(outcome.rates);
        const QString income =
            QString::fromStdString(tamsel::moneyText(outcome.rates->income, gui->form.form().locale()));
        QVERIFY(income.endsWith(german ? QStringLiteral(" \u20AC") : QStringLiteral("")));
        QVERIFY(retirementSentence(*yby()).startsWith(QStringLiteral("At ") + income + QStringLiteral(" a year")));
        // The same income appears in two forms: with the currency sign in the sentence, as a bare
        // number in the box, where it can be edited.
        QCOMPARE(retirementBox(*yby(), RetirementField::Income)->text(),
                 QString::fromStdString(tamsel::fixedText(outcome.rates->income, gui->form.form().locale())));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void screenReadersHearTheSentence()
    {
        QVERIFY(openWithRetirement());
        QLabel* sentence = retirementSentenceLabel(*yby());
        // Kept for the whole test, so the check at the end shows that the same interface gives the
        // new sentence and not the one it was first asked for.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(sentence);
        QVERIFY(iface);
        // The name stays fixed and says what the label is about, while the sentence itself, which
        // changes, is the description.
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("How long the fund lasts"));
        QCOMPARE(iface->text(QAccessible::Description), retirementSentence(*yby()));
        QCOMPARE(QAccessible::queryAccessibleInterface(retirementBox(*yby(), RetirementField::Income))
                     ->text(QAccessible::Name),
                 QStringLiteral("Yearly income in today's money"));
        // The new sentence is what a screen reader is told of (the event
        // itself needs a platform with accessibility, which offscreen lacks).
        const QString before = retirementSentence(*yby());
        type(RetirementField::Income, QStringLiteral("3000"));
        QVERIFY(retirementSentence(*yby()) != before);
        QCOMPARE(iface->text(QAccessible::Description), retirementSentence(*yby()));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void exportsCarryTheRetirementYears()
    {
        QVERIFY(openWithRetirement());
        type(RetirementField::AgeNow, QStringLiteral("25"));
        const tamsel::ScheduleSnapshot view = tamsel::scheduleSnapshot(gui->plan);
        const std::string csv = tamsel::scheduleCsv(view);
        // The saving years' file as before, then the retirement section.
        const std::string saving = tamsel::scheduleCsv(view.current);
        QCOMPARE(csv.substr(0, saving.size()), saving);
        // What is left begins with a line break, so the first entry of the split is the empty line
        // between the two sections.
        const QStringList lines = QString::fromStdString(csv.substr(saving.size())).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 4), (QStringList{QString(),
                                                QStringLiteral("Retirement income today,Fund rate in retirement %,"
                                                               "Yearly raise %,Age now"),
                                                QStringLiteral("3850.37,4.00,3.00,25"), QString()}));
        QCOMPARE(lines[4], QStringLiteral("Year,Age,Income paid,Balance,Income in today's money,"
                                          "Balance in today's money"));
        // Year 41 at age 66, from the age of 25 typed above.
        QVERIFY(lines[5].startsWith(QStringLiteral("41,66,")));
        // Four lines up to the second blank one, the header, 26 years, a line between, the
        // sentence, and the empty entry that a split leaves after the last line break. That puts
        // the sentence at index 32.
        QCOMPARE(lines.size(), 4 + 1 + 26 + 1 + 1 + 1);
        // The sentence has commas of its own, so it stands in quotes to remain one CSV field.
        QCOMPARE(lines[32], QStringLiteral("\"") + retirementSentence(*yby()) + QStringLiteral("\""));

        const tamsel::ui::ReportContent report = tamsel::ui::currentReport(gui->plan);
        QCOMPARE(report.retirementSentence, retirementSentence(*yby()));
        QCOMPARE(report.retirementRows.size(), std::size_t(26));
        QCOMPARE(report.retirementRows[0][1], QStringLiteral("66"));
        QVERIFY(report.retirementInputs.contains(QStringLiteral("Age now: 25")));
        QBuffer pdf;
        // The report is written to memory, so no file is left behind. Only a result above zero is
        // asked for; the content is checked through the report above.
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        QVERIFY(tamsel::ui::writeReportPdf(pdf, report) > 0);

        tamsel::ui::copyResults(gui->plan);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.contains(QStringLiteral("Yearly income in today's money: $3,850.37\n")));
        QVERIFY(copied.endsWith(retirementSentence(*yby()) + QLatin1Char('\n')));

        // Not shown, nothing of it is saved.
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby()), Qt::LeftButton);
        // The snapshot is built from the plan alone, so clearing the box must have reached the
        // plan for the section to be gone.
        QCOMPARE(tamsel::scheduleCsv(tamsel::scheduleSnapshot(gui->plan)), saving);
        QVERIFY(tamsel::ui::currentReport(gui->plan).retirementSentence.isEmpty());
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Each part has the room under the chart: at the window's own size and
    // at the smallest it allows, at this scale, the chart, the five boxes,
    // the sentence and five rows of each table are all there unclipped; and
    // the returns that vary, on into retirement, with their boxes, their
    // sentences and the small chart of the share still paying.
    void everyPartIsReadableAtTheSmallestSize_data()
    {
        QTest::addColumn<bool>("smallest");
        QTest::newRow("as opened") << false;
        QTest::newRow("smallest") << true;
    }
    void everyPartIsReadableAtTheSmallestSize()
    {
        QFETCH(bool, smallest);
        QVERIFY(openWithRetirement());
        // An age adds a column and lengthens the sentence, which makes the layout tighter than it
        // is at the start.
        type(RetirementField::AgeNow, QStringLiteral("25"));
        QTest::mouseClick(yby()->findChild<QCheckBox*>(QStringLiteral("showVariation")), Qt::LeftButton);
        QWidget* variation = yby()->findChild<QWidget*>(QStringLiteral("variation"));
        QVERIFY(variation);
        auto* trials = yby()->findChild<QLineEdit*>(QStringLiteral("variationTrials"));
        trials->selectAll();
        QTest::keyClicks(trials, QStringLiteral("200"));
        // The results arrive some time after the typing, so this waits up to 20 seconds for their
        // sentence. Measuring earlier would miss widgets that still have to find room. The small
        // number of trials keeps the wait short.
        QTRY_VERIFY_WITH_TIMEOUT(yby()->findChild<QLabel*>(QStringLiteral("variationLastsSentence"))->isVisible(), 20000);
        // Done only now, as the smallest size depends on what is shown, and the parts and
        // sentences above have just been added.
        if (smallest)
            yby()->resize(yby()->minimumSizeHint());
        QCoreApplication::processEvents();
        // Problems are gathered and reported together at the end, so one run at a given scale
        // names all that were found.
        QStringList problems;
        const QSize size = yby()->size();
        if (size.width() < yby()->minimumSizeHint().width() || size.height() < yby()->minimumSizeHint().height())
            problems << QStringLiteral("the window is smaller than its layout needs");
        if (tamsel::test::scheduleChart(*yby())->height() < tamsel::test::scheduleChart(*yby())->minimumSizeHint().height())
            problems << QStringLiteral("the chart is %1 high").arg(tamsel::test::scheduleChart(*yby())->height());
        // Counts whole rows only, by integer division: 130 pixels at 24 a row give 5. The lower
        // limit of 1 prevents a division by zero.
        auto rowsShown = [](const QTableView* table) {
            return table->viewport()->height() / std::max(1, table->verticalHeader()->defaultSectionSize());
        };
        auto* assumptions = yby()->findChild<QScrollArea*>(QStringLiteral("assumptionsArea"));
        // A page has to be in front to be laid out at its real size. The order matters too: the
        // varying returns come last and are still in front when their widgets are measured after
        // the loop.
        for (QWidget* page : {static_cast<QWidget*>(part()), static_cast<QWidget*>(tamsel::test::scheduleTable(*yby())), variation}) {
            tamsel::test::partTabs(*yby())->setCurrentWidget(page);
            QCoreApplication::processEvents();
            // The page of the varying returns has no table to count rows in, hence the null.
            const QTableView* table = page == part() ? retirementTable(*yby())
                                      : page == variation ? nullptr
                                                          : static_cast<QTableView*>(tamsel::test::scheduleTable(*yby()));
            if (table && rowsShown(table) < 5)
                problems << QStringLiteral("%1 shows %2 rows").arg(table->objectName()).arg(rowsShown(table));
            problems << tamsel::test::layoutProblems({yby(), assumptions->viewport(), page});
        }
        // Wholly inside its part, and a sentence as high as its text.
        auto cutOff = [&](QWidget* page, const QWidget* w) {
            if (!page->rect().contains(QRect(w->mapTo(page, QPoint()), w->size())))
                problems << w->objectName() + QStringLiteral(" is cut off");
            if (auto* label = qobject_cast<const QLabel*>(w); label && label->height() < label->heightForWidth(label->width()))
                problems << w->objectName() + QStringLiteral(" is not high enough for its text");
        };
        for (const char* name : {"variationSpread", "variationTrials", "variationSeed", "newSeed", "variationLasts",
                                 "variationSentence", "variationLastsSentence"})
            cutOff(variation, yby()->findChild<QWidget*>(QString::fromLatin1(name)));
        const QWidget* lasts = yby()->findChild<QWidget*>(QStringLiteral("variationLasts"));
        if (lasts->height() < lasts->minimumSizeHint().height())
            problems << QStringLiteral("the small chart is %1 high").arg(lasts->height());
        // Brought to the front again before its boxes are measured, since the loop above left
        // another page there.
        tamsel::test::partTabs(*yby())->setCurrentWidget(part());
        QCoreApplication::processEvents();
        for (const RetirementField f : {RetirementField::Income, RetirementField::Rate, RetirementField::Raise,
                                        RetirementField::AgeNow, RetirementField::LastsUntil})
            cutOff(part(), retirementBox(*yby(), f));
        cutOff(part(), retirementSentenceLabel(*yby()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The line between the chart and the parts, and the part in front, are
    // kept in the plan: what the user sets stays, and a layout the plan
    // holds (from a file) is shown.
    void theLayoutIsKeptInTheForm()
    {
        QVERIFY(openWithRetirement());
        // Showing the retirement years also brings their tab to the front, and the plan already
        // knows it.
        QCOMPARE(gui->plan.yearByYearLayout().part, tamsel::YearByYearPart::RetirementYears);
        tamsel::test::partTabs(*yby())->setCurrentWidget(tamsel::test::scheduleTable(*yby()));
        QCOMPARE(gui->plan.yearByYearLayout().part, tamsel::YearByYearPart::SavingYears);

        // The user drags the line down.
        // Room to move it, and the chart at the form's share.
        yby()->resize(yby()->width(), yby()->minimumSizeHint().height() + 300);
        QCoreApplication::processEvents();
        QList<int> sizes = tamsel::test::partSplitter(*yby())->sizes();
        // Shares are in thousandths of the height of both panes, so 270 of 600 pixels are 450. The
        // tolerance of 2 allows for whole pixels.
        QVERIFY(std::abs(tamsel::chartShareOf(sizes[0], sizes[0] + sizes[1], 0) - 450) <= 2);
        // Handle 0 of a QSplitter is always hidden; handle 1 is the line between the first pane
        // and the second.
        QSplitterHandle* handle = tamsel::test::partSplitter(*yby())->handle(1);
        const QPoint from = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        // Built by hand so that it carries the held left button, without which the handle ignores
        // a move. The global position is needed as well, because the handle itself moves during
        // the drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 60)), handle->mapToGlobal(QPointF(from + QPoint(0, 60))),
                         Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, 60));
        sizes = tamsel::test::partSplitter(*yby())->sizes();
        // The share is worked out from the sizes after the drag, so the plan must hold what the
        // window really settled on, not the distance dragged. Moving down enlarges the chart,
        // hence more than 450.
        QCOMPARE(gui->plan.yearByYearLayout().chartShare,
                 tamsel::chartShareOf(sizes[0], sizes[0] + sizes[1], 0));
        QVERIFY(gui->plan.yearByYearLayout().chartShare > 450);

        // A layout the form holds shows at the next refresh.
        gui->plan.yearByYearLayout() = {300, tamsel::YearByYearPart::RetirementYears};
        yby()->refresh();
        const QList<int> now = tamsel::test::partSplitter(*yby())->sizes();
        QVERIFY2(std::abs(now[0] * 1000 / (now[0] + now[1]) - 300) <= 5, qPrintable(QString::number(now[0])));
        QCOMPARE(tamsel::test::partTabs(*yby())->currentWidget(), static_cast<QWidget*>(part()));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void textsFitAtThisScale_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("25 years") << QStringLiteral("start");
        QTest::newRow("ages and a message") << QStringLiteral("problem");
        QTest::newRow("100 years shown") << QStringLiteral("long");
    }
    void textsFitAtThisScale()
    {
        QFETCH(QString, state);
        QVERIFY(openWithRetirement());
        if (state == QStringLiteral("problem")) {
            type(RetirementField::AgeNow, QStringLiteral("30"));
            // A raise that does not read empties the table, so in this state the cell loop has no
            // rows; the headers, the age column and the message are what gets measured.
            type(RetirementField::Raise, QStringLiteral("x"));
        }
        // With no income taken out the fund only grows, which gives the full 100 rows and the
        // longest balances.
        if (state == QStringLiteral("long"))
            type(RetirementField::Income, QStringLiteral("0"));
        QCoreApplication::processEvents();
        auto* assumptions = yby()->findChild<QScrollArea*>(QStringLiteral("assumptionsArea"));
        QStringList problems = tamsel::test::layoutProblems({yby(), assumptions->viewport(), part()});
        const QTableView* table = retirementTable(*yby());
        // Header and cells can have different fonts, so each is measured with its own.
        const QFontMetrics header(table->horizontalHeader()->font());
        const QFontMetrics cells(table->font());
        for (int c = 0; c < retirementRows(*yby())->columnCount(); ++c) {
            const QString caption = retirementRows(*yby())->headerText(c);
            if (header.horizontalAdvance(caption) > table->columnWidth(c))
                problems << QStringLiteral("header \"%1\" in %2").arg(caption).arg(table->columnWidth(c));
            for (int r = 0; r < retirementRows(*yby())->rowCount(); ++r) {
                const QString text = retirementRows(*yby())->index(r, c).data().toString();
                // The 6 pixels leave some room around the bare width of the text.
                if (cells.horizontalAdvance(text) + 6 > table->columnWidth(c)) {
                    problems << QStringLiteral("\"%1\" in %2").arg(text).arg(table->columnWidth(c));
                    // One entry is enough to name a column as too narrow; without the break a long
                    // table would repeat it for row after row.
                    break;
                }
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc include below is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(RetirementTest)
#include "gui_retirement_test.moc"
