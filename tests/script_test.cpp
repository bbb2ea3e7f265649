// The script driver as a program: bad lines, and a long random session that
// must never crash nor show a message the calculator does not have.
#include "script_runner.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>

namespace tamsel {
namespace {

struct Played {
    int code;
    std::string out, err;
};

Played play(const std::string& script)
{
    std::istringstream in(script);
    std::ostringstream out, err;
    const int code = runScript(in, out, err);
    return {code, out.str(), err.str()};
}

TEST(ScriptDriver, BadLinesStopWithExitCode2AndNameTheLine)
{
    struct Case {
        const char* script;
        const char* err;
    } cases[] = {
        {"start\nfrobnicate\n", "line 2: unknown command 'frobnicate'\n"},
        {"start\nprint le_Nothing\n", "line 2: unknown control 'le_Nothing'\n"},
        {"start\nprint\n", "line 2: usage: print NAME\n"},
        {"print le_Salary\n", "line 1: 'print' before 'start'\n"},
        {"start\nstart\n", "line 2: 'start' given twice\n"},
        {"locale . , $ 4 1\n", "line 1: positive currency format must be 0 to 3\n"},
        {"locale . , $ 0\n", "line 1: 'locale' takes DEC THOU SYMBOL POS NEG\n"},
        {"start\nkey F5\n", "line 2: unknown key 'F5'\n"},
        {"start\nclick le_Salary.up\n", "line 2: unknown control 'le_Salary.up'\n"},
        {"start\nprint le_Salary.Value\n", "line 2: unknown property 'le_Salary.Value'\n"},
        {"start\ntype\n", "line 2: usage: type NAME TEXT\n"},
        {"start\nmove 1\n", "line 2: usage: move LEFT TOP\n"},
    };
    for (const auto& c : cases) {
        const Played r = play(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(ScriptDriver, TextsKeepTheirSpacesAndCrLfEndingsAreAccepted)
{
    const Played r = play("start\r\nset le_Salary  1 \r\nprint le_Salary\r\nlocale . , \\s$\\s 2 0\r\nset le_Salary -1\r\n"
                       "print le_empe\r\n");
    EXPECT_EQ(r.code, 0);
    // The text after "le_Salary " is " 1 ": typed a character at a time.
    EXPECT_EQ(r.out, "error: ' ' is not a valid floating point value.\n"
                     "le_Salary: \" 1 \"\n"
                     "error: '-' is not a valid floating point value.\n"
                     "le_empe: \"( $ 0.03)\"\n");
}

TEST(ScriptDriver, ClosingTheWindowEndsTheProgram)
{
    const Played r = play("start\nclick BBExit\nprint le_Salary\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
}

// Every message the calculator can show.
bool knownMessage(const std::string& line)
{
    static const std::regex known(
        "error: ('.*' is not a valid floating point value\\.|FutureValue\\.|InterestRate\\.|"
        "Floating point division by zero\\.|Floating point overflow\\.|Invalid floating point operation\\.|"
        "Integer overflow\\.)|"
        "info: Term reduced to 5 yearly as -?[0-9]+ is too large! Smaller steps improve accuracy\\. "
        "Wages increase 3 yearly on average\\. Change as needed\\.|"
        "about: shown|beep|[A-Za-z_0-9]+(\\.[A-Za-z]+)?: .*|focus: [A-Za-z_0-9]+");
    return std::regex_match(line, known);
}

TEST(ScriptDriver, TenThousandRandomActionsRunWithoutACrashOrAStrangeMessage)
{
    const char* boxes[] = {"le_Salary", "se_rke", "se_rkr", "le_GvtPA", "LE_YINV", "le_PVal", "se_Rate",
                           "se_time", "se_IRate", "le_empe", "le_ERR", "MemHelp"};
    const char* pressables[] = {"BtnCalc", "cbx_Rinvest", "CbxAutRaise", "CbxGvt", "cbKick", "bb_help",
                                "BtAbt", "LbFndRt", "GroupBox1"};
    const char* spins[] = {"se_rke", "se_rkr", "se_Rate", "se_time", "se_IRate"};
    const char* keys[] = {"Tab", "Up", "Down", "Space", "Enter", "Esc", "Alt+C", "Alt+H", "Alt+A", "c", "h", "x"};
    const char* texts[] = {"", "0", "5", "-", "100", "-100", "4.5", "1e9", "1e4000", "abc", "$10", "0x7fffffff",
                           "99999999999999999", ".", "2147483647", "-2147483648", " 7 ", "1e-5000"};
    std::mt19937 rng(20261215);
    auto pick = [&](const auto& list) { return list[rng() % std::size(list)]; };
    std::ostringstream script;
    script << "start\n";
    for (int i = 0; i < 10000; ++i) {
        switch (rng() % 8) {
        case 0: script << "type " << pick(boxes) << ' ' << pick(texts) << '\n'; break;
        case 1: script << "set " << pick(boxes) << ' ' << pick(texts) << '\n'; break;
        case 2: script << "paste " << pick(boxes) << ' ' << pick(texts) << '\n'; break;
        case 3: script << "click " << pick(pressables) << '\n'; break;
        case 4: script << "click " << pick(spins) << (rng() % 2 ? ".up" : ".down") << '\n'; break;
        case 5: script << "key " << pick(keys) << '\n'; break;
        case 6: script << "focus " << pick(boxes) << '\n'; break;
        default: script << "print " << pick(spins) << "\nprint lbl_Anuity\nstate\n"; break;
        }
    }
    const Played r = play(script.str());
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    int errors = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(knownMessage(line)) << line;
        errors += line.rfind("error: ", 0) == 0;
    }
    EXPECT_GT(errors, 0); // the session did reach failures
}

} // namespace
} // namespace tamsel
