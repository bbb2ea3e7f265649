#include "number_checks.h"

#include "calc/failure.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace tamsel::checks {

namespace {

// The C library's reading in the "C" locale, whatever the process's locale.
Ext readInCLocale(const char* text, char** end)
{
#ifdef _WIN32
    // MinGW has no strtold_l; its strtold follows setlocale, which the tests
    // leave at "C" here.
    return std::strtold(text, end);
#else
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtold_l(text, end, loc);
#endif
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

std::string showValue(Ext v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.21Lg", v);
    return buf;
}

bool separatorReadsBack(const LocaleSettings& locale)
{
    const char32_t c = locale.decimalSeparator;
    return !(c >= U'0' && c <= U'9') && c != U' ' && c != U'+' && c != U'-' && c != U'e' && c != U'E';
}

std::string readProblem(std::string_view text, const LocaleSettings& locale)
{
    Ext v;
    try {
        v = readNumber(text, locale);
    } catch (const Failure& f) {
        if (f.message() != notAFloatMessage(text))
            return "reading " + quoted(text) + " failed with \"" + f.message() + "\"";
        return {};
    }
    if (!std::isfinite(v))
        return "reading " + quoted(text) + " gave " + showValue(v);
    if (!separatorReadsBack(locale))
        return {};
    // The same number in the C library's form: no blanks, "." for the separator.
    std::string plain(text);
    plain.erase(0, plain.find_first_not_of(' '));
    plain.erase(plain.find_last_not_of(' ') + 1);
    const std::string sep = toUtf8(locale.decimalSeparator);
    if (const auto at = plain.find(sep); at != std::string::npos)
        plain.replace(at, sep.size(), ".");
    // The C library wants a digit in the mantissa; a separator alone is zero.
    const std::size_t expAt = std::min(plain.find_first_of("eE"), plain.size());
    if (plain.find_first_of("0123456789") >= expAt)
        if (const auto dot = plain.find('.'); dot < expAt)
            plain.insert(dot, "0");
    const int savedErrno = errno;
    char* end = nullptr;
    const Ext expected = readInCLocale(plain.c_str(), &end);
    errno = savedErrno;
    if (end != plain.c_str() + plain.size())
        return "reading " + quoted(text) + " accepted what the C library does not read: " + quoted(plain);
    if (v != expected)
        return "reading " + quoted(text) + " gave " + showValue(v) + ", not " + showValue(expected);
    return {};
}

std::string fixedReadBackProblem(Ext value, const LocaleSettings& locale)
{
    if (!std::isfinite(value) || !separatorReadsBack(locale))
        return {};
    const std::string text = fixedText(value, locale);
    if (std::string p = readProblem(text, locale); !p.empty())
        return "fixed text of " + showValue(value) + ": " + p;
    Ext back;
    try {
        back = readNumber(text, locale);
    } catch (const Failure&) {
        return "fixed text " + quoted(text) + " of " + showValue(value) + " does not read back";
    }
    // Exponent form keeps 14 significant digits; otherwise the last place is
    // the hundredths, or the 14th significant digit when the integer part
    // is longer than 12 digits.
    Ext unit;
    if (text.find('E') != std::string::npos) {
        unit = std::fabs(value) * 1e-13L;
    } else {
        const std::size_t intDigits = text.find(toUtf8(locale.decimalSeparator)) - (text[0] == '-' ? 1 : 0);
        const int place = std::max(-2, static_cast<int>(intDigits) - 14);
        unit = std::pow(10.0L, place);
    }
    // The 18-digit first rounding and the reading add a little on top.
    const Ext allowed = unit / 2 + std::fabs(value) * 1e-17L;
    if (!(std::fabs(back - value) <= allowed))
        return "fixed text " + quoted(text) + " of " + showValue(value) + " reads back as " + showValue(back);
    if (const std::string again = fixedText(back, locale); again != text)
        return "fixed text " + quoted(text) + " of " + showValue(value) + " reads back as " + showValue(back) +
               ", shown again as " + quoted(again);
    return {};
}

} // namespace tamsel::checks
