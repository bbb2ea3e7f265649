/*
 * Sets a widget's accessible name and description from the form model and two fixed tables keyed
 * by control name. Text boxes, spin boxes and the memo get a name; a control listed among the
 * outputs gets a description, whatever its kind. Texts are read at the time of the call, so a
 * later caption change needs another call.
 */
#include "accessibility.h"

#include "spin_box.h"
#include "widgets.h"

#include <QString>
#include <QWidget>

#include <string_view>

namespace tamsel::ui {

namespace {

// Boxes whose caption is another control rather than a label of their own.
struct LabelledBy {
    std::string_view box;
    std::string_view label;
};
// Pairs a box with the control whose text names it; both must match the model's control names
// exactly, or the box's name stays empty.
constexpr LabelledBy CaptionedBy[] = {
    {"le_GvtPA", "CbxGvt"},
    {"le_empe", "LbEpCnt"},
    {"le_employer", "LbEmCnt"},
    {"MemHelp", "bb_help"},
};

// What each figure the program works out stands for.
struct Output {
    std::string_view name;
    const char* description;
};
constexpr Output Outputs[] = {
    {"le_GvtPA", "Government contribution per year"},
    {"le_empe", "Your contribution per year"},
    {"le_employer", "Employer contribution per year"},
    {"LE_YINV", "Total invested per year"},
    {"le_EmpCont", "Total of your own contributions over the term"},
    {"le_ERR", "Rate required to reach fund value without employer or government help."},
    {"lbInvTm", "Years projected so far in re-invest mode"},
    {"lbl_Anuity", "Fund value at the end of the term"},
    {"LbRVAL", "Retiring income per year, interest at the fund rate"},
    {"Lb1dr", "What one dollar is worth after inflation"},
    {"LbFVR", "Fund value after inflation"},
    {"LbRtInc", "Retiring income after inflation"},
};

// The control's own caption wins; without one, le_empe takes the text of LbEpCnt, less its
// mnemonic mark. Looking in the model means the label's widget need not exist yet.
QString nameOf(const Control& control, FormModel& model)
{
    if (!control.labelCaption().empty())
        return QString::fromStdString(control.labelCaption()).trimmed();
    for (const LabelledBy& l : CaptionedBy)
        if (control.name() == l.box)
            if (const Control* label = model.find(l.label))
                return withoutMnemonic(QString::fromStdString(label->text())).trimmed();
    return {};
}

} // namespace

void describeForScreenReaders(QWidget* widget, const Control& control, FormModel& model)
{
    // In a spin box the inner line edit takes the focus, so it must carry the texts too.
    QWidget* focusPart = widget;
    if (auto* spin = qobject_cast<SpinBox*>(widget))
        focusPart = spin->lineEdit();

    if (control.kind() == ControlKind::Edit || control.kind() == ControlKind::Spin ||
        control.kind() == ControlKind::Memo) {
        const QString name = nameOf(control, model);
        widget->setAccessibleName(name);
        focusPart->setAccessibleName(name);
    }
    // Outside the kind check because some outputs are labels, such as lbl_Anuity.
    for (const Output& o : Outputs) {
        if (control.name() == o.name) {
            widget->setAccessibleDescription(QString::fromUtf8(o.description));
            focusPart->setAccessibleDescription(widget->accessibleDescription());
        }
    }
}

} // namespace tamsel::ui
