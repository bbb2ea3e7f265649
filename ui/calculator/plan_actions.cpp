#include "plan_actions.h"

#include "ui/shared/file_saving.h"
#include "ui/shared/show_failures.h"

#include "calc/texts/plan_file.h"
#include "calc/plan/tform1.h"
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

PlanActions::PlanActions(QWidget& window, TForm1& form) : QObject(&window), window_(window), form_(form) {}

bool PlanActions::changed() const { return !path_.isEmpty() && planFingerprint(form_) != saved_; }

void PlanActions::remember(const QString& path)
{
    path_ = QFileInfo(path).absoluteFilePath();
    saved_ = planFingerprint(form_);
}

bool PlanActions::saveTo(QWidget* parent, const QString& path)
{
    // The one writer of plans, the script driver's too.
    const std::string native = QDir::toNativeSeparators(path).toStdString();
    if (const auto why = writeWholeFile(native, writePlan(planOf(form_)))) {
        showSaveError(parent, path, QString::fromStdString(*why));
        return false;
    }
    remember(path);
    return true;
}

void PlanActions::keepOnScreen()
{
    FormModel& model = form_.form();
    const QSize size = window_.frameGeometry().size();
    QRect place(QPoint(model.left(), model.top()), size);
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // Wholly inside where it fits; a window larger than the screen shows its
    // top left corner.
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - size.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - size.height())));
    model.setLeft(place.left());
    model.setTop(place.top());
    window_.move(place.topLeft());
}

bool PlanActions::saveInteractively(QWidget* parent)
{
    const QString start = path_.isEmpty() ? QDir(lastSaveFolder()).filePath(QStringLiteral("plan.tamsel-plan")) : path_;
    const QString path = askSavePath(parent, QStringLiteral("Save Plan"), QString::fromLatin1(PlanSuffix), Filter,
                                     QFileInfo(start).absolutePath(), QFileInfo(start).fileName());
    return !path.isEmpty() && saveTo(parent, path);
}

bool PlanActions::openFile(const QString& path)
{
    try {
        openPlanFile(form_, QDir::toNativeSeparators(path).toStdString());
    } catch (const PlanError& e) {
        form_.form().boxes().showError(errorText(e.what()));
        return false;
    }
    // Both of the plan's coordinates, on the screen the user has now.
    keepOnScreen();
    remember(path);
    return true;
}

bool PlanActions::openInteractively(QWidget* parent)
{
    if (!mayLeave(parent))
        return false;
    const QString folder = path_.isEmpty() ? lastSaveFolder() : QFileInfo(path_).absolutePath();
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
                    QStringLiteral("The plan \"%1\" has changes that are not saved. Save them?")
                        .arg(QDir::toNativeSeparators(path_)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent ? parent : &window_);
    box.setObjectName(QStringLiteral("unsavedPlan"));
    // A file name is the user's text: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return saveTo(parent ? parent : &window_, path_);
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

} // namespace tamsel::ui
