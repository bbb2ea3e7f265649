#pragma once
// The comma locale of Germany as the driver's `locale , . € 3 8` sets it,
// for tests that need one without the system's locales.
#include "calc/numbers/locale_settings.h"

namespace tamsel::test {

inline LocaleSettings germanSettings()
{
    LocaleSettings de;
    de.decimalSeparator = U',';
    de.thousandSeparator = U'.';
    de.currencySymbol = "\u20AC";
    de.positiveCurrencyFormat = 3;
    de.negativeCurrencyFormat = 8;
    return de;
}

} // namespace tamsel::test
