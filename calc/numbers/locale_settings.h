#pragma once
// The user's number and currency settings, as a plain value. The number texts
// take it as an argument and never look at the C library's current locale.
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

struct LocaleSettings {
    char32_t decimalSeparator = U'.';
    char32_t thousandSeparator = U',';
    std::string currencySymbol = "$"; // UTF-8, may be several characters or empty
    int positiveCurrencyFormat = 0;   // 0: $1  1: 1$  2: $ 1  3: 1 $
    int negativeCurrencyFormat = 1;   // 0 to 15 as Windows numbers them; higher counts as 15

    bool operator==(const LocaleSettings&) const = default;
};

// Separators are single characters; where the system gives none usable
// (empty, or more than one character) the decimal separator is "." and the
// thousands separator ",".
char32_t separatorOrDefault(const std::u32string& text, char32_t fallback);

std::string toUtf8(char32_t c);
std::string toUtf8(const std::u32string& s);
std::u32string fromUtf8(const std::string& s); // invalid bytes become U+FFFD
// Whether the bytes are well-formed UTF-8 (what fromUtf8 decodes without a
// replacement of its own).
bool validUtf8(std::string_view s);

} // namespace tamsel
