#include "script_runner.h"

#include <iostream>

int main()
{
    return tamsel::runScript(std::cin, std::cout, std::cerr);
}
