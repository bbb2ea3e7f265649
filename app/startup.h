#pragma once
// The program's start-up, shared by the program and its start-up benchmark.

namespace tamsel::app {

struct StartOptions {
    // For measuring: leave the event loop as soon as the window has first shown.
    bool quitAfterFirstShow = false;
};

// Starts the GUI application, creates the main window (running FormCreate,
// whose failure is shown and does not stop start-up), shows the main window
// and runs the event loop until it closes. The About box is made when first
// asked for.
int runProgram(int& argc, char** argv, const StartOptions& options = {});

} // namespace tamsel::app
