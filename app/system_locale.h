#pragma once
// Reads the number and currency settings of the user's locale into a
// LocaleSettings value, without touching the process's current locale: from
// the C library's locales on POSIX systems (system_locale.cpp), from the
// Windows locale database on Windows (system_locale_win.cpp).
#include "calc/numbers/locale_settings.h"

namespace tamsel {

// The user's settings, read afresh on every call so a change is picked up:
// on POSIX systems from the environment (LC_ALL, LC_NUMERIC, LC_MONETARY,
// LANG), on Windows from the user's default locale with its customisations.
LocaleSettings systemLocaleSettings();

// The settings of a named locale such as "de_DE.UTF-8" (on Windows "de-DE").
// A locale that cannot be loaded gives the "C" locale's settings (on Windows
// the invariant locale's).
LocaleSettings localeSettingsFor(const char* localeName);

struct CurrencyFormats {
    int positive; // 0 to 3, as LocaleSettings::positiveCurrencyFormat
    int negative; // 0 to 15, as LocaleSettings::negativeCurrencyFormat

    bool operator==(const CurrencyFormats&) const = default;
};

// POSIX only. Maps the C library's monetary layout (p_cs_precedes, p_sep_by_space,
// n_cs_precedes, n_sep_by_space, n_sign_posn) onto Windows' currency format
// codes. Values outside the defined ranges (CHAR_MAX, "unspecified") count as
// symbol before, no space, sign before quantity and symbol.
CurrencyFormats currencyFormatsFrom(int pCsPrecedes, int pSepBySpace,
                                    int nCsPrecedes, int nSepBySpace,
                                    int nSignPosn);

} // namespace tamsel
