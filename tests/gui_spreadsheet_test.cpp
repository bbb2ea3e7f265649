// "Save as Spreadsheet..." as the user does it: from the Year by Year
// window's File menu and the main window's context menu, through the real
// save dialog. The workbook is read back with openpyxl and compared cell by
// cell with the table on screen, under four locales' currency settings, with
// and without a pinned plan; a failed save shows the error box and keeps the
// old file.
#include "gui_fixture.h"
#include "saving_helpers.h"

#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <optional>

using tamsel::LocaleSettings;
using tamsel::ScheduleColumn;
using tamsel::test::answerErrorBox;
using tamsel::test::answerFileDialog;
using tamsel::test::answerFileDialogOverOldFile;
using tamsel::test::ErrorBox;
using tamsel::test::FailingSaves;
using tamsel::test::GuiFixture;
using tamsel::test::makeFolderTakeNoNewFile;
using tamsel::test::plainFigure;
using tamsel::test::readAll;
using tamsel::test::writeFile;
using tamsel::ui::ScheduleTableModel;
using tamsel::ui::YearByYearWindow;

namespace {

// The workbook as xlsx_dump.py reads it with openpyxl.
QJsonObject readWorkbook(const QString& path)
{
    QProcess dump;
    dump.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TAMSEL_XLSX_DUMP), path});
    // A script that cannot start or runs past 60 seconds makes waitForFinished() false, and a
    // script error shows in the exit code. Either way the empty object returned makes the caller's
    // check of the sheet names fail, with the script's own message in the log.
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0) {
        qWarning().noquote() << dump.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
}

// Need not open as a workbook: the failed save test compares these bytes before and after.
const QByteArray OldFile("PK an older workbook");

} // namespace

// Lets a LocaleSettings travel in a QVariant, which addColumn and QFETCH need. The macro
// specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(tamsel::LocaleSettings)

class SpreadsheetTest : public tamsel::test::GuiTest {
    Q_OBJECT

private:
    // Looked up on each call: cleanup and workbookEqualsTheTable destroy the fixture, and a stored
    // pointer would then dangle.
    YearByYearWindow* yby() const { return gui->window->yearByYear(); }
    ScheduleTableModel* table() const { return tamsel::test::scheduleRows(*yby()); }
    LocaleSettings locale() const { return gui->form.form().locale(); }

    // Opens the File menu from the menu bar and presses the entry's letter.
    void chooseFromFileMenu()
    {
        // A failing QVERIFY returns from this helper alone, so a caller that goes on to use the
        // result has to ask QTest::currentTestFailed(). With the menu open the bare letter is
        // enough, without Alt.
        QVERIFY(gui->popUpYearByYearFileMenu());
        QTest::keyClick(yby()->fileMenu(), Qt::Key_S);
    }

    // A right-click on the main window's background, then the entry.
    void chooseFromContextMenu() { gui->chooseFromContextMenu(QStringLiteral("Save as &Spreadsheet...")); }

    void expectSaveDialog(const QString& folder, const QString& name)
    {
        // Register this before choosing the entry, so that the answer is waiting when the dialog
        // opens. What the answer finds wrong is read from problems_ afterwards.
        gui->expectDialog(answerFileDialog(QStringLiteral("Save as Spreadsheet"), folder, name, problems_));
    }

    // Saves through the File menu, reads the workbook back and compares it
    // cell by cell with the table.
    void saveAndCompare(const QString& folder, const QString& name)
    {
        expectSaveDialog(folder, name);
        chooseFromFileMenu();
        if (QTest::currentTestFailed())
            return;
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));

        // The name is typed without an extension, so finding the file here also shows that saving
        // adds ".xlsx" to it.
        const QJsonObject book = readWorkbook(QDir(folder).filePath(name + QStringLiteral(".xlsx")));
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray(),
                 QJsonArray({QStringLiteral("Year by Year"), QStringLiteral("Plan")}));
        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        const QJsonArray rows = cells.value(QStringLiteral("Year by Year")).toObject().value(QStringLiteral("rows")).toArray();
        const ScheduleTableModel* model = table();
        // Taken from the plan, so the same checks serve both saves: it decides whether a fourth
        // series, a dashed line and the comparison's sentence are expected.
        const bool compared = gui->plan.comparison().active();
        // One row more than the table, for the headers: table row r is workbook row r + 1.
        QCOMPARE(rows.size(), model->rowCount() + 1);
        for (int c = 0; c < model->columnCount(); ++c) {
            // The table's Difference comes after the pinned plan's fund value.
            const int column = c == static_cast<int>(ScheduleColumn::Difference) ? c + 1 : c;
            QCOMPARE(rows[0].toArray()[column].toObject().value(QStringLiteral("text")).toString(), model->headerText(c));
        }
        const QString symbol = QString::fromStdString(locale().currencySymbol);
        for (int r = 0; r < model->rowCount(); ++r) {
            const QJsonArray row = rows[r + 1].toArray();
            for (int c = 0; c < model->columnCount(); ++c) {
                const int column = c == static_cast<int>(ScheduleColumn::Difference) ? c + 1 : c;
                // For a row that ends before this column, at() gives an undefined value and
                // toObject() an empty object, which the check for a blank cell below accepts.
                const QJsonObject cell = row.at(column).toObject();
                const QString shown = model->cellText(r, c);
                const std::optional<QString> want = plainFigure(shown, locale());
                // The message counts from 1 and leaves the header out: r = 0 is reported as row 1,
                // which is the sheet's second row.
                const QString where = QStringLiteral("row %1, column %2: the table shows \"%3\", the cell %4")
                                          .arg(r + 1)
                                          .arg(c + 1)
                                          .arg(shown, QString::fromUtf8(QJsonDocument(cell).toJson(QJsonDocument::Compact)));
                // No figure in the table's text means the workbook must leave the cell blank, not
                // write a zero or a text.
                if (!want) {
                    QVERIFY2(cell.value(QStringLiteral("type")).toString() == QStringLiteral("empty") || cell.isEmpty(),
                             qPrintable(where));
                    continue;
                }
                QVERIFY2(cell.value(QStringLiteral("type")).toString() == QStringLiteral("number"), qPrintable(where));
                // The double a spreadsheet reads for the table's text.
                const double expected = QLocale::c().toDouble(*want) / (c == static_cast<int>(ScheduleColumn::Rate) ? 100 : 1);
                // Compared with == and no tolerance. A rate is stored as a fraction: 6 in the
                // table has to be 0.06 in the file, and 6 / 100 rounds to the same double as
                // reading "0.06".
                QVERIFY2(QLocale::c().toDouble(cell.value(QStringLiteral("raw")).toString()) == expected, qPrintable(where));
                // Rests on the order of ScheduleColumn: from PaidThisYear on, each column is taken
                // to be money. A column of another kind added after it would need an exception
                // here.
                if (c >= static_cast<int>(ScheduleColumn::PaidThisYear))
                    QVERIFY2(cell.value(QStringLiteral("format")).toString().contains(symbol), qPrintable(where));
            }
        }
        // The chart names its series; the pinned plan's is dashed.
        const QJsonArray series = book.value(QStringLiteral("charts")).toArray().at(0).toObject().value(QStringLiteral("series")).toArray();
        QStringList names;
        for (const QJsonValue s : series)
            names << s.toObject().value(QStringLiteral("name")).toString();
        QStringList expectedNames{QStringLiteral("Fund value"), QStringLiteral("Paid to date"), QStringLiteral("In today's money")};
        if (compared)
            expectedNames << QStringLiteral("Pinned fund value");
        QCOMPARE(names, expectedNames);
        // The pinned series must come last. Without a pin the last one is "In today's money",
        // which has to be solid.
        QCOMPARE(series.last().toObject().value(QStringLiteral("dashed")).toBool(), compared);

        // The Plan sheet: the fund value on show as a number; the window's
        // assumptions, the comparison's sentence among them when pinned.
        QJsonObject fund;
        QStringList firstColumn;
        for (const QJsonValue row : cells.value(QStringLiteral("Plan")).toObject().value(QStringLiteral("rows")).toArray()) {
            const QJsonArray r = row.toArray();
            firstColumn << r.at(0).toObject().value(QStringLiteral("text")).toString();
            if (firstColumn.last() == QStringLiteral("Fund Value"))
                fund = r.at(1).toObject();
        }
        // If no row is labelled "Fund Value", fund is still empty and this fails before its figure
        // is read.
        QCOMPARE(fund.value(QStringLiteral("type")).toString(), QStringLiteral("number"));
        // QCOMPARE on doubles allows a tiny relative difference, unlike the == used for the
        // table's cells. The label must show a figure, since the optional is dereferenced
        // unchecked.
        QCOMPARE(QLocale::c().toDouble(fund.value(QStringLiteral("raw")).toString()),
                 QLocale::c().toDouble(*plainFigure(gui->text("lbl_Anuity"), locale())));
        for (const QString& line : tamsel::test::assumptionsShown(*yby()))
            QVERIFY2(firstColumn.contains(line), qPrintable(line));
        QCOMPARE(tamsel::test::assumptionsShown(*yby()).last().startsWith(QStringLiteral("Compared with the pinned plan")), compared);
    }

    QStringList problems_;

private slots:
    // The answers work on Qt's own dialog widgets, which a native dialog would not offer. Set
    // once, before the first dialog opens.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void cleanup()
    {
        // Runs after each data row, failed ones too. The test object outlives the row, so problems
        // left here would fail the next one.
        problems_.clear();
        gui.reset();
    }

    void theEntriesHaveLettersOfTheirOwn()
    {
        gui->calculate();
        QVERIFY(gui->openYearByYear());
        QCOMPARE(yby()->saveSpreadsheetAction()->text(), QStringLiteral("Save as &Spreadsheet..."));
        // With two entries on one letter, a key press in an open QMenu selects between them and
        // triggers neither, and chooseFromFileMenu would save nothing. mnemonic() returns Alt with
        // the letter, and an empty sequence for a text without one.
        for (QAction* other : yby()->fileMenu()->actions()) {
            if (other != yby()->saveSpreadsheetAction())
                QVERIFY2(QKeySequence::mnemonic(other->text()) != QKeySequence(Qt::ALT | Qt::Key_S),
                         qPrintable(other->text()));
        }
    }

    void workbookEqualsTheTable_data()
    {
        // The rows differ in decimal mark, grouping mark and currency symbol, so an amount written
        // as its shown text, or under a fixed symbol, fails in some row.
        QTest::addColumn<LocaleSettings>("settings");
        QTest::newRow("en_US") << LocaleSettings{};
        QTest::newRow("de_DE") << tamsel::test::germanSettings();
        QTest::newRow("fr_FR") << LocaleSettings{U',', U'\u202F', "\u20AC", 3, 8};
        QTest::newRow("ja_JP") << LocaleSettings{U'.', U',', "\uFFE5", 0, 1};
    }
    void workbookEqualsTheTable()
    {
        QFETCH(LocaleSettings, settings);
        // Replaces the fixture so that the program starts under this row's settings.
        gui = std::make_unique<GuiFixture>(settings);
        QVERIFY(gui->start());
        gui->calculate();
        QVERIFY(gui->openYearByYear());
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        saveAndCompare(temp.path(), QStringLiteral("plan"));
        if (QTest::currentTestFailed())
            return;

        // Pinned, then a lower salary at a better rate.
        QTest::mouseClick(yby()->findChild<QToolButton*>(QStringLiteral("pinButton")), Qt::LeftButton);
        // The click on the pin button went to the Year by Year window; the main window has to be
        // active again before its boxes are typed into.
        QVERIFY(gui->activateMainWindow());
        // Typed as a user of the locale would: "30000,00" for de_DE and fr_FR, "30000" for en_US
        // and ja_JP.
        gui->enter("le_Salary", settings.decimalSeparator == U',' ? QStringLiteral("30000,00") : QStringLiteral("30000"));
        gui->enter("se_Rate", QStringLiteral("6"));
        gui->calculate();
        QCOMPARE(table()->columnCount(), 7);
        // A second name in the same folder, so no question about replacing the first workbook
        // comes up.
        saveAndCompare(temp.path(), QStringLiteral("compared"));
    }

    void failedSaveShowsTheErrorBoxAndKeepsTheOldFile_data()
    {
        // The flag picks both the way the save fails and the menu it starts from, so each menu is
        // tried with one failure.
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only folder, from the context menu") << true;
        QTest::newRow("full disk, from the File menu") << false;
    }
    void failedSaveShowsTheErrorBoxAndKeepsTheOldFile()
    {
        QFETCH(bool, readOnly);
        gui->calculate();
        // The context menu case leaves the Year by Year window closed; its error box must belong
        // to the main window.
        if (!readOnly)
            QVERIFY(gui->openYearByYear());
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QDir dir(temp.path());
        const QString path = dir.filePath(QStringLiteral("plan.xlsx"));
        writeFile(path, OldFile);
        // Only after the old file is written, which needs a folder that still takes new files.
        if (readOnly)
            QVERIFY(makeFolderTakeNoNewFile(temp.path(), path));
        // Hidden entries are listed too, so a temporary file left behind by the failed save shows
        // up in the comparison at the end.
        const QStringList before = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        ErrorBox error;
        QString question; // "replace it?": yes
        gui->expectDialog(answerFileDialogOverOldFile(QStringLiteral("Save as Spreadsheet"), temp.path(),
                                                      QStringLiteral("plan.xlsx"), question, problems_));
        // Queued second because it opens second: the file dialog with its question about
        // replacing, then the error box once writing has failed.
        gui->expectDialog(answerErrorBox(error, problems_));
        {
            // The full disk takes less than the workbook.
            const FailingSaves failing(readOnly ? FailingSaves::ReadOnlyFolder : FailingSaves::FullDisk, temp.path(),
                                       4096);
            // Skips just the row that cannot be set up; when the full disk cannot be arranged, the
            // next check fails the test.
            if (readOnly && !failing.ok())
                QSKIP("running as root, and this test cannot take the rights of nobody to meet a read-only folder");
            QVERIFY(failing.ok());
            if (readOnly)
                chooseFromContextMenu();
            else
                chooseFromFileMenu();
        }
        // The guard's scope has ended, so the checks from here on run without the failure it sets
        // up.
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));
        QCOMPARE(error.owner, readOnly ? static_cast<QWidget*>(gui->window.get()) : static_cast<QWidget*>(yby()));
        // The full disk is acted out by a limit on file size, hence the system's text for that
        // limit and not the one for a device without space.
        const QString reason = readOnly ? QStringLiteral("Permission denied") : QStringLiteral("File too large");
        QCOMPARE(error.text, QStringLiteral("\"%1\" could not be saved: %2.\nThe file that was there is unchanged.")
                            .arg(QDir::toNativeSeparators(path), reason));
        QCOMPARE(readAll(path), OldFile);
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
};

// Creates the QApplication and runs the slots. The .moc has to be included below because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(SpreadsheetTest)
#include "gui_spreadsheet_test.moc"
