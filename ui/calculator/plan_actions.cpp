/*
 * Saves and opens plan files for the calculator windows and guards a changed plan before it is
 * left. The interactive methods choose a path and hand it to saveTo or openFile, which do the file
 * work and report failure in an error box. Both call markSaved only after success, so a failed
 * attempt leaves the plan's remembered file as it was. Opening also moves the window onto a
 * present screen before the plan is marked.
 */
#include "plan_actions.h"

#include "ui/shared/file_saving.h"
#include "ui/shared/show_failures.h"

#include "calc/texts/plan_file.h"
#include "calc/plan/plan_document.h"
#include "calc/texts/whole_file.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tamsel::ui {

namespace {

const QString Filter = QStringLiteral("Plans (*.tamsel-plan)");

} // namespace

namespace {

// Where the plan keeps its file: the absolute path in Qt's form.
std::string keptPath(const QString& path) { return QFileInfo(path).absoluteFilePath().toStdString(); }

} // namespace

// The window is also the QObject parent, so this object is deleted with it; the plan is only
// referenced and must stay alive as long.
PlanActions::PlanActions(QWidget& window, PlanDocument& plan) : QObject(&window), window_(window), plan_(plan) {}

QString PlanActions::planPath() const { return QString::fromStdString(plan_.path()); }

bool PlanActions::changed() const { return hasUnsavedChanges(plan_); }

bool PlanActions::saveTo(QWidget* parent, const QString& path)
{
    // The one writer of plans, the script driver's too.
    const std::string native = QDir::toNativeSeparators(path).toStdString();
    // A value returned here is the reason for failure. Leaving before markSaved keeps the plan
    // counted as changed.
    if (const auto why = writeWholeFile(native, writePlan(planOf(plan_)))) {
        showSaveError(parent, path, QString::fromStdString(*why));
        return false;
    }
    markSaved(plan_, keptPath(path));
    return true;
}

void PlanActions::keepOnScreen()
{
    FormModel& model = plan_.window().form();
    // The frame's size, title bar and borders included, so that those stay reachable too.
    const QSize size = window_.frameGeometry().size();
    QRect place(QPoint(model.left(), model.top()), size);
    // No screen is found when the centre of the place lies off every monitor; the window's present
    // screen, then the primary one, stands in.
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // With a room from 0 to 1919 and a window 850 wide, a left of 1500 becomes min(1500, 1070) =
    // 1070. For a window 2000 wide the limit is -80, and the outer max brings it back to 0.
    const QRect room = screen->availableGeometry();
    // Wholly inside where it fits; a window larger than the screen shows its
    // top left corner.
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - size.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - size.height())));
    // The corrected corner goes to the model as well as to the window, so the two agree.
    model.setLeft(place.left());
    model.setTop(place.top());
    window_.move(place.topLeft());
}

bool PlanActions::saveInteractively(QWidget* parent)
{
    const QString current = planPath();
    const QString start =
        current.isEmpty() ? QDir(lastSaveFolder()).filePath(QStringLiteral("plan.tamsel-plan")) : current;
    const QString path = askSavePath(parent, QStringLiteral("Save Plan"), QString::fromLatin1(PlanSuffix), Filter,
                                     QFileInfo(start).absolutePath(), QFileInfo(start).fileName());
    // An empty path means the dialog was cancelled: nothing is written and no error is shown.
    return !path.isEmpty() && saveTo(parent, path);
}

bool PlanActions::openFile(const QString& path)
{
    // Only PlanError is turned into a message; any other exception passes to the caller.
    try {
        openPlanFile(plan_, QDir::toNativeSeparators(path).toStdString());
    } catch (const PlanError& e) {
        plan_.window().form().boxes().showError(errorText(e.what()));
        return false;
    }
    // Both of the plan's coordinates, on the screen the user has now; the
    // plan is then the file's as it stands.
    keepOnScreen();
    markSaved(plan_, keptPath(path));
    return true;
}

bool PlanActions::openInteractively(QWidget* parent)
{
    // The question comes before the file dialog, because openFile replaces the plan without
    // asking. Cancelling the dialog afterwards keeps the current plan, already saved if the user
    // chose Save.
    if (!mayLeave(parent))
        return false;
    const QString current = planPath();
    const QString folder = current.isEmpty() ? lastSaveFolder() : QFileInfo(current).absolutePath();
    QFileDialog dialog(parent, QStringLiteral("Open Plan"), folder, Filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return openFile(dialog.selectedFiles().constFirst());
}

bool PlanActions::mayLeave(QWidget* parent)
{
    if (!changed())
        return true;
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                    QString::fromStdString(unsavedChangesQuestion(QDir::toNativeSeparators(planPath()).toStdString())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent ? parent : &window_);
    box.setObjectName(QStringLiteral("unsavedPlan"));
    // A file name is the user's text: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        // A failed save returns false, so the plan is not left and its changes are kept.
        return saveTo(parent ? parent : &window_, planPath());
    case QMessageBox::Discard:
        return true;
    // Cancel, which Escape also gives, keeps the plan on show.
    default:
        return false;
    }
}

} // namespace tamsel::ui
