// Tamsel Saver Calculator: the program entry.
#include "app/startup.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    try {
        return tamsel::app::runProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tamsel-saver: %s\n", e.what());
        return 1;
    }
}
