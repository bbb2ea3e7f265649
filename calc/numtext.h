#pragma once
// Number texts: how values are shown in the boxes and labels and how a box's
// text is read back. All texts are UTF-8.
#include "ext80.h"
#include "locale_settings.h"

#include <string>
#include <string_view>

namespace tamsel {

// Two decimals, no grouping, no symbol; exponent form past 14 integer digits.
std::string fixedText(Ext value, const LocaleSettings& locale);

// The digits of fixedText, grouped by threes and placed in the currency
// pattern; exponent form is used unchanged.
std::string currencyText(Ext value, const LocaleSettings& locale);

// Reads the whole text: blanks, sign, digits with an optional decimal
// separator, optional exponent, blanks. Fails with
// "'<text>' is not a valid floating point value".
Ext readNumber(std::string_view text, const LocaleSettings& locale);

// "'<text>' is not a valid floating point value"
std::string notAFloatMessage(std::string_view text);

} // namespace tamsel
