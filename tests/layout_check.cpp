/*
 * Measures widgets that are already laid out and shown, and collects one message for each misfit.
 * layoutProblems walks the direct children of each container and hands them to checkFit, which
 * compares the room a text needs with the room its control leaves and appends to the shared list.
 * The same walk gathers the rectangle each child visibly covers, and these are then compared pair
 * by pair. Geometry is read as it stands, so layout has to be finished before the call.
 */
#include "layout_check.h"

#include "ui/calculator/widgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>

namespace tamsel::test {

namespace {

// QLineEdit's own gap between its frame and its text, on each side.
constexpr int LineEditMargin = 2;
// GlyphButton's glyph and the gap before it.
constexpr int GlyphRoom = 16 + 4;

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString tooWide(const QWidget* w, const QString& what, int needed, int room)
{
    // Both strings go in with one call, so a "%2" inside a widget's name is not taken for the next
    // place to fill.
    return QStringLiteral("%1: %2 %3 in %4").arg(nameOf(w), what).arg(needed).arg(room);
}

// A label with a buddy shows its "&" as the underline of the next letter.
QString shownText(const QLabel* label)
{
    return label->buddy() ? ui::withoutMnemonic(label->text()) : label->text();
}

// Where a one-line label draws its text, in its parent's coordinates.
QRect labelInk(const QLabel* label)
{
    const QString text = shownText(label);
    // A blank label covers nothing; the empty rectangle makes the caller drop it from the overlap
    // test.
    if (text.trimmed().isEmpty())
        return {};
    const QFontMetrics fm = label->fontMetrics();
    const QRect box = label->geometry();
    if (label->wordWrap())
        return box;
    const int width = fm.horizontalAdvance(text);
    // With a box from x 10, 100 wide, and a text 30 wide: left gives 10, right 109 + 1 - 30 = 80,
    // centred 10 + 35 = 45. The + 1 is there because QRect::right() is the last pixel inside.
    int left = box.left();
    if (label->alignment() & Qt::AlignRight)
        left = box.right() + 1 - width;
    else if (label->alignment() & Qt::AlignHCenter)
        left = box.left() + (box.width() - width) / 2;
    // Text wider than its box is cut to the box, since the overhang is not drawn.
    return QRect(left, box.top(), width, fm.height()).intersected(box);
}

// The first matching type decides and returns; a widget of no listed type adds nothing. A text
// exactly as large as its room fits.
void checkFit(QWidget* w, QStringList& problems)
{
    const QFontMetrics fm = w->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return;
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                problems << tooWide(w, QStringLiteral("wrapped text high"), needed, label->height());
            return;
        }
        const int width = fm.horizontalAdvance(shownText(label));
        if (width > label->width())
            problems << tooWide(w, QStringLiteral("text"), width, label->width());
        // Drawn from the top: what shows of the text ends with its lowest ink.
        const int inkBottom = fm.ascent() + fm.tightBoundingRect(label->text()).bottom() + 1;
        // The tight rectangle counts from the baseline: ascent 12 and a lowest ink row of 2 need
        // 12 + 2 + 1 = 15 rows.
        if (inkBottom > label->height())
            problems << tooWide(w, QStringLiteral("text high"), inkBottom, label->height());
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // A check box loses room to its indicator, so it needs its own style element; other
        // buttons are measured as push buttons.
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        const QRect contents = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        int width = fm.horizontalAdvance(ui::withoutMnemonic(button->text()));
        if (dynamic_cast<ui::GlyphButton*>(w))
            width += GlyphRoom;
        if (width > contents.width())
            problems << tooWide(w, QStringLiteral("caption"), width, contents.width());
        if (fm.height() > contents.height())
            problems << tooWide(w, QStringLiteral("caption high"), fm.height(), contents.height());
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins margins = edit->textMargins();
        const int room = edit->width() - 2 * frame - margins.left() - margins.right() - 2 * LineEditMargin;
        const int width = fm.horizontalAdvance(edit->text());
        if (width > room)
            problems << tooWide(w, QStringLiteral("text"), width, room);
        // LineEditMargin applies to the sides only, so it is not taken off the height.
        const int high = edit->height() - 2 * frame - margins.top() - margins.bottom();
        if (fm.height() > high)
            problems << tooWide(w, QStringLiteral("text high"), fm.height(), high);
        return;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        // A memo without a scroll bar must show its last line whole.
        if (memo->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return;
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        // Trailing blank lines may be cut off: with "a", "b" and an empty line, the cursor stops
        // at "b".
        while (!end.atStart() && end.block().text().trimmed().isEmpty())
            end.movePosition(QTextCursor::PreviousBlock);
        // PreviousBlock lands at the start of a block; its end lies on the last row if the
        // paragraph wraps.
        end.movePosition(QTextCursor::EndOfBlock);
        const int bottom = memo->cursorRect(end).bottom() + 1;
        if (bottom > memo->viewport()->height())
            problems << tooWide(w, QStringLiteral("text high"), bottom, memo->viewport()->height());
        return;
    }
    if (auto* group = dynamic_cast<ui::GroupFrame*>(w)) {
        const QString caption = group->accessibleName();
        const int width = 8 + fm.horizontalAdvance(caption) + 4;
        if (width > group->width())
            problems << tooWide(w, QStringLiteral("caption"), width, group->width());
    }
}

} // namespace

QStringList layoutProblems(const QList<QWidget*>& containers)
{
    QStringList problems;
    for (QWidget* container : containers) {
        QList<QPair<QWidget*, QRect>> inks;
        for (QObject* child : container->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // Child windows have a geometry of their own on the screen, so comparing them with
            // siblings would mean nothing.
            if (!w || w->isWindow() || !w->isVisible() || dynamic_cast<ui::Bevel*>(w))
                continue;
            checkFit(w, problems);
            // Editors nested inside a composite control, such as a spin box, are not direct
            // children and would otherwise be missed.
            for (QLineEdit* inner : w->findChildren<QLineEdit*>())
                checkFit(inner, problems);
            auto* label = qobject_cast<QLabel*>(w);
            const QRect ink = (label ? labelInk(label) : w->geometry()).intersected(container->rect());
            if (!ink.isEmpty())
                inks.append({w, ink});
        }
        // Starting at i + 1 reports each pair once. Rectangles that merely touch, such as columns
        // 0 to 9 and 10 to 19, do not intersect.
        for (qsizetype i = 0; i < inks.size(); ++i)
            for (qsizetype j = i + 1; j < inks.size(); ++j)
                if (inks[i].second.intersects(inks[j].second))
                    problems << QStringLiteral("%1 overlaps %2").arg(nameOf(inks[i].first), nameOf(inks[j].first));
    }
    return problems;
}

} // namespace tamsel::test
