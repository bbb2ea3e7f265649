#include "part_texts.h"

#include <QAccessible>

namespace tamsel::ui {

void showSentence(QLabel& sentence, const QString& text)
{
    if (sentence.text() == text)
        return;
    sentence.setText(text);
    sentence.setAccessibleDescription(text);
    QAccessibleEvent changed(&sentence, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(&sentence, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void showReason(QLabel& reason, QLineEdit& box, const QString& message)
{
    if (reason.text() == message)
        return;
    reason.setText(message);
    reason.setVisible(!message.isEmpty());
    box.setAccessibleDescription(message);
}

} // namespace tamsel::ui
