#include "widgets.h"

#include "calc/form/form_model.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace tamsel::ui {

namespace {

const QColor Shadow(160, 160, 160);
const QColor Highlight(255, 255, 255);
const QColor DarkFrame(100, 100, 100);
constexpr int GlyphSize = 16;
constexpr int GlyphGap = 4;

// The etched frame of a bevel or a group box.
void drawEtchedRect(QPainter& p, const QRect& r)
{
    p.setPen(Highlight);
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setPen(Shadow);
    p.drawRect(r.adjusted(0, 0, -2, -2));
}

void drawOpenDoor(QPainter& p, QPoint at)
{
    p.save();
    p.translate(at);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The door frame with the dark opening.
    p.setPen(QColor(96, 64, 32));
    p.setBrush(QColor(32, 32, 32));
    p.drawRect(5, 1, 9, 14);
    // The door leaf swung open towards the viewer.
    QPolygon leaf;
    leaf << QPoint(5, 1) << QPoint(10, 3) << QPoint(10, 15) << QPoint(5, 15);
    p.setPen(QColor(96, 80, 0));
    p.setBrush(QColor(224, 192, 64));
    p.drawPolygon(leaf);
    // Its handle.
    p.setPen(QColor(64, 48, 0));
    p.drawPoint(8, 9);
    p.restore();
}

void drawQuestionMark(QPainter& p, QPoint at, const QFont& base)
{
    p.save();
    QFont font = base;
    font.setBold(true);
    font.setPixelSize(GlyphSize);
    p.setFont(font);
    const QRect box(at, QSize(GlyphSize, GlyphSize));
    p.setPen(QColor(0, 128, 128));
    p.drawText(box.translated(1, 1), Qt::AlignCenter, QStringLiteral("?"));
    p.setPen(QColor(0, 0, 160));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
    p.restore();
}

} // namespace

// ---- EditBox ----

EditBox::EditBox(EditFrame frame, QWidget* parent) : QLineEdit(parent), frame_(frame)
{
    if (frame_ != EditFrame::Themed) {
        setFrame(false);
        setTextMargins(2, 0, 2, 0);
    }
}

void EditBox::paintEvent(QPaintEvent* event)
{
    if (frame_ == EditFrame::Themed) {
        QLineEdit::paintEvent(event);
        return;
    }
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    QPainter p(this);
    p.setPen(frame_ == EditFrame::Flat ? DarkFrame : Shadow);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- Bevel, GroupFrame, BevelPanel ----

Bevel::Bevel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Bevel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawEtchedRect(p, rect());
}

GroupFrame::GroupFrame(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void GroupFrame::setCaption(const QString& caption)
{
    caption_ = caption;
    setAccessibleName(withoutMnemonic(caption));
    update();
}

void GroupFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int lineY = fm.height() / 2;
    drawEtchedRect(p, rect().adjusted(0, lineY, 0, 0));
    if (caption_.isEmpty())
        return;
    const QRect textRect(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    p.fillRect(textRect, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect, Qt::AlignCenter, caption_);
}

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int r = width() - 1;
    const int b = height() - 1;
    // Lowered outer line: dark at the top and left, light at the bottom and right.
    p.setPen(Shadow);
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(Highlight);
    p.drawLine(0, b, r, b);
    p.drawLine(r, 0, r, b);
    // Raised inner line: the other way round.
    p.setPen(Highlight);
    p.drawLine(1, 1, r - 1, 1);
    p.drawLine(1, 1, 1, b - 1);
    p.setPen(Shadow);
    p.drawLine(1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 1, r - 1, b - 1);
}

// ---- GlyphButton ----

GlyphButton::GlyphButton(Glyph glyph, QWidget* parent) : QPushButton(parent), glyph_(glyph) {}

QSize GlyphButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(withoutMnemonic(text()));
    return {textWidth + GlyphGap + GlyphSize + 16, std::max(fontMetrics().height(), GlyphSize) + 8};
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    const QString plain = withoutMnemonic(text());
    const int textWidth = fontMetrics().horizontalAdvance(plain);
    const int glyphWidth = glyph_ == Glyph::None ? 0 : GlyphSize + GlyphGap;
    const int shift = isDown() ? 1 : 0;
    const int left = (width() - textWidth - glyphWidth) / 2 + shift;
    const QRect textRect(left, shift, textWidth + 1, height());
    style()->drawItemText(&p, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);
    const QPoint glyphAt(left + textWidth + GlyphGap, (height() - GlyphSize) / 2 + shift);
    if (glyph_ == Glyph::OpenDoor)
        drawOpenDoor(p, glyphAt);
    else if (glyph_ == Glyph::QuestionMark)
        drawQuestionMark(p, glyphAt, font());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// ---- helpers ----

void setCaptionWithoutShortcut(QAbstractButton* button, const QString& caption)
{
    button->setText(caption);
    button->setShortcut(QKeySequence()); // setText has just made one from the "&"
}

QString withoutMnemonic(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

namespace {

bool isBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// A label that paints nothing while its text is blank: blank text draws no
// pixel, but Qt would load the font to lay it out (the bold figures are empty
// or a space until the first Calculate).
//
// A one-line text is laid out once: the layout that measures it (for the
// size of a label of automatic size, for whether a figure fits its box) is
// the one painted, where QLabel would shape the text again for each paint.
// It is laid out, placed and clipped as QPainter::drawText does with the
// plain text QLabel paints: one line, no wrapping, aligned at the top.
class Caption : public QLabel {
public:
    using QLabel::QLabel;

    // The size of the text's one line, laid out for painting it once it is
    // the label's text; nothing when the text needs Qt's own layout (more
    // lines, tabs, length variants).
    std::optional<QSizeF> layOut(const QString& text)
    {
        layout_.reset();
        if (text.isEmpty() || text.isRightToLeft() || std::any_of(text.begin(), text.end(), [](QChar c) {
                return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c) || c == QChar::LineSeparator;
            }))
            return std::nullopt;
        layout_ = std::make_unique<QTextLayout>(text, font(), this);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout_->setTextOption(option);
        layout_->setCacheEnabled(true);
        layout_->beginLayout();
        QTextLine line = layout_->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout_->endLayout();
        return QSizeF(line.naturalTextWidth(), line.height());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (isBlank(text()))
            return;
        const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
        const bool laidOut = layout_ && layout_->text() == text() && layout_->font() == QFont(font(), this) &&
                             isEnabled() && textFormat() == Qt::PlainText && !wordWrap() &&
                             (alignment() & Qt::AlignVertical_Mask) == Qt::AlignTop &&
                             (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight ||
                              horizontal == Qt::AlignHCenter) &&
                             margin() == 0 && indent() == 0 && frameShape() == QFrame::NoFrame &&
                             layoutDirection() == Qt::LeftToRight;
        if (!laidOut) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.setPen(QPen(palette().brush(foregroundRole()), p.pen().widthF()));
        const QRect r = contentsRect();
        const QTextLine line = layout_->lineAt(0);
        const qreal width = line.naturalTextWidth();
        qreal left = 0;     // of the text's bounds
        qreal drawnAt = 0;  // of the line as drawn
        if (horizontal == Qt::AlignRight) {
            left = r.width() - width;
            drawnAt = r.width() - line.horizontalAdvance();
        } else if (horizontal == Qt::AlignHCenter) {
            left = (r.width() - width) / 2;
            drawnAt = (r.width() - line.horizontalAdvance()) / 2;
        }
        if (!QRectF(r).contains(QRectF(r.x() + left, r.y(), width, line.height())))
            p.setClipRect(r, Qt::IntersectClip);
        line.draw(&p, QPointF(r.x() + drawnAt, r.y()));
    }

private:
    std::unique_ptr<QTextLayout> layout_;
};

} // namespace

QLabel* makeLabel(QWidget* parent, Qt::Alignment horizontal)
{
    QLabel* label = new Caption(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(false);
    label->setMargin(0);
    label->setIndent(0);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

namespace {

// What a label made by makeLabel adds around its text.
QSize marginsOf(const QLabel* label)
{
    const QMargins m = label->contentsMargins();
    return {2 * label->margin() + m.left() + m.right(), 2 * label->margin() + m.top() + m.bottom()};
}

} // namespace

QSize oneLineSize(const QLabel* label, const QString& text)
{
    // As QLabel works out its size hint for plain text with no buddy, frame,
    // indent or word wrap (as makeLabel makes them), but measured once: the
    // hint also works out the minimum size, laying the text out twice more.
    // Without text there is nothing to lay out, and the hint then depends on
    // whether the label ever had text.
    if (text.isEmpty())
        return label->sizeHint();
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = QStyle::visualAlignment(direction, label->alignment()) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QSize extra = marginsOf(label);
    const QRect box = label->fontMetrics().boundingRect(0, 0, 2000 - extra.width(), 2000, flags, text);
    return (box.size() + extra).expandedTo(label->minimumSize());
}

void setLabelText(QLabel* label, const QString& text, bool autoSize)
{
    auto* caption = dynamic_cast<Caption*>(label);
    if (autoSize) {
        const std::optional<QSizeF> line = caption ? caption->layOut(text) : std::nullopt;
        label->setText(text);
        if (line)
            label->resize((QRectF(QPointF(0, 0), *line).toAlignedRect().size() + marginsOf(label))
                              .expandedTo(label->minimumSize()));
        else
            label->resize(oneLineSize(label, text));
        return;
    }
    // Clipped at its aligned side, a figure too wide for its box would lose
    // its first digits and read as another number; cut at its end with an
    // ellipsis, it reads as cut, and the tooltip and the name a screen
    // reader reads give it whole. A blank text draws nothing, so there is
    // nothing to cut (and measuring it would load the label's font for no
    // glyph). Spaces at its ends count in Qt's advance, not in a line's width.
    const int room = label->contentsRect().width();
    const bool spacedEnds = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    const std::optional<QSizeF> line = caption && !spacedEnds ? caption->layOut(text) : std::nullopt;
    const QFontMetrics metrics = label->fontMetrics();
    const bool fits = isBlank(text) || (line ? qRound(line->width()) : metrics.horizontalAdvance(text)) <= room;
    label->setText(fits ? text : metrics.elidedText(text, Qt::ElideRight, room));
    label->setToolTip(fits ? QString() : text);
    label->setAccessibleName(text);
}

} // namespace tamsel::ui
