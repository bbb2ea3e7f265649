// The window's logic driven by any sequence of user actions: never a crash,
// only the calculator's own messages, and every figure shown the text of the
// state it was written from. A finding prints the script that replays it in
// the driver.
#include "user_actions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tamsel::checks::Outcome out = tamsel::checks::playSession(data, size, 300);
    if (out.problems.empty())
        return 0;
    std::fprintf(stderr, "---- script ----\n%s---- problems ----\n", out.script.c_str());
    for (const auto& p : out.problems)
        std::fprintf(stderr, "%s\n", p.c_str());
    std::abort();
}
