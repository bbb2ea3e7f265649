// Fixed and currency text of any 80-bit pattern (NaN, infinities, subnormals
// and the encodings the processor itself rejects) under any locale settings.
// The sanitizers catch any write outside the result; the currency text must
// be the fixed text grouped and placed in its pattern, and a finite value's
// fixed text must read back.
#include "number_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Four bytes as a code point: any value, valid or not.
char32_t codePoint(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v & 1 ? static_cast<char32_t>(v >> 1) : U".,' \u00a0\u066b"[(v >> 1) % 6];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tamsel;
    if (size < 10 + 4 + 4 + 2)
        return 0;
    long double value = 0;
    std::memcpy(&value, data, 10);
    LocaleSettings locale;
    locale.decimalSeparator = codePoint(data + 10);
    locale.thousandSeparator = codePoint(data + 14);
    locale.positiveCurrencyFormat = static_cast<std::int8_t>(data[18]);
    locale.negativeCurrencyFormat = static_cast<std::int8_t>(data[19]);
    locale.currencySymbol.assign(reinterpret_cast<const char*>(data) + 20, size - 20);

    for (const std::string& problem :
         {checks::currencyProblem(value, locale), checks::fixedReadBackProblem(value, locale)}) {
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::abort();
        }
    }
    return 0;
}
