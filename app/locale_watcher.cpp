/*
 * Passes fresh system locale settings to the model on a locale change, without consuming the
 * event.
 */
#include "locale_watcher.h"

#include "app/system_locale.h"

#include <QEvent>

namespace tamsel::app {

bool LocaleWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        model_.setLocale(systemLocaleSettings());
    return QObject::eventFilter(watched, event);
}

} // namespace tamsel::app
