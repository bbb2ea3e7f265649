// The spreadsheet's numbers and number formats: what the figures become in
// the cells, without a window. The workbooks themselves are read back by
// workbook_readback_test.py.
#include "workbook/schedule_workbook.h"
#include "workbook/spreadsheet_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tamsel {
namespace {

TEST(SpreadsheetNumber, IsTheDoubleNearestToTheText)
{
    struct Case {
        const char* text;
        int extraScale;
        double value;
    };
    const Case cases[] = {
        {"277610.39", 0, 277610.39},
        {"-671.43", 0, -671.43},
        {"0.00", 0, 0.0},
        {"-0.00", 0, 0.0}, // no negative zero in a cell
        {"0.31", 0, 0.31},
        {"99999999999999.99", 0, 99999999999999.99},
        {"4.00", 2, 0.04},
        {"5.25", 2, 0.0525},
        {"-0.50", 2, -0.005},
        {"1.2345678901234567E15", 0, 1.2345678901234567e15},
        {"1E20", 0, 1e20},
        {"1.5E300", 0, 1.5e300},
        {"123456789012345678.9", 0, 123456789012345678.9}, // more digits than exact: read and rounded
    };
    for (const Case& c : cases) {
        const std::optional<double> got = spreadsheetNumber(c.text, c.extraScale);
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(*got, c.value) << c.text;
        EXPECT_FALSE(std::signbit(*got) && *got == 0) << c.text;
    }
}

TEST(SpreadsheetNumber, NothingForTextsThatAreNoFiniteDouble)
{
    for (const char* text : {"INF", "-INF", "NAN", "", "-", ".", "1.5E400", "12x", "1E"})
        EXPECT_FALSE(spreadsheetNumber(text)) << text;
}

TEST(CurrencyNumberFormat, PlacesTheSymbolAsTheCurrencyTextsDo)
{
    struct Case {
        const char* symbol;
        int positive, negative;
        const char* format;
    };
    const Case cases[] = {
        {"$", 0, 1, R"x("$"#,##0.00;"-$"#,##0.00)x"},
        {"$", 0, 0, R"x("$"#,##0.00;"($"#,##0.00")")x"},
        {"\u20AC", 3, 8, "#,##0.00\" \u20AC\";\"-\"#,##0.00\" \u20AC\""},
        {"kr", 1, 5, R"x(#,##0.00"kr";"-"#,##0.00"kr")x"},
        {"Fr.", 2, 12, R"x("Fr. "#,##0.00;"Fr. -"#,##0.00)x"},
        {"$", 0, 15, R"x("$"#,##0.00;"("#,##0.00" $)")x"},
        {"$", 0, 99, R"x("$"#,##0.00;"("#,##0.00" $)")x"}, // past 15 counts as 15
        {"$", 0, 3, R"x("$"#,##0.00;"$"#,##0.00"-")x"},
        {"", 0, 1, R"x(#,##0.00;"-"#,##0.00)x"},
        // Characters with a meaning in a format stay literal in quotes.
        {"0#;@[Red]%", 0, 1, R"x("0#;@[Red]%"#,##0.00;"-0#;@[Red]%"#,##0.00)x"},
        // A quote ends the quoted text and stands escaped on its own.
        {"a\"b", 0, 1, R"x("a"\""b"#,##0.00;"-a"\""b"#,##0.00)x"},
        {"\"", 1, 1, R"x(#,##0.00\";"-"\"#,##0.00)x"},
        {"\\", 0, 1, R"x("\"#,##0.00;"-\"#,##0.00)x"},
    };
    for (const Case& c : cases) {
        LocaleSettings locale;
        locale.currencySymbol = c.symbol;
        locale.positiveCurrencyFormat = c.positive;
        locale.negativeCurrencyFormat = c.negative;
        EXPECT_EQ(currencyNumberFormat(locale), c.format) << c.symbol << ' ' << c.positive << ' ' << c.negative;
    }
    LocaleSettings de{U',', U'.', "\u20AC", 3, 8};
    EXPECT_EQ(wholeCurrencyNumberFormat(de), "#,##0\" \u20AC\";\"-\"#,##0\" \u20AC\"");
}

TEST(ScheduleWorkbook, AFolderThatIsNotThereGivesTheSystemsReason)
{
    WorkbookContent content;
    const WorkbookResult result = writeScheduleWorkbook("/nonexistent-folder/plan.xlsx", content);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "No such file or directory");
}

} // namespace
} // namespace tamsel
