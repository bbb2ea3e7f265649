#include "spreadsheet_saving.h"

#include "ui/shared/file_saving.h"

#include "calc/texts/results_text.h"
#include "calc/texts/schedule_snapshot.h"
#include "calc/plan/plan_document.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <stdexcept>

namespace tamsel::ui {

namespace {

std::string s(const QString& text) { return text.toStdString(); }

#define TAMSEL_STRINGIFY2(x) #x
#define TAMSEL_STRINGIFY(x) TAMSEL_STRINGIFY2(x)

// The workbook module's entry, loaded once on first use and kept loaded. It
// is looked for in one place only, the module folder fixed relative to the
// program's own: never the working folder or a path from the environment.
WorkbookModuleEntry workbookModule()
{
    static WorkbookModuleEntry entry = nullptr;
    if (entry)
        return entry;
    const QString folder =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TAMSEL_WORKBOOK_MODULE_DIR));
    QLibrary module(QDir::cleanPath(QDir(folder).filePath(QStringLiteral("tamsel-workbook"))));
    if (!module.load())
        throw std::runtime_error("the spreadsheet writer could not be loaded: " + s(module.errorString()));
    entry = reinterpret_cast<WorkbookModuleEntry>(module.resolve(TAMSEL_STRINGIFY(TAMSEL_WORKBOOK_ENTRY)));
    if (!entry)
        throw std::runtime_error("the spreadsheet writer is from another version of the program: " +
                                 s(module.fileName()));
    return entry;
}

// libxlsxwriter writes only to a named file: it writes to a scratch folder,
// and the whole workbook is then saved like any other file, so the target is
// replaced only once all of it is on disk. A failure throws its reason, which
// saveFile shows.
FileWriter workbookWriter(const WorkbookContent& content)
{
    return [&content](QIODevice& device) {
        QTemporaryDir scratch;
        if (!scratch.isValid())
            throw std::runtime_error(s(scratch.errorString()));
        const QString path = scratch.filePath(QStringLiteral("workbook.xlsx"));
        const WorkbookModuleEntry write = workbookModule();
        std::string reason;
        if (!write(QFile::encodeName(path).constData(), &content, &reason))
            throw std::runtime_error(reason);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(s(file.errorString()));
        const QByteArray bytes = file.readAll();
        if (bytes.size() != file.size())
            throw std::runtime_error("the workbook could not be read back");
        return device.write(bytes) == bytes.size();
    };
}

} // namespace

WorkbookContent currentWorkbook(const PlanDocument& plan)
{
    const QDate today = QDate::currentDate();
    WorkbookContent content;
    content.date = {today.year(), today.month(), today.day()};
    content.results = resultLines(plan.window());
    content.view = exportSnapshot(plan);
    return content;
}

bool saveWorkbook(const QString& path, const WorkbookContent& content, QString* reason)
{
    const SaveResult result = saveFile(path, workbookWriter(content));
    if (reason)
        *reason = result.reason;
    return result.ok;
}

void saveScheduleWorkbook(QWidget* parent, const PlanDocument& plan)
{
    const WorkbookContent content = currentWorkbook(plan);
    saveInteractively(parent, QStringLiteral("Save as Spreadsheet"), QStringLiteral("xlsx"),
                      QStringLiteral("Spreadsheets (*.xlsx)"), workbookWriter(content));
}

} // namespace tamsel::ui
