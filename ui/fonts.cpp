#include "fonts.h"

#include <QStringList>

namespace tamsel::ui {

namespace {

// Liberation Sans (Arimo) comes within a pixel or two of Tahoma's and
// Microsoft Sans Serif's advance widths at these sizes; DejaVu Sans is wider
// and only a last resort.
QFont withFallbacks(const QString& designed, int pixelSize)
{
    QFont font;
    font.setFamilies({designed, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QFont tahoma(int pixelSize) { return withFallbacks(QStringLiteral("Tahoma"), pixelSize); }

QFont msSansSerif(int pixelSize, bool bold)
{
    QFont font = withFallbacks(QStringLiteral("Microsoft Sans Serif"), pixelSize);
    // The bitmap "MS Sans Serif" of old systems maps to its TrueType successor.
    QStringList families = font.families();
    families.prepend(QStringLiteral("MS Sans Serif"));
    font.setFamilies(families);
    font.setBold(bold);
    return font;
}

} // namespace tamsel::ui
