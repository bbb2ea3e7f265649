#pragma once
// Plays a script of user actions against the window logic and prints what
// the user would see. The language is fixed: acceptance checks use it.
#include <iosfwd>
#include <memory>
#include <string>

namespace tamsel {

class ModalBoxes;
class PlanDocument;

// Runs the whole script. Returns 0 at the end of input, or 2 after writing
// one line to `err` for a line it cannot understand.
int runScript(std::istream& in, std::ostream& out, std::ostream& err);

// A line the driver cannot understand, and why.
struct BadScriptLine {
    std::string problem;
};

// One script played a line at a time, for tools that look at the window
// between lines (the random-use checks).
class ScriptSession {
public:
    // What the user sees is printed to `out`; every modal box is also handed
    // to `alsoShow` when given, at the moment it appears.
    explicit ScriptSession(std::ostream& out, ModalBoxes* alsoShow = nullptr);
    ~ScriptSession();

    // Plays one line (without its line end). Throws BadScriptLine. Returns
    // false once the main window has closed: the program has ended.
    bool line(const std::string& text);

    // The plan on show, or null before "start".
    PlanDocument* plan();

private:
    class Runner;
    std::unique_ptr<Runner> runner_;
};

} // namespace tamsel
