#pragma once
// TAboutBox: the About box, created once and reused, so that what
// the user typed into its memo stays for the life of the program.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tamsel::ui {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    static constexpr int ClientWidth = 298;
    static constexpr int ClientHeight = 213;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centreOnActiveMonitor();

    QPlainTextEdit* memo_;
    QPushButton* okButton_;
};

} // namespace tamsel::ui
