// Copy Results: the main window's inputs and figures as the user sees them,
// driven through the script driver's window logic.
#include "script_runner.h"

#include "calc/texts/results_text.h"
#include "calc/plan/plan_document.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// Plays the script's lines and returns the results text of the window.
std::string resultsAfter(const std::vector<std::string>& script)
{
    std::ostringstream out;
    ScriptSession session(out);
    for (const std::string& line : script)
        session.line(line);
    return resultsText(session.plan()->window());
}

TEST(ResultsText, LinesAsTheWindowShowsThem)
{
    struct Case {
        const char* what;
        std::vector<std::string> script;
        const char* text;
    };
    const Case cases[] = {
        {"start projection", {"start", "key Alt+C"},
         "Salary PA: 40000.00\n"
         "Employee Dedn % Rate: 3\n"
         "Employer Contr % Rate: 3\n"
         "Increase Salary on re-invest: no\n"
         "Govt Contribution PA: 521.43\n"
         "Your Contribution: $1,200.00\n"
         "Employer Contribution: $1,200.00\n"
         "Total Invested PA: 2921.43\n"
         "Fund % Rate: 4\n"
         "Term in Years: 40\n"
         "Include Kickstart: no\n"
         "Inital Value: 0.00\n"
         "Re Invest: no\n"
         "Fund Value: $277,610.39\n"
         "Retiring Income (Interest at fund rate): $11,104.42\n"
         "Total Employee Contrib: $48,000.00\n"
         "Employee Return %: 7.57\n"
         "Inflation Rate %: 3\n"
         "Purchasing power in 40 years, $1.00: $0.31\n"
         "Purchasing power in 40 years, Fund Value: $85,103.36\n"
         "Purchasing power in 40 years, Retiring Income: $3,404.13\n"},
        // Before the first Calculate the results are empty on screen and
        // left out; the inflation group already shows its figures.
        {"before Calculate", {"start"},
         "Salary PA: 40000.00\n"
         "Employee Dedn % Rate: 3\n"
         "Employer Contr % Rate: 3\n"
         "Increase Salary on re-invest: no\n"
         "Govt Contribution PA: 521.43\n"
         "Your Contribution: $1,200.00\n"
         "Employer Contribution: $1,200.00\n"
         "Total Invested PA: 2921.43\n"
         "Fund % Rate: 4\n"
         "Term in Years: 40\n"
         "Include Kickstart: no\n"
         "Inital Value: 0.00\n"
         "Re Invest: no\n"
         "Inflation Rate %: 3\n"
         "Purchasing power in 0 years, $1.00: $1.00\n"
         "Purchasing power in 0 years, Fund Value: $0.00\n"
         "Purchasing power in 0 years, Retiring Income: $0.00\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultsAfter(c.script), c.text) << c.what;
}

TEST(ResultsText, ReInvestmentChainUnderACommaLocale)
{
    // Two periods of 5 years with a kick-start and a salary raise after each
    // (40000 × 1.025^5 cut to 45256, then to 51203), in euros.
    const std::string text = resultsAfter({"locale , . € 3 8", "start", "click cbKick", "click CbxAutRaise",
                                           "click cbx_Rinvest", "key Alt+C", "key Alt+C"});
    const std::vector<std::string> expected = {
        "Salary PA: 51203,00\n",
        "Increase Salary on re-invest: yes\n",
        "Include Kickstart: yes\n",
        "Term in Years: 5\n",
        "Inital Value: 38263,34\n",
        "Re Invest: yes, Period 10 Yrs\n",
        // Every figure in the window's currency format.
        "Your Contribution: 1.536,09 €\n",
        "Fund Value: 38.263,34 €\n",
        "Purchasing power in 10 years, Fund Value: 28.471,52 €\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

// Copy Results: the window's lines, then the costs while they count, as
// their title, inputs and sentence; with every cost zero, the window's
// lines alone.
TEST(ResultsText, CopiedResultsCarryTheCostsWhileTheyCount)
{
    struct Case {
        const char* what;
        std::vector<std::string> script;
        std::vector<std::string> section; // the lines after the window's, the sentence's figures last
    };
    const Case cases[] = {
        {"no costs", {"start", "key Alt+C"}, {}},
        {"every cost zero", {"start", "key Alt+C", "costs 0 0 0"}, {}},
        {"the example",
         {"start", "key Alt+C", "costs 1 36 28"},
         {"", "Fees and tax", "Yearly fee: 1.00% of the fund", "Fixed fee a year: $36.00", "Tax rate on earnings: 28.00%",
          "$168,772.80 $108,837.59 $45,609.82 $63,227.77"}},
        {"a fee alone, with decimals",
         {"start", "key Alt+C", "costs 0.25 0 0"},
         {"", "Fees and tax", "Yearly fee: 0.25% of the fund", "Fixed fee a year: $0.00", "Tax rate on earnings: 0.00%"}},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ScriptSession session(out);
        for (const std::string& line : c.script)
            session.line(line);
        const std::string window = resultsText(session.plan()->window());
        const std::string copied = copiedResults(*session.plan());
        ASSERT_EQ(copied.substr(0, window.size()), window) << c.what;
        std::vector<std::string> lines;
        std::istringstream rest(copied.substr(window.size()));
        for (std::string line; std::getline(rest, line);)
            lines.push_back(line);
        if (c.section.empty()) {
            EXPECT_TRUE(lines.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(lines.size(), std::size_t(6)) << c.what;
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(lines[i], c.section[i]) << c.what;
        // The sentence, with the figures of the window's part in its order.
        std::size_t at = 0;
        std::istringstream figures(c.section.size() > 5 ? c.section[5] : "");
        for (std::string figure; figures >> figure;) {
            at = lines[5].find(figure, at);
            EXPECT_NE(at, std::string::npos) << c.what << ": " << figure << " in " << lines[5];
        }
    }
}

TEST(ResultsText, JoinsLabelAndFigure)
{
    EXPECT_EQ(resultsText(std::vector<ResultLine>{}), "");
    EXPECT_EQ(resultsText({{"Fund Value", "$1.00"}, {"Term in Years", "4"}}), "Fund Value: $1.00\nTerm in Years: 4\n");
}

} // namespace
} // namespace tamsel
