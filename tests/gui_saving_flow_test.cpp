// Saving and copying as the user does it: through the Year by Year window's
// File menu and the main window's context menu, the real save dialog, the
// error box of a failed save and the clipboard. The files are read back and
// compared with what the windows show.
#include "gui_fixture.h"
#include "saving_helpers.h"

#include "calc/texts/results_text.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>

using tamsel::test::answerErrorBox;
using tamsel::test::answerFileDialog;
using tamsel::test::answerFileDialogOverOldFile;
using tamsel::test::ErrorBox;
using tamsel::test::FailingSaves;
using tamsel::test::GuiFixture;
using tamsel::test::germanSettings;
using tamsel::test::lines;
using tamsel::test::makeFolderTakeNoNewFile;
using tamsel::test::plainFigure;
using tamsel::test::pdfText;
using tamsel::test::readAll;
using tamsel::test::rowYear;
using tamsel::test::writeFile;
using tamsel::ScheduleColumn;
using tamsel::ui::ScheduleTableModel;
using tamsel::ui::YearByYearWindow;

namespace {

// A figure as the CSV holds it: a failed figure and an empty cell are empty fields.
QString csvField(const QString& shown, const tamsel::LocaleSettings& locale)
{
    return plainFigure(shown, locale).value_or(QString());
}

// A plain figure in cents.
qint64 cents(const QString& plain)
{
    QString digits = plain;
    digits.remove(u'.');
    return digits.toLongLong();
}

const QByteArray OldFile("Year,Fund value\r\n1,1000.00\r\n");

} // namespace

class SavingFlowTest : public tamsel::test::GuiTest {
    Q_OBJECT

private:
    YearByYearWindow* yby() const { return gui->window->yearByYear(); }
    ScheduleTableModel* table() const { return tamsel::test::scheduleRows(*yby()); }
    tamsel::LocaleSettings locale() const { return gui->form.form().locale(); }

    QToolButton* button(const char* name) const { return yby()->findChild<QToolButton*>(QLatin1String(name)); }

    // Clicks the File menu in the window's menu bar, then the entry.
    void chooseFromFileMenu(QAction* entry)
    {
        QVERIFY(gui->popUpYearByYearFileMenu());
        QVERIFY(entry->isEnabled());
        // The save runs inside the click, its dialogs answered meanwhile.
        QMenu* file = yby()->fileMenu();
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(entry).center());
    }

    // The next dialog is the save dialog: the user types the name in the folder.
    void expectSaveDialog(const QString& folder, const QString& name, const QString& caption)
    {
        gui->expectDialog(answerFileDialog(caption, folder, name, problems_));
    }

    // Saves the CSV through the window's File menu, reads it back and
    // compares it figure by figure with the table.
    void saveCsvAndCompare(const QString& folder, const QString& name)
    {
        expectSaveDialog(folder, name, QStringLiteral("Save as CSV"));
        chooseFromFileMenu(yby()->saveCsvAction());
        if (QTest::currentTestFailed())
            return;
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));

        const QByteArray bytes = readAll(QDir(folder).filePath(name + QStringLiteral(".csv")));
        QStringList rows = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        QCOMPARE(rows.takeLast(), QString()); // the last line ended too
        const bool compared = gui->plan.comparison().active();
        QCOMPARE(rows.takeFirst(),
                 QStringLiteral("Year,Fund rate %,Paid this year,Paid to date,Fund value,In today's money") +
                     (compared ? QStringLiteral(",Difference") : QString()));
        const ScheduleTableModel* model = table();
        QCOMPARE(model->columnCount(), compared ? 7 : 6);
        QCOMPARE(rows.size(), model->rowCount());
        for (int r = 0; r < model->rowCount(); ++r) {
            const QStringList fields = rows[r].split(u',');
            QCOMPARE(fields.size(), model->columnCount());
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString shown = model->cellText(r, c);
                QVERIFY2(fields[c] == csvField(shown, locale()),
                         qPrintable(QStringLiteral("row %1, column %2: \"%3\" in the file, \"%4\" in the table")
                                        .arg(r + 1)
                                        .arg(c + 1)
                                        .arg(fields[c], shown)));
            }
        }
    }

    QStringList problems_;

private slots:
    void initTestCase()
    {
        // The same dialog on every platform, so the test can fill it in.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    void cleanup()
    {
        problems_.clear();
        gui.reset();
    }

    void csvEqualsTheTableWithAndWithoutAComparison_data()
    {
        QTest::addColumn<bool>("german");
        QTest::newRow("en_US") << false;
        QTest::newRow("de_DE") << true;
    }
    void csvEqualsTheTableWithAndWithoutAComparison()
    {
        QFETCH(bool, german);
        if (german) {
            gui = std::make_unique<GuiFixture>(germanSettings());
            QVERIFY(gui->start());
        }
        gui->calculate();
        QVERIFY(gui->openYearByYear());
        QCOMPARE(table()->rowCount(), 40);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        saveCsvAndCompare(temp.path(), QStringLiteral("plan"));
        if (QTest::currentTestFailed())
            return;

        // Pinned with the window's button; then a lower salary at a better
        // rate, calculated in the main window: the differences start below
        // the pinned plan and end above it.
        QToolButton* pin = button("pinButton");
        QToolButton* clear = button("clearComparisonButton");
        QVERIFY(pin && clear);
        QVERIFY(!clear->isEnabled());
        QStringList pinnedValues;
        for (int r = 0; r < 40; ++r)
            pinnedValues << table()->cellText(r, ScheduleColumn::Value);
        QTest::mouseClick(pin, Qt::LeftButton);
        QCOMPARE(table()->columnCount(), 7);
        QCOMPARE(table()->headerText(ScheduleColumn::Difference), QStringLiteral("Difference"));
        QVERIFY(gui->activateMainWindow());
        gui->enter("le_Salary", QStringLiteral("30000"));
        gui->enter("se_Rate", QStringLiteral("6"));
        gui->calculate();
        QCOMPARE(table()->rowCount(), 40);
        QCOMPARE(table()->cellText(39, ScheduleColumn::Value), gui->text("lbl_Anuity"));
        const tamsel::LocaleSettings shown = locale();
        bool below = false, above = false;
        for (int r = 0; r < 40; ++r) {
            // This year's fund value less the pinned one's, to the cent (the
            // difference is of the unrounded figures).
            const qint64 difference = cents(csvField(table()->cellText(r, ScheduleColumn::Difference), shown));
            const qint64 expected = cents(csvField(table()->cellText(r, ScheduleColumn::Value), shown)) -
                                    cents(csvField(pinnedValues[r], shown));
            QVERIFY2(std::abs(difference - expected) <= 1,
                     qPrintable(QStringLiteral("year %1: %2").arg(r + 1).arg(table()->cellText(r, ScheduleColumn::Difference))));
            below = below || difference < 0;
            above = above || difference > 0;
        }
        QVERIFY(below && above);
        QCOMPARE(table()->cellText(0, ScheduleColumn::Difference),
                 german ? QStringLiteral("-671,43 \u20AC") : QStringLiteral("-$671.43"));
        saveCsvAndCompare(temp.path(), QStringLiteral("compared"));
        if (QTest::currentTestFailed())
            return;

        // Cleared with the button: the file is as without a comparison.
        QVERIFY(clear->isEnabled());
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(table()->columnCount(), 6);
        QVERIFY(!gui->plan.comparison().active());
        QVERIFY(!clear->isEnabled());
        saveCsvAndCompare(temp.path(), QStringLiteral("cleared"));
    }

    // Saving reads the figures from the calculator and leaves the window as
    // the user arranged it: the selected rows, the current row, the scroll
    // position and the columns' widths stay.
    void savingLeavesTheTableAsItIs()
    {
        gui->calculate();
        QVERIFY(gui->openYearByYear());
        auto* view = tamsel::test::scheduleTable(*yby());
        view->setFocus();
        view->selectionModel()->setCurrentIndex(table()->index(4, 0), QItemSelectionModel::NoUpdate);
        view->selectionModel()->select(QItemSelection(table()->index(1, 0), table()->index(4, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QScrollBar* scroll = view->verticalScrollBar();
        QVERIFY(scroll->maximum() > 2);
        scroll->setValue(scroll->maximum() / 2);
        const int scrolled = scroll->value();
        view->setColumnWidth(0, view->columnWidth(0) - 9); // the user narrowed it
        QCoreApplication::processEvents();
        const int narrowed = view->columnWidth(0);
        auto selectedRows = [&] {
            QList<int> rows;
            for (const QModelIndex& index : view->selectionModel()->selectedRows())
                rows << index.row();
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        QCOMPARE(selectedRows(), (QList<int>{1, 2, 3, 4}));

        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        expectSaveDialog(temp.path(), QStringLiteral("kept.csv"), QStringLiteral("Save as CSV"));
        chooseFromFileMenu(yby()->saveCsvAction());
        expectSaveDialog(temp.path(), QStringLiteral("kept.pdf"), QStringLiteral("Save Report as PDF"));
        chooseFromFileMenu(yby()->saveReportAction());
        QCoreApplication::processEvents();
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));
        QVERIFY(QFile::exists(QDir(temp.path()).filePath(QStringLiteral("kept.csv"))));
        QVERIFY(QFile::exists(QDir(temp.path()).filePath(QStringLiteral("kept.pdf"))));

        QCOMPARE(selectedRows(), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(view->currentIndex().row(), 4);
        QCOMPARE(scroll->value(), scrolled);
        QCOMPARE(view->columnWidth(0), narrowed);
    }

    // The save dialog's file type says what the CSV file is for: programs,
    // which read its plain numbers with a decimal point.
    void csvFileTypeSaysItIsForPrograms()
    {
        gui->calculate();
        QVERIFY(gui->openYearByYear());
        QStringList filters;
        gui->expectDialog([&](QWidget* w) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w))
                filters = dialog->nameFilters();
            w->close();
        });
        chooseFromFileMenu(yby()->saveCsvAction());
        TAMSEL_VERIFY_DIALOGS(*gui);
        QCOMPARE(filters, QStringList{QStringLiteral("CSV for programs, numbers with a decimal point (*.csv)")});
    }

    void failedSaveShowsTheErrorBoxAndKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("readOnly");
        for (const bool pdf : {false, true}) {
            const char* kind = pdf ? "PDF from the context menu" : "CSV from the File menu";
            QTest::addRow("%s, read-only folder", kind) << pdf << true;
            QTest::addRow("%s, full disk", kind) << pdf << false;
        }
    }
    void failedSaveShowsTheErrorBoxAndKeepsTheOldFile()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, readOnly);
        gui->calculate();
        if (!pdf)
            QVERIFY(gui->openYearByYear());
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QDir dir(temp.path());
        const QString name = pdf ? QStringLiteral("plan.pdf") : QStringLiteral("plan.csv");
        const QString path = dir.filePath(name);
        writeFile(path, OldFile);
        if (readOnly) {
            QVERIFY(makeFolderTakeNoNewFile(temp.path(), path));
        }
        const QStringList before = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        // The save dialog, over the old file: yes, replace it. Then the error box.
        QString question;
        ErrorBox error;
        const QString caption = pdf ? QStringLiteral("Save Report as PDF") : QStringLiteral("Save as CSV");
        gui->expectDialog(answerFileDialogOverOldFile(caption, temp.path(), name, question, problems_));
        gui->expectDialog(answerErrorBox(error, problems_));
        {
            // The full disk takes less than the 40 years' CSV or report.
            const FailingSaves failing(readOnly ? FailingSaves::ReadOnlyFolder : FailingSaves::FullDisk, temp.path(),
                                       1024);
            if (readOnly && !failing.ok())
                QSKIP("running as root, and this test cannot take the rights of nobody to meet a read-only folder");
            QVERIFY(failing.ok());
            if (pdf)
                gui->chooseFromContextMenu(QStringLiteral("Save Report as &PDF..."));
            else
                chooseFromFileMenu(yby()->saveCsvAction());
        }
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));

        QVERIFY2(question.contains(name), qPrintable(question));
        QCOMPARE(error.owner, pdf ? static_cast<QWidget*>(gui->window.get()) : static_cast<QWidget*>(yby()));
        QCOMPARE(error.icon, QMessageBox::Critical);
        const QString reason = readOnly ? QStringLiteral("Permission denied") : QStringLiteral("File too large");
        QCOMPARE(error.text, QStringLiteral("\"%1\" could not be saved: %2.\nThe file that was there is unchanged.")
                            .arg(QDir::toNativeSeparators(path), reason));
        // The old file byte for byte, and no temporary file left beside it.
        QCOMPARE(readAll(path), OldFile);
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    void copyResultsFromTheContextMenu_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("fundValue");
        QTest::newRow("en_US, right-click on the background")
            << false << QStringLiteral("right-click") << QStringLiteral("Fund Value: $277,610.39\n");
        QTest::newRow("en_US, Menu key on a button")
            << false << QStringLiteral("menu key") << QStringLiteral("Fund Value: $277,610.39\n");
        QTest::newRow("de_DE, right-click on the background")
            << true << QStringLiteral("right-click") << QStringLiteral("Fund Value: 277.610,39 \u20AC\n");
    }
    void copyResultsFromTheContextMenu()
    {
        QFETCH(bool, german);
        QFETCH(QString, way);
        QFETCH(QString, fundValue);
        if (german) {
            gui = std::make_unique<GuiFixture>(germanSettings());
            QVERIFY(gui->start());
        }
        gui->calculate();
        QApplication::clipboard()->clear();
        gui->chooseFromContextMenu(QStringLiteral("Copy &Results"), way == QStringLiteral("menu key")
                                                                      ? GuiFixture::MenuWay::MenuKey
                                                                      : GuiFixture::MenuWay::RightClick);
        const QString text = QApplication::clipboard()->text();
        QCOMPARE(text, QString::fromStdString(tamsel::resultsText(gui->form)));
        QVERIFY2(text.contains(fundValue), qPrintable(text));
        QCOMPARE(yby(), nullptr);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void reportFromTheContextMenuWithoutTheWindow()
    {
        gui->calculate();
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        expectSaveDialog(temp.path(), QStringLiteral("report"), QStringLiteral("Save Report as PDF"));
        gui->chooseFromContextMenu(QStringLiteral("Save Report as &PDF..."));
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));
        QCOMPARE(yby(), nullptr); // the report needs no Year by Year window
        const QString path = QDir(temp.path()).filePath(QStringLiteral("report.pdf")); // the suffix added
        QVERIFY(readAll(path).startsWith("%PDF-"));
        // The first page for docs/report-page1.png (tools/report-sample.sh).
        if (qEnvironmentVariableIsSet("TAMSEL_REPORT_SAMPLE")) {
            const QString sample = qEnvironmentVariable("TAMSEL_REPORT_SAMPLE");
            QFile::remove(sample);
            QVERIFY(QFile::copy(path, sample));
        }

        const QStringList text = lines(pdfText(path));
        QVERIFY(text.contains(QStringLiteral("Fund Value $277,610.39")));
        for (const tamsel::ResultLine& r : tamsel::resultLines(gui->form))
            QVERIFY2(text.contains(QString::fromStdString(r.label + " " + r.figure)), r.label.c_str());
        // Every year once, in order.
        QList<int> years;
        for (const QString& line : text)
            if (const int year = rowYear(line))
                years << year;
        QCOMPARE(years.size(), 40);
        for (int i = 0; i < 40; ++i)
            QCOMPARE(years[i], i + 1);
        QVERIFY(text.contains(QStringLiteral("40 4.00% $2,921.43 $116,857.20 $277,610.39 $85,103.36")));
        // The real chart on the first page: its legend, money axis in whole
        // dollars and year axis.
        const QStringList firstPage = lines(pdfText(path, 1));
        QVERIFY2(firstPage.contains(QStringLiteral("Fund value Paid to date In today's money")),
                 qPrintable(firstPage.join(u'\n')));
        for (const QString& label : {QStringLiteral("$300,000"), QStringLiteral("$100,000"), QStringLiteral("$0"),
                                     QStringLiteral("Year")})
            QVERIFY2(firstPage.contains(label), qPrintable(label));
    }

    void reportFromTheFileMenuWithAComparison()
    {
        gui->calculate();
        QVERIFY(gui->openYearByYear());
        QTest::mouseClick(button("pinButton"), Qt::LeftButton);
        QVERIFY(gui->activateMainWindow());
        gui->enter("le_Salary", QStringLiteral("50000"));
        gui->calculate();
        QCOMPARE(table()->columnCount(), 7);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        expectSaveDialog(temp.path(), QStringLiteral("compared.pdf"), QStringLiteral("Save Report as PDF"));
        chooseFromFileMenu(yby()->saveReportAction());
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));

        const QStringList text = lines(pdfText(QDir(temp.path()).filePath(QStringLiteral("compared.pdf"))));
        QVERIFY(text.contains(
            QStringLiteral("Year Fund rate Paid this year Paid to date Fund value In today's money Difference")));
        // Each year's row as the table shows it, with its difference.
        for (int r = 0; r < table()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table()->columnCount(); ++c)
                cells << table()->cellText(r, c);
            QVERIFY2(text.contains(cells.join(u' ')), qPrintable(cells.join(u' ')));
        }
        QVERIFY(!table()->cellText(39, ScheduleColumn::Difference).isEmpty());
    }
};

QTEST_MAIN(SavingFlowTest)
#include "gui_saving_flow_test.moc"
