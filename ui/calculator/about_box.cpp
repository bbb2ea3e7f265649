#include "about_box.h"

#include "fonts.h"
#include "ui/shared/program_icon.h"
#include "widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace tamsel::ui {

namespace {

const char* const MemoText = "Calculations Based on Formula: \n"
                             "FVA=A x ( ( (1+R)^n ) -1) / R\n"
                             "N.B. Rate of return calculation is approximate as \n"
                             "assumes PV=1. It represents the interest rate required\n"
                             "on just the employee yearly contributions to achieve\n"
                             "the same fund value. \n";

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    QLabel* label = makeLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    setLabelText(label, text, true);
    label->move(left, top);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Tamsel Calc"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(msSansSerif(11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(palette);

    auto* panel = new BevelPanel(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(8, 8, 281, 169);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(8, 8, 32, 32);
    icon->setPixmap(programPixmap());

    addLabel(panel, "ProductName", QStringLiteral("Tamsel Calculator"), 72, 16);
    addLabel(panel, "Version", QStringLiteral("Version  1.02"), 184, 16);
    // The line is longer than the panel is wide: it wraps onto a second line,
    // which still clears the "Comments" caption to its left.
    QLabel* copyright = makeLabel(panel);
    copyright->setObjectName(QStringLiteral("Copyright"));
    copyright->setWordWrap(true);
    copyright->setText(QStringLiteral("Copyright (c) 2026 The Tamsel Saver Calculator developers"));
    // As high as its two lines need, descenders included.
    copyright->setGeometry(72, 40, 281 - 72 - 6, copyright->heightForWidth(281 - 72 - 6));
    addLabel(panel, "Comments", QStringLiteral("Comments"), 8, 56);

    memo_ = new QPlainTextEdit(panel);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setAccessibleName(QStringLiteral("Comments")); // the caption above it
    memo_->setGeometry(8, 72, 265, 89);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setPlainText(QString::fromUtf8(MemoText));
    memo_->setTabChangesFocus(true);
    // Where the stand-in font is wider than the designed one, a line wraps
    // and the last no longer fits: a scroll bar then keeps it within reach.
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette memoPalette = memo_->palette();
    memoPalette.setColor(QPalette::Base, QColor(0xE3, 0xE3, 0xE3)); // 3-D light
    memo_->setPalette(memoPalette);
    memo_->installEventFilter(this);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setGeometry(111, 185, 75, 25);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(memo_, okButton_);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the memo presses OK instead of starting a new line.
    if (watched == memo_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            okButton_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // OK is also the cancel button: Esc presses it, with its result.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        okButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    centreOnActiveMonitor();
    QDialog::showEvent(event);
    memo_->setFocus(Qt::ActiveWindowFocusReason);
}

void TAboutBox::centreOnActiveMonitor()
{
    QWidget* active = QApplication::activeWindow();
    if (!active || active == this)
        active = parentWidget();
    QScreen* screen = active ? active->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

} // namespace tamsel::ui
