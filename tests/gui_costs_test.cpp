// The Year by Year window's fees-and-tax part on the real widgets: the
// example typed into its boxes against the figures to the cent (en_US and
// de_DE), hiding and showing again, texts that do not read, what screen
// readers hear, the retirement years and the pinned plan after costs, and a
// plan saved with the part shown.
#include "gui_fixture.h"

#include "calc/numbers/numtext.h"
#include "calc/plan/costs_plan.h"
#include "calc/texts/plan_file.h"
#include "calc/texts/schedule_snapshot.h"
#include "ui/year_by_year/costs_part.h"
#include "ui/year_by_year/retirement_part.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tamsel::CostsField;
using tamsel::ScheduleColumn;
using tamsel::test::GuiFixture;
using tamsel::test::retype;
using tamsel::test::retirementSentence;
using tamsel::test::chartShown;
using tamsel::test::costsEdit;
using tamsel::test::costsProblem;
using tamsel::test::costsSentence;
using tamsel::test::costsSentenceLabel;

// Works the fees-and-tax part through the real Year by Year window and checks each place its
// figures reach: table, sentence, chart, retirement years, pinned plan, plan file and CSV. Tests
// begin with openWithCosts, which calculates, opens the window and ticks the box, and usually go
// on with typeExample, whose three inputs lead to the 168,772.80 seen throughout. Ticking the box
// again hides the part, which must leave the plain plan while keeping the texts. Changes are read
// after processEvents, so that queued updates have run.
class CostsTest : public tamsel::test::GuiTest {
    Q_OBJECT

private:
    // Looked up on each call instead of being kept, because two tests replace gui and the window
    // does not exist until it is opened.
    tamsel::ui::YearByYearWindow* yby() const { return gui->window->yearByYear(); }
    QWidget* part() const { return tamsel::test::costsPart(*yby()); }
    tamsel::ui::ScheduleTableModel* table() const { return tamsel::test::scheduleRows(*yby()); }

    // Opens the window after a Calculate of the start plan and shows the costs.
    bool openWithCosts()
    {
        // Calculate comes first so that the table has years to show when the window opens.
        gui->calculate();
        gui->window->openYearByYear();
        // The window has to be active, because later keystrokes go to the application's focus
        // widget.
        if (!yby() || !QTest::qWaitForWindowActive(yby()))
            return false;
        // Also means that this helper works once per fixture: a second call finds the part already
        // built and returns false.
        if (part())
            return false; // built only when first shown
        QTest::mouseClick(tamsel::test::showCostsBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        return part() && part()->isVisible();
    }

    void type(CostsField field, const QString& text)
    {
        retype(*costsEdit(*yby(), field), text);
    }

    // A yearly fee of 1%, a fixed fee of 36 a year and 28% tax on earnings. The expected figures
    // in this class and the golden CSV come from these three, so changing one means changing them
    // all.
    void typeExample()
    {
        type(CostsField::Fee, QStringLiteral("1"));
        type(CostsField::FixedFee, QStringLiteral("36"));
        type(CostsField::Tax, QStringLiteral("28"));
    }

    // Takes both spellings of an amount and adds the currency sign where the locale puts it:
    // "$277,610.39", or "277.610,39 €" with a space before the sign.
    static QString money(bool german, const char* en, const char* de)
    {
        return german ? QString::fromUtf8(de) + QStringLiteral(" \u20AC") : QStringLiteral("$") + QLatin1String(en);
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
            // The old fixture is destroyed first; assigning alone would build the second one while
            // the first was still alive.
            gui.reset();
            gui = std::make_unique<GuiFixture>(tamsel::test::germanSettings());
            QVERIFY(gui->start());
        }
        QVERIFY(openWithCosts());
        QCOMPARE(tamsel::test::partTabs(*yby())->currentWidget(), part());
        typeExample();
        for (const CostsField f : {CostsField::Fee, CostsField::FixedFee, CostsField::Tax})
            QCOMPARE(costsProblem(*yby(), f), QString());
        // One row for each year of the 40-year term, so row 39 is the last year, whose figures are
        // checked below.
        QCOMPARE(table()->rowCount(), 40);
        QCOMPARE(table()->headerText(ScheduleColumn::AfterCosts), QStringLiteral("After costs"));
        // The last row has to add up: 277,610.39 before costs less 168,772.80 after them leaves
        // the 108,837.59 of costs to date.
        QCOMPARE(table()->cellText(39, ScheduleColumn::Value), money(german, "277,610.39", "277.610,39"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::AfterCosts), money(german, "168,772.80", "168.772,80"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::CostsToDate), money(german, "108,837.59", "108.837,59"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::AfterCostsToday), money(german, "51,738.46", "51.738,46"));
        // Searched for figures instead of compared whole, so the wording may change freely. The
        // two smaller amounts, 45,609.82 and 63,227.77, add up to the 108,837.59, and that is
        // 39.2% of 277,610.39.
        const QString sentence = costsSentence(*yby());
        for (const QString& figure : {money(german, "168,772.80", "168.772,80"), money(german, "108,837.59", "108.837,59"),
                                      money(german, "45,609.82", "45.609,82"), money(german, "63,227.77", "63.227,77"),
                                      german ? QStringLiteral("39,2%") : QStringLiteral("39.2%")})
            QVERIFY2(sentence.contains(figure), qPrintable(sentence + QStringLiteral(" lacks ") + figure));
        // The chart draws the fund after costs.
        QCOMPARE(chartShown(*yby()).afterCosts.size(), std::size_t(40));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void hiddenTheWindowShowsThePlanWithoutCosts()
    {
        QVERIFY(openWithCosts());
        typeExample();
        // Counted while the costs are shown; hiding them has to take away exactly the three
        // columns checked in the example: after costs, costs to date and after costs in today's
        // money.
        const int costed = table()->columnCount();
        QTest::mouseClick(tamsel::test::showCostsBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(tamsel::test::partTabs(*yby())->indexOf(part()), -1);
        QCOMPARE(table()->columnCount(), costed - 3);
        QCOMPARE(table()->columnOf(ScheduleColumn::AfterCosts), -1);
        QVERIFY(chartShown(*yby()).afterCosts.empty());
        // The plan keeps two views apart: costsThatCount is empty while the part is hidden, but
        // costsInputs still holds the typed 28.
        QVERIFY(!gui->plan.costsThatCount().any());
        // The texts stay, and count again once shown.
        QCOMPARE(gui->plan.costsInputs().tax, std::string("28"));
        QTest::mouseClick(tamsel::test::showCostsBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Nothing is retyped here, so the figure below can come back only from the texts that were
        // kept.
        QCOMPARE(costsEdit(*yby(), CostsField::Tax)->text(), QStringLiteral("28"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::AfterCosts), QStringLiteral("$168,772.80"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void aTextThatDoesNotReadIsToldUnderItsBox_data()
    {
        // The field travels as a plain int, which needs no metatype registration, and is cast back
        // in the test.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not a number") << int(CostsField::Fee) << QStringLiteral("1x")
                                      << QStringLiteral("'1x' is not a valid floating point value");
        QTest::newRow("empty") << int(CostsField::FixedFee) << QString()
                               << QStringLiteral("'' is not a valid floating point value");
        // The limits are tried just outside: 101 and 100.5 lie above 100, and -1 lies below zero.
        // An empty box counts as a text that does not read, not as zero.
        QTest::newRow("fee above 100") << int(CostsField::Fee) << QStringLiteral("101")
                                       << QStringLiteral("The fee must be from 0 to 100%");
        QTest::newRow("negative fixed fee") << int(CostsField::FixedFee) << QStringLiteral("-1")
                                            << QStringLiteral("The fixed fee cannot be negative");
        QTest::newRow("tax above 100") << int(CostsField::Tax) << QStringLiteral("100.5")
                                       << QStringLiteral("The tax rate must be from 0 to 100%");
    }
    void aTextThatDoesNotReadIsToldUnderItsBox()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QVERIFY(openWithCosts());
        // Fills all three boxes with texts that read, so the one typed over below is the only
        // problem, and the costs columns are there to disappear.
        typeExample();
        const auto f = static_cast<CostsField>(field);
        type(f, text);
        QCOMPARE(costsProblem(*yby(), f), problem);
        // The message is also the box's accessible description, so it is heard when the box gets
        // the focus and not only seen under it.
        QCOMPARE(QAccessible::queryAccessibleInterface(costsEdit(*yby(), f))->text(QAccessible::Description), problem);
        // No costs count until it reads: the plan without them, no dialog.
        QCOMPARE(table()->columnOf(ScheduleColumn::AfterCosts), -1);
        QVERIFY(costsSentence(*yby()).startsWith(QStringLiteral("Correct the fees and tax input")));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // Each box's letter takes the focus to it, whichever box has it now.
    void eachBoxHasItsLetter()
    {
        QVERIFY(openWithCosts());
        // Runs down the boxes and back up, so Y is tried from the fee box and from the tax box,
        // and the second N from the fixed fee box.
        const std::pair<Qt::Key, CostsField> letters[] = {
            {Qt::Key_N, CostsField::Fee}, {Qt::Key_Y, CostsField::FixedFee}, {Qt::Key_X, CostsField::Tax},
            {Qt::Key_Y, CostsField::FixedFee}, {Qt::Key_N, CostsField::Fee}};
        for (const auto& [key, field] : letters) {
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), costsEdit(*yby(), field));
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void screenReadersHearTheBoxesAndTheSentence()
    {
        QVERIFY(openWithCosts());
        const std::pair<CostsField, const char*> names[] = {
            {CostsField::Fee, "Yearly fee in percent of the fund"},
            {CostsField::FixedFee, "Fixed fee a year in money"},
            {CostsField::Tax, "Tax rate in percent on the fund's earnings"}};
        for (const auto& [field, name] : names)
            QCOMPARE(QAccessible::queryAccessibleInterface(costsEdit(*yby(), field))->text(QAccessible::Name),
                     QString::fromUtf8(name));
        typeExample();
        // The label has a fixed name that says what it is about, and the changing sentence goes
        // into its description. Compared with the live sentence, so new wording needs no change
        // here.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(costsSentenceLabel(*yby()));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("What fees and tax take"));
        QCOMPARE(iface->text(QAccessible::Description), costsSentence(*yby()));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void theRetirementYearsAndThePinnedPlanKeepTheCosts()
    {
        QVERIFY(openWithCosts());
        typeExample();
        // Pinned with its costs, then compared with the same plan without them.
        yby()->pinForComparison();
        QTest::mouseClick(tamsel::test::showCostsBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        // The difference is the current plan less the pinned one: 277,610.39 without costs less
        // 168,772.80 with them. Once the costs are back, both sides are the same plan and it falls
        // to zero.
        QCOMPARE(table()->cellText(39, ScheduleColumn::Difference), QStringLiteral("$108,837.59"));
        QTest::mouseClick(tamsel::test::showCostsBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(table()->cellText(39, ScheduleColumn::Difference), QStringLiteral("$0.00"));
        // The retirement years draw on the fund after costs.
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(retirementSentence(*yby()).contains(QStringLiteral("after fees and tax")),
                 qPrintable(retirementSentence(*yby())));
        // Taken from the plan's own calculation instead of the sentence, so the fund can be
        // checked as a number. It has to be present before the next lines open it.
        const auto outcome = tamsel::retirementFigures(gui->plan).outcome;
        QVERIFY(outcome.fund);
        QCOMPARE(tamsel::fixedText(outcome.fund->value, gui->form.form().locale()), std::string("168772.80"));
        // The chart's retirement line starts there too, not at the fund before costs.
        const tamsel::ui::ChartData& chart = chartShown(*yby());
        QVERIFY(!chart.retirement.empty());
        // Cast because QCOMPARE needs both sides of one type, and the chart's points are doubles.
        QCOMPARE(chart.retirement.front(), static_cast<double>(outcome.fund->value));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void aPlanSavedWithThePartShownReopensWithIt()
    {
        QVERIFY(openWithCosts());
        typeExample();
        // Copied out before the fixture goes, to be compared with what the reopened plan says.
        const QString sentence = costsSentence(*yby());
        // The folder is deleted when this object goes out of scope, so it has to last until the
        // plan has been opened again.
        QTemporaryDir dir;
        const std::string file = dir.filePath(QStringLiteral("costs.tamsel-plan")).toStdString();
        tamsel::savePlanFile(gui->plan, file);

        // A new fixture has nothing left in memory from the old one, so what it shows after
        // opening can come only from the file.
        gui.reset();
        gui = std::make_unique<GuiFixture>();
        QVERIFY(gui->start());
        // Opened before the Year by Year window exists, so the window has to take the shown part
        // and its texts from the plan as it is built.
        tamsel::openPlanFile(gui->plan, file);
        gui->window->openYearByYear();
        QVERIFY(QTest::qWaitForWindowActive(yby()));
        QCoreApplication::processEvents();
        QVERIFY(tamsel::test::showCostsBox(*yby())->isChecked());
        QVERIFY(part() && part()->isVisible());
        QCOMPARE(costsEdit(*yby(), CostsField::FixedFee)->text(), QStringLiteral("36"));
        QCOMPARE(table()->cellText(39, ScheduleColumn::AfterCosts), QStringLiteral("$168,772.80"));
        QCOMPARE(costsSentence(*yby()), sentence);
        // Building the window and filling its boxes from the file must not count as an edit.
        QVERIFY(!tamsel::hasUnsavedChanges(gui->plan));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    // The CSV file of the example ends with its costs section, to the cent.
    void theCsvHoldsTheFiguresAfterCosts()
    {
        QVERIFY(openWithCosts());
        typeExample();
        const std::string csv = tamsel::scheduleCsv(tamsel::scheduleSnapshot(gui->plan));
        // The first line break ends the last line before the costs section and the second is the
        // empty line between them. Cutting at at + 2 leaves the first break with the part before
        // and starts the section with the empty line, which the golden file therefore begins with.
        const std::size_t at = csv.find("\r\n\r\nYearly fee %");
        QVERIFY(at != std::string::npos);
        QFile golden(QStringLiteral(TAMSEL_TEST_SOURCE_DIR "/golden/costs_example.csv"));
        // Opened without text mode, so its line ends are compared as they are stored.
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromStdString(csv.substr(at + 2)), QString::fromUtf8(golden.readAll()));
        // Without costs the file is the plan's alone.
        QTest::mouseClick(tamsel::test::showCostsBox(*yby()), Qt::LeftButton);
        QCoreApplication::processEvents();
        // Everything before the cut has to equal the file written without costs, which shows that
        // the section is only added at the end and changes nothing above it.
        QCOMPARE(tamsel::scheduleCsv(tamsel::scheduleSnapshot(gui->plan)), csv.substr(0, at + 2));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }
};

QTEST_MAIN(CostsTest)
#include "gui_costs_test.moc"
