#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tamsel::ui {

namespace {

// Liberation Sans (Arimo) comes within a pixel or two of Tahoma's and
// Microsoft Sans Serif's advance widths at these sizes; DejaVu Sans is wider
// and only a last resort.
//
// Only the first installed family goes into the font: for each family that
// is not installed Qt first asks fontconfig for that family's whole fallback
// list, about a million instructions a time at start-up, and each further
// family is one more fallback list to ask for. Glyphs the family lacks still
// come from fontconfig's own fallbacks.
QFont firstInstalled(QStringList wanted, int pixelSize)
{
    wanted << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo")
           << QStringLiteral("DejaVu Sans Condensed") << QStringLiteral("DejaVu Sans");
    const QStringList installed = QFontDatabase::families();
    QStringList families = wanted;
    for (const QString& family : wanted)
        if (installed.contains(family, Qt::CaseInsensitive)) {
            families = {family};
            break;
        }
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

QFont tahoma(int pixelSize) { return firstInstalled({QStringLiteral("Tahoma")}, pixelSize); }

QFont msSansSerif(int pixelSize, bool bold)
{
    // The bitmap "MS Sans Serif" of old systems maps to its TrueType successor.
    QFont font = firstInstalled({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")}, pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace tamsel::ui
