#pragma once
// Nothing may escape into Qt's event loop: every action a window runs from
// a Qt event goes through here, and a failure it raises is shown in the
// error display, as the calculator shows its own.
#include "calc/numbers/failure.h"
#include "calc/form/form_model.h"

#include <exception>
#include <utility>

namespace tamsel::ui {

template <class Action> void showingFailures(ModalBoxes& boxes, Action&& action)
{
    try {
        action();
    } catch (const Failure& f) {
        boxes.showError(errorText(f.message()));
    } catch (const std::exception& e) {
        boxes.showError(errorText(e.what()));
    } catch (...) {
        boxes.showError(errorText("Unexpected failure"));
    }
}

// A window's way to run its actions: each through showingFailures, into
// the calculator's error display.
class FailureGuard {
public:
    explicit FailureGuard(ModalBoxes& boxes) : boxes_(boxes) {}
    template <class Action> void operator()(Action&& action) const
    {
        showingFailures(boxes_, std::forward<Action>(action));
    }

private:
    ModalBoxes& boxes_;
};

} // namespace tamsel::ui
