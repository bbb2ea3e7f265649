#pragma once
// Number texts: how values are shown in the boxes and labels and how a box's
// text is read back. All texts are UTF-8.
#include "calc/numbers/ext80.h"
#include "calc/numbers/locale_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// A value rounded to 18 significant decimal digits: (-1)^negative * digits *
// 10^exponent, with 10^17 <= digits < 10^18, or digits == 0 for a zero.
struct DecimalDigits {
    bool negative = false;
    std::uint64_t digits = 0;
    int exponent = 0;

    bool operator==(const DecimalDigits&) const = default;
};

// The first step of both number texts: the exact binary value of a finite
// value rounded to 18 significant digits, ties to even.
DecimalDigits roundTo18Digits(Ext value);

// Two decimals, no grouping, no symbol; exponent form past 14 integer digits.
std::string fixedText(Ext value, const LocaleSettings& locale);

// As many decimals as the value has at 18 significant digits (trailing
// zeros dropped), at least two, no grouping, no symbol: 4.125 is "4.125",
// 4 is "4.00". Past 14 integer digits, or for a value it cannot show so,
// the text is fixedText's.
std::string decimalsText(Ext value, const LocaleSettings& locale);

// The number fixedText shows for a value, as a value: the shown decimal (to
// the cent, or the significant digits of the exponent form) rounded once to
// the nearest long double, which is what readNumber makes of the text under
// any locale. A shown number past the largest long double gives infinity;
// a non-finite value is returned as it is.
Ext fixedValue(Ext value);

// The whole cents fixedText shows for a value; empty when it shows the
// exponent form or the value is not finite.
std::optional<std::int64_t> fixedCents(Ext value);

// The value rounded down to the cent as fixedText shows it: fixedValue, or
// a cent less when that is above the value.
Ext centsDown(Ext value);

// The digits of fixedText, grouped by threes and placed in the currency
// pattern; exponent form is used unchanged.
std::string currencyText(Ext value, const LocaleSettings& locale);
// The currency text of a figure; "-" for one whose computation failed or
// that is too large for any text.
std::string moneyText(const std::optional<Ext>& value, const LocaleSettings& locale);
// "1 year", "25 years".
std::string yearsText(std::int64_t n);

// The locale's currency pattern as Windows numbers them: '$' stands for the
// symbol, 'n' for the number, everything else is literal.
const char* currencyPattern(const LocaleSettings& locale, bool negative);

// Numbers for programs: "." whatever the user's separator, no grouping.
const LocaleSettings& plainNumbers();

// Reads the whole text: blanks, sign, digits with an optional decimal
// separator (a digit or the separator must be there, so "." alone reads as
// zero), optional exponent, blanks. Fails with
// "'<text>' is not a valid floating point value".
Ext readNumber(std::string_view text, const LocaleSettings& locale);

// "'<text>' is not a valid floating point value"
std::string notAFloatMessage(std::string_view text);

} // namespace tamsel
