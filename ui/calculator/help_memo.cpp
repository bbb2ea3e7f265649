#include "help_memo.h"

#include "fonts.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>

#include <utility>

namespace tamsel::ui {

namespace {

// A text document's margin around its text, as Qt sets it for the memo.
constexpr int DocumentMargin = 4;

// The empty memo's looks: its frame, and its text area in the base colour.
// The pointer reaching it makes the memo, so that a click there lands in the
// memo itself.
class MemoStandIn : public QFrame {
public:
    MemoStandIn(QWidget* parent, HelpMemo& holder) : QFrame(parent), holder_(holder)
    {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken); // as a text edit's frame
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        // After the frame, as the memo's own text area is a child widget
        // drawn over it (at scale 2 the frame's line reaches into it).
        QPainter p(this);
        p.fillRect(contentsRect(), palette().color(QPalette::Base));
    }
    void enterEvent(QEnterEvent* event) override
    {
        QFrame::enterEvent(event);
        holder_.make();
    }

private:
    HelpMemo& holder_;
};

} // namespace

HelpMemo::HelpMemo(QWidget* parent, std::function<void(QPlainTextEdit&)> made)
    : standIn_(new MemoStandIn(parent, *this)), made_(std::move(made))
{
}

QWidget* HelpMemo::widget() const
{
    if (memo_)
        return memo_;
    return standIn_;
}

bool HelpMemo::textInView() const
{
    const QWidget* w = widget();
    return w->parentWidget() && w->x() + w->contentsRect().left() + DocumentMargin < w->parentWidget()->width();
}

QPlainTextEdit& HelpMemo::make()
{
    if (memo_)
        return *memo_;
    memo_ = new QPlainTextEdit(standIn_->parentWidget());
    memo_->setObjectName(standIn_->objectName());
    memo_->setGeometry(standIn_->geometry());
    memo_->stackUnder(standIn_);
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo_->setTabChangesFocus(false);
    memo_->setFocusPolicy(Qt::NoFocus); // the form model moves the focus
    memo_->viewport()->setFocusPolicy(Qt::NoFocus);
    memo_->setFont(tahoma(13));
    // An edit box's tab stops fall every 8 average characters.
    memo_->setTabStopDistance(8 * QFontMetrics(memo_->font()).averageCharWidth());
    made_(*memo_);
    memo_->show();
    // The stand-in may be in the middle of an event of its own.
    standIn_->setObjectName(QString());
    standIn_->hide();
    standIn_->deleteLater();
    standIn_ = nullptr;
    return *memo_;
}

} // namespace tamsel::ui
