/*
 * Builds the labels and boxes that the window's parts share, and updates their messages. makeBox
 * and makeTextLabel return widgets without a parent, which the caller has to place in a layout.
 * showSentence and showReason do nothing when the text is unchanged, so they can be called on
 * every refresh.
 */
#include "part_texts.h"

#include <QAccessible>

namespace tamsel::ui {

namespace {

QLabel* makeReasonLabel(const QString& boxName)
{
    auto* reason = new QLabel;
    reason->setObjectName(boxName + QStringLiteral("Problem"));
    reason->setTextFormat(Qt::PlainText);
    QPalette warn = reason->palette();
    // A base colour darker than 128 counts as a dark scheme and gets the light red.
    warn.setColor(QPalette::WindowText, warn.color(QPalette::Base).lightness() < 128 ? QColor(0xff, 0x90, 0x90)
                                                                                     : QColor(0xb0, 0x00, 0x20));
    reason->setPalette(warn);
    reason->hide();
    return reason;
}

} // namespace

PartBox makeBox(const QString& caption, const QString& name, const QString& accessibleName, const QString& hint)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setToolTip(hint);
    edit->setAccessibleName(accessibleName);
    auto* label = new QLabel(caption);
    // The buddy is what lets the caption's "&" letter focus the box.
    label->setBuddy(edit);
    return {edit, label, makeReasonLabel(name)};
}

QLabel* makeTextLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void showSentence(QLabel& sentence, const QString& text)
{
    // Keeps screen readers from hearing the same sentence again.
    if (sentence.text() == text)
        return;
    sentence.setText(text);
    // Set before the events, so that a reader answering them finds the new text.
    sentence.setAccessibleDescription(text);
    QAccessibleEvent changed(&sentence, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(&sentence, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void showReason(QLabel& reason, QLineEdit& box, const QString& message)
{
    // A new label is empty and already hidden, so returning early suits it too.
    if (reason.text() == message)
        return;
    reason.setText(message);
    reason.setVisible(!message.isEmpty());
    box.setAccessibleDescription(message);
}

} // namespace tamsel::ui
