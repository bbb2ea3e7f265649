#pragma once
// Saving the user's files so that they are never half-written: everything
// goes to a temporary file beside the target, which replaces the target only
// once all of it is on disk. On any failure the old file, if there was one,
// stays exactly as it was.
#include <QByteArray>
#include <QString>

#include <functional>

class QDate;
class QIODevice;
class QWidget;

namespace tamsel::ui {

struct SaveResult {
    bool ok = false;
    QString reason; // why it failed, as the system says it; empty when ok
};

// Writes the file's whole contents to the device; false when it could not
// (the device's errorString() then says why, if it knows).
using FileWriter = std::function<bool(QIODevice&)>;

// Saves without asking anything and without showing anything.
SaveResult saveFile(const QString& path, const FileWriter& write);
SaveResult saveBytes(const QString& path, const QByteArray& bytes);

// The error box of a failed save: modal, owned by `parent`, naming the file
// and the reason, and saying that an older file is unchanged.
void showSaveError(QWidget* parent, const QString& path, const QString& reason);
// Its text.
QString saveErrorText(const QString& path, const QString& reason);

// "retirement-projection-2026-12-15.csv" for the suffix "csv".
QString defaultFileName(const QDate& date, const QString& suffix);

// The folder the save dialog opens in: the one last saved into during this
// run of the program, at first the user's documents folder.
QString lastSaveFolder();

// The save dialog, opened in the folder with the name offered (the suffix
// added when the user typed none): the file the user chose, or an empty
// text when the user cancelled.
QString askSavePath(QWidget* parent, const QString& caption, const QString& suffix, const QString& filter,
                    const QString& folder, const QString& name);

// Asks for the file with the save dialog (in the last folder, named from
// today's date, the suffix added when the user typed none), saves it and shows
// the error box if that failed. True when the file was saved; false when the
// user cancelled or the save failed (the box has then been shown).
bool saveInteractively(QWidget* parent, const QString& caption, const QString& suffix, const QString& filter,
                       const FileWriter& write);

// "Save as CSV...": the schedule's CSV bytes.
bool saveCsvInteractively(QWidget* parent, const QByteArray& bytes);
// "Save Report as PDF...": `writePdf` writes the report to the device.
bool savePdfInteractively(QWidget* parent, const FileWriter& writePdf);

} // namespace tamsel::ui
