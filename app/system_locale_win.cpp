// The Windows reader: the user's number and currency settings come from the
// locale database through GetLocaleInfoEx, as Control Panel sets them.
#include "app/system_locale.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <iterator>
#include <string>

namespace tamsel {

namespace {

std::u32string fromUtf16(const wchar_t* text)
{
    std::u32string out;
    for (const wchar_t* p = text; *p; ++p) {
        const char32_t c = static_cast<char16_t>(*p);
        if (c >= 0xD800 && c <= 0xDBFF) {
            const char32_t low = static_cast<char16_t>(p[1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++p;
                continue;
            }
        }
        // A lone surrogate is no character: toUtf8 makes it U+FFFD.
        out += c;
    }
    return out;
}

// An item's text, or nothing when the locale does not give it.
std::u32string textItem(const wchar_t* locale, LCTYPE item)
{
    wchar_t buffer[32]; // Windows caps these items well below this
    if (GetLocaleInfoEx(locale, item, buffer, static_cast<int>(std::size(buffer))) == 0)
        return {};
    return fromUtf16(buffer);
}

int numberItem(const wchar_t* locale, LCTYPE item, int fallback)
{
    DWORD value = 0;
    if (GetLocaleInfoEx(locale, item | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value),
                        sizeof(value) / sizeof(wchar_t)) == 0)
        return fallback;
    return static_cast<int>(value);
}

LocaleSettings readSettings(const wchar_t* locale)
{
    LocaleSettings s;
    s.decimalSeparator = separatorOrDefault(textItem(locale, LOCALE_SDECIMAL), U'.');
    s.thousandSeparator = separatorOrDefault(textItem(locale, LOCALE_STHOUSAND), U',');
    s.currencySymbol = toUtf8(textItem(locale, LOCALE_SCURRENCY));
    s.positiveCurrencyFormat = numberItem(locale, LOCALE_ICURRENCY, s.positiveCurrencyFormat);
    s.negativeCurrencyFormat = numberItem(locale, LOCALE_INEGCURR, s.negativeCurrencyFormat);
    return s;
}

} // namespace

LocaleSettings systemLocaleSettings()
{
    return readSettings(LOCALE_NAME_USER_DEFAULT);
}

LocaleSettings localeSettingsFor(const char* localeName)
{
    std::wstring name;
    for (const char* p = localeName; *p; ++p) {
        // Windows locale names ("de-DE") are ASCII; anything else names none.
        if (static_cast<unsigned char>(*p) >= 0x80)
            return readSettings(LOCALE_NAME_INVARIANT);
        name += static_cast<wchar_t>(*p);
    }
    if (name.empty() || !IsValidLocaleName(name.c_str()))
        return readSettings(LOCALE_NAME_INVARIANT);
    return readSettings(name.c_str());
}

} // namespace tamsel
