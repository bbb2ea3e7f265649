/*
 * Turns figure texts into doubles and the user's currency settings into spreadsheet number
 * formats. A number text is scanned once into a whole number and a power of ten, and one division
 * or multiplication gives the cell's value. Texts too long or too large for that go to the
 * program's own reader instead. The formats are built from the locale's positive and negative
 * patterns, with everything but the number quoted.
 */
#include "spreadsheet_numbers.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tamsel {

namespace {

// Powers of ten up to 1e22 are exact as doubles; 1e23 is not, so the table must not grow.
constexpr double ExactPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Beyond this a whole number is no longer exact as a double.
constexpr std::uint64_t ExactLimit = std::uint64_t{1} << 53;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text read with the program's own reader: correctly rounded to 80 bits,
// then to a double.
std::optional<double> readRounded(std::string_view text, int extraScale)
{
    try {
        Ext value = readNumber(text, plainNumbers());
        // Scaled while still in the wider type, before the rounding to double.
        for (int i = 0; i < extraScale; ++i)
            value /= 10;
        const double d = static_cast<double>(value);
        if (!std::isfinite(d))
            return std::nullopt;
        // Turns a negative zero into plain zero, as the digit scan does for "-0.00".
        return d == 0 ? 0.0 : d;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// The pattern's pieces: '$' the symbol, 'n' the number, others literal.
std::string formatSection(const char* pattern, const std::string& number, const LocaleSettings& locale)
{
    std::string out, literal;
    // Literals gather until the number or the end, so neighbours share one quoted run: "($n)" with
    // the symbol $ gives "($"#,##0.00")".
    auto flush = [&] {
        if (!literal.empty())
            out += quotedFormatText(literal);
        literal.clear();
    };
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$') {
            literal += locale.currencySymbol;
        } else if (*p == 'n') {
            flush();
            out += number;
        } else {
            literal += *p;
        }
    }
    flush();
    return out;
}

// Two sections, positive then negative. A spreadsheet adds no minus sign of its own in the second,
// so the pattern must bring it.
std::string currencyFormat(const LocaleSettings& locale, const std::string& number)
{
    // The patterns currencyText places the figures in.
    return formatSection(currencyPattern(locale, false), number, locale) + ';' +
           formatSection(currencyPattern(locale, true), number, locale);
}

} // namespace

std::optional<double> spreadsheetNumber(std::string_view text, int extraScale)
{
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    std::uint64_t digits = 0;
    int significant = 0, scale = extraScale;
    bool any = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!isDigit(c))
            break;
        any = true;
        // Leading zeros use up none of the 19 digits but still count as decimals: "0.05" ends as 5
        // with scale 2.
        if (digits == 0 && c == '0') {
            if (point)
                ++scale;
            continue;
        }
        // Nineteen digits always fit in 64 bits; a twentieth could overflow.
        if (++significant > 19)
            return readRounded(text, extraScale);
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (point)
            ++scale;
    }
    if (!any)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'E' && text[i] != 'e')
            return std::nullopt;
        ++i;
        const bool down = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        int exponent = 0;
        const std::size_t start = i;
        // The bound keeps the int from overflowing; digits left over make the text fail below.
        for (; i < text.size() && isDigit(text[i]) && exponent < 100000; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (i == start || i != text.size())
            return std::nullopt;
        scale += down ? exponent : -exponent;
    }
    if (digits == 0)
        return 0.0;
    // Past these limits an operand would be inexact and the result rounded twice, or the table
    // index out of range.
    if (digits >= ExactLimit || scale > 22 || scale < -22)
        return readRounded(text, extraScale);
    const double whole = static_cast<double>(digits);
    // "4.00" with extraScale 2 is 400 with scale 4, so 400 / 10000 = 0.04.
    const double value = scale >= 0 ? whole / ExactPow10[scale] : whole * ExactPow10[-scale];
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::string quotedFormatText(std::string_view text)
{
    std::string out;
    bool open = false;
    for (const char c : text) {
        // A quote can't stand inside a quoted run, so the run closes first and the next character
        // opens another: a"b becomes "a"\""b".
        if (c == '"') {
            if (open)
                out += '"';
            open = false;
            out += "\\\"";
            continue;
        }
        if (!open)
            out += '"';
        open = true;
        out += c;
    }
    if (open)
        out += '"';
    return out;
}

std::string currencyNumberFormat(const LocaleSettings& locale) { return currencyFormat(locale, "#,##0.00"); }

std::string wholeCurrencyNumberFormat(const LocaleSettings& locale) { return currencyFormat(locale, "#,##0"); }

} // namespace tamsel
