#pragma once
// Figures as spreadsheet cells: the number a cell holds for a figure's text,
// and number formats built from the user's currency settings, so that the
// spreadsheet shows the figures in that format with its own separators.
#include "calc/numbers/locale_settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// The double nearest to the decimal value of a number text in fixedText's
// plain form ("-1234.56", "1.23456789012345E15"), divided by 10^extraScale
// (2 makes "4.00" the fraction 0.04). Two-decimal texts of up to 2^53 units
// of their last digit are exact: the division of two exact doubles is
// rounded once. Nothing for a text that is no finite number ("INF", "NAN")
// or whose value is past a double's range.
std::optional<double> spreadsheetNumber(std::string_view plainText, int extraScale = 0);

// A literal text inside a number format: quoted, with a quote in the text
// kept as an escaped quote, so that no character of the user's currency
// symbol can change what the format means.
std::string quotedFormatText(std::string_view text);

// The number format of money with two decimals and grouping, the symbol
// placed as the positive pattern (0 to 3) and the negative pattern (0 to 15,
// Windows' numbering) place it: "\"$\"#,##0.00;\"(\"\"$\"#,##0.00\")\"".
std::string currencyNumberFormat(const LocaleSettings& locale);
// The same without decimals, for the chart's money axis.
std::string wholeCurrencyNumberFormat(const LocaleSettings& locale);

} // namespace tamsel
