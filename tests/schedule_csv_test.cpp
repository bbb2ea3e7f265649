// The schedule's CSV file: what a spreadsheet reads back must be the table's
// figures, whatever the user's locale.
#include "calc/plan/comparison.h"
#include "calc/numbers/numtext.h"
#include "calc/texts/schedule_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamsel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Splits CRLF lines into comma-separated fields; every line must end in CRLF
// and no field is quoted.
Rows readCsv(const std::string& csv)
{
    Rows rows;
    std::size_t at = 0;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF at byte " << at;
            break;
        }
        const std::string line = csv.substr(at, end - at);
        EXPECT_EQ(line.find_first_of("\"\r\n"), std::string::npos) << line;
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = line.find(',', from);
            fields.push_back(line.substr(from, comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        rows.push_back(std::move(fields));
        at = end + 2;
    }
    return rows;
}

const LocaleSettings dot{U'.', U',', "$", 0, 1};

std::string plain(const std::optional<Ext>& v) { return v ? fixedText(*v, dot) : std::string(); }

// The start projection: salary 40000, 3% + 3%, government 521.43, 4% over 40 years.
const Period startPeriod{0.04L, 40, 2921.43L, 0, false};

TEST(ScheduleCsv, StartProjectionReadsBackAsTheScheduleFigures)
{
    const Schedule schedule = computeSchedule({startPeriod}, inflationBase(3));
    const Rows rows = readCsv(scheduleCsv(schedule));
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Year", "Fund rate %", "Paid this year", "Paid to date",
                                                 "Fund value", "In today's money"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "4.00", "2921.43", "2921.43", "2921.43", "2836.34"}));
    EXPECT_EQ(rows[40],
              (std::vector<std::string>{"40", "4.00", "2921.43", "116857.20", "277610.39", "85103.36"}));
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        const ScheduleRow& r = schedule.rows[i];
        const std::vector<std::string> expected{std::to_string(r.year), "4.00", plain(r.paidThisYear),
                                                plain(r.paidToDate), plain(r.value), plain(r.today)};
        EXPECT_EQ(rows[i + 1], expected) << "year " << r.year;
    }
}

TEST(ScheduleCsv, NumbersUseAPointWhateverTheUsersLocale)
{
    // The file takes no locale: the same record under a comma locale gives
    // the same bytes, and each amount reads back to its value's cents.
    const Schedule schedule = computeSchedule({startPeriod, {0.065L, 3, 1234567.891L, 277610.39L, false}},
                                              inflationBase(2));
    const Rows rows = readCsv(scheduleCsv(schedule));
    ASSERT_EQ(rows.size(), 44u);
    const LocaleSettings comma{U',', U'.', "€", 3, 8};
    for (std::size_t i = 0; i < schedule.rows.size(); ++i) {
        const ScheduleRow& r = schedule.rows[i];
        ASSERT_TRUE(r.value);
        EXPECT_EQ(readNumber(rows[i + 1][4], dot), readNumber(fixedText(*r.value, comma), comma));
    }
    EXPECT_EQ(rows[43][1], "6.50");
    EXPECT_EQ(rows[43][2], "1234567.89");
}

TEST(ScheduleCsv, FailedFiguresAreEmptyFieldsAndTheRowStays)
{
    struct Case {
        const char* what;
        std::vector<Period> periods;
        std::int32_t inflation;
        std::vector<std::string> lastRow;
    };
    const Case cases[] = {
        // An inflation of -100% makes the base 0: today's money divides by 0.
        {"inflation of -100", {{0.04L, 2, 100, 0, false}}, -100, {"2", "4.00", "100.00", "200.00", "204.00", ""}},
        // The value overflows in its power; paid to date still adds up.
        {"value overflows", {{0.9L, 200000, 1, 0, false}}, 3, {"1000", "90.00", "1.00", "1000.00", "", ""}},
        // Past 14 integer digits the fixed text is in exponent form, still one field.
        {"exponent form", {{0.01L, 1, 1e20L, 0, false}}, 0, {"1", "1.00", "1E20", "1E20", "1E20", "1E20"}},
    };
    for (const Case& c : cases) {
        const Schedule schedule = computeSchedule(c.periods, inflationBase(c.inflation));
        const Rows rows = readCsv(scheduleCsv(schedule));
        ASSERT_FALSE(rows.size() < 2) << c.what;
        EXPECT_EQ(rows.back(), c.lastRow) << c.what;
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), 6u) << c.what;
    }
}

TEST(ScheduleCsv, DifferenceColumnWhenPinned)
{
    const Schedule now = computeSchedule({{0.05L, 3, 1000, 0, false}}, inflationBase(3));
    const Schedule pinned = computeSchedule({{0.04L, 2, 1000, 0, false}}, inflationBase(3));
    const Rows rows = readCsv(scheduleCsv(now, &pinned));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].back(), "Difference");
    EXPECT_EQ(rows[1].back(), "0.00");   // 1000 against 1000
    EXPECT_EQ(rows[2].back(), "10.00");  // 2050 against 2040
    EXPECT_EQ(rows[3].back(), "");       // the pinned plan has no third year
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 7u);
}

TEST(ScheduleCsv, NegativeFiguresKeepTheirMinusSign)
{
    // This plan below the pinned one: every difference is negative, and a
    // negative starting value makes the fund value negative too.
    const Schedule now = computeSchedule({{0.04L, 3, 1000, -5000, false}}, inflationBase(0));
    const Schedule pinned = computeSchedule({{0.05L, 3, 1000, 0, false}}, inflationBase(0));
    const Rows rows = readCsv(scheduleCsv(now, &pinned));
    ASSERT_EQ(rows.size(), 4u);
    // Year 1: 1000 - 5000 x 1.04 = -4200 against 1000.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "4.00", "1000.00", "1000.00", "-4200.00", "-4200.00",
                                                 "-5200.00"}));
    for (std::size_t i = 0; i < now.rows.size(); ++i) {
        const std::optional<Ext> difference = valueDifference(now, pinned, i);
        ASSERT_TRUE(difference && *difference < 0);
        EXPECT_EQ(rows[i + 1][6], fixedText(*difference, dot)) << "year " << i + 1;
        EXPECT_EQ(rows[i + 1][6].substr(0, 1), "-");
    }
}

TEST(ScheduleCsv, EmptyAndCutSchedules)
{
    EXPECT_EQ(scheduleCsv(Schedule{}),
              "Year,Fund rate %,Paid this year,Paid to date,Fund value,In today's money\r\n");

    // A cut schedule holds only the years shown: no note row a spreadsheet
    // would read as data.
    const Schedule cut = computeSchedule({{0.01L, 600, 10, 0, false}, {0.01L, 600, 10, 0, false}}, inflationBase(0));
    ASSERT_TRUE(cut.cut);
    const Rows rows = readCsv(scheduleCsv(cut));
    ASSERT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows.back()[0], "1000");
    EXPECT_EQ(rows.back()[3], "10000.00");
}

} // namespace
} // namespace tamsel
