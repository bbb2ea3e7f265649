/*
 * Checks the conversions between long double values and text in both directions, with tables of
 * inputs and exact expected results. The rounding to 18 digits is tested alone first, because the
 * two-decimal and currency texts build on it. Reading comes next, then fixedValue, which has to
 * agree with showing a value and reading it back; separators, UTF-8 and hex close the tests. The
 * number format is passed in as a LocaleSettings value, not taken from global state. The one test
 * that calls setlocale changes the whole process, so it puts the C locale back at its end.
 */
#include "calc/numbers/failure.h"
#include "calc/numbers/hex.h"
#include "calc/numbers/locale_settings.h"
#include "calc/numbers/numtext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// The expected texts below are written for these defaults, so changing a default of LocaleSettings
// breaks them even when the formatting code is right.
const LocaleSettings Dot{}; // ".", ",", "$", 0, 1

// Sets the two pattern numbers and leaves separators and symbol at their defaults, so the expected
// texts differ by pattern alone.
LocaleSettings currency(int positive, int negative)
{
    LocaleSettings l;
    l.positiveCurrencyFormat = positive;
    l.negativeCurrencyFormat = negative;
    return l;
}

// ---------------------------------------------------------------------------
// Step 1 on its own; the oracle test covers it at random.

TEST(RoundTo18Digits, TiesGoToEvenAndCarriesMoveTheExponent)
{
    // The expected fields are sign, digits and power of ten, with value = digits * 10^exponent and
    // 18 digits throughout: 1 is 10^17 with exponent -17. Zero is the exception, with digits and
    // exponent 0 and no sign, even for -0.0.
    struct Case {
        Ext value;
        DecimalDigits expected;
    };
    // The 19-digit rows drop one digit. For 1000000000000000015 the kept part ends in 1 and the 5
    // is a tie, so it goes up to the even 2; for ...025 it already ends in 2 and stays.
    // 9999999999999999995 carries to 10^18, which has 19 digits, so it is stored as 10^17 with the
    // exponent one higher, 2 and not 1.
    const Case cases[] = {
        {0, {false, 0, 0}},
        {-0.0L, {false, 0, 0}},
        {1, {false, 100000000000000000ull, -17}},
        {-2.5L, {true, 250000000000000000ull, -17}},
        // 19 digits, exact in the 64-bit significand, ending in a tie.
        {1000000000000000005.0L, {false, 100000000000000000ull, 1}},
        {1000000000000000015.0L, {false, 100000000000000002ull, 1}},
        {-1000000000000000025.0L, {true, 100000000000000002ull, 1}},
        {9999999999999999995.0L, {false, 100000000000000000ull, 2}},
        // A dyadic tie: 0.5 more than 18 digits of integer.
        {999999999999999999.5L, {false, 100000000000000000ull, 1}},
        {999999999999999998.5L, {false, 999999999999999998ull, 0}},
        // The nearest long double to 2.675 lies just below it.
        {2.675L, {false, 267500000000000000ull, -17}},
        {LDBL_MAX, {false, 118973149535723177ull, 4915}},
        {LDBL_TRUE_MIN, {false, 364519953188247460ull, -4968}},
        {LDBL_MIN, {false, 336210314311209351ull, -4949}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundTo18Digits(c.value), c.expected) << static_cast<double>(c.value);
}

// ---------------------------------------------------------------------------
// Fixed text

TEST(FixedText, RoundsInTwoStepsAndShowsTwoDecimals)
{
    struct Case {
        Ext value;
        const char* text;
    };
    // Step 2 keeps two decimals or 14 significant digits, whichever cuts first, and rounds a 5
    // away from zero. 1234567890123.456 has 13 integer digits, so one decimal is left: the 4 is
    // followed by a 5, becomes 5 and is shown as .50. 1.005 gives 1.01, where ties to even would
    // give 1.00.
    const Case cases[] = {
        {2.675L, "2.68"}, // step 1 lifts it to the tie, step 2 rounds up
        {1.005L, "1.01"},
        {0.995L, "1.00"},
        {0.0551L, "0.06"}, // only the first digit cut off counts
        {0.0549L, "0.05"},
        {0.005L, "0.01"},
        {1234567890123.456L, "1234567890123.50"}, // cut at the 14th digit
        {123456789012.345L, "123456789012.35"},
        {12345678901234.56L, "12345678901235.00"},
        {99999999999999.4L, "99999999999999.00"},
        {1234567.891L, "1234567.89"},
        {1200, "1200.00"},
        {0.5L, "0.50"},
        {0.1L, "0.10"},
        {-1234.5L, "-1234.50"},
        {-0.004L, "0.00"}, // rounds to zero: no sign
        {-0.005L, "-0.01"},
        {0, "0.00"},
        {-0.0L, "0.00"},
        {1e-300L, "0.00"},
        {LDBL_TRUE_MIN, "0.00"},
        {-LDBL_TRUE_MIN, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedText(c.value, Dot), c.text) << static_cast<double>(c.value);
}

TEST(FixedText, ExponentFormPastFourteenIntegerDigits)
{
    struct Case {
        Ext value;
        const char* text;
    };
    // The form is chosen after the cut to 14 digits, not before: 99999999999999.5 becomes 1E14,
    // while 99999999999999.4 in the test above keeps its two decimals. 123456789012345.6 is cut
    // after ...1234, and the 5 that follows lifts it to ...1235. Trailing zeros of the mantissa
    // are dropped and the exponent has no plus sign.
    const Case cases[] = {
        {99999999999999.9L, "1E14"}, // the cut carries into a 15th digit
        {99999999999999.5L, "1E14"},
        {1e14L, "1E14"},
        {-1e14L, "-1E14"},
        {123456789012345.6L, "1.2345678901235E14"},
        {-123456789012344.4L, "-1.2345678901234E14"},
        {1.5e15L, "1.5E15"},
        {9.5e18L, "9.5E18"},
        {1e20L, "1E20"},
        {1e300L, "1E300"},
        {LDBL_MAX, "1.1897314953572E4932"},
        {-LDBL_MAX, "-1.1897314953572E4932"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedText(c.value, Dot), c.text) << static_cast<double>(c.value);
}

TEST(FixedText, UsesTheLocaleDecimalSeparator)
{
    LocaleSettings l;
    l.decimalSeparator = U',';
    EXPECT_EQ(fixedText(1234.5L, l), "1234,50");
    // The separator also replaces the point in the mantissa of the exponent form.
    EXPECT_EQ(fixedText(123456789012345.6L, l), "1,2345678901235E14");
    l.decimalSeparator = U'\u066B'; // Arabic decimal separator, two bytes in UTF-8
    EXPECT_EQ(fixedText(-0.25L, l), "-0\u066B25");
}

// ---------------------------------------------------------------------------
// Currency text

TEST(CurrencyText, EveryWindowsPattern)
{
    struct Case {
        int positive, negative;
        Ext value;
        const char* text;
    };
    // The first rows hold the negative pattern at 1 and go through the positive ones; the next
    // hold the positive pattern at 0 and go through the negative ones. A mix-up of the two fields
    // therefore shows in the text.
    const Case cases[] = {
        {0, 1, 1234.5L, "$1,234.50"},
        {1, 1, 1234.5L, "1,234.50$"},
        {2, 1, 1234.5L, "$ 1,234.50"},
        {3, 1, 1234.5L, "1,234.50 $"},
        {0, 0, -1234.5L, "($1,234.50)"},
        {0, 1, -1234.5L, "-$1,234.50"},
        {0, 2, -1234.5L, "$-1,234.50"},
        {0, 3, -1234.5L, "$1,234.50-"},
        {0, 4, -1234.5L, "(1,234.50$)"},
        {0, 5, -1234.5L, "-1,234.50$"},
        {0, 6, -1234.5L, "1,234.50-$"},
        {0, 7, -1234.5L, "1,234.50$-"},
        {0, 8, -1234.5L, "-1,234.50 $"},
        {0, 9, -1234.5L, "-$ 1,234.50"},
        {0, 10, -1234.5L, "1,234.50 $-"},
        {0, 11, -1234.5L, "$ 1,234.50-"},
        {0, 12, -1234.5L, "$ -1,234.50"},
        {0, 13, -1234.5L, "1,234.50- $"},
        {0, 14, -1234.5L, "($ 1,234.50)"},
        {0, 15, -1234.5L, "(1,234.50 $)"},
        {0, 16, -1234.5L, "(1,234.50 $)"}, // above 15 counts as 15
        {0, 99, -1234.5L, "(1,234.50 $)"},
        // Rounding to zero takes the positive pattern and no sign.
        {3, 0, -0.004L, "0.00 $"},
        {0, 0, -0.005L, "($0.01)"},
        // Exponent form: no symbol, no grouping, no brackets.
        {0, 0, -1e15L, "-1E15"},
        {3, 1, 123456789012345.6L, "1.2345678901235E14"},
    };
    // Many rows share the same value, so a failure is told apart by its two pattern numbers.
    for (const auto& c : cases)
        EXPECT_EQ(currencyText(c.value, currency(c.positive, c.negative)), c.text)
            << c.positive << "/" << c.negative;
}

TEST(CurrencyText, GroupsIntegerDigitsByThree)
{
    struct Case {
        Ext value;
        const char* text;
    };
    // Grouping works on the rounded digits: 999.999 becomes 1000.00 first and so gets a separator
    // that 999 does not. The row with fourteen nines is the longest integer part before the
    // exponent form takes over.
    const Case cases[] = {
        {0, "$0.00"},
        {999.999L, "$1,000.00"},
        {999, "$999.00"},
        {1200, "$1,200.00"},
        {123456, "$123,456.00"},
        {1234567.891L, "$1,234,567.89"},
        {99999999999999.4L, "$99,999,999,999,999.00"},
        {-12345678.9L, "-$12,345,678.90"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(currencyText(c.value, Dot), c.text) << static_cast<double>(c.value);
}

TEST(CurrencyText, MultiByteSeparatorsAndSymbols)
{
    // The fields are decimal separator, thousand separator, symbol, positive and negative pattern.
    // U+202F takes three bytes in UTF-8, so digits have to be grouped by character count and not
    // by byte position in the finished text.
    LocaleSettings euro{U',', U'\u202F', "€", 3, 8};
    EXPECT_EQ(currencyText(1234567.891L, euro), "1\u202F234\u202F567,89 €");
    EXPECT_EQ(currencyText(-1234567.891L, euro), "-1\u202F234\u202F567,89 €");
    EXPECT_EQ(currencyText(1e15L, euro), "1E15");

    LocaleSettings swiss{U'.', U'\u2019', "CHF", 2, 12};
    EXPECT_EQ(currencyText(1234.5L, swiss), "CHF 1\u2019234.50");
    EXPECT_EQ(currencyText(-1234.5L, swiss), "CHF -1\u2019234.50");

    // A symbol that holds the pattern's own placeholders stays as it is.
    LocaleSettings odd{U'.', U',', "n$", 0, 0};
    EXPECT_EQ(currencyText(-1, odd), "(n$1.00)");
}

// ---------------------------------------------------------------------------
// Reading

TEST(ReadNumber, AcceptsTheWholeGrammar)
{
    struct Case {
        const char* text;
        Ext value;
    };
    // A value too small for a long double reads as zero, whereas one too large is refused in the
    // next test. A zero mantissa stays zero whatever its exponent, even one with more digits than
    // an integer type holds. Leading zeros of an exponent do not make it large: the row with many
    // zeros before the 3 is 10^3.
    const Case cases[] = {
        {"40000.00", 40000},
        {"4e4", 40000},
        {"4E+4", 40000},
        {"  40000  ", 40000},
        {"5.", 5},
        {".5", 0.5L},
        {"+5", 5},
        {"-5", -5},
        {" -1.25e-2 ", -0.0125L},
        {"2.675", 2.675L},
        {"0.01", 0.01L},
        {"521.43", 521.43L},
        {"1.025", 1.025L},
        {"000000000000000000000000123.4500000000000000000000", 123.45L},
        {"12345678901234567890123", 12345678901234567890123.0L}, // beyond the short route
        {"1e4932", 1e4932L},
        {"1e-4940", 1e-4940L}, // subnormal
        {"1e-99999", 0},
        {"0e999999999999999999999", 0},
        {"1e000000000000000000000000003", 1000},
    };
    // The comparison is exact, so reading must give the very long double that the compiler makes
    // of the literal.
    for (const auto& c : cases)
        EXPECT_EQ(readNumber(c.text, Dot), c.value) << c.text;

    // -0 and 0 compare equal, so the sign has to be asked for separately.
    EXPECT_TRUE(std::signbit(readNumber("-0", Dot)));
    EXPECT_FALSE(std::signbit(readNumber("0", Dot)));
}

TEST(ReadNumber, RejectsAnythingElseQuotingTheText)
{
    // Plain spaces around a number are skipped, but a tab, a line break and a no-break space are
    // not. 1e4933 lies just past the largest long double. The last literal is split because a hex
    // escape takes in all hex digits that follow, so the 5 would become part of it.
    const char* texts[] = {
        "", " ", "e5", "+", "-", "5e", "5e+", "5e 1", "1,000", "$500.00", "4 0",
        "- 5", "+-5", "1.2.3", "0x10", "inf", "nan", "1e99999", "1e4933", "40,000.00",
        "\t5", "5\n", "5\xC2\xA0", "\xEF\xBC\x95", "5 $", "\xD9\xAB" "5",
    };
    for (const char* t : texts) {
        try {
            readNumber(t, Dot);
            // Reached only when readNumber returns, that is, when it accepted a text it should
            // refuse.
            ADD_FAILURE() << "read \"" << t << "\"";
        } catch (const Failure& f) {
            EXPECT_EQ(f.what(), "'" + std::string(t) + "' is not a valid floating point value");
        }
    }
    EXPECT_EQ(notAFloatMessage(""), "'' is not a valid floating point value");
}

// The separator alone is a mantissa, as a digit is: it reads as zero, with or
// without a sign or an exponent, while a sign or an exponent alone does not.
// Under a comma locale the comma takes the point's place and a point fails.
TEST(ReadNumber, ALoneSeparatorReadsAsZero)
{
    struct Case {
        const char* text; // "." stands for the locale's decimal separator
        bool reads;
        bool negative = false;
    };
    const Case cases[] = {
        {".", true},        {" . ", true},  {"+.", true},  {"-.", true, true},
        {".e5", true},      {".E-3", true}, {"e5", false}, {"+", false},
        {"-", false},       {"", false},    {" ", false},  {"..", false},
        {".,", false},      {".e", false},  {"4e", false},
    };
    LocaleSettings comma;
    comma.decimalSeparator = U',';
    comma.thousandSeparator = U'.';
    // Each row runs under both locales, so the comma locale is held to the same grammar as the
    // point.
    for (const LocaleSettings& locale : {Dot, comma}) {
        const char sep = locale.decimalSeparator == U',' ? ',' : '.';
        const char other = sep == '.' ? ',' : '.';
        for (const auto& c : cases) {
            std::string text = c.text;
            // Both characters are exchanged in a single pass. Two replacements one after the other
            // would turn points into commas and then those same commas back. Under the comma
            // locale ".," becomes ",.".
            for (char& ch : text)
                ch = ch == '.' ? sep : ch == ',' ? other : ch;
            SCOPED_TRACE("\"" + text + "\" under \"" + sep + "\"");
            if (!c.reads) {
                try {
                    readNumber(text, locale);
                    ADD_FAILURE() << "read";
                } catch (const Failure& f) {
                    EXPECT_EQ(f.what(), notAFloatMessage(text));
                }
                continue;
            }
            const Ext v = readNumber(text, locale);
            // This holds for negative zero too, hence the check of the sign bit that follows.
            EXPECT_EQ(v, 0);
            EXPECT_EQ(std::signbit(v), c.negative);
            EXPECT_EQ(fixedText(v, locale), std::string("0") + sep + "00"); // negative zero shows as zero
        }
        // The other locale's separator alone is just a stray character.
        EXPECT_THROW(readNumber(std::string(1, other), locale), Failure);
    }
}

TEST(ReadNumber, FollowsTheLocaleDecimalSeparator)
{
    LocaleSettings comma;
    comma.decimalSeparator = U',';
    comma.thousandSeparator = U'.';
    EXPECT_EQ(readNumber("40000,00", comma), 40000);
    EXPECT_EQ(readNumber(" 2,675 ", comma), 2.675L);
    EXPECT_THROW(readNumber("40000.00", comma), Failure);
    // The thousand separator is not read even under the locale that defines it; grouping is for
    // display only.
    EXPECT_THROW(readNumber("40.000,00", comma), Failure);

    LocaleSettings arabic;
    arabic.decimalSeparator = U'\u066B';
    EXPECT_EQ(readNumber("1\u066B5", arabic), 1.5L);
    EXPECT_EQ(readNumber("\u066B5", arabic), 0.5L);
    EXPECT_THROW(readNumber("1.5", arabic), Failure);
    EXPECT_EQ(readNumber("\u066B", arabic), 0);
    EXPECT_THROW(readNumber("\u066B\u066B", arabic), Failure);
}

TEST(ReadNumber, LongTextsIgnoreTheCLibraryLocale)
{
    // Past 19 digits or 10^27 a text takes the exact route, which must not
    // lean on the C library: MinGW's strtold follows setlocale's separator.
    const char* german = nullptr;
    // The same locale has a POSIX name and a Windows name. setlocale returns null for a name it
    // does not know and leaves the locale as it was, so the loop can simply try the next.
    for (const char* name : {"de_DE.UTF-8", "German_Germany.1252"}) {
        if (std::setlocale(LC_ALL, name)) {
            german = name;
            break;
        }
    }
    // Without a comma locale in force the checks below would pass and prove nothing, so the test
    // fails instead of going on.
    ASSERT_NE(german, nullptr) << "no locale with a decimal comma is installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(readNumber("1.00000000000000000000001", Dot), 1);
    EXPECT_EQ(readNumber("12345678901234567890.5", Dot), 12345678901234567890.5L);
    // Two digits only, so it is the exponent that sends this text down the exact route.
    EXPECT_EQ(readNumber("2.5e-30", Dot), 2.5e-30L);
    LocaleSettings comma;
    comma.decimalSeparator = U',';
    EXPECT_EQ(readNumber("2,5e-30", comma), 2.5e-30L);
    // The locale belongs to the whole process, and tests that run later in it would otherwise
    // inherit the decimal comma.
    std::setlocale(LC_ALL, "C");
}

TEST(ReadNumber, VeryLongTexts)
{
    const std::string thirds = "0." + std::string(100000, '3');
    EXPECT_EQ(readNumber(thirds, Dot), 1.0L / 3);

    const std::string tiny = "0." + std::string(100000, '0') + "1";
    EXPECT_EQ(readNumber(tiny, Dot), 0);

    // This is 10^99990 * 10^-99990. The digit count and the exponent have to be combined before
    // either is judged too large, or a plain 1 would be refused.
    const std::string scaled = "1" + std::string(99990, '0') + "e-99990";
    EXPECT_EQ(readNumber(scaled, Dot), 1);

    const std::string huge = std::string(100000, '9');
    try {
        readNumber(huge, Dot);
        ADD_FAILURE() << "read a 100000-digit integer";
    } catch (const Failure& f) {
        EXPECT_EQ(f.what(), notAFloatMessage(huge));
    }
}

TEST(ReadNumber, ReadsItsOwnFixedTexts)
{
    // These values already have at most two decimals and 14 digits, so showing them loses nothing
    // and reading must give them back exactly.
    for (Ext v : {0.0L, 0.01L, 2.68L, -0.01L, 1234567.89L, 1234567890123.5L, 99999999999999.0L})
        EXPECT_EQ(readNumber(fixedText(v, Dot), Dot), v) << fixedText(v, Dot);
    EXPECT_EQ(readNumber("1E14", Dot), 1e14L);
    EXPECT_EQ(readNumber("1.2345678901235E14", Dot), 123456789012350.0L);
    // The text is $1,200.00, refused for its symbol and its grouping: currency text is not meant
    // to be read back.
    EXPECT_THROW(readNumber(currencyText(1200, Dot), Dot), Failure);
}

TEST(FixedValue, IsTheShownNumberReadBack)
{
    struct Case {
        Ext value;
        Ext shown;
    };
    // The rounding is that of the text: 299999.995 goes up to 300000.00, while 299999.9949 has a 4
    // as the first digit cut off and stays at .99.
    const Case cases[] = {
        {0, 0},
        {-0.004L, 0}, // shown as 0.00, no sign
        {299999.995L, 300000.00L},
        {299999.9949L, 299999.99L},
        {-2.675L, -2.68L},
        {99999999999999.9L, 1e14L},
        {123456789012345.6L, 123456789012350.0L}, // the exponent form keeps 14 digits
        {-1.5e15L, -1.5e15L},
        {LDBL_MAX, 1.1897314953572e4932L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedValue(c.value), c.shown) << fixedText(c.value, Dot);
    EXPECT_TRUE(std::isinf(fixedValue(HUGE_VALL)));
}

TEST(FixedValue, AgreesWithReadingTheFixedTextInAnyLocale)
{
    LocaleSettings comma;
    comma.decimalSeparator = U',';
    std::mt19937_64 g(21);
    // The exponents reach from values shown as 0.00, through the two-decimal form, to the exponent
    // form that starts at 1E14.
    std::uniform_int_distribution<int> exponent(-40, 80);
    std::uniform_real_distribution<double> unit(1, 10);
    for (int i = 0; i < 20000; ++i) {
        const Ext v = (i % 2 ? -1 : 1) * static_cast<Ext>(unit(g)) * std::pow(10.0L, exponent(g)) *
                      (1 + static_cast<Ext>(unit(g)) * 1e-12L);
        // ASSERT stops at the first mismatch instead of reporting up to 20000 of them.
        ASSERT_EQ(fixedValue(v), readNumber(fixedText(v, Dot), Dot)) << fixedText(v, Dot);
        ASSERT_EQ(fixedValue(v), readNumber(fixedText(v, comma), comma)) << fixedText(v, Dot);
    }
}

// ---------------------------------------------------------------------------
// Locale helpers

TEST(LocaleSettings, SeparatorFallsBackUnlessOneCharacter)
{
    EXPECT_EQ(separatorOrDefault(U",", U'.'), U',');
    EXPECT_EQ(separatorOrDefault(U"\u202F", U','), U'\u202F');
    EXPECT_EQ(separatorOrDefault(U"", U'.'), U'.');
    EXPECT_EQ(separatorOrDefault(U", ", U','), U',');
    // Only this row tells falling back from taking the first character; for the comma and space
    // above, both give a comma.
    EXPECT_EQ(separatorOrDefault(U"ab", U'.'), U'.');
}

TEST(LocaleSettings, Utf8BothWays)
{
    // One character each of one, two, three and four bytes in UTF-8.
    const std::u32string text = U"a\u00E9\u20AC\U0001F600";
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(toUtf8(text), utf8);
    EXPECT_EQ(fromUtf8(utf8), text);
    EXPECT_EQ(toUtf8(U'\u202F'), "\xE2\x80\xAF");
    EXPECT_EQ(toUtf8(char32_t{0xD800}), "\xEF\xBF\xBD"); // not a character
    EXPECT_EQ(toUtf8(char32_t{0x110000}), "\xEF\xBF\xBD");

    struct Case {
        const char* bytes;
        std::u32string expected;
    };
    // A sequence cut short gives one U+FFFD for the bytes read so far, and decoding goes on at the
    // byte that broke it. A byte that cannot follow the one before starts afresh: 80 may not come
    // after E0, so E0 80 AF gives three replacements.
    const Case broken[] = {
        {"\x80" "a", U"\uFFFDa"},             // stray continuation byte
        {"\xE2\x82" "a", U"\uFFFDa"},         // cut short
        {"\xE2\x82" "\xE2\x82\xAC", U"\uFFFD\u20AC"}, // cut short by a new sequence
        {"\xC0\xAF", U"\uFFFD\uFFFD"},        // overlong "/"
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"}, // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xFF", U"\uFFFD"},
    };
    // The check is the decoder's: a text is well-formed exactly when it
    // decodes with no replacement of its own (U+FFFD itself is a character).
    for (const auto& c : broken) {
        EXPECT_EQ(fromUtf8(c.bytes), c.expected) << c.bytes;
        EXPECT_FALSE(validUtf8(c.bytes)) << c.bytes;
    }
    // F4 8F BF BF is U+10FFFF, the last code point, next to the refused F4 90 80 80 above.
    for (const char* good :
         {"", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(validUtf8(good)) << good;
}

} // namespace
TEST(Hex, WrittenUpperCaseReadInEitherAndRefusedOtherwise)
{
    EXPECT_EQ(hexOf(0x3FFF, 4), "3FFF");
    EXPECT_EQ(hexOf(0xABC, 6), "000ABC");
    EXPECT_EQ(hexOf(0x8000000000000000u, 16), "8000000000000000");
    EXPECT_EQ(valueOfHex("00aBc"), 0xABCu);
    EXPECT_EQ(valueOfHex("FFFFFFFFFFFFFFFF"), UINT64_MAX);
    // The last text has 17 digits and is 2^64, one more than the largest value accepted above.
    for (const char* bad : {"", "12G", "+1", "-1", " 1", "10000000000000000"})
        EXPECT_FALSE(valueOfHex(bad)) << bad;
    // The length is given because a plain C string would end at its first byte, which is zero.
    EXPECT_EQ(hexOfBytes(std::string("\x00\xFF" "a", 3)), "00FF61");
    EXPECT_EQ(bytesOfHex("00ff61"), std::string("\x00\xFF" "a", 3));
    for (const char* bad : {"0", "0G", "+1"})
        EXPECT_FALSE(bytesOfHex(bad)) << bad;
}

} // namespace tamsel
