// The program's start-up for measuring: the same start-up code, leaving the
// event loop right after the window's first show when
// TAMSEL_QUIT_AFTER_SHOW=1, or after its first paint when
// TAMSEL_QUIT_AFTER_PAINT=1 (the program itself reads no environment).
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    tamsel::app::StartOptions options;
    const char* quit = std::getenv("TAMSEL_QUIT_AFTER_SHOW");
    options.quitAfterFirstShow = quit && std::strcmp(quit, "1") == 0;
    const char* quitPaint = std::getenv("TAMSEL_QUIT_AFTER_PAINT");
    options.quitAfterFirstPaint = quitPaint && std::strcmp(quitPaint, "1") == 0;
    try {
        return tamsel::app::runProgram(argc, argv, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tamsel-startup-bench: %s\n", e.what());
        return 1;
    }
}
