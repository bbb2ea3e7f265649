#include "plan_actions.h"

#include "ui/shared/file_saving.h"
#include "ui/shared/show_failures.h"

#include "calc/plan_file.h"
#include "calc/tform1.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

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
    const std::string text = writePlan(planOf(form_));
    const SaveResult result = saveBytes(path, QByteArray::fromStdString(text));
    if (!result.ok) {
        showSaveError(parent, path, result.reason);
        return false;
    }
    remember(path);
    return true;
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
