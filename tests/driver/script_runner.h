#pragma once
// Plays a script of user actions against the window logic and prints what
// the user would see. The language is fixed: acceptance checks use it.
#include <iosfwd>

namespace tamsel {

// Runs the whole script. Returns 0 at the end of input, or 2 after writing
// one line to `err` for a line it cannot understand.
int runScript(std::istream& in, std::ostream& out, std::ostream& err);

} // namespace tamsel
