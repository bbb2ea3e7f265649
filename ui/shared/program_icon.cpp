#include "program_icon.h"

#include <QGuiApplication>
#include <QImageReader>

namespace tamsel::ui {

QPixmap programPixmap()
{
    // Read as PNG by Qt's own reader: left to guess the format, Qt loads every
    // image-format plugin (JPEG, GIF, ICO, SVG and their libraries) to ask
    // each one first, which costs more than the rest of the decoding.
    QImageReader reader(QStringLiteral(":/tamsel/tamsel-icon-32.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon programIcon()
{
    const QIcon set = QGuiApplication::windowIcon();
    return set.isNull() ? QIcon(programPixmap()) : set;
}

} // namespace tamsel::ui
