/*
 * Helps tests that save files: makes saves fail on purpose, answers the modal dialogs that come
 * up, and reads the results back. The failures act on the whole process, through a file size limit
 * or the rights of another user, and last as long as the object that set them. A modal dialog
 * blocks the code that opened it, so answers are queued beforehand and a timer polls for the
 * dialog and runs the next one. Surprises are noted in a list of problems, for the test to check
 * at the end.
 */
#include "saving_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace tamsel::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // By default this signal ends the process; ignored, a write past the limit fails with an error
    // that the program can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Only the soft limit is lowered: with the hard limit untouched, the destructor can raise it
    // again without special rights.
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

NobodysRights::NobodysRights() : gid_(getegid())
{
    // An ordinary user is already held back by folder permissions, so nothing is dropped here and
    // nothing is taken back later.
    if (geteuid() != 0) {
        ok_ = true;
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    // The group goes first, since once the user has changed the process may no longer set it. Only
    // the effective ids change, which leaves the way back to root open.
    if (!nobody || setegid(nobody->pw_gid) != 0)
        return;
    if (seteuid(nobody->pw_uid) != 0) {
        setegid(gid_);
        return;
    }
    dropped_ = ok_ = true;
}

NobodysRights::~NobodysRights()
{
    if (!dropped_)
        return;
    if (seteuid(0) != 0 || setegid(gid_) != 0)
        qFatal("cannot take back the rights of root");
    // A changed user makes the process undumpable, which would keep the leak
    // checker of a sanitizer build from looking at it.
    prctl(PR_SET_DUMPABLE, 1);
}

FailingSaves::FailingSaves(Cause cause, const QString& folder, rlim_t fullDiskBytes) : folder_(folder)
{
    // Exactly one of the two members is set, and ok() relies on that to pick the one to ask.
    if (cause == ReadOnlyFolder)
        nobody_.emplace();
    else
        limit_.emplace(fullDiskBytes);
}

FailingSaves::~FailingSaves()
{
    limit_.reset();
    nobody_.reset(); // root again, who may give the folder back
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool FailingSaves::ok() const { return nobody_ ? nobody_->ok() : limit_->ok(); }

std::function<void(QWidget*)> answerErrorBox(ErrorBox& seen, QStringList& problems)
{
    return [&seen, &problems](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            problems << QStringLiteral("\"%1\" came instead of the error box").arg(w->windowTitle());
            w->close();
            return;
        }
        seen = {box->text(), box->parentWidget(), box->icon()};
        press(box, QMessageBox::Ok);
    };
}

namespace {

// The dialog with the caption, or null after noting and closing another window.
QFileDialog* fileDialog(QWidget* w, const QString& caption, QStringList& problems)
{
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (dialog && dialog->windowTitle() == caption)
        return dialog;
    problems << QStringLiteral("\"%1\" came instead of \"%2\"").arg(w->windowTitle(), caption);
    w->close();
    return nullptr;
}

} // namespace

std::function<void(QWidget*)> answerFileDialog(const QString& caption, const QString& folder, const QString& name,
                                               QStringList& problems)
{
    return [caption, folder, name, &problems](QWidget* w) {
        if (QFileDialog* dialog = fileDialog(w, caption, problems))
            type(dialog, folder, name);
    };
}

std::function<void(QWidget*)> answerFileDialogOverOldFile(const QString& caption, const QString& folder,
                                                          const QString& name, QString& question,
                                                          QStringList& problems)
{
    return [caption, folder, name, &question, &problems](QWidget* w) {
        QFileDialog* dialog = fileDialog(w, caption, problems);
        if (!dialog)
            return;
        // The overwrite question opens while type() is still running, so its answer must be queued
        // before that call. If no question comes, nested.problems() reports it.
        Dialogs nested;
        nested.expect<QMessageBox>([&question](QMessageBox* box) {
            question = box->text();
            press(box, QMessageBox::Yes);
        });
        type(dialog, folder, name);
        problems << nested.problems();
    };
}

// Turns "(1.234,50 €)" in a comma locale into "-1234.50": digits stay, the decimal separator
// becomes a point, the rest is dropped, and a minus or an opening bracket anywhere gives the sign.
std::optional<QString> plainFigure(const QString& shown, const LocaleSettings& locale)
{
    if (shown.isEmpty() || shown == QStringLiteral("-"))
        return std::nullopt;
    const QChar point(char16_t(locale.decimalSeparator));
    QString out;
    for (const QChar c : shown) {
        if (c.isDigit())
            out += c;
        else if (c == point)
            out += u'.';
    }
    if (shown.contains(u'-') || shown.contains(u'('))
        out.prepend(u'-');
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The existing file can still be overwritten, but nothing can be created beside it. The rights
// cover group and others too, because the save may run as a user who does not own the folder.
bool makeFolderTakeNoNewFile(const QString& folder, const QString& file)
{
    using P = QFileDevice;
    return QFile::setPermissions(file, P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther |
                                           P::WriteOther) &&
           QFile::setPermissions(folder, P::ReadOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther |
                                             P::ExeOther);
}

void type(QFileDialog* dialog, const QString& folder, const QString& name)
{
    dialog->setDirectory(folder);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

void press(QMessageBox* box, QMessageBox::StandardButton which)
{
    if (QAbstractButton* button = box->button(which))
        button->click();
    else
        box->reject();
}

QStringList Dialogs::problems() const
{
    QStringList all = problems_;
    if (!answers_.empty())
        all << QStringLiteral("%1 dialog(s) did not come").arg(answers_.size());
    return all;
}

void Dialogs::unexpected(QWidget* w)
{
    problems_ << QStringLiteral("unexpected dialog \"%1\"").arg(w->windowTitle());
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
}

void Dialogs::arm() { QTimer::singleShot(20, &timers_, [this] { poll(); }); }

void Dialogs::poll()
{
    if (answers_.empty())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    // Keeps waiting while no dialog is visible or the last one answered is still open. A dialog
    // that does not become the active window is answered anyway at the 50th such poll, after about
    // a second at 20 ms each.
    if (!modal || !modal->isVisible() || modal == answered_ || (QApplication::activeWindow() != modal && ++waited_ < 50)) {
        arm();
        return;
    }
    waited_ = 0;
    // Noted before the answer runs, because polls go on inside a blocking answer and must not take
    // this dialog for the next one.
    answered_ = modal;
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    arm(); // before answering: the answer may block in the next dialog
    answer(modal);
}

QString runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted()) {
        QTest::qFail(qPrintable(program + QStringLiteral(" is missing: install poppler-utils (tools/setup.sh does)")),
                     __FILE__, __LINE__);
        return {};
    }
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList lines(const QString& text)
{
    QStringList out;
    // simplified() trims the line and joins runs of blanks, which removes the padding of the
    // -layout option; empty lines stay as entries.
    for (const QString& line : text.split(u'\n'))
        out << line.simplified();
    return out;
}

QString pdfText(const QString& path, int page)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return runTool(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
}

std::map<QString, QString> pdfInfo(const QString& path)
{
    std::map<QString, QString> info;
    for (const QString& line : runTool(QStringLiteral("pdfinfo"), {path}).split(u'\n')) {
        // Only the first colon splits, so a time such as 10:20 in the value stays whole.
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            info[line.left(colon)] = line.mid(colon + 1).trimmed();
    }
    return info;
}

// Reads "12 -4,50% ..." as year 12 and gives 0 for a line of another form. The pattern wants
// single spaces, as lines() leaves them.
int rowYear(const QString& line)
{
    static const QRegularExpression row(QStringLiteral("^(\\d+) -?[\\d.,]+% "));
    const QRegularExpressionMatch m = row.match(line);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace tamsel::test
