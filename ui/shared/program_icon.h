#pragma once
// The program's icon, compiled in as ready pixels.
#include <QIcon>
#include <QPixmap>

namespace tamsel::ui {

// The 32-pixel icon as a pixmap.
QPixmap programPixmap();
// The application's window icon once start-up has set it, else the icon
// decoded afresh.
QIcon programIcon();

} // namespace tamsel::ui
