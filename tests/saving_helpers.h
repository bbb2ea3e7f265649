#pragma once
// What the tests of saving files share: a full disk made by a file size
// limit, reading and writing whole files, filling in the save dialog,
// answering modal dialogs that open inside other dialogs, and reading a PDF
// back with poppler's tools.
#include "calc/numbers/locale_settings.h"

#include <QByteArray>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <optional>

#include <sys/resource.h>

class QFileDialog;
class QWidget;

namespace tamsel::test {

// The largest file this process may write, as a full disk would allow.
// Writing past it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    bool ok_ = false;
};

// Root writes into a read-only folder all the same. For a save into one, the
// process works with the rights of the user nobody (as its effective user)
// while this lives, and takes its own back afterwards.
class NobodysRights {
public:
    NobodysRights();
    ~NobodysRights();
    NobodysRights(const NobodysRights&) = delete;
    NobodysRights& operator=(const NobodysRights&) = delete;
    bool ok() const { return ok_; }

private:
    unsigned gid_;
    bool ok_ = false;
    bool dropped_ = false;
};

// Saves into the folder fail while this lives: the folder takes no new file
// (see makeFolderTakeNoNewFile; the process works as nobody, since root
// writes there all the same), or the disk is full at `fullDiskBytes`.
// Afterwards the folder is its owner's to write again, whatever happened.
class FailingSaves {
public:
    enum Cause { ReadOnlyFolder, FullDisk };
    FailingSaves(Cause cause, const QString& folder, rlim_t fullDiskBytes);
    ~FailingSaves();
    FailingSaves(const FailingSaves&) = delete;
    FailingSaves& operator=(const FailingSaves&) = delete;
    // False when the cause could not be set up: for a read-only folder, when
    // root could not take the rights of nobody.
    bool ok() const;

private:
    QString folder_;
    std::optional<NobodysRights> nobody_;
    std::optional<FileSizeLimit> limit_;
};

// What the error box of a failed save showed.
struct ErrorBox {
    QString text;
    QWidget* owner = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
// An answer for the error box (GuiFixture::expectDialog): notes what it
// showed and presses OK. Any other window is closed and put in `problems`.
std::function<void(QWidget*)> answerErrorBox(ErrorBox& seen, QStringList& problems);

// An answer for the file dialog with this caption: the user goes to the folder
// and types the name. Any other window is closed and put in `problems`.
std::function<void(QWidget*)> answerFileDialog(const QString& caption, const QString& folder, const QString& name,
                                               QStringList& problems);
// The same over an old file: the question whether to replace it, which opens
// inside the dialog's accept, is noted in `question` and answered yes.
std::function<void(QWidget*)> answerFileDialogOverOldFile(const QString& caption, const QString& folder,
                                                          const QString& name, QString& question,
                                                          QStringList& problems);

// A figure's text in a window as a plain decimal: the sign, the digits and
// "." for the locale's decimal separator ("-1234.56"; "4.00" for "4.00%"), or
// nothing for a failed figure ("-") and an empty cell.
std::optional<QString> plainFigure(const QString& shown, const LocaleSettings& locale);

// The file's bytes, or "<unreadable>".
QByteArray readAll(const QString& path);
// Writes the file whole; a test failure when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

// The file stays writable but its folder takes no new file (and so no
// temporary file beside it): false when the permissions could not be set.
bool makeFolderTakeNoNewFile(const QString& folder, const QString& file);

// The user goes to the folder in the save dialog, types the name and presses Enter.
void type(QFileDialog* dialog, const QString& folder, const QString& name);

// Presses the box's button (a box without it is rejected: the test then
// finds the box's text wrong).
void press(QMessageBox* box, QMessageBox::StandardButton which);

// Answers the modal dialogs in order. Each answer runs from a timer of its
// own, so an answer may open the next dialog inside itself (the overwrite
// question inside the save dialog's accept) and still be answered.
class Dialogs {
public:
    // The next dialog must be a T; any other is closed and reported.
    template <class T> void expect(std::function<void(T*)> answer)
    {
        answers_.push_back([this, answer = std::move(answer)](QWidget* w) {
            if (auto* dialog = qobject_cast<T*>(w))
                return answer(dialog);
            unexpected(w);
        });
        arm();
    }
    // Empty when every expected dialog came and was of its kind.
    QStringList problems() const;

private:
    using Answer = std::function<void(QWidget*)>;

    void unexpected(QWidget* w);
    void arm();
    void poll();

    std::deque<Answer> answers_;
    QStringList problems_;
    QPointer<QWidget> answered_;
    int waited_ = 0;
    // The timers die with this object: none fires into a later test.
    QObject timers_;
};

// Runs a poppler tool; its output, or an empty string with a test failure.
QString runTool(const QString& program, const QStringList& args);
// The lines of the text, runs of blanks made one space.
QStringList lines(const QString& text);
// pdftotext's layout of the page (of every page for 0).
QString pdfText(const QString& path, int page = 0);
// pdfinfo's "Key: value" lines.
std::map<QString, QString> pdfInfo(const QString& path);
// The year in a report table row's line ("12 4.00% $2,921.43 ..."), or 0.
int rowYear(const QString& line);

} // namespace tamsel::test
