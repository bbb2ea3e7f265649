#include "program_icon.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>

namespace tamsel::ui {

namespace {

// The icon's pixels are compiled in ready to use: reading the PNG at start-up
// would look up Qt's image readers and decode it before the window shows.
#include "program_icon_pixels.inc"

} // namespace

QPixmap programPixmap()
{
    const QImage image(reinterpret_cast<const uchar*>(IconPixels), IconSize, IconSize, IconSize * 4,
                       QImage::Format_ARGB32);
    return QPixmap::fromImage(image); // a copy: the image only lends the table
}

QIcon programIcon()
{
    const QIcon set = QGuiApplication::windowIcon();
    return set.isNull() ? QIcon(programPixmap()) : set;
}

} // namespace tamsel::ui
