#include "file_saving.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

#include <exception>

namespace tamsel::ui {

namespace {

// The folder of the last save, for the rest of this run only.
QString& sessionFolder()
{
    static QString folder;
    return folder;
}

QString failedReason(const QIODevice& device)
{
    const QString reason = device.errorString();
    return reason.isEmpty() || reason == QStringLiteral("Unknown error") ? QStringLiteral("the file could not be written")
                                                                          : reason;
}

// What the writers write to. A file's write() may take only part of what it
// is given and report no error (a full disk, a size limit), and the PDF
// writer ignores a short count. Here the writes are gathered into large
// blocks, each written to the unbuffered file until all of it is taken or the
// system refuses with a reason, and the first failure is kept.
class WholeWrites : public QIODevice {
public:
    explicit WholeWrites(QFileDevice& file) : file_(file) { open(QIODevice::WriteOnly); }

    bool isSequential() const override { return true; }
    bool failed() const { return !failure_.isEmpty(); }
    const QString& failure() const { return failure_; }
    qint64 written() const { return written_; }

    // Writes out what is gathered; false when that failed.
    bool finish()
    {
        drain();
        return !failed();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failed())
            return -1;
        pending_.append(data, size);
        if (pending_.size() >= BlockSize)
            drain();
        return failed() ? -1 : size;
    }

private:
    static constexpr qsizetype BlockSize = 256 * 1024;

    void drain()
    {
        qsizetype done = 0;
        while (!failed() && done < pending_.size()) {
            const qint64 n = file_.write(pending_.constData() + done, pending_.size() - done);
            if (n <= 0) {
                failure_ = failedReason(file_);
                setErrorString(failure_);
            } else {
                done += n;
                written_ += n;
            }
        }
        pending_.clear();
    }

    QFileDevice& file_;
    QByteArray pending_;
    QString failure_;
    qint64 written_ = 0;
};

} // namespace

SaveResult saveFile(const QString& path, const FileWriter& write)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place: a failure would leave
    // it half-written.
    file.setDirectWriteFallback(false);
    // Unbuffered: WholeWrites gathers the blocks, and a failed write then
    // keeps the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, failedReason(file)};
    WholeWrites device(file);
    bool written = false;
    try {
        written = write(device);
    } catch (const std::exception& e) {
        file.cancelWriting();
        return {false, QString::fromUtf8(e.what())};
    }
    if (!written || !device.finish()) {
        const QString reason = device.failed() ? device.failure() : failedReason(device);
        file.cancelWriting();
        return {false, reason};
    }
    // The whole contents must be in the temporary file before it replaces
    // the target.
    if (file.size() != device.written()) {
        file.cancelWriting();
        return {false, QStringLiteral("the file could not be written completely")};
    }
    if (!file.commit())
        return {false, failedReason(file)};
    return {true, {}};
}

SaveResult saveBytes(const QString& path, const QByteArray& bytes)
{
    return saveFile(path, [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

QString saveErrorText(const QString& path, const QString& reason)
{
    QString text = QStringLiteral("\"%1\" could not be saved: %2").arg(QDir::toNativeSeparators(path), reason);
    if (!text.endsWith(u'.'))
        text += u'.';
    if (QFileInfo::exists(path))
        text += QStringLiteral("\nThe file that was there is unchanged.");
    return text;
}

void showSaveError(QWidget* parent, const QString& path, const QString& reason)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), saveErrorText(path, reason),
                    QMessageBox::Ok, parent);
    // A file name is the user's text: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString defaultFileName(const QDate& date, const QString& suffix)
{
    return QStringLiteral("retirement-projection-%1.%2").arg(date.toString(Qt::ISODate), suffix);
}

QString lastSaveFolder()
{
    if (!sessionFolder().isEmpty())
        return sessionFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString askSavePath(QWidget* parent, const QString& caption, const QString& suffix, const QString& filter,
                    const QString& folder, const QString& name)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool saveInteractively(QWidget* parent, const QString& caption, const QString& suffix, const QString& filter,
                       const FileWriter& write)
{
    const QString path = askSavePath(parent, caption, suffix, filter, lastSaveFolder(),
                                     defaultFileName(QDate::currentDate(), suffix));
    if (path.isEmpty())
        return false;
    const SaveResult result = saveFile(path, write);
    if (!result.ok) {
        showSaveError(parent, path, result.reason);
        return false;
    }
    sessionFolder() = QFileInfo(path).absolutePath();
    return true;
}

bool saveCsvInteractively(QWidget* parent, const QByteArray& bytes)
{
    return saveInteractively(parent, QStringLiteral("Save as CSV"), QStringLiteral("csv"),
                             QStringLiteral("CSV for programs, numbers with a decimal point (*.csv)"),
                             [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

bool savePdfInteractively(QWidget* parent, const FileWriter& writePdf)
{
    return saveInteractively(parent, QStringLiteral("Save Report as PDF"), QStringLiteral("pdf"),
                             QStringLiteral("PDF files (*.pdf)"), writePdf);
}

} // namespace tamsel::ui
