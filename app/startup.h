#pragma once
// The program's start-up, shared by the program and its start-up benchmark.

#include <QStringList>

namespace tamsel::ui {
class MainWindow;
}

namespace tamsel::app {

struct StartOptions {
    // For measuring: leave the event loop as soon as the window has first shown.
    bool quitAfterFirstShow = false;
    // Or once its first paint is done.
    bool quitAfterFirstPaint = false;
};

// Starts the GUI application, creates the main window (running FormCreate,
// whose failure is shown and does not stop start-up), shows the main window
// and runs the event loop until it closes. The About box is made when first
// asked for.
// A plan file named on the command line (`tamsel-saver FILE`) is opened once
// the window shows; a bad one is refused in the error box and the program
// starts as usual.
int runProgram(int& argc, char** argv, const StartOptions& options = {});

// Opens the plan named by the program's arguments (the program's name first,
// Qt's own options already taken out), when there is one.
void openPlanArgument(ui::MainWindow& window, const QStringList& arguments);

} // namespace tamsel::app
