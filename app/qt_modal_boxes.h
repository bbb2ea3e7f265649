#pragma once
// The program's modal boxes on screen: the error display, the positioned
// information message, the About box and the beep.
#include "calc/form/form_model.h"

class QWidget;

namespace tamsel::ui {
class TAboutBox;
}

namespace tamsel::app {

class QtModalBoxes : public ModalBoxes {
public:
    // The About box is created after the main window, so it is handed over later.
    void setAboutBox(ui::TAboutBox* box) { about_ = box; }
    // Or it is made on first use, owned by `owner`, and kept from then on: most
    // sessions never open it, and building it costs start-up time.
    void makeAboutBoxOnDemand(QWidget* owner) { aboutOwner_ = owner; }

    // A modal box captioned with the application's title, with the stop icon
    // and one OK button, owned by the active window; the focus goes back where
    // it was afterwards.
    void showError(const std::string& text) override;
    // Captioned "Information"; its top-left corner at (left, top), moved just
    // enough to lie wholly inside the available area of the screen, so that
    // it can never open out of reach.
    void showInformation(const std::string& text, int left, int top) override;
    void showAbout() override;
    void beep() override;

private:
    ui::TAboutBox* about_ = nullptr;
    QWidget* aboutOwner_ = nullptr;
};

} // namespace tamsel::app
