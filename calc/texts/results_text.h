#pragma once
// The main window's inputs and figures as lines of text, for a mail, a note
// or the printed report.
#include <string>
#include <vector>

namespace tamsel {

class PlanDocument;
class TForm1;

// One input or figure: the label the window shows beside it and its text.
struct ResultLine {
    std::string label;
    std::string figure;

    bool operator==(const ResultLine&) const = default;
};

// The window's inputs, then its results, then the inflation group, in the
// order the window shows them, with their texts as shown (currency texts in
// the user's locale). Check boxes read "yes" or "no". A figure the window
// shows empty (the results before the first Calculate) is left out.
std::vector<ResultLine> resultLines(const TForm1& window);

// The lines as "label: figure", each ended by "\n".
std::string resultsText(const std::vector<ResultLine>& lines);
std::string resultsText(const TForm1& window);

// What Copy Results puts on the clipboard: the window's lines, then the
// retirement years while they are shown, the costs while they count and
// the returns that vary while their part is shown and its boxes read (the
// trials worked out now), each after an empty line as its title, its inputs
// as lines and its sentences.
std::string copiedResults(const PlanDocument& plan);

} // namespace tamsel
