// The Windows locale reader, against the locale database of Windows (or of
// Wine, which follows the same data closely).
#include "app/system_locale.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using tamsel::LocaleSettings;
using tamsel::localeSettingsFor;
using tamsel::systemLocaleSettings;

constexpr int Varies = -1; // Windows versions disagree on this item

struct LocaleCase {
    const char* name;
    char32_t decimal;
    char32_t thousands;
    const char* symbol;
    int positive;
    int negative;
};

const LocaleCase cases[] = {
    {"en-US", U'.', U',', "$", 0, Varies}, // "($1.1)" once, "-$1.1" since Windows 10
    {"de-DE", U',', U'.', "\u20AC", 3, 8},
    {"de-CH", U'.', U'\u2019', "CHF", Varies, Varies},
    {"ja-JP", U'.', U',', "\uFFE5", 0, Varies},
    {"hi-IN", U'.', U',', "\u20B9", 0, Varies},
};

void expectSettings(const LocaleSettings& s, const LocaleCase& c)
{
    EXPECT_EQ(s.decimalSeparator, c.decimal);
    EXPECT_EQ(s.thousandSeparator, c.thousands);
    EXPECT_EQ(s.currencySymbol, c.symbol);
    if (c.positive != Varies) {
        EXPECT_EQ(s.positiveCurrencyFormat, c.positive);
    }
    if (c.negative != Varies) {
        EXPECT_EQ(s.negativeCurrencyFormat, c.negative);
    }
    EXPECT_GE(s.positiveCurrencyFormat, 0);
    EXPECT_LE(s.positiveCurrencyFormat, 3);
    EXPECT_GE(s.negativeCurrencyFormat, 0);
    EXPECT_LE(s.negativeCurrencyFormat, 15);
}

TEST(LocaleSettingsFor, ReadsTheLocaleDatabase)
{
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectSettings(localeSettingsFor(c.name), c);
    }
}

TEST(LocaleSettingsFor, UnknownNamesGiveTheInvariantLocale)
{
    // The invariant locale's currency sign is the generic one.
    const LocaleSettings invariant{U'.', U',', "\u00A4", 0, 0};
    for (const char* name : {"xx-NOWHERE", "", "de_DE.UTF-8\xC3\xA9"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(localeSettingsFor(name), invariant);
    }
}

std::string userDefaultLocaleName()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0)
        return {};
    std::string ascii;
    for (const wchar_t* p = name; *p; ++p)
        ascii += static_cast<char>(*p);
    return ascii;
}

// The test run may name the user locale it has set up (Wine takes it from
// LANG or LC_ALL); then the settings must be that locale's.
TEST(SystemLocaleSettings, AreTheUserDefaultLocalesSettings)
{
    const std::string user = userDefaultLocaleName();
    ASSERT_FALSE(user.empty());
    if (const char* expected = std::getenv("TAMSEL_EXPECT_USER_LOCALE")) {
        ASSERT_EQ(user, expected);
        bool known = false;
        for (const LocaleCase& c : cases) {
            if (user == c.name) {
                expectSettings(systemLocaleSettings(), c);
                known = true;
            }
        }
        EXPECT_TRUE(known) << user << " is not among the cases above";
    }
    // Without customisations in Control Panel the user's settings are
    // those of the user's locale.
    EXPECT_EQ(systemLocaleSettings(), localeSettingsFor(user.c_str()));
}

} // namespace
