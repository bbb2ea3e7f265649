// Tamsel Saver Calculator: the program entry.
#include "app/startup.h"

#include <cstdio>
#include <cstring>
#include <exception>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// A Windows GUI program has no console of its own: answer in the one it was
// started from, when there is one.
void useParentConsole()
{
#ifdef _WIN32
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
}

// --help and --version answer as a command-line program does, without
// starting the window; everything else is the window's (a plan to open).
int answerOption(const char* option)
{
    useParentConsole();
    if (std::strcmp(option, "--version") == 0) {
        std::fputs("Tamsel Saver Calculator " TAMSEL_VERSION "\n", stdout);
        return 0;
    }
    std::fputs("Usage: tamsel-saver [FILE]\n"
               "Tamsel Saver Calculator: what a work-based retirement savings scheme gives.\n"
               "\n"
               "  FILE       a plan (.tamsel-plan) to open in the calculator\n"
               "  --help     show this text and quit\n"
               "  --version  show the program's version and quit\n",
               stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
            std::strcmp(argv[i], "--version") == 0)
            return answerOption(argv[i]);
    try {
        return tamsel::app::runProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tamsel-saver: %s\n", e.what());
        return 1;
    }
}
