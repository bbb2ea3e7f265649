#pragma once
// What the parts under the Year by Year chart say in words: the reason under
// a box that does not read, and the sentence that sums a part up. Both reach
// screen readers too, without the focus moving.
#include "ui/shared/texts.h"

#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace tamsel::ui {

// A part's input box, named and described for screen readers, with its
// caption (whose letter moves the focus to the box) and the label that says
// under it why its text does not read, hidden while there is nothing to say
// and drawn in a warning colour that reads on light and dark schemes alike;
// the part lays the three out.
struct PartBox {
    QLineEdit* edit;
    QLabel* caption;
    QLabel* reason;
};
PartBox makeBox(const QString& caption, const QString& name, const QString& accessibleName, const QString& hint);

// A label of plain, wrapped text that the user can select and copy, such
// as a part's sentence or help.
QLabel* makeTextLabel(const QString& objectName);

// The sentence, shown and told to screen readers as a change of its
// description (and an alert, for those that listen to it).
void showSentence(QLabel& sentence, const QString& text);

// The reason a box does not read, under it and as its description; the
// label is hidden while there is none.
void showReason(QLabel& reason, QLineEdit& box, const QString& message);

// Each field's reason, the last problem given for it, under its box; fields
// index `reasons` and `boxes` by their value.
template <class Field, std::size_t N, class Problem>
void showReasons(const Field (&fields)[N], const std::vector<Problem>& problems, QLabel* const* reasons,
                 QLineEdit* const* boxes)
{
    for (const Field field : fields) {
        QString message;
        for (const Problem& p : problems)
            if (p.field == field)
                message = qs(p.message);
        const auto i = static_cast<std::size_t>(field);
        showReason(*reasons[i], *boxes[i], message);
    }
}

} // namespace tamsel::ui
