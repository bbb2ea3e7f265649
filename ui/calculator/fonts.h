#pragma once
// The window's fonts. The design names Tahoma and MS Sans Serif; where they
// are not installed the nearest metric match stands in, so that captions take
// the width they were laid out for and fixed-size boxes do not clip them.
#include <QFont>

namespace tamsel::ui {

// Tahoma, 12 pixels: the window's default font.
QFont tahoma(int pixelSize = 12);
// MS Sans Serif (on current systems Microsoft Sans Serif).
QFont msSansSerif(int pixelSize, bool bold = false);

} // namespace tamsel::ui
