// The returns that vary in the CSV file and in Copy Results: the part's
// inputs and the trials' band year by year, the same figures the script
// driver's `vary` and `lasts` print, while the part is shown and its boxes
// read; nothing of them otherwise.
#include "script_runner.h"

#include "calc/numbers/numtext.h"
#include "calc/plan/plan_document.h"
#include "calc/texts/results_text.h"
#include "calc/texts/schedule_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

std::vector<std::string> linesOf(const std::string& text, const std::string& end = "\n")
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = text.find(end, at);
        lines.push_back(text.substr(at, next - at));
        if (next == std::string::npos)
            break;
        at = next + end.size();
    }
    return lines;
}

// Every field of a CSV line without quotes, the empty last ones too.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
        const std::size_t next = line.find(',', at);
        fields.push_back(line.substr(at, next - at));
        if (next == std::string::npos)
            return fields;
        at = next + 1;
    }
}

// The fields of a CSV line with the band in today's money left out: what
// the driver's year lines carry.
std::string withoutToday(const std::string& line)
{
    std::vector<std::string> fields = fieldsOf(line);
    if (fields.size() >= 7)
        fields.erase(fields.begin() + 4, fields.begin() + 7);
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i)
        joined += (i ? "," : "") + fields[i];
    return joined;
}

// One column of the CSV table whose header starts with `header`, by year:
// the rows up to the empty line after it.
std::map<std::string, std::string> csvColumn(const std::string& csv, const std::string& header,
                                             const std::string& column)
{
    std::map<std::string, std::string> byYear;
    const std::vector<std::string> lines = linesOf(csv, "\r\n");
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at].rfind(header, 0) != 0)
            continue;
        const std::vector<std::string> names = fieldsOf(lines[at]);
        const auto c = static_cast<std::size_t>(std::find(names.begin(), names.end(), column) - names.begin());
        for (std::size_t r = at + 1; r < lines.size() && !lines[r].empty(); ++r) {
            const std::vector<std::string> fields = fieldsOf(lines[r]);
            if (c < fields.size())
                byYear[fields[0]] = fields[c];
        }
        break;
    }
    return byYear;
}

// A driver session on the start plan, calculated, under a locale.
struct Session {
    std::ostringstream out;
    ScriptSession session{out};

    explicit Session(const std::string& locale)
    {
        play(locale);
        play("start");
        play("key Alt+C");
    }
    std::string play(const std::string& line)
    {
        out.str("");
        session.line(line);
        return out.str();
    }
    PlanDocument& plan() { return *session.plan(); }
    // The CSV file's lines after the saving years' (and before them none).
    std::vector<std::string> csvAfterSchedule()
    {
        const std::string csv = scheduleCsv(exportSnapshot(plan()));
        const std::size_t end = csv.find("\r\n\r\n");
        return end == std::string::npos ? std::vector<std::string>{} : linesOf(csv.substr(end + 2), "\r\n");
    }
    std::vector<std::string> copiedAfterWindow()
    {
        const std::string window = resultsText(plan().window());
        const std::string copied = copiedResults(plan());
        EXPECT_EQ(copied.substr(0, window.size()), window);
        return linesOf(copied.substr(window.size()));
    }
};

struct Locale {
    const char* name;
    const char* line;
    const char* spread; // 12.5 typed there
    std::vector<std::string> copied; // Copy Results' lines of the part
};
const Locale locales[] = {
    {"en_US",
     "locale . , $ 0 1",
     "12.5",
     {"", "Returns that vary", "Spread of the yearly returns: 10.00 points", "Trials: 200", "Seed: 1",
      "In 9 of 10 trials the fund is at least $142,894.87 in year 40; in half of them at least $235,479.24."}},
    {"comma",
     "locale , . \xe2\x82\xac 3 8",
     "12,5",
     {"", "Returns that vary", "Spread of the yearly returns: 10,00 points", "Trials: 200", "Seed: 1",
      "In 9 of 10 trials the fund is at least 142.894,87 \xe2\x82\xac in year 40; in half of them at least "
      "235.479,24 \xe2\x82\xac."}},
};

// The driver's `vary` or `lasts` year lines as CSV rows: "40: low 1.00,
// middle 2.00, high 3.00" is "40,1.00,2.00,3.00", under the "." locale.
std::vector<std::string> driverRows(const std::string& printed, bool lasts)
{
    std::vector<std::string> rows;
    for (std::string line : linesOf(printed)) {
        if (line.empty() || line.rfind("vary:", 0) == 0 || line.rfind("lasts:", 0) == 0)
            continue;
        std::string row;
        std::string paying;
        if (lasts) {
            // "K: year Y, paying N, low ..."
            const std::size_t year = line.find("year ") + 5, comma = line.find(',', year);
            row = line.substr(year, comma - year);
            const std::size_t p = line.find("paying ") + 7, pe = line.find(',', p);
            paying = line.substr(p, pe - p);
            line = line.substr(pe + 2);
        } else {
            const std::size_t colon = line.find(": ");
            row = line.substr(0, colon);
            line = line.substr(colon + 2);
        }
        for (const char* word : {"low ", "middle ", "high "}) {
            const std::size_t at = line.find(word) + std::string(word).size(), end = line.find(',', at);
            row += "," + line.substr(at, end - at);
        }
        rows.push_back(row + (lasts ? "," + paying : std::string(",,")));
    }
    return rows;
}

TEST(VariationExports, TheCsvCarriesTheInputsAndTheBandOfEveryYear)
{
    for (const Locale& l : locales) {
        SCOPED_TRACE(l.name);
        Session s(l.line);
        s.plan().variationInputs() = {"10", "200", "1", true};
        const std::vector<std::string> lines = s.csvAfterSchedule();
        ASSERT_EQ(lines.size(), 1u + 2 + 1 + 1 + 40 + 1 + 1) << l.name;
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[1], "Spread of the yearly returns (points),Trials,Seed");
        EXPECT_EQ(lines[2], "10.00,200,1");
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(lines[4], "Year,Low,Middle,High,Low in today's money,Middle in today's money,"
                            "High in today's money");
        EXPECT_EQ(withoutToday(lines[5 + 39]), "40,142894.87,235479.24,376001.42");
        EXPECT_EQ(lines[45], "");
        EXPECT_EQ(lines[46], "\"" + l.copied[5] + "\"");
    }
    // Every year as the driver's `vary` prints it.
    Session s(locales[0].line);
    s.plan().variationInputs() = {"10", "200", "1", true};
    const std::vector<std::string> lines = s.csvAfterSchedule();
    std::vector<std::string> rows = driverRows(s.play("vary 10 200 1"), false);
    for (std::string& row : rows)
        row.resize(row.size() - 2); // no paying columns without retirement
    std::vector<std::string> band;
    for (auto line = lines.begin() + 5; line != lines.begin() + 45; ++line)
        band.push_back(withoutToday(*line));
    EXPECT_EQ(band, rows);
}

// With the retirement years shown, the trials go on into them, as far as
// the income must last, with the trials still paying and their share.
TEST(VariationExports, WithTheRetirementYearsTheTrialsGoOnIntoThem)
{
    Session s(locales[0].line);
    s.plan().variationInputs() = {"10", "200", "1", true};
    s.plan().retirementInputs().shown = true;
    s.plan().retirementInputs().ageNow = "25";
    const std::vector<std::string> lines = s.csvAfterSchedule();
    // The retirement section comes first: the part is the last.
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "Spread of the yearly returns (points),Trials,Seed")
        ++at;
    ASSERT_EQ(at + 72, lines.size());
    EXPECT_EQ(lines[at + 3], "Year,Low,Middle,High,Low in today's money,Middle in today's money,"
                             "High in today's money,Trials paying,Share paying %");
    std::vector<std::string> expected = driverRows(s.play("vary 10 200 1"), false);
    for (const std::string& row : driverRows(s.play("lasts 3850.37 4 3 25"), true)) {
        // The share with one decimal, rounded half up: 63 of 200 are 31.5 %.
        const int paying = std::stoi(row.substr(row.rfind(',') + 1));
        const int tenths = (paying * 2000 + 200) / 400;
        expected.push_back(row + "," + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    }
    ASSERT_EQ(expected.size(), 65u);
    std::vector<std::string> band;
    for (auto line = lines.begin() + at + 4; line != lines.begin() + at + 69; ++line)
        band.push_back(withoutToday(*line));
    EXPECT_EQ(band, expected);
    EXPECT_EQ(withoutToday(lines[at + 4 + 64]), "65,0.00,0.00,295234.89,63,31.5");
    EXPECT_EQ(withoutToday(lines[at + 4 + 39]), "40,142894.87,235479.24,376001.42,,");
    EXPECT_EQ(withoutToday(lines[at + 4 + 40]), "41,138269.96,228913.81,399950.44,200,100.0");
    EXPECT_EQ(lines[at + 70], "\"" + locales[0].copied[5] + "\"");
    EXPECT_EQ(lines[at + 71], "\"The income of $3,850.37 a year in today's money lasts until year 65 (age 90) in 63 "
                              "of 200 trials (31.5 %).\"");

    // And Copy Results says it after the band's sentence.
    const std::vector<std::string> copied = s.copiedAfterWindow();
    ASSERT_GE(copied.size(), 2u);
    EXPECT_EQ(copied[copied.size() - 2], locales[0].copied[5]);
    EXPECT_EQ(copied.back(), "The income of $3,850.37 a year in today's money lasts until year 65 (age 90) in 63 of "
                             "200 trials (31.5 %).");
}

// The band in today's money is each figure divided as the schedule divides
// its value: with a spread of 0 every trial is the plan, so it is the
// schedule's today's money to the cent, after costs when they count, at
// any inflation rate, and on through the retirement years.
TEST(VariationExports, WithASpreadOfZeroTheBandInTodaysMoneyIsTheSchedules)
{
    const struct {
        const char* what;
        std::vector<std::string> lines;
        bool retirement;
        const char* table;  // the start of the header of the table to match
        const char* column; // its column in today's money
        std::size_t years;  // matched
    } cases[] = {
        {"the start plan", {}, false, "Year,Fund rate %", "In today's money", 40},
        {"inflation at 7 %", {"set se_IRate 7"}, false, "Year,Fund rate %", "In today's money", 40},
        {"no inflation", {"set se_IRate 0"}, false, "Year,Fund rate %", "In today's money", 40},
        {"costs", {"costs 1 36 28"}, false, "Year,Fund value,After costs", "After costs in today's money", 40},
        {"the retirement years", {}, true, "Year,Age,Income paid", "Balance in today's money", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(locales[0].line);
        for (const std::string& line : c.lines)
            s.play(line);
        s.plan().variationInputs() = {"0", "3", "1", true};
        s.plan().retirementInputs().shown = c.retirement;
        s.plan().retirementInputs().ageNow = "25";
        const std::string csv = scheduleCsv(exportSnapshot(s.plan()));
        const std::map<std::string, std::string> plan = csvColumn(csv, c.table, c.column);
        std::size_t matched = 0;
        for (const char* band : {"Low in today's money", "Middle in today's money", "High in today's money"}) {
            const std::map<std::string, std::string> trials = csvColumn(csv, "Year,Low,Middle,High", band);
            ASSERT_FALSE(trials.empty()) << band;
            matched = 0;
            for (const auto& [year, figure] : trials)
                if (const auto it = plan.find(year); it != plan.end()) {
                    EXPECT_EQ(figure, it->second) << band << ", year " << year;
                    ++matched;
                }
        }
        EXPECT_EQ(matched, c.years);
    }
}

// At the worked example the band in today's money of year 40 is the
// driver's year-40 band divided by the inflation factor of 40 years at 3 %.
TEST(VariationExports, TheExampleInTodaysMoney)
{
    Session s(locales[0].line);
    s.plan().variationInputs() = {"10", "200", "1", true};
    const std::string csv = scheduleCsv(exportSnapshot(s.plan()));
    const Ext factor = std::pow(1.03L, 40);
    const struct {
        const char* column;
        Ext driver; // the driver's year-40 figure
    } cases[] = {{"Low in today's money", 142894.87L},
                 {"Middle in today's money", 235479.24L},
                 {"High in today's money", 376001.42L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const std::string got = csvColumn(csv, "Year,Low,Middle,High", c.column).at("40");
        EXPECT_EQ(got, fixedText(c.driver / factor, plainNumbers()));
    }
}

TEST(VariationExports, CopiedResultsCarryTheInputsAndTheSentence)
{
    for (const Locale& l : locales) {
        SCOPED_TRACE(l.name);
        Session s(l.line);
        s.plan().variationInputs() = {"10", "200", "1", true};
        EXPECT_EQ(s.copiedAfterWindow(), l.copied);
        // A spread with decimals, typed in the locale's way.
        s.plan().variationInputs().spread = l.spread;
        const std::vector<std::string> copied = s.copiedAfterWindow();
        ASSERT_GT(copied.size(), 2u);
        EXPECT_EQ(copied[2], std::string("Spread of the yearly returns: ") + l.spread + "0 points");
        EXPECT_EQ(s.csvAfterSchedule().at(2), "12.50,200,1");
    }
}

// Hidden, or with a box that does not read, the part is in no export; the
// plan's own figures are unchanged by it.
TEST(VariationExports, NoTrialsUnlessThePartIsShownAndItsBoxesRead)
{
    Session plain(locales[0].line);
    const std::string csv = scheduleCsv(exportSnapshot(plain.plan()));
    const std::string copied = copiedResults(plain.plan());
    const struct {
        const char* what;
        VariationInputs inputs;
    } cases[] = {
        {"hidden", {"10", "200", "1", false}},
        {"a spread that does not read", {"ten", "200", "1", true}},
        {"a spread out of range", {"101", "200", "1", true}},
        {"no trials", {"10", "0", "1", true}},
        {"a seed too large", {"10", "200", "18446744073709551616", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(locales[0].line);
        s.plan().variationInputs() = c.inputs;
        EXPECT_EQ(scheduleCsv(exportSnapshot(s.plan())), csv);
        EXPECT_EQ(copiedResults(s.plan()), copied);
        EXPECT_FALSE(exportSnapshot(s.plan()).variation);
    }
    // The window's own snapshot never works trials out.
    Session s(locales[0].line);
    s.plan().variationInputs() = {"10", "200", "1", true};
    EXPECT_FALSE(scheduleSnapshot(s.plan()).variation);
    EXPECT_TRUE(exportSnapshot(s.plan()).variation);
}

} // namespace
} // namespace tamsel
