// Saving files: a failed save (a folder gone, a path through a file, a full
// disk, a read-only folder) shows the error box and leaves the old file byte
// for byte; the save dialog starts from the date's name and the last folder.
#include "saving_helpers.h"

#include "calc/texts/schedule_csv.h"
#include "ui/shared/file_saving.h"
#include "ui/report/report_pdf.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using tamsel::test::Dialogs;
using tamsel::test::FileSizeLimit;
using tamsel::test::makeFolderTakeNoNewFile;
using tamsel::test::press;
using tamsel::test::readAll;
using tamsel::test::type;
using tamsel::test::writeFile;
using tamsel::ui::SaveResult;

namespace {

constexpr rlim_t Limit = 16 * 1024;

// A schedule of 1,000 years: its CSV and its report are larger than the limit.
const tamsel::Schedule& longSchedule()
{
    static const tamsel::Schedule schedule =
        tamsel::computeSchedule({{0.04L, 1000, 2921.43L, 0, false}}, tamsel::inflationBase(3));
    return schedule;
}

QByteArray largeContents()
{
    return QByteArray::fromStdString(tamsel::scheduleCsv(longSchedule()));
}

// Writes the report of the long schedule as the PDF save does.
bool writeLongReport(QIODevice& device)
{
    tamsel::ui::ReportContent content;
    content.date = QDate(2026, 12, 15);
    content.schedule = longSchedule();
    return tamsel::ui::writeReportPdf(device, content) > 0;
}

SaveResult save(const QString& path, bool pdf)
{
    return pdf ? tamsel::ui::saveFile(path, writeLongReport) : tamsel::ui::saveBytes(path, largeContents());
}

// Root writes into a read-only folder all the same: the save is made by this
// program run again as the user nobody (see main).
constexpr const char* AsNobody = "--save-as-nobody";
constexpr const char* CannotDropRoot = "cannot run as nobody";

int saveAsNobodyMain(int argc, char** argv)
{
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
        return 77;
    // A changed user makes the process undumpable, which would keep the leak
    // checker of a sanitizer build from looking at it.
    prctl(PR_SET_DUMPABLE, 1);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const SaveResult result = save(QString::fromLocal8Bit(argv[2]), qstrcmp(argv[3], "pdf") == 0);
    std::fputs(result.reason.toUtf8().constData(), stdout);
    return result.ok ? 3 : 0;
}

SaveResult saveAsNobody(const QString& path, bool pdf)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(AsNobody), path, pdf ? QStringLiteral("pdf") : QStringLiteral("csv")});
    if (!child.waitForStarted() || (child.waitForFinished(60000) && child.exitCode() == 77))
        return {false, QLatin1String(CannotDropRoot)};
    if (child.exitStatus() != QProcess::NormalExit || (child.exitCode() != 0 && child.exitCode() != 3))
        return {true, QStringLiteral("the save as nobody ended with %1: %2")
                          .arg(child.exitCode())
                          .arg(QString::fromLocal8Bit(child.readAllStandardError()))};
    return {child.exitCode() == 3, QString::fromUtf8(child.readAllStandardOutput())};
}

} // namespace

class FileSavingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The same dialog on every platform, so the test can fill it in.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QApplication::setApplicationName(QStringLiteral("Tamsel Saver Calculator"));
    }

    void failedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<bool>("pdf");
        for (const bool pdf : {false, true}) {
            const char* kind = pdf ? "PDF" : "CSV";
            QTest::addRow("%s, folder gone", kind) << "gone" << pdf;
            QTest::addRow("%s, path through a regular file", kind) << "file" << pdf;
            QTest::addRow("%s, disk full", kind) << "full" << pdf;
            QTest::addRow("%s, read-only folder", kind) << "readonly" << pdf;
        }
    }

    void failedSaveLeavesTheOldFile()
    {
        QFETCH(QString, setUp);
        QFETCH(bool, pdf);
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QDir dir(temp.path());
        QString path = dir.filePath(QStringLiteral("plan.csv"));
        const QByteArray old("Year,Fund value\r\n1,1000.00\r\n");
        if (setUp == QLatin1String("gone")) {
            // The folder was there when the dialog showed it.
            QVERIFY(dir.mkdir(QStringLiteral("gone")));
            path = dir.filePath(QStringLiteral("gone/plan.csv"));
            QVERIFY(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
        } else if (setUp == QLatin1String("file")) {
            writeFile(dir.filePath(QStringLiteral("notes.txt")), old);
            path = dir.filePath(QStringLiteral("notes.txt/plan.csv"));
        } else {
            writeFile(path, old);
        }
        const bool readOnly = setUp == QLatin1String("readonly");
        if (readOnly) {
            QVERIFY(makeFolderTakeNoNewFile(temp.path(), path));
        }
        const QStringList before = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        SaveResult result;
        {
            std::optional<FileSizeLimit> limit;
            if (setUp == QLatin1String("full")) {
                limit.emplace(Limit);
                QVERIFY(limit->ok());
            }
            if (readOnly && geteuid() == 0)
                result = saveAsNobody(path, pdf); // root may write anywhere
            else
                result = save(path, pdf);
        }
        if (result.reason == QLatin1String(CannotDropRoot))
            QSKIP("running as root, and this test program cannot run as nobody to meet a read-only folder");
        QFile::setPermissions(temp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QVERIFY2(!result.ok, qPrintable(result.reason));
        QVERIFY2(!result.reason.isEmpty(), "no reason given");
        // The old file byte for byte, and no temporary file left beside it.
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        if (QFile::exists(path))
            QCOMPARE(readAll(path), old);
        const QString text = tamsel::ui::saveErrorText(path, result.reason);
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)) && text.contains(result.reason), qPrintable(text));
        qInfo("%s: %s", qPrintable(setUp), qPrintable(result.reason));
    }

    void savesWholeAndReplacesTheOldFile()
    {
        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(QStringLiteral("plan.csv"));
        writeFile(path, "old");
        const SaveResult result = tamsel::ui::saveBytes(path, largeContents());
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(readAll(path), largeContents());
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.csv")});

        // The report, larger than the size limit, written whole.
        const QString report = QDir(temp.path()).filePath(QStringLiteral("plan.pdf"));
        QVERIFY(tamsel::ui::saveFile(report, writeLongReport).ok);
        QVERIFY(QFileInfo(report).size() > qint64(Limit));
        QVERIFY(readAll(report).startsWith("%PDF-"));
        QVERIFY(readAll(report).trimmed().endsWith("%%EOF"));

        // A writer that gives up leaves the file as it was.
        const SaveResult failed = tamsel::ui::saveFile(path, [](QIODevice& device) {
            device.write("half");
            return false;
        });
        QVERIFY(!failed.ok);
        QCOMPARE(readAll(path), largeContents());
    }

    void dialogStartsFromTheDateAndRemembersTheFolder()
    {
        QTemporaryDir temp;
        QWidget parent;
        parent.show();
        const QString today = tamsel::ui::defaultFileName(QDate::currentDate(), QStringLiteral("csv"));
        QCOMPARE(tamsel::ui::defaultFileName(QDate(2026, 12, 15), QStringLiteral("pdf")),
                 QStringLiteral("retirement-projection-2026-12-15.pdf"));

        // The first save: the dialog offers today's name; the user types a
        // name without suffix in another folder.
        Dialogs dialogs;
        QString offered;
        dialogs.expect<QFileDialog>([&](QFileDialog* dialog) {
            offered = dialog->selectedFiles().value(0);
            type(dialog, temp.path(), QStringLiteral("plan"));
        });
        QVERIFY(tamsel::ui::saveCsvInteractively(&parent, "a,b\r\n"));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join(u';')));
        QCOMPARE(QFileInfo(offered).fileName(), today);
        QCOMPARE(readAll(QDir(temp.path()).filePath(QStringLiteral("plan.csv"))), QByteArray("a,b\r\n"));
        QCOMPARE(tamsel::ui::lastSaveFolder(), temp.path());

        // The next save opens in that folder; cancelling saves nothing.
        QString folder;
        dialogs.expect<QFileDialog>([&](QFileDialog* dialog) {
            folder = dialog->directory().absolutePath();
            dialog->reject();
        });
        QVERIFY(!tamsel::ui::savePdfInteractively(&parent, [](QIODevice&) { return true; }));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join(u';')));
        QCOMPARE(folder, temp.path());
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.csv")});
    }

    void fullDiskShowsTheErrorBoxAndKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("CSV") << false;
        QTest::newRow("PDF") << true;
    }

    void fullDiskShowsTheErrorBoxAndKeepsTheOldFile()
    {
        QFETCH(bool, pdf);
        const QString name = pdf ? QStringLiteral("plan.pdf") : QStringLiteral("plan.csv");
        QTemporaryDir temp;
        const QString path = QDir(temp.path()).filePath(name);
        const QByteArray old("Year,Fund value\r\n1,1000.00\r\n");
        writeFile(path, old);
        QWidget parent;
        parent.show();

        // Save over the old file, confirm the overwrite, and read the box.
        Dialogs dialogs;
        QString question, error;
        QWidget* errorOwner = nullptr;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        dialogs.expect<QFileDialog>([&](QFileDialog* dialog) {
            type(dialog, temp.path(), name); // asks about the existing file in here
        });
        dialogs.expect<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            press(box, QMessageBox::Yes);
        });
        dialogs.expect<QMessageBox>([&](QMessageBox* box) {
            error = box->text();
            errorOwner = box->parentWidget();
            icon = box->icon();
            press(box, QMessageBox::Ok);
        });
        bool saved = true;
        {
            FileSizeLimit limit(Limit);
            QVERIFY(limit.ok());
            saved = pdf ? tamsel::ui::savePdfInteractively(&parent, writeLongReport)
                        : tamsel::ui::saveCsvInteractively(&parent, largeContents());
        }
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join(u';')));
        QVERIFY(!saved);
        QVERIFY2(question.contains(name), qPrintable(question));
        QCOMPARE(errorOwner, &parent);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(error, QStringLiteral("\"%1\" could not be saved: File too large.\nThe file that was there is unchanged.")
                            .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], AsNobody) == 0)
        return saveAsNobodyMain(argc, argv);
    QApplication application(argc, argv);
    FileSavingTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "gui_file_saving_test.moc"
