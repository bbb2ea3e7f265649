#include "qt_modal_boxes.h"

#include "ui/calculator/about_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace tamsel::app {

namespace {

// A message box whose top-left corner is asked for, kept on its screen.
class PlacedMessageBox : public QMessageBox {
public:
    PlacedMessageBox(const QString& text, QPoint topLeft, QWidget* owner)
        : QMessageBox(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok, owner),
          topLeft_(topLeft), owner_(owner)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // the box has its final size from here on
        QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::screenAt(topLeft_);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        QPoint at = topLeft_;
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QSize size = frameGeometry().size();
            at.setX(std::max(area.left(), std::min(at.x(), area.left() + area.width() - size.width())));
            at.setY(std::max(area.top(), std::min(at.y(), area.top() + area.height() - size.height())));
        }
        move(at);
    }

private:
    QPoint topLeft_;
    QWidget* owner_;
};

// Runs a modal box after releasing any mouse capture, and gives the focus
// back to the control that had it.
template <class Show> void modally(Show&& show)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QPointer<QWidget> focus = QApplication::focusWidget();
    show();
    if (focus) {
        focus->activateWindow(); // the owner is active again, as before the box
        focus->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace

void QtModalBoxes::showError(const std::string& text)
{
    modally([&] {
        QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                        QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
        // The message quotes what the user typed: never read it as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

void QtModalBoxes::showInformation(const std::string& text, int left, int top)
{
    modally([&] {
        PlacedMessageBox box(QString::fromStdString(text), QPoint(left, top), QApplication::activeWindow());
        box.exec();
    });
}

void QtModalBoxes::showAbout()
{
    if (!about_ && aboutOwner_)
        about_ = new ui::TAboutBox(aboutOwner_);
    if (!about_)
        return;
    modally([this] { about_->exec(); }); // the result does not matter
}

void QtModalBoxes::beep() { QApplication::beep(); }

} // namespace tamsel::app
