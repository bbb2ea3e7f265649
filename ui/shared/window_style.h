#pragma once
// The application style: Fusion with the design's hint timing.
#include <QProxyStyle>

namespace tamsel::ui {

class WindowStyle : public QProxyStyle {
public:
    WindowStyle();
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// How long a hint stays up; set on each widget that has one.
inline constexpr int HintDurationMs = 2500;

// Installs WindowStyle for the whole application (QApplication owns it).
void installWindowStyle();

} // namespace tamsel::ui
