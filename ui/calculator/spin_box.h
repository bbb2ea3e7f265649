#pragma once
// A spin box as the design has it: an edit box for a whole number with two
// arrow buttons inside its right edge. It keeps whatever text the key filter
// lets through (limits are applied by the form model when the focus leaves),
// and reports steps and refused keys instead of acting on them itself.
#include <QLineEdit>
#include <QWidget>

#include <functional>

class QTimer;

namespace tamsel::ui {

class SpinArrow;

class SpinBox : public QWidget {
    Q_OBJECT
public:
    explicit SpinBox(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return edit_; }
    QWidget* upArrow() const;
    QWidget* downArrow() const;

    // Whether a typed character may go into the box; a refused one is
    // reported by keyRefused and dropped. Keys with Ctrl (paste, undo) and
    // keys that type nothing are never filtered.
    void setKeyFilter(std::function<bool(char32_t)> accepts) { accepts_ = std::move(accepts); }

signals:
    void stepRequested(int delta);
    void keyRefused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* edit_;
    SpinArrow* up_;
    SpinArrow* down_;
    std::function<bool(char32_t)> accepts_;
};

// One arrow button. It steps when the mouse button is released over it;
// held down, it steps after 400 ms and then every 100 ms while the pointer
// stays on it.
class SpinArrow : public QWidget {
public:
    // Made inside the box's edit field, within whose frame it sits.
    SpinArrow(int delta, SpinBox* owner, QWidget* parent);

    static constexpr int FirstRepeatMs = 400;
    static constexpr int RepeatMs = 100;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void repeat();

    int delta_;
    SpinBox* owner_;
    QTimer* timer_;
    bool held_ = false;
    bool pointerInside_ = false;
};

} // namespace tamsel::ui
