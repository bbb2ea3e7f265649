// Reading a number from any bytes: a value equal to the C library's reading
// of the same number, or exactly the parse message for a text the C library
// does not read either; and a value whose fixed text reads back to the value
// rounded to the places shown.
#include "number_checks.h"

#include "calc/numbers/failure.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tamsel;
    if (size == 0)
        return 0;
    // The first byte picks the decimal separator; the rest is the box's text.
    static const char32_t Separators[] = {U'.', U',', U'\u066b', U'\u00b7', U'\''};
    LocaleSettings locale;
    locale.decimalSeparator = Separators[data[0] % std::size(Separators)];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string problem = checks::readProblem(text, locale);
    if (problem.empty()) {
        try {
            problem = checks::fixedReadBackProblem(readNumber(text, locale), locale);
        } catch (const Failure&) {
            // not a number: readProblem checked the message
        }
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
