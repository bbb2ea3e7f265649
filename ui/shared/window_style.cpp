#include "window_style.h"

#include <QApplication>
#include <QStyleFactory>

namespace tamsel::ui {

WindowStyle::WindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int WindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return 500; // hints appear after the pointer rests half a second
    case SH_UnderlineShortcut:
        return 1; // the "&" letters are always shown: they are the keyboard's way in
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void installWindowStyle() { QApplication::setStyle(new WindowStyle); }

} // namespace tamsel::ui
