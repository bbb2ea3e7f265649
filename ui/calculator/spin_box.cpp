/*
 * A line edit with an up and a down arrow laid over its right end. Arrow keys caught by the event
 * filter and mouse holds on a SpinArrow both end in the SpinBox's stepRequested signal, with +1 or
 * -1. Nothing here changes the number itself: whoever receives the signal does that. Typed
 * characters pass through the accepts_ test, and a refused one is reported by keyRefused instead
 * of reaching the edit.
 */
#include "spin_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace tamsel::ui {

namespace {
constexpr int ArrowWidth = 16;
}

// The arrows are children of edit_, so edit_ has to be initialised before them.
SpinBox::SpinBox(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), up_(new SpinArrow(+1, this, edit_)),
      down_(new SpinArrow(-1, this, edit_))
{
    up_->setAccessibleName(QStringLiteral("Up"));
    down_->setAccessibleName(QStringLiteral("Down"));
    // Keeps the text from running underneath the arrows.
    edit_->setTextMargins(0, 0, ArrowWidth, 0);
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
}

QWidget* SpinBox::upArrow() const { return up_; }
QWidget* SpinBox::downArrow() const { return down_; }

void SpinBox::resizeEvent(QResizeEvent*)
{
    edit_->setGeometry(rect());
    const int inner = height() - 4; // inside the edit box's 2-pixel frame
    // The up arrow takes the odd pixel: at a height of 21, inner is 17, up gets 9 and down 8,
    // ending at 19, just above the frame.
    const int upHeight = inner / 2 + inner % 2;
    up_->setGeometry(width() - 2 - ArrowWidth, 2, ArrowWidth, upHeight);
    down_->setGeometry(width() - 2 - ArrowWidth, 2 + upHeight, ArrowWidth, inner - upHeight);
}

bool SpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys can carry the keypad modifier, on macOS for instance; without this mask they
    // would not count as plain and would not step.
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && modifiers == Qt::NoModifier) {
        emit stepRequested(key->key() == Qt::Key_Up ? +1 : -1);
        return true;
    }
    // Delete edits without typing a character; Ctrl combinations (paste,
    // undo, select all) are control keys and pass unfiltered.
    if (key->key() == Qt::Key_Delete || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = key->text();
    // With no accepts_ set, every character goes through.
    if (text.isEmpty() || !accepts_)
        return false;
    // Decoding to UCS-4 keeps a character outside the basic plane whole; only the first one is
    // tested. Keys such as Backspace can bring a control character here, so accepts_ has to allow
    // for them.
    const char32_t typed = text.toUcs4().value(0);
    if (accepts_(typed))
        return false;
    emit keyRefused();
    return true;
}

// ---- SpinArrow ----

SpinArrow::SpinArrow(int delta, SpinBox* owner, QWidget* parent)
    : QWidget(parent), delta_(delta), owner_(owner), timer_(new QTimer(this))
{
    // A child inherits its parent's cursor, which would be the edit's text cursor.
    setCursor(Qt::ArrowCursor);
    // A click on an arrow leaves the focus where it is.
    setFocusPolicy(Qt::NoFocus);
    connect(timer_, &QTimer::timeout, this, &SpinArrow::repeat);
}

void SpinArrow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Drawn pressed only while the pointer is over the arrow; the edge colours then swap and the
    // triangle shifts by one pixel.
    const bool sunken = held_ && pointerInside_;
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(sunken ? QColor(160, 160, 160) : QColor(255, 255, 255));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(sunken ? QColor(255, 255, 255) : QColor(160, 160, 160));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());

    // A small filled triangle, pointing up or down.
    const int cx = width() / 2 + (sunken ? 1 : 0);
    const int cy = height() / 2 + (sunken ? 1 : 0);
    QPolygon triangle;
    if (delta_ > 0)
        triangle << QPoint(cx - 3, cy + 1) << QPoint(cx + 3, cy + 1) << QPoint(cx, cy - 2);
    else
        triangle << QPoint(cx - 3, cy - 1) << QPoint(cx + 3, cy - 1) << QPoint(cx, cy + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? QColor(0, 0, 0) : QColor(160, 160, 160));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawPolygon(triangle);
}

void SpinArrow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Pressing does not step yet: the first step comes from the timer or, on a short click, from
    // the release.
    held_ = true;
    pointerInside_ = true;
    timer_->start(FirstRepeatMs);
    update();
}

void SpinArrow::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != pointerInside_) {
        // Leaving the arrow does not stop the timer; repeat() just skips its steps until the
        // pointer is back.
        pointerInside_ = inside;
        update();
    }
}

void SpinArrow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !held_)
        return;
    // The hold ends before the signal goes out, so a message box opened by the step finds no timer
    // running.
    held_ = false;
    timer_->stop();
    const bool inside = rect().contains(event->position().toPoint());
    update();
    // This step is added to the repeated ones: a hold with three repeats gives four steps in all.
    if (inside)
        emit owner_->stepRequested(delta_);
}

void SpinArrow::repeat()
{
    // A step that put up a message box has ended the hold: the box took the
    // mouse, and the release will never come here.
    if (QApplication::activeModalWidget()) {
        held_ = false;
        timer_->stop();
        update();
        return;
    }
    // Restarted before the step, also to change from the first delay to the repeat interval. If
    // the step opens a modal box, the next tick arrives while the box is up and ends the hold
    // above; restarting afterwards would let the stepping go on once the box closes.
    timer_->start(RepeatMs);
    if (held_ && pointerInside_)
        emit owner_->stepRequested(delta_);
}

} // namespace tamsel::ui
