/*
 * Gathers what the report shows now into a workbook and saves it as an .xlsx file. currentWorkbook
 * takes over the report's parts and converts its Qt texts to std::string; workbookWriter wraps
 * that content in a FileWriter, which saveWorkbook and saveScheduleWorkbook pass to the shared
 * saving code. The workbook is written to a scratch folder first, then read back whole and sent to
 * the device.
 */
#include "spreadsheet_saving.h"

#include "file_saving.h"
#include "report_actions.h"
#include "schedule_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace tamsel::ui {

namespace {

std::string s(const QString& text) { return text.toStdString(); }

// libxlsxwriter writes only to a named file: it writes to a scratch folder,
// and the whole workbook is then saved like any other file, so the target is
// replaced only once all of it is on disk. A failure throws its reason, which
// saveFile shows.
FileWriter workbookWriter(const WorkbookContent& content)
{
    // Holds content by reference, so it must stay alive until the last call of the writer.
    return [&content](QIODevice& device) {
        // The folder goes when the lambda ends, by an exception too; file is declared after it and
        // so is closed first.
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw std::runtime_error(s(scratch.errorString()));
        const QString path = scratch.filePath(QStringLiteral("workbook.xlsx"));
        const WorkbookResult written = writeScheduleWorkbook(QFile::encodeName(path).toStdString(), content);
        if (!written.ok)
            throw std::runtime_error(written.reason);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(s(file.errorString()));
        const QByteArray bytes = file.readAll();
        // readAll reports no error itself; a short read shows only in the size.
        if (bytes.size() != file.size())
            throw std::runtime_error("the workbook could not be read back");
        return device.write(bytes) == bytes.size();
    };
}

} // namespace

WorkbookContent currentWorkbook(TForm1& form, YearByYearWindow* yearByYear)
{
    ReportContent report = currentReport(form, yearByYear);
    WorkbookContent content;
    content.date = {report.date.year(), report.date.month(), report.date.day()};
    content.results = std::move(report.results);
    for (const QString& line : report.assumptions)
        content.assumptions.push_back(s(line));
    content.schedule = std::move(report.schedule);
    content.pinned = std::move(report.pinned);
    content.locale = report.locale;
    // Both ends are included: the first header is Year's, the last Difference's.
    for (int column = ScheduleColumns::Year; column <= ScheduleColumns::Difference; ++column)
        content.headers.push_back(s(scheduleHeaderText(column)));
    content.pinnedName = "Pinned fund value";
    content.cutNote = s(scheduleCutNote());
    return content;
}

bool saveWorkbook(const QString& path, const WorkbookContent& content, QString* reason)
{
    const SaveResult result = saveFile(path, workbookWriter(content));
    if (reason)
        *reason = result.reason;
    return result.ok;
}

void saveScheduleWorkbook(QWidget* parent, TForm1& form, YearByYearWindow* yearByYear)
{
    // Built before the dialog opens, and kept in a local because the writer refers to it until
    // saveInteractively returns.
    const WorkbookContent content = currentWorkbook(form, yearByYear);
    saveInteractively(parent, QStringLiteral("Save as Spreadsheet"), QStringLiteral("xlsx"),
                      QStringLiteral("Spreadsheets (*.xlsx)"), workbookWriter(content));
}

} // namespace tamsel::ui
