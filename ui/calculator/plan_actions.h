#pragma once
// Saving and opening plan files from the windows: the file dialogs, the
// error boxes, and the question before a changed plan is lost. The plan
// keeps the file it was last saved to or opened from; until there is one,
// nothing is asked and closing behaves as designed.
#include <QObject>
#include <QString>

#include <string>

class QWidget;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

class PlanActions : public QObject {
public:
    // `window` is the calculator window: the parent of the dialogs that
    // come from it, and what the question is about.
    PlanActions(QWidget& window, PlanDocument& plan);

    // "Save Plan...": asks for the file (in the folder of the plan on show,
    // else the last folder saved into), saves it, shows the error box if
    // that failed. True when saved.
    bool saveInteractively(QWidget* parent);
    // "Open Plan...": asks first about unsaved changes, then for the file,
    // and opens it. True when a plan was opened.
    bool openInteractively(QWidget* parent);
    // Opens the file; a bad one is refused in the error box and changes
    // nothing. True when it opened.
    bool openFile(const QString& path);
    // Saves to the file; the error box when it failed. True when saved.
    bool saveTo(QWidget* parent, const QString& path);

    // Before the plan on show is left (closing, opening another): when it
    // has unsaved changes, asks Save / Discard / Cancel. True when it may be
    // left.
    bool mayLeave(QWidget* parent);

private:
    // The file of the plan on show (empty until one was saved or opened) and
    // whether the plan has changed since.
    QString planPath() const;
    bool changed() const;
    // The window at the plan's place, moved wholly onto the screen's
    // available area (a plan saved on another monitor, say).
    void keepOnScreen();

    QWidget& window_;
    PlanDocument& plan_;
};

} // namespace tamsel::ui
