#pragma once
// Checks that hold for every number text, whatever the value and the locale
// settings: shared by the fuzz targets and the random-use tests. Each returns
// an empty string when all is well, else what went wrong.
#include "calc/numbers/numtext.h"

#include <string>
#include <string_view>

namespace tamsel::checks {

// Whether texts under these settings can be read back unambiguously: a
// decimal separator that is a digit, a blank, a sign or an exponent letter
// runs into the number's own characters.
bool separatorReadsBack(const LocaleSettings& locale);

// A value with 21 significant digits, for the reports.
std::string showValue(Ext v);

// Reading `text` either gives a finite value equal to the C library's
// correctly rounded reading of the same number, or fails with exactly the
// parse message quoting it, and then the C library does not read the same
// number either (or reads it out of range).
std::string readProblem(std::string_view text, const LocaleSettings& locale);

// The currency text of a value is its fixed text with the integer digits
// grouped by threes, placed without its "-" in the pattern of its sign with
// the symbol; a value in exponent form, or not finite, is shown as it is.
std::string currencyProblem(Ext value, const LocaleSettings& locale);

// The fixed text of a finite value reads back (see readProblem) to a value
// within half a unit of the last place shown, and showing that value again
// gives the same text: a carried-forward amount is the amount shown.
std::string fixedReadBackProblem(Ext value, const LocaleSettings& locale);

} // namespace tamsel::checks
