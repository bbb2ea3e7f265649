/*
 * Checks how C library currency flags turn into Windows pattern codes, then how a named locale,
 * and finally the environment's choice of locales, become a LocaleSettings. Expected layouts are
 * written as sample texts and looked up by the returned code, while the locale tests compare
 * against settings shared as constants. The locale tests need certain locales on the machine and
 * assert that before reading them. Both the C locale and the environment variables belong to the
 * whole process, so tests that change them put them back.
 */
#include "app/system_locale.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using tamsel::CurrencyFormats;
using tamsel::LocaleSettings;
using tamsel::currencyFormatsFrom;
using tamsel::localeSettingsFor;
using tamsel::systemLocaleSettings;

// Windows' currency patterns by code, so the cases below read as layouts.
const char* const positivePattern[] = {"$1", "1$", "$ 1", "1 $"};
// The position in the array is the code, so the order must not change: code 8 is "-1.1 $" and code
// 12 is "$ -1.1".
const char* const negativePattern[] = {
    "($1.1)", "-$1.1",  "$-1.1",  "$1.1-",  "(1.1$)", "-1.1$",   "1.1-$",   "1.1$-",
    "-1.1 $", "-$ 1.1", "1.1 $-", "$ 1.1-", "$ -1.1", "1.1- $", "($ 1.1)", "(1.1 $)",
};

// The three flags use the values of localeconv's lconv fields; the two texts must match entries of
// the pattern arrays above.
struct LayoutCase {
    int csPrecedes;
    int sepBySpace;
    int signPosn;
    const char* positive;
    const char* negative;
};

TEST(CurrencyFormatsFrom, MapsEveryLayoutOntoWindowsPatterns)
{
    const LayoutCase cases[] = {
        // symbol before, no space
        {1, 0, 0, "$1", "($1.1)"},
        {1, 0, 1, "$1", "-$1.1"},
        {1, 0, 2, "$1", "$1.1-"},
        {1, 0, 3, "$1", "-$1.1"},
        {1, 0, 4, "$1", "$-1.1"},
        // symbol after, no space
        {0, 0, 0, "1$", "(1.1$)"},
        {0, 0, 1, "1$", "-1.1$"},
        {0, 0, 2, "1$", "1.1$-"},
        {0, 0, 3, "1$", "1.1-$"},
        {0, 0, 4, "1$", "1.1$-"},
        // symbol before, space
        {1, 1, 0, "$ 1", "($ 1.1)"},
        {1, 1, 1, "$ 1", "-$ 1.1"},
        {1, 1, 2, "$ 1", "$ 1.1-"},
        {1, 1, 3, "$ 1", "-$ 1.1"},
        {1, 1, 4, "$ 1", "$ -1.1"},
        // symbol after, space
        {0, 1, 0, "1 $", "(1.1 $)"},
        {0, 1, 1, "1 $", "-1.1 $"},
        {0, 1, 2, "1 $", "1.1 $-"},
        {0, 1, 3, "1 $", "1.1- $"},
        {0, 1, 4, "1 $", "1.1 $-"},
        // a space next to the sign still counts as a space
        {1, 2, 4, "$ 1", "$ -1.1"},
        {0, 2, 1, "1 $", "-1.1 $"},
        // unspecified (CHAR_MAX, or -1 as glibc's "C" stores it): symbol
        // before, no space, sign first
        {CHAR_MAX, CHAR_MAX, CHAR_MAX, "$1", "-$1.1"},
        {-1, -1, -1, "$1", "-$1.1"},
        {1, CHAR_MAX, 0, "$1", "($1.1)"},
        {0, 1, CHAR_MAX, "1 $", "-1.1 $"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cs_precedes " << c.csPrecedes << ", sep_by_space "
                                        << c.sepBySpace << ", sign_posn " << c.signPosn);
        // The same two placement flags go in for positive and negative amounts here; the test
        // after this one gives them different values.
        const CurrencyFormats f =
            currencyFormatsFrom(c.csPrecedes, c.sepBySpace, c.csPrecedes, c.sepBySpace, c.signPosn);
        // These have to be ASSERTs: the codes index the pattern arrays next, and a code outside 0
        // to 3 or 0 to 15 would read past their ends.
        ASSERT_GE(f.positive, 0);
        ASSERT_LE(f.positive, 3);
        ASSERT_GE(f.negative, 0);
        ASSERT_LE(f.negative, 15);
        EXPECT_STREQ(positivePattern[f.positive], c.positive);
        EXPECT_STREQ(negativePattern[f.negative], c.negative);
    }
}

TEST(CurrencyFormatsFrom, PositiveAndNegativeLayoutsAreIndependent)
{
    // The first pair (0, 1) places the positive symbol after a space, "1 $", code 3. The second
    // pair (1, 0) with sign position 0 gives "($1.1)", code 0.
    EXPECT_EQ(currencyFormatsFrom(0, 1, 1, 0, 0), (CurrencyFormats{3, 0}));
    // The reverse mix: (1, 0) gives "$1", code 0, and (0, 1) with sign position 2 gives "1.1 $-",
    // code 10.
    EXPECT_EQ(currencyFormatsFrom(1, 0, 0, 1, 2), (CurrencyFormats{0, 10}));
}

// The reader falls back to "C" quietly, so a missing locale has to be caught
// here or the test would compare against the wrong thing.
::testing::AssertionResult installed(const char* name)
{
    // newlocale returns a null handle for a locale it cannot load and leaves the current locale
    // alone. The handle only proves existence, so it is freed at once.
    if (locale_t l = newlocale(LC_ALL_MASK, name, nullptr)) {
        freelocale(l);
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "locale " << name << " is not installed (Debian's locales-all provides it)";
}

struct LocaleCase {
    const char* name;
    LocaleSettings expected;
};

// The last two numbers are codes into the pattern arrays above: 0 and 1 are "$1" and "-$1.1",
// while the 3 and 8 of deDE are "1 $" and "-1.1 $".
const LocaleSettings cSettings{U'.', U',', "", 0, 1};
const LocaleSettings enUS{U'.', U',', "$", 0, 1};
const LocaleSettings deDE{U',', U'.', "\u20AC", 3, 8};

TEST(LocaleSettingsFor, ReadsInstalledLocales)
{
    const LocaleCase cases[] = {
        {"C", cSettings}, // no thousands separator: the default ","
        {"en_US.UTF-8", enUS},
        {"en_NZ.UTF-8", {U'.', U',', "$", 0, 1}},
        {"de_DE.UTF-8", deDE},
        {"fr_FR.UTF-8", {U',', U'\u202F', "\u20AC", 3, 8}},
        {"de_CH.UTF-8", {U'.', U'\u2019', "CHF", 2, 12}},
        {"nl_NL.UTF-8", {U',', U'.', "\u20AC", 2, 12}},
        {"ja_JP.UTF-8", {U'.', U',', "\uFFE5", 0, 2}},
        // Not UTF-8: the separator and symbol come through iconv.
        {"fr_FR@euro", {U',', U'\u00A0', "\u20AC", 3, 8}}, // ISO-8859-15
        {"ja_JP.eucjp", {U'.', U',', "\uFFE5", 0, 2}},      // EUC-JP, two-byte symbol
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(installed(c.name));
        const LocaleSettings s = localeSettingsFor(c.name);
        // Compared field by field, so a failure shows which setting differs.
        EXPECT_EQ(s.decimalSeparator, c.expected.decimalSeparator);
        EXPECT_EQ(s.thousandSeparator, c.expected.thousandSeparator);
        EXPECT_EQ(s.currencySymbol, c.expected.currencySymbol);
        EXPECT_EQ(s.positiveCurrencyFormat, c.expected.positiveCurrencyFormat);
        EXPECT_EQ(s.negativeCurrencyFormat, c.expected.negativeCurrencyFormat);
    }
}

TEST(LocaleSettingsFor, UnknownLocaleGivesTheCLocale)
{
    EXPECT_EQ(localeSettingsFor("xx_NOWHERE.UTF-8"), cSettings);
}

TEST(LocaleSettingsFor, IgnoresAndKeepsTheCurrentCLocale)
{
    ASSERT_TRUE(installed("de_DE.UTF-8"));
    // A German global locale makes a leak visible: a reader that took its values from it would
    // return a comma as decimal separator below.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);

    EXPECT_EQ(localeSettingsFor("en_US.UTF-8"), enUS);
    EXPECT_EQ(localeSettingsFor("C"), cSettings);
    // A null name only queries. The plain name comes back only if no category was left switched to
    // another locale.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "de_DE.UTF-8");

    // Later tests in the process expect "C" again. The checks above are EXPECTs, so a failure
    // there still reaches this line.
    std::setlocale(LC_ALL, "C");
}

// Sets the locale variables for one test and puts the old ones back after.
class SystemLocaleSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : variables) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate getenv's pointer. nullopt
            // keeps "not set" apart from "set but empty".
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        // saved[i] belongs to variables[i] because SetUp pushed one entry per name in the same
        // order.
        for (std::size_t i = 0; i < std::size(variables); ++i) {
            if (saved[i])
                setenv(variables[i], saved[i]->c_str(), 1);
            else
                unsetenv(variables[i]);
        }
    }
    static void set(const char* name, const char* value) { setenv(name, value, 1); }

    // Only these names are cleared and restored; a test that sets another variable has to be
    // matched by an entry here, or its value leaks into later tests.
    static constexpr const char* variables[] = {"LC_ALL", "LC_NUMERIC", "LC_MONETARY", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

// The steps build on each other, from lowest to highest precedence: LANG, then one category, then
// LC_ALL over both.
TEST_F(SystemLocaleSettings, FollowsTheEnvironment)
{
    ASSERT_TRUE(installed("de_DE.UTF-8"));
    ASSERT_TRUE(installed("en_US.UTF-8"));

    EXPECT_EQ(systemLocaleSettings(), cSettings);

    set("LANG", "en_US.UTF-8");
    EXPECT_EQ(systemLocaleSettings(), enUS);

    // Numbers and currency may come from different locales.
    set("LC_NUMERIC", "de_DE.UTF-8");
    // The separators are now German, while the symbol and the codes 0 and 1 still come from LANG's
    // en_US.
    EXPECT_EQ(systemLocaleSettings(), (LocaleSettings{U',', U'.', "$", 0, 1}));

    set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(systemLocaleSettings(), deDE);
}

TEST_F(SystemLocaleSettings, BrokenMonetaryKeepsTheNumberSeparators)
{
    ASSERT_TRUE(installed("de_DE.UTF-8"));
    set("LC_NUMERIC", "de_DE.UTF-8");
    set("LC_MONETARY", "xx_NOWHERE.UTF-8");
    // The currency part falls back to the values of cSettings without dragging the German
    // separators along.
    EXPECT_EQ(systemLocaleSettings(), (LocaleSettings{U',', U'.', "", 0, 1}));
}

TEST_F(SystemLocaleSettings, UnknownLocaleGivesTheCLocale)
{
    set("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(systemLocaleSettings(), cSettings);
}

} // namespace
