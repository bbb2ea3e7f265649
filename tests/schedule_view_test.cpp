// Everything the Year by Year window, its CSV file and the report show,
// made from the calculator's logic alone, with no window: a plan pinned in
// the core, another calculated, and the rows, the file and the report's
// texts compared.
#include "calc/numbers/numtext.h"
#include "calc/texts/results_text.h"
#include "calc/texts/schedule_csv.h"
#include "calc/texts/schedule_texts.h"
#include "calc/texts/schedule_snapshot.h"
#include "calc/plan/plan_document.h"
#include "script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tamsel {
namespace {

class NoWindow : public ::testing::Test {
protected:
    void play(const std::string& script)
    {
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);)
            session.line(line);
    }
    PlanDocument& plan() { return *session.plan(); }

    std::ostringstream out;
    ScriptSession session{out};
};

TEST_F(NoWindow, PinnedComparisonRowsCsvAndReportTexts)
{
    play("start\nkey Alt+C");
    int told = 0;
    const Listeners::Subscription listening = plan().scheduleChanges().subscribe([&] { ++told; });
    plan().pinForComparison();
    EXPECT_EQ(told, 1);
    // A salary of 50,000: 3,521.43 paid in a year instead of 2,921.43.
    play("set le_Salary 50000\nkey Alt+C");

    const ScheduleSnapshot view = scheduleSnapshot(plan());
    ASSERT_TRUE(view.pinned);
    ASSERT_EQ(view.current.rows.size(), 40u);
    EXPECT_EQ(view.columnCount(), 7);
    // The rows as the table shows them, with the difference to the pinned plan.
    EXPECT_EQ(view.cellText(39, static_cast<int>(ScheduleColumn::Value)), "$334,625.70");
    EXPECT_EQ(view.cellText(39, static_cast<int>(ScheduleColumn::Difference)), "$57,015.31");
    EXPECT_EQ(view.cellText(0, static_cast<int>(ScheduleColumn::Difference)), "$600.00");
    EXPECT_EQ(view.cellText(39, static_cast<int>(ScheduleColumn::Value)), plan().window().lbl_Anuity.text());

    // The CSV file: the same years, with the Difference column.
    const std::string csv = scheduleCsv(view);
    EXPECT_EQ(csv, scheduleCsv(view.current, &*view.pinned));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
              "Year,Fund rate %,Paid this year,Paid to date,Fund value,In today's money,Difference");
    EXPECT_NE(csv.find("\r\n40,4.00,3521.43,140857.20,334625.70,102581.80,57015.31\r\n"), std::string::npos);

    // The report's texts: the results as shown and the assumptions with the
    // comparison sentence last.
    const std::string results = resultsText(plan().window());
    EXPECT_NE(results.find("Fund Value: $334,625.70\n"), std::string::npos);
    ASSERT_FALSE(view.assumptions.empty());
    EXPECT_EQ(view.assumptions.back(),
              "Compared with the pinned plan (dashed in the chart): 40 years, fund value $277,610.39 at the end; "
              "Difference is this plan's fund value minus the pinned one's.");

    // Cleared: no Difference column, no sentence; the listener was told.
    told = 0;
    plan().clearComparison();
    EXPECT_EQ(told, 1);
    const ScheduleSnapshot cleared = scheduleSnapshot(plan());
    EXPECT_FALSE(cleared.pinned);
    EXPECT_EQ(cleared.columnCount(), 6);
    EXPECT_EQ(cleared.assumptions.back().find("Compared"), std::string::npos);
}

TEST_F(NoWindow, ThePinnedPlanFollowsTheInflationRateAndTheLocale)
{
    play("start\nkey Alt+C");
    plan().pinForComparison();
    play("set se_IRate 5");
    const ScheduleSnapshot at5 = scheduleSnapshot(plan());
    ASSERT_TRUE(at5.pinned);
    // Both in the same today's money: the pinned plan's equals the current one's.
    EXPECT_EQ(moneyText(at5.pinned->rows.back().today, at5.locale), moneyText(at5.current.rows.back().today, at5.locale));
    EXPECT_EQ(at5.inflationPercent, 5);
    int told = 0;
    const Listeners::Subscription listening = plan().window().form().localeChanges().subscribe([&] { ++told; });
    play("locale , . \u20AC 3 8");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(scheduleSnapshot(plan()).cellText(39, static_cast<int>(ScheduleColumn::Value)), "277.610,39 \u20AC");
}

} // namespace
} // namespace tamsel
