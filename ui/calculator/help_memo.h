#pragma once
// The help panel's memo, made when it is first needed. With the panel closed
// only the memo's left border (and a pixel of its blank margin) shows at the
// window's edge: until the panel opens, the memo takes the focus or the
// pointer reaches it, a frame drawn as the empty memo's stands in for it, and
// the text edit with its scroll bars and document is not built at start-up.
#include <QFrame>

#include <functional>

class QPlainTextEdit;

namespace tamsel::ui {

class HelpMemo {
public:
    // `made` wires the memo up once it is made (its keys, name and text).
    HelpMemo(QWidget* parent, std::function<void(QPlainTextEdit&)> made);
    HelpMemo(const HelpMemo&) = delete;
    HelpMemo& operator=(const HelpMemo&) = delete;

    // The stand-in until the memo is made, then the memo.
    QWidget* widget() const;
    // The memo, or nullptr while the stand-in shows.
    QPlainTextEdit* memo() const { return memo_; }
    // Makes the memo in the stand-in's place (name, geometry, stacking); the
    // stand-in goes.
    QPlainTextEdit& make();
    // Whether the memo's text area lies inside its parent's width where it is.
    bool textInView() const;

private:
    QFrame* standIn_;
    QPlainTextEdit* memo_ = nullptr;
    std::function<void(QPlainTextEdit&)> made_;
};

} // namespace tamsel::ui
