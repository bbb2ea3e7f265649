#pragma once
// What a screen reader learns about each control beyond what Qt finds on its
// own: the name of a box comes from the label beside it, and every figure the
// program works out says what it is.
#include "calc/form/form_model.h"

class QWidget;

namespace tamsel::ui {

// Gives the widget of a control (and, for a spin box, the edit inside it)
// its accessible name and description. Buttons, check boxes and labels keep
// the name Qt takes from their caption, which follows later changes.
void describeForScreenReaders(QWidget* widget, const Control& control, FormModel& model);

} // namespace tamsel::ui
