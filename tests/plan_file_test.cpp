// The plan file: a plan saved and opened again shows exactly what it showed,
// under another locale only in that locale's number format; a bad file is
// refused with its own message and changes nothing.
#include "calc/texts/plan_file.h"
#include "calc/texts/variation_texts.h"
#include "script_runner.h"
#include "user_actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk, so that the comparison is byte for byte. A file
// that cannot be opened gives an empty text, not an error.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be opened by the next one.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder of its own for each test, removed afterwards.
class PlanFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("tamsel-plan-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name can come up again in a later run, so a folder left behind by a run that was
        // stopped is cleared before use.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// A driver session whose output is read back a step at a time.
struct Session {
    // Declared before the session, because members are built in this order and the session writes
    // to this stream.
    std::ostringstream out;
    ScriptSession session{out};

    std::string play(const std::string& line)
    {
        // Clearing first makes the result hold the output of this one line and nothing from
        // earlier steps.
        out.str("");
        session.line(line);
        return out.str();
    }
    // Only valid once "start" has been played; the driver itself refuses a plan line before that.
    PlanDocument& plan() { return *session.plan(); }

    // Everything `print`, `state` and `schedule` show, without the focus.
    std::string shown()
    {
        std::string all;
        for (const auto& c : plan().window().form().controls()) {
            // The empty entry prints the control without a property. Further properties depend on
            // the kind of control: a text box is asked for its colour, and a control that is
            // neither a text box nor a memo for its caption.
            std::vector<std::string> props{""};
            if (c->kind() == ControlKind::Spin)
                props.push_back(".Value");
            if (c->isTextBox())
                props.push_back(".Color");
            if (c->kind() == ControlKind::Memo)
                props.push_back(".Align");
            if (!c->isTextBox() && c->kind() != ControlKind::Memo)
                props.push_back(".Caption");
            for (const std::string& p : props)
                all += play("print " + c->name() + p);
        }
        // These come after the controls in a set order, since two sessions are compared by the
        // whole text that results.
        for (const char* line : {"print Form1.Width", "print Form1.Left", "print Form1.Top", "state", "schedule"})
            all += play(line);
        return all;
    }
};

// Lets the action write its own script line, so that the tests do not repeat the format the driver
// reads.
std::string localeLine(const LocaleSettings& l)
{
    checks::Action a;
    a.kind = checks::Action::Kind::Locale;
    a.locale = l;
    return a.scriptLine();
}

// Pattern 3 puts the symbol after the amount with a space, and 8 does the same with a leading
// minus: 1.234,50 € and -1.234,50 €.
LocaleSettings commaLocale()
{
    LocaleSettings l;
    l.decimalSeparator = U',';
    l.thousandSeparator = U'.';
    l.currencySymbol = "\xe2\x82\xac"; // €
    l.positiveCurrencyFormat = 3;
    l.negativeCurrencyFormat = 8;
    return l;
}

// Random texts for the inputs the driver has no command for.
std::string randomText(std::mt19937& rng, char32_t sep)
{
    // The pieces make texts that often are no number, such as 25x or 1.,7, as a box may hold
    // anything that was typed. Both point and comma are in the list whatever the locale, so a text
    // can hold the locale's separator and a point side by side, which saving must keep apart. The
    // last piece is a character of two bytes.
    static const std::vector<std::string> pieces{"1", "25", ".", ",", "7", "x", " ", "-", "\xc3\xa9"};
    std::string t;
    // From 0 to 5 pieces, so empty texts come up as well.
    const int n = static_cast<int>(rng() % 6);
    for (int i = 0; i < n; ++i)
        t += rng() % 5 == 0 ? toUtf8(sep) : pieces[rng() % pieces.size()];
    return t;
}

// Plays random actions in one session, saves at six checkpoints and opens each file in a fresh
// session, which must then show and store the same. After the last checkpoint the plan also goes
// through a session under another locale and back, to prove that neither the file nor the other
// number format loses anything.
TEST_F(PlanFiles, SeededSessionsComeBackExactly)
{
    int chained = 0, pinned = 0; // plans saved with a chain of periods, with a pinned plan
    // The C++ standard defines the numbers mt19937 gives for a seed, so a seed that fails here
    // gives the same random numbers on another platform.
    for (const std::uint32_t seed : {20261215u, 1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Six checkpoints of 120 actions are 720 actions, which leaves about 83 bytes for each.
        std::vector<std::uint8_t> bytes(60000);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        checks::ByteSource in(bytes.data(), bytes.size());
        // One locale for the whole session: a figure written under an earlier
        // locale is made again under the one in force when the plan opens.
        const LocaleSettings locale = checks::decodeLocale(in);
        const std::string localeAt = localeLine(locale);

        Session a;
        a.play(localeAt);
        a.play("start");
        // Gathers the lines played, to be printed on a failure. Pinning and the inputs set
        // directly below are not in it, since they do not pass through the driver.
        std::string script = localeAt + "\nstart\n";
        for (int checkpoint = 0; checkpoint < 6; ++checkpoint) {
            for (int i = 0; i < 120; ++i) {
                const checks::Action act = checks::decodeAction(in);
                // A locale change is skipped but still counts as one of the 120 turns.
                if (act.kind == checks::Action::Kind::Locale)
                    continue;
                script += act.scriptLine() + "\n";
                // A Close would end the program; the window's logic plays on.
                a.play(act.scriptLine());
            }
            // Half of the checkpoints pin the plan and a sixth clear the comparison; the rest
            // leave it as the checkpoint before did, so older pins are saved again too.
            if (rng() % 2)
                a.plan().pinForComparison();
            else if (rng() % 3 == 0)
                a.plan().clearComparison();
            // These inputs are written straight into the document. The texts need not be numbers,
            // because the file has to keep what was typed and not what it means.
            RetirementInputs& r = a.plan().retirementInputs();
            r.income = randomText(rng, locale.decimalSeparator);
            r.rate = randomText(rng, locale.decimalSeparator);
            r.ageNow = randomText(rng, locale.decimalSeparator);
            r.rateOwn = rng() % 2;
            r.shown = rng() % 2;
            r.lastsUntil = randomText(rng, locale.decimalSeparator);
            r.untilAge = rng() % 2;
            GoalInputs& g = a.plan().goalInputs();
            // The remainders must stay within the enumerators of the two types. An enumerator
            // added later is not drawn until the number here is raised.
            g.input = static_cast<GoalInput>(rng() % 7);
            g.kind = static_cast<GoalKind>(rng() % 3);
            g.target = randomText(rng, locale.decimalSeparator);
            VariationInputs& vary = a.plan().variationInputs();
            vary.spread = randomText(rng, locale.decimalSeparator);
            vary.trials = randomText(rng, locale.decimalSeparator);
            vary.seed = randomText(rng, locale.decimalSeparator);
            vary.shown = rng() % 2;

            const std::string file = path("plan-" + std::to_string(checkpoint) + ".tamsel-plan");
            ASSERT_EQ(a.play("plan save " + file), "plan: saved\n") << script;
            const std::string before = a.shown();
            // Compares what the screen does not show: the file keeps values as 80-bit hex, so a
            // difference below the two decimals displayed still turns up here.
            const std::string planBefore = writePlan(planOf(a.plan()));
            // Both lines add a condition as 0 or 1, for the totals checked at the end.
            chained += a.plan().record().periods().size() > 1;
            pinned += a.plan().comparison().active();

            Session b;
            // The locale is set before the plan is opened, because the box texts take on the
            // separator in force at that moment.
            b.play(localeAt);
            b.play("start");
            ASSERT_EQ(b.play("plan open " + file), "plan: opened\n") << script;
            EXPECT_EQ(b.shown(), before) << script;
            EXPECT_EQ(writePlan(planOf(b.plan())), planBefore) << script;
            // An input that follows the plan is worked out when read, the
            // same in both.
            EXPECT_EQ(retirementFigures(b.plan()).inputs, retirementFigures(a.plan()).inputs);
            EXPECT_EQ(b.plan().goalInputs(), a.plan().goalInputs());
            EXPECT_EQ(b.plan().variationInputs(), a.plan().variationInputs());
        }

        // Under another locale only the number format differs: the figures
        // are made from their values, the boxes' decimal separators follow.
        const LocaleSettings other = locale.decimalSeparator == U',' ? LocaleSettings{} : commaLocale();
        const std::string file = path("other.tamsel-plan");
        ASSERT_EQ(a.play("plan save " + file), "plan: saved\n");
        Session c;
        c.play(localeLine(other));
        c.play("start");
        ASSERT_EQ(c.play("plan open " + file), "plan: opened\n") << script;
        const auto& figures = TForm1::figureNames();
        const TForm1& shown = a.plan().window();
        for (const auto& control : shown.form().controls()) {
            const Control& shownThere = c.plan().window().form().at(control->name());
            // A control that is neither a figure nor a plan box must show the same text. A figure
            // is written again from its value. For a box the separator is changed in two steps,
            // through the point: from a point to a comma locale, 40000.00 stays as it is in the
            // first step and becomes 40000,00 in the second.
            std::string expected = control->text();
            if (std::find(figures.begin(), figures.end(), control->name()) != figures.end())
                expected = shown.figureText(control->name(), shown.figure(control->name()), other);
            else if (std::find(planBoxNames().begin(), planBoxNames().end(), control->name()) !=
                     planBoxNames().end())
                expected = neutralText(neutralText(control->text(), locale.decimalSeparator),
                                       other.decimalSeparator);
            EXPECT_EQ(shownThere.text(), expected) << control->name() << "\n" << script;
            EXPECT_EQ(shownThere.checked(), control->checked()) << control->name();
            EXPECT_EQ(shownThere.color(), control->color()) << control->name();
        }
        // Compared while the first session is still under its own locale, so the output of state
        // must not depend on the locale. The schedule does, which is why the session is switched
        // before the next comparison.
        EXPECT_EQ(c.play("state"), a.play("state"));
        a.play(localeLine(other));
        EXPECT_EQ(c.play("schedule"), a.play("schedule"));
        // And nothing was lost on the way: saved again there, it opens as it was.
        const std::string again = path("again.tamsel-plan");
        ASSERT_EQ(c.play("plan save " + again), "plan: saved\n");
        Session d;
        d.play(localeAt);
        d.play("start");
        ASSERT_EQ(d.play("plan open " + again), "plan: opened\n");
        // Back to the locale the fourth session runs under, so that both plans are written from
        // the same settings.
        a.play(localeAt);
        EXPECT_EQ(writePlan(planOf(d.plan())), writePlan(planOf(a.plan())));
    }
    // The sessions do reach chains of periods and pinned plans.
    EXPECT_GT(chained, 3);
    // There are 36 checkpoints, six for each of six seeds. Without these lower limits a change in
    // how actions are decoded could leave chains and pins out of the test unnoticed.
    EXPECT_GT(pinned, 10);
}

// A valid plan's text with one part changed.
std::string replaced(const std::string& text, const std::string& pattern, const std::string& with)
{
    // A pattern that is not found fails the test, since the unchanged text would be a good plan
    // and prove nothing. Only the first match is replaced, so callers count on the order of
    // members: the first "years" is that of periods[0]. In the replacement, $1 is the first group.
    // It is written $01 where digits follow, as in $0128, which gives the group and then 28; $128
    // would be taken as group 12.
    const std::regex re(pattern);
    EXPECT_TRUE(std::regex_search(text, re)) << pattern;
    return std::regex_replace(text, re, with, std::regex_constants::format_first_only);
}

// Each row is a file with something wrong and the exact message it must give. The same target
// session takes them one after another without a reset, so a change that a refused file left
// behind would show in that row and in those after it.
TEST_F(PlanFiles, BadFilesAreRefusedWithTheirMessageAndChangeNothing)
{
    // A plan with a chain of periods, a pinned plan and some inputs.
    Session source;
    source.play("start");
    for (const char* line : {"click cbx_Rinvest", "click BtnCalc", "click BtnCalc", "click bb_help"})
        source.play(line);
    source.plan().pinForComparison();
    const std::string good = path("good.tamsel-plan");
    ASSERT_EQ(source.play("plan save " + good), "plan: saved\n");
    // The rows edit this text by pattern, so they rely on how the writer lays it out and on values
    // the source plan has, such as "saving years" for the part in front and false for cbKick.
    const std::string valid = readAll(good);
    // The same without the members of version 5, and of 4, for the earlier
    // versions.
    const std::string withoutVariation = replaced(valid, ",\\s*\"variation\": \\{[^}]*\\}", "");
    // The patterns run to the first closing brace, which is the end of the member only as long as
    // costs and pinnedCosts hold no object inside them.
    const std::string withoutCosts = replaced(replaced(withoutVariation, ",\\s*\"costs\": \\{[^}]*\\}", ""),
                                              ",\\s*\"pinnedCosts\": \\{[^}]*\\}", "");

    struct Case {
        // Also used as the name of the file, so it may hold only characters that a file name can
        // have.
        const char* name;
        std::string bytes;
        std::string message; // what is wrong, after the file's name
    };
    // The lists are not closed, so this is not valid JSON either. The message expected for it
    // shows that the depth limit stops the reader before it gets to the end of the text.
    std::string deep(40, '[');
    // Byte positions count from 1, so a text cut to n bytes fails at n + 1. The file that is too
    // large is a good plan followed by spaces, which JSON allows, so its size alone is the reason.
    // The huge version is 2^64 - 1, which must be printed in full and not wrap to a negative
    // number. The rows on earlier versions keep a member that came later, and must be refused
    // although the current version knows it.
    const std::vector<Case> cases{
        {"empty", "", "it is damaged: not valid JSON at byte 1"},
        {"not JSON", "Salary 40000\n", "it is damaged: not valid JSON at byte 1"},
        {"cut short", valid.substr(0, valid.size() / 2), "it is damaged: not valid JSON at byte " +
                                                             std::to_string(valid.size() / 2 + 1)},
        {"another JSON document", "{\"name\": \"shopping\"}", "it is not a plan file"},
        {"a JSON list", "[1, 2]", "it is not a plan file"},
        {"number beyond a double", replaced(valid, "\"width\": \\d+", "\"width\": 1" + std::string(400, '0')),
         "it is damaged: it holds a number too large to read"},
        {"another format", replaced(valid, "tamsel-plan", "tamsel-sheet"), "it is not a plan file"},
        {"nested too deeply", deep, "it is not a plan file (nested too deeply)"},
        {"too large", valid + std::string(MaxPlanBytes, ' '), "it is larger than a plan can be (1 MiB)"},
        {"newer version", replaced(valid, "\"version\": 5", "\"version\": 6"),
         "it was written by a newer version of the program (plan version 6; this program reads version 5)"},
        {"huge version", replaced(valid, "\"version\": 5", "\"version\": 18446744073709551615"),
         "it was written by a newer version of the program (plan version 18446744073709551615; this program "
         "reads version 5)"},
        {"version zero", replaced(valid, "\"version\": 5", "\"version\": 0"), "its version is missing or not valid"},
        {"version as text", replaced(valid, "\"version\": 5", "\"version\": \"2\""),
         "its version is missing or not valid"},
        {"a member given twice", replaced(valid, "\"pinned\":", "\"goal\": {}, \"pinned\":"),
         "\"goal\" appears twice"},
        {"a member inside a value", replaced(valid, "\"width\": \\d+", "\"width\": {\"a\": 1}"),
         "\"window.width.a\" is not part of a plan"},
        {"version 1 with a member of version 2",
         replaced(replaced(replaced(withoutCosts, "\"version\": 5", "\"version\": 1"), ",\\s*\"lastsUntil\": \"[^\"]*\"", ""),
                  ",\\s*\"yearByYear\": \\{[^}]*\\}", ""),
         "\"window.focus\" is not part of a plan"},
        {"version 2 with a member of version 3", replaced(withoutCosts, "\"version\": 5", "\"version\": 2"),
         "\"yearByYear\" is not part of a plan"},
        {"version 3 with a member of version 4", replaced(withoutVariation, "\"version\": 5", "\"version\": 3"),
         "\"costs\" is not part of a plan"},
        {"version 4 with a member of version 5", replaced(valid, "\"version\": 5", "\"version\": 4"),
         "\"variation\" is not part of a plan"},
        {"variation shown not true or false",
         replaced(valid, "(\"variation\": \\{[^}]*\"shown\": )false", "$1null"),
         "\"variation.shown\" should be true or false"},
        {"a variation text not a text", replaced(valid, "(\"variation\": \\{[^}]*\"trials\": )\"[^\"]*\"", "$1 200"),
         "\"variation.trials\" should be a text"},
        {"a variation text missing", replaced(valid, "(\"variation\": \\{[^}]*)\"seed\": \"[^\"]*\",", "$1"),
         "\"variation.seed\" is missing"},
        {"a variation text twice", replaced(valid, "(\"variation\": \\{)", "$1 \"spread\": \"5\","),
         "\"variation.spread\" appears twice"},
        {"a member no variation has", replaced(valid, "(\"variation\": \\{)", "$1 \"spreadPercent\": \"5\","),
         "\"variation.spreadPercent\" is not part of a plan"},
        {"variation not an object", replaced(valid, "\"variation\": \\{[^}]*\\}", "\"variation\": \"10 200 1\""),
         "\"variation\" should be an object"},
        {"fees and tax in front in version 3",
         replaced(replaced(withoutCosts, "\"version\": 5", "\"version\": 3"), "\"part\": \"saving years\"",
                  "\"part\": \"fees and tax\""),
         "\"yearByYear.part\" is out of range"},
        {"returns that vary in front in version 4",
         replaced(replaced(withoutVariation, "\"version\": 5", "\"version\": 4"), "\"part\": \"saving years\"",
                  "\"part\": \"returns that vary\""),
         "\"yearByYear.part\" is out of range"},
        {"costs shown not true or false", replaced(valid, "(\"costs\": \\{[^}]*\"shown\": )false", "$1\"no\""),
         "\"costs.shown\" should be true or false"},
        {"a cost's text not a text", replaced(valid, "(\"costs\": \\{[^}]*\"tax\": )\"[^\"]*\"", "$0128"),
         "\"costs.tax\" should be a text"},
        {"pinned costs out of range",
         replaced(valid, "(\"pinnedCosts\": \\{[^}]*\"fee\": )\"[0-9A-F]{20}\"", "$1\"BFFF8000000000000000\""),
         "\"pinnedCosts\" is out of range"},
        // Without a pinned plan the writer keeps zero costs, so no other zero
        // may come back from the file.
        {"pinned costs of negative zero without a pinned plan",
         replaced(replaced(valid, "\"pinned\": \\[[^\\]]*\\]", "\"pinned\": null"),
                  "(\"pinnedCosts\": \\{[^}]*\"fee\": )\"[0-9A-F]{20}\"", "$1\"80000000000000000000\""),
         "\"pinnedCosts\" holds costs without a pinned plan"},
        {"pinned costs not a value", replaced(valid, "(\"pinnedCosts\": \\{[^}]*\"tax\": )\"[0-9A-F]{20}\"", "$1\"x\""),
         "\"pinnedCosts.tax\" does not read as an 80-bit value"},
        {"chart's share out of range", replaced(valid, "\"chartShare\": \\d+", "\"chartShare\": 950"),
         "\"yearByYear.chartShare\" is out of range"},
        {"unknown part in front", replaced(valid, "\"part\": \"saving years\"", "\"part\": \"costs\""),
         "\"yearByYear.part\" does not read: \"costs\" is not a known value"},
        {"fund value edited", replaced(valid, "\"FundValue\": \"[0-9A-F]{20}\"", "\"FundValue\": \"3FFF8000000000000000\""),
         "it is damaged: \"state.FundValue\" is not the fund value of the record"},
        {"fund value figure edited",
         replaced(valid, "(\"lbl_Anuity\": \\{\\s*\"kind\": \"currency\",\\s*\"value\": )\"[0-9A-F]{20}\"",
                  "$1\"3FFF8000000000000000\""),
         "it is damaged: \"figures.lbl_Anuity\" is not the fund value of the record"},
        {"last period's years edited",
         replaced(valid, "\"years\": \\d+(,[^\\]{]*\\],\\s*\"newChain\")", "\"years\": -5$1"),
         "it is damaged: \"state.FundValue\" is not the fund value of the record"},
        {"years too many to work out", replaced(valid, "\"years\": \\d+", "\"years\": 2147483647"),
         "it is damaged: \"record.periods[0]\" is not a period the calculator can work out"},
        {"the focus on a label", replaced(valid, "\"focus\": \"[A-Za-z_]+\"", "\"focus\": \"LbFVR\""),
         "\"window.focus\" does not read: \"LbFVR\" is not a known value"},
        {"missing part", replaced(valid, "\"Salary\": \"[0-9A-F]{20}\",", ""), "\"state.Salary\" is missing"},
        {"unknown part", replaced(valid, "\"pinned\":", "\"extra\": 1, \"pinned\":"),
         "\"extra\" is not part of a plan"},
        {"value not a text", replaced(valid, "\"Salary\": \"[0-9A-F]{20}\"", "\"Salary\": 40000"),
         "\"state.Salary\" should be a text"},
        {"value that does not read", replaced(valid, "\"Salary\": \"[0-9A-F]{20}\"", "\"Salary\": \"40000.00\""),
         "\"state.Salary\" does not read as an 80-bit value"},
        {"value not a number", replaced(valid, "\"Salary\": \"[0-9A-F]{20}\"", "\"Salary\": \"7FFFC000000000000000\""),
         "\"state.Salary\" does not read as an 80-bit value"},
        {"unnormal value", replaced(valid, "\"Salary\": \"[0-9A-F]{20}\"", "\"Salary\": \"400E1000000000000000\""),
         "\"state.Salary\" does not read as an 80-bit value"},
        {"width as text", replaced(valid, "\"width\": \\d+", "\"width\": \"485\""),
         "\"window.width\" should be a whole number"},
        {"width out of range", replaced(valid, "\"width\": \\d+", "\"width\": 2000"), "\"window.width\" is out of range"},
        {"years out of range", replaced(valid, "\"years\": \\d+", "\"years\": 3000000000"),
         "\"record.periods[0].years\" is out of range"},
        {"fractional years", replaced(valid, "\"years\": \\d+", "\"years\": 5.5"),
         "\"record.periods[0].years\" should be a whole number"},
        {"check box not a flag", replaced(valid, "\"cbKick\": false", "\"cbKick\": 0"),
         "\"checks.cbKick\" should be true or false"},
        {"bad colour", replaced(valid, "\"color\": \"#[0-9A-F]{6}\"", "\"color\": \"blue\""),
         "\"boxes.le_Salary.color\" does not read as a colour #RRGGBB"},
        {"unknown figure kind", replaced(valid, "\"kind\": \"currency\"", "\"kind\": \"roman\""),
         "\"figures.le_empe.kind\" does not read: \"roman\" is not a known value"},
        {"count on a money figure", replaced(valid, "\"kind\": \"currency\",\\s*\"value\": \"[0-9A-F]{20}\"",
                                             "\"kind\": \"count\", \"count\": 4"),
         "\"figures.le_empe.kind\" is out of range: this figure holds no count"},
        {"unknown goal input", replaced(valid, "\"input\": \"[A-Za-z_]+\"", "\"input\": \"BtnCalc\""),
         "\"goal.input\" does not read: \"BtnCalc\" is not a known value"},
        {"text bytes that do not read", replaced(valid, "\"text\": \"[^\"]*\"", "\"textBytes\": \"4\""),
         "\"boxes.le_Salary.textBytes\" does not read as bytes in hex"},
        {"pinned not a list", replaced(valid, "\"pinned\": \\[[^\\]]*\\]", "\"pinned\": \"none\""),
         "\"pinned\" should be a list"},
    };

    Session target;
    // Locale, salary, check box and focus are set apart from those of the source plan, so a file
    // that took effect even in part would be seen.
    target.play("locale , . EUR 2 5");
    target.play("start");
    target.play("set le_Salary 51234,5");
    target.play("click cbKick");
    target.play("focus se_time");
    // The focus is asked for separately, because shown() leaves it out.
    const std::string before = target.shown() + target.play("focused");
    const std::string planBefore = writePlan(planOf(target.plan()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string(c.name) + ".tamsel-plan");
        writeAll(file, c.bytes);
        // The driver puts its own prefix before the message, which names the file by its full path
        // and then gives the reason from the table.
        EXPECT_EQ(target.play("plan open " + file),
                  "plan: error: The plan \"" + file + "\" cannot be opened: " + c.message + "\n");
        EXPECT_EQ(target.shown() + target.play("focused"), before);
        EXPECT_EQ(writePlan(planOf(target.plan())), planBefore);
    }
    // A file that cannot be read says why.
    const std::string unreadable = path("unreadable.tamsel-plan");
    writeAll(unreadable, valid);
    fs::permissions(unreadable, fs::perms::none);
    // Tries to open the file instead of asking who runs the test. That also covers Windows, where
    // the read-only attribute does not stop reading.
    const bool permissionsHold = !std::ifstream(unreadable).is_open(); // not for an administrator
    const struct {
        std::string file;
        std::string why;
    } unread[] = {{path("missing.tamsel-plan"), "there is no such file"},
                  {dir_.string(), "it is a folder, not a file"},
                  {unreadable, "you have no permission to read it"}};
    for (const auto& u : unread) {
        // Where the file can be read despite its permissions it would simply open, so the row does
        // not apply.
        if (u.file == unreadable && !permissionsHold)
            continue;
        EXPECT_EQ(target.play("plan open " + u.file),
                  "plan: error: The plan \"" + u.file + "\" cannot be opened: " + u.why + "\n");
        EXPECT_EQ(target.shown() + target.play("focused"), before);
    }
    // Writable again, so that the folder can go (on Windows none of the
    // modes is more than the read-only attribute, which blocks deleting).
    fs::permissions(unreadable, fs::perms::owner_all);
}

// The files saved are whole or not there: a new temporary file beside the
// target replaces it, keeping its permissions and a link to it; a read-only
// file, a folder or a missing folder are refused, the old file kept.
TEST_F(PlanFiles, SavingReplacesTheFileOnlyWhenWhole)
{
    Session s;
    s.play("start");
    // Nothing below changes the plan, so this one text is what every successful save has to write,
    // byte for byte.
    const std::string plan = writePlan(planOf(s.plan()));
    // Counts temporary files by the ".saving" in their path. Zero at the end of the test means
    // that neither the saves that went through nor those that were refused left one in the folder.
    auto leftovers = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            n += e.path().string().find(".saving") != std::string::npos;
        return n;
    };
    // The message promises that an older file is unchanged. This helper checks only the wording;
    // the content is read back separately where there is an older file.
    auto refused = [&](const std::string& file, const std::string& why) {
        EXPECT_EQ(s.play("plan save " + file),
                  "plan: error: The plan \"" + file + "\" cannot be saved: " + why + "; an older file is unchanged\n");
    };

    // A file of the user's own keeps its permissions.
    const std::string own = path("own.tamsel-plan");
    writeAll(own, "the old plan");
    // Narrower than what a new file usually gets, so the check further down can tell permissions
    // that were carried over from those of a newly made temporary file.
    fs::permissions(own, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_EQ(s.play("plan save " + own), "plan: saved\n");
    EXPECT_EQ(readAll(own), plan);
#ifndef _WIN32
    // Windows has no modes beyond the read-only attribute, and no links for
    // a user to make.
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // A link stays a link; the file it points to is replaced.
    const std::string link = path("link.tamsel-plan");
    fs::create_symlink(own, link);
    // The file is put back to its old text first, so that the plan found in it afterwards can only
    // have come through the link.
    writeAll(own, "the old plan");
    EXPECT_EQ(s.play("plan save " + link), "plan: saved\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readAll(own), plan);
#endif

    // A read-only file is refused, even to an administrator.
    const std::string readOnly = path("read-only.tamsel-plan");
    writeAll(readOnly, "the old plan");
    // On POSIX, replacing a file by renaming another over it needs write permission on the folder
    // and not on the file itself. A read-only file is therefore not protected by the system here
    // and needs a check of its own.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    refused(readOnly, "the file is read-only");
    EXPECT_EQ(readAll(readOnly), "the old plan");
    fs::permissions(readOnly, fs::perms::owner_all); // so that the folder can go

    const std::string folder = path("folder.tamsel-plan");
    fs::create_directory(folder);
    refused(folder, "it is a folder");
    // Only the front of the message is compared, without the reason. With position 0, rfind
    // matches at the start of the text and nowhere else.
    EXPECT_EQ(s.play("plan save " + path("no-such-folder/plan.tamsel-plan")).rfind("plan: error: ", 0), 0u);
    EXPECT_EQ(leftovers(), 0);
}

// A plan of an earlier version opens with today's defaults for what it
// lacks: version 1 kept no focus (the salary box has it), no retirement years
// shown and no income that lasts until (25 years); neither 1 nor 2 kept the
// Year by Year window's layout; before 4 no costs, before 5 no returns that
// vary. The current version keeps them all.
TEST_F(PlanFiles, EarlierVersionsOpenWithTheDefaultsOfWhatTheyLack)
{
    // One current plan is saved and then cut back by patterns to what each earlier version held,
    // so a single source serves for all five versions.
    Session source;
    source.play("start");
    source.play("click BtnCalc");
    source.play("focus se_Rate");
    // These values, like the layout, costs and variation below, differ from the defaults. After
    // opening, a member that was read can thus be told from one that was filled in.
    RetirementInputs& r = source.plan().retirementInputs();
    r.shown = true;
    r.lastsUntil = "30";
    r.untilAge = true;
    const YearByYearLayout layout{700, YearByYearPart::ReturnsThatVary};
    source.plan().yearByYearLayout() = layout;
    const CostsInputs costs{"1.5", "36", "28", true};
    source.plan().costsInputs() = costs;
    const VariationInputs variation{"12.5", "200", "7", true};
    source.plan().variationInputs() = variation;
    const std::string file = path("current.tamsel-plan");
    ASSERT_EQ(source.play("plan save " + file), "plan: saved\n");
    const std::string current = readAll(file);

    // The lists build up: version 2 lacks what 3, 4 and 5 brought as well. In the row for version
    // 1 the order matters too. Costs and variation also hold "shown": true, and since only the
    // first match is removed, they have to be gone before the pattern for the retirement years'
    // own member is applied.
    const struct {
        int version;
        std::vector<const char*> lacks; // members of later versions, as patterns
    } versions[] = {
        {5, {}},
        {4, {",\\s*\"variation\": \\{[^}]*\\}"}},
        {3, {",\\s*\"variation\": \\{[^}]*\\}", ",\\s*\"costs\": \\{[^}]*\\}", ",\\s*\"pinnedCosts\": \\{[^}]*\\}"}},
        {2, {",\\s*\"variation\": \\{[^}]*\\}", ",\\s*\"costs\": \\{[^}]*\\}", ",\\s*\"pinnedCosts\": \\{[^}]*\\}",
             ",\\s*\"yearByYear\": \\{[^}]*\\}"}},
        {1,
         {",\\s*\"variation\": \\{[^}]*\\}", ",\\s*\"costs\": \\{[^}]*\\}", ",\\s*\"pinnedCosts\": \\{[^}]*\\}",
          ",\\s*\"yearByYear\": \\{[^}]*\\}", ",\\s*\"focus\": \"[A-Za-z_]+\"", ",\\s*\"shown\": true",
          ",\\s*\"lastsUntil\": \"30\"", ",\\s*\"untilAge\": true"}},
    };
    for (const auto& v : versions) {
        SCOPED_TRACE("version " + std::to_string(v.version));
        std::string older = replaced(current, "\"version\": 5", "\"version\": " + std::to_string(v.version));
        // Version 4 had no returns-that-vary part to be in front, 3 no
        // fees-and-tax part.
        if (v.version < 5)
            older = replaced(older, "\"part\": \"returns that vary\"", "\"part\": \"fees and tax\"");
        // Works on the result of the step before: for version 3 the part goes from "returns that
        // vary" to "fees and tax" and from there to "retirement years". Versions 1 and 2 pass
        // through here too, although their whole yearByYear member is removed next.
        if (v.version < 4)
            older = replaced(older, "\"part\": \"fees and tax\"", "\"part\": \"retirement years\"");
        for (const char* member : v.lacks)
            older = replaced(older, member, "");
        writeAll(file, older);

        Session opened;
        opened.play("start");
        // The session is given a focus and inputs that are neither the file's nor the defaults. If
        // opening merely skipped what the file lacks, these would stay behind and fail the checks.
        opened.play("focus le_PVal");
        opened.plan().retirementInputs().shown = true;
        opened.plan().variationInputs() = {"3", "50", "9", true};
        ASSERT_EQ(opened.play("plan open " + file), "plan: opened\n");
        const RetirementInputs& got = opened.plan().retirementInputs();
        EXPECT_EQ(opened.play("focused"), v.version >= 2 ? "focus: se_Rate\n" : "focus: le_Salary\n");
        EXPECT_EQ(got.shown, v.version >= 2);
        EXPECT_EQ(got.lastsUntil, v.version >= 2 ? "30" : "25");
        EXPECT_EQ(got.untilAge, v.version >= 2);
        // The share of 700 is kept from version 3 on; only the part in front was rewritten above.
        // Versions 1 and 2 have no layout and fall back to the default one.
        const YearByYearLayout older4{700, YearByYearPart::FeesAndTax}, older3{700, YearByYearPart::RetirementYears};
        EXPECT_EQ(opened.plan().yearByYearLayout(), v.version >= 5   ? layout
                                                    : v.version == 4 ? older4
                                                    : v.version == 3 ? older3
                                                                     : YearByYearLayout{});
        // Earlier versions open without costs.
        EXPECT_EQ(opened.plan().costsInputs(), v.version >= 4 ? costs : CostsInputs{});
        // Earlier versions open without returns that vary: 10, 10000 and 1, hidden.
        EXPECT_EQ(opened.plan().variationInputs(), v.version >= 5 ? variation : VariationInputs{});
        // The calculated fund value does not depend on what the versions lack, so it is the same
        // for all of them.
        EXPECT_EQ(opened.play("print lbl_Anuity"), source.play("print lbl_Anuity"));
    }
}

// The returns-that-vary part comes back as it was typed, so the trials drawn
// from it are the same to the bit, on into retirement: saved under a comma
// locale with costs counted, opened under another locale.
TEST_F(PlanFiles, ReturnsThatVaryComeBackWithTheSameBand)
{
    // Writes the band as text, a line for each value with its year, the value in hex or a dash
    // where there is none, and the number still paying where the row has one. Hex shows a
    // difference in the last bit, which two decimals would hide.
    const auto band = [](PlanDocument& plan) {
        const std::optional<VariationFigures> figures = variationFigures(plan);
        // ASSERT cannot be used in a function that returns a value. The check therefore only
        // records the failure, and the if below keeps the missing figures from being read.
        EXPECT_TRUE(figures && figures->outcome.lasts);
        std::string all;
        if (figures)
            for (const VariationRow& row : variationRows(figures->outcome))
                for (const auto& v : {row.band.low, row.band.middle, row.band.high})
                    all += std::to_string(row.year) + " " + (v ? extHex(*v) : std::string("-")) + " " +
                           (row.paying ? std::to_string(*row.paying) : std::string()) + "\n";
        return all;
    };
    const std::string file = path("varied.tamsel-plan");
    Session a;
    a.play(localeLine(commaLocale()));
    a.play("start");
    a.play("key Alt+C");
    a.plan().costsInputs() = {"0,5", "0", "0", true};
    // The seed is 2^64 - 1, the largest that 64 bits hold. A double would round it to 2^64, so it
    // comes back right only if it is kept as the text typed.
    a.plan().variationInputs() = {"12,5", "200", "18446744073709551615", true};
    a.plan().retirementInputs().shown = true;
    ASSERT_EQ(a.play("plan save " + file), "plan: saved\n");
    const std::string saved = band(a.plan());
    // The line break in front ties the search to the start of a row, so a 65 inside a hex value
    // does not count.
    ASSERT_NE(saved.find("\n65 "), std::string::npos); // 25 retirement years

    Session b;
    b.play("start");
    ASSERT_EQ(b.play("plan open " + file), "plan: opened\n");
    // 12,5 was typed under the comma locale and comes back with a point, because this session runs
    // under the default one. The other two texts hold no separator and are unchanged.
    EXPECT_EQ(b.plan().variationInputs(), (VariationInputs{"12.5", "200", "18446744073709551615", true}));
    EXPECT_EQ(band(b.plan()), saved);
    // The change of separator on opening must not count as an edit, or a plan opened under another
    // locale would ask to be saved at once.
    EXPECT_FALSE(hasUnsavedChanges(b.plan()));
    b.plan().variationInputs().seed = "2";
    EXPECT_TRUE(hasUnsavedChanges(b.plan())); // the part's inputs are the plan's
}

// A box being typed into keeps the focus, so that leaving it does what it
// would have done: a spin box's text out of its limits is clamped then, an
// edit box's exit runs.
TEST_F(PlanFiles, TheFocusComesBackWithWhatLeavingItDoes)
{
    const std::string file = path("focus.tamsel-plan");
    const struct {
        const char* typing;
        const char* shown;
    } cases[] = {{"type se_Rate 100", "se_Rate"}, {"set se_IRate -100", "se_IRate"}, {"set le_PVal 5000", "le_PVal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typing);
        Session a;
        a.play("start");
        a.play(c.typing);
        // Calculates from the keyboard, which leaves the focus in the box, so the plan is saved
        // while its text is still being typed. A click on the button would leave the box first.
        a.play("key Alt+C");
        ASSERT_EQ(a.play("plan save " + file), "plan: saved\n");
        Session b;
        b.play("start");
        ASSERT_EQ(b.play("plan open " + file), "plan: opened\n");
        // Compared before the box is left, when a spin box may still show a text outside its
        // limits: the file must bring back that text as it stands and not a corrected one.
        EXPECT_EQ(b.shown(), a.shown());
        EXPECT_EQ(b.play("focused"), a.play("focused"));
        // Calculate with the mouse: the box is left first in both.
        EXPECT_EQ(b.play("click BtnCalc") + b.shown(), a.play("click BtnCalc") + a.shown());
    }
}

TEST(PlanDriver, PlanLinesNeedAVerbAndAPath)
{
    std::ostringstream out;
    ScriptSession s(out);
    // The last line ends in a space with no path after it, and counts as having none.
    for (const char* line : {"plan", "plan save", "plan open", "plan keep x", "plan save "}) {
        SCOPED_TRACE(line);
        try {
            s.line(line);
            ADD_FAILURE() << "accepted";
        } catch (const BadScriptLine& bad) {
            EXPECT_EQ(bad.problem, "usage: plan save PATH, or plan open PATH");
        }
    }
    try {
        // This line is complete, so it gets as far as the check for "start". The incomplete ones
        // above were also played before "start" but were refused for their form, so the form is
        // checked first.
        s.line("plan save x");
        ADD_FAILURE() << "accepted before start";
    } catch (const BadScriptLine& bad) {
        EXPECT_EQ(bad.problem, "'plan' before 'start'");
    }
}

TEST(PlanValues, EightyBitValuesReadBackBitForBit)
{
    // Covers both zeros, a fraction that fills the significand, both ends of the range, the
    // smallest normal value and the smallest subnormal one.
    const Ext values[] = {0.0L,
                          -0.0L,
                          1.0L / 3,
                          -521.43L,
                          std::numeric_limits<Ext>::max(),
                          std::numeric_limits<Ext>::lowest(),
                          std::numeric_limits<Ext>::min(),
                          std::numeric_limits<Ext>::denorm_min()};
    for (const Ext v : values) {
        const std::string hex = extHex(v);
        // 80 bits are 20 hex digits: four for sign and exponent, then 16 for the significand.
        ASSERT_EQ(hex.size(), 20u);
        const auto back = extFromHex(hex);
        ASSERT_TRUE(back) << hex;
        // Compared as hex and not as values, since 0 and -0 are equal as numbers.
        EXPECT_EQ(extHex(*back), hex);
        EXPECT_EQ(std::signbit(*back), std::signbit(v));
    }
    // The exponent is stored with 16383 added, which is 3FFF for 1.0, and the leading 1 of the
    // significand is stored as well, hence the 8. For -2.0 the exponent is 4000, and the sign bit
    // makes it C000.
    EXPECT_EQ(extHex(1.0L), "3FFF8000000000000000");
    EXPECT_EQ(extHex(-2.0L), "C0008000000000000000");
    EXPECT_EQ(extFromHex("3fff8000000000000000"), 1.0L); // either case reads
    // After the texts of wrong length or with a wrong digit come infinity and a NaN, then two
    // encodings whose leading bit does not fit the exponent: clear under a normal exponent, and
    // set under exponent zero. A sign is refused as well, although the text then has the right
    // length.
    for (const char* bad : {"", "3FFF800000000000000", "3FFF80000000000000000", "3FFF800000000000000G",
                            "7FFF8000000000000000", "FFFFC000000000000000", "3FFF0000000000000000",
                            "00008000000000000000", "+FFF8000000000000000"})
        EXPECT_FALSE(extFromHex(bad)) << bad;
}

TEST(PlanValues, BoxTextsTradeTheDecimalSeparatorForAPoint)
{
    // Point and separator change places; the separator is not merely replaced. With a comma,
    // 1.234,5 is stored as 1,234.5. If both became points, 1.234.5 could not be turned back into
    // what was typed.
    struct Case {
        const char* text;
        char32_t separator;
        const char* stored;
    } cases[] = {
        {"40000.00", U'.', "40000.00"},
        {"40000,00", U',', "40000.00"},
        {"1.234,5", U',', "1,234.5"},
        {"", U',', ""},
        {"4\xd9\xab" "5", U'\u066B', "4.5"}, // Arabic decimal separator, two bytes
        {"4.5", U'\u066B', "4\xd9\xab" "5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(neutralText(c.text, c.separator), c.stored) << c.text;
        // The same call undoes itself, which is why one function serves both for saving and for
        // opening.
        EXPECT_EQ(neutralText(c.stored, c.separator), c.text) << c.text;
    }
}

} // namespace
} // namespace tamsel
