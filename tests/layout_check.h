#pragma once
// Finds what a person would see as broken in a laid-out window: a text that
// does not fit its control (clipped) and controls whose visible parts overlap.
// Bevels only frame areas and are left out; a label counts with the part its
// text covers, not its whole box.
#include <QStringList>

class QWidget;

namespace tamsel::test {

// The problems among the visible children of each container, one line each
// ("LbFVR: text 80 wide in 75", "LbRtVal overlaps LbRtInc"); empty when none.
QStringList layoutProblems(const QList<QWidget*>& containers);

} // namespace tamsel::test
