#include "script_runner.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

int main()
{
#ifdef _WIN32
    // The same bytes as on Linux: no "\r\n" for "\n" on output or on the
    // error line, and no stop at a Ctrl+Z in the input (the runner takes
    // "\r\n" line ends itself).
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return tamsel::runScript(std::cin, std::cout, std::cerr);
}
