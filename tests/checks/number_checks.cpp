#include "number_checks.h"

#include "calc/numbers/failure.h"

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

namespace {

// The same number in the C library's form: plain spaces trimmed, the
// locale's separator written "." and any other "." made a character no
// number has, and a "0" before a separator that stands without a digit.
std::string cLibraryForm(std::string_view text, const LocaleSettings& locale)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    const std::string sep = toUtf8(locale.decimalSeparator);
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, sep.size(), sep) == 0) {
            plain += '.';
            i += sep.size();
        } else {
            plain += text[i] == '.' ? '\x01' : text[i];
            ++i;
        }
    }
    const std::size_t expAt = std::min(plain.find_first_of("eE"), plain.size());
    if (plain.find_first_of("0123456789") >= expAt)
        if (const auto dot = plain.find('.'); dot < expAt)
            plain.insert(dot, "0");
    return plain;
}

} // namespace

std::string readProblem(std::string_view text, const LocaleSettings& locale)
{
    Ext v;
    try {
        v = readNumber(text, locale);
    } catch (const Failure& f) {
        if (f.message() != notAFloatMessage(text))
            return "reading " + quoted(text) + " failed with \"" + f.message() + "\"";
        if (!separatorReadsBack(locale))
            return {};
        // The other way round: what the reader refuses, the C library must
        // not read whole either, unless it is out of range. Only texts of
        // digits, separators, signs and exponent letters are asked: the C
        // library alone reads hexadecimal, "inf", "nan" and leading tabs or
        // line ends, and any other character stops it short anyway.
        const std::string plain = cLibraryForm(text, locale);
        if (plain.empty() || plain.find_first_not_of("0123456789.+-eE") != std::string::npos)
            return {};
        const int savedErrno = errno;
        char* end = nullptr;
        const Ext other = readInCLocale(plain.c_str(), &end);
        errno = savedErrno;
        if (end == plain.c_str() + plain.size() && std::isfinite(other))
            return "reading " + quoted(text) + " failed where the C library reads " + quoted(plain) + " as " +
                   showValue(other);
        return {};
    }
    if (!std::isfinite(v))
        return "reading " + quoted(text) + " gave " + showValue(v);
    if (!separatorReadsBack(locale))
        return {};
    const std::string plain = cLibraryForm(text, locale);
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

std::string currencyProblem(Ext value, const LocaleSettings& locale)
{
    const std::string fixed = fixedText(value, locale);
    const std::string currency = currencyText(value, locale);
    if (fixed.empty() || currency.empty())
        return "an empty text for " + showValue(value);
    const auto problem = [&] {
        return "currency text " + quoted(currency) + " of " + showValue(value) + " is not the fixed text " +
               quoted(fixed) + " grouped and in its pattern";
    };
    if (!std::isfinite(value))
        return currency == fixed ? std::string() : problem();

    // Either the two-decimal form: digits, the separator and two digits,
    // which goes without its "-" into the pattern of its sign ...
    const std::string sep = toUtf8(locale.decimalSeparator);
    const bool negative = fixed[0] == '-';
    const std::string_view number = std::string_view(fixed).substr(negative ? 1 : 0);
    const auto isDigits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (number.size() >= sep.size() + 3 && number.compare(number.size() - 2 - sep.size(), sep.size(), sep) == 0) {
        const std::string_view whole = number.substr(0, number.size() - 2 - sep.size());
        const std::string_view cents = number.substr(number.size() - 2);
        if (isDigits(whole) && isDigits(cents)) {
            std::string grouped;
            for (std::size_t i = 0; i < whole.size(); ++i) {
                if (i > 0 && (whole.size() - i) % 3 == 0)
                    grouped += toUtf8(locale.thousandSeparator);
                grouped += whole[i];
            }
            grouped += sep;
            grouped += cents;
            // Windows' currency formats, "$" the symbol and "1" the number.
            static const char* const Positive[] = {"$1", "1$", "$ 1", "1 $"};
            static const char* const Negative[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
                                                   "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
            const char* format = negative ? Negative[std::clamp(locale.negativeCurrencyFormat, 0, 15)]
                                          : Positive[std::clamp(locale.positiveCurrencyFormat, 0, 3)];
            std::string expected;
            for (const char* p = format; *p; ++p)
                expected += *p == '$' ? locale.currencySymbol : *p == '1' ? grouped : std::string(1, *p);
            if (currency == expected)
                return {};
        }
    }
    // ... or the exponent form, shown as it is.
    const std::size_t e = number.rfind('E');
    if (currency == fixed && e != std::string_view::npos && number.size() - e >= 3 && isDigits(number.substr(e + 1)))
        return {};
    return problem();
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
