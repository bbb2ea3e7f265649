// The core's side of the Year by Year views: the listener list, the
// comparison with a pinned plan, and the schedule's texts that the table,
// the chart, the report and the CSV file all take.
#include "calc/numbers/numtext.h"
#include "calc/plan/comparison.h"
#include "calc/form/form_model.h"
#include "calc/form/listeners.h"
#include "calc/texts/schedule_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// The two locales differ in both separators and in where the symbol goes ($1,000.00 against
// 1.000,00 €), so a text that ignores its locale argument cannot match the expected strings of
// both.
const LocaleSettings dollars{U'.', U',', "$", 0, 1};
const LocaleSettings euros{U',', U'.', "\u20AC", 3, 8};

TEST(Listeners, EachIsToldUntilItsSubscriptionEndsInAnyOrder)
{
    Listeners list;
    std::string heard;
    // Each subscription sits in a unique_ptr so the test can end it at a chosen moment instead of
    // at scope exit, where locals die in reverse order.
    auto a = std::make_unique<Listeners::Subscription>(list.subscribe([&] { heard += 'a'; }));
    auto b = std::make_unique<Listeners::Subscription>(list.subscribe([&] { heard += 'b'; }));
    auto c = std::make_unique<Listeners::Subscription>(list.subscribe([&] { heard += 'c'; }));
    list.notify();
    EXPECT_EQ(heard, "abc");
    // Ended in another order than they came: the rest are still told.
    b.reset();
    heard.clear();
    list.notify();
    EXPECT_EQ(heard, "ac");
    a.reset();
    heard.clear();
    list.notify();
    EXPECT_EQ(heard, "c");
    c.reset();
    // Ending a subscription must also take its entry out of the list; an entry merely silenced
    // would still be counted here.
    EXPECT_EQ(list.size(), 0u);
}

TEST(Listeners, ChangesWhileTellingAndAListThatDiesFirst)
{
    // Held by pointer so that the list can be destroyed below while subscriptions to it still
    // exist.
    auto list = std::make_unique<Listeners>();
    std::string heard;
    // Declared ahead of the first subscription because its callback captures both by reference;
    // they are filled in later, one of them from inside the callback.
    Listeners::Subscription second, added;
    // The first ends the second's subscription and adds another: the second
    // is not told, the new one only from the next change on.
    Listeners::Subscription first = list->subscribe([&] {
        heard += '1';
        second.reset();
        // True in the first telling only: heard is "1" then, and already "11" when the callback
        // runs again. Without the check every telling would subscribe anew.
        if (heard.size() == 1)
            added = list->subscribe([&] { heard += '3'; });
    });
    // Subscribed after the first, and listeners are told in the order they came, so the first ends
    // this one before its turn. In the other order '2' would be heard once.
    second = list->subscribe([&] { heard += '2'; });
    list->notify();
    EXPECT_EQ(heard, "1");
    list->notify();
    // The second telling appends '1' to "1" and then reaches the listener added during the first,
    // which gives "113".
    EXPECT_EQ(heard, "113");
    // A subscription may outlive its list, and move.
    Listeners::Subscription moved = std::move(added);
    list.reset();
    // Both remaining subscriptions were still active when the list died, so ending them now must
    // not reach into the destroyed list.
    moved.reset();
    first.reset();
}

// Silent boxes, there because FormModel's constructor takes a ModalBoxes; the locale test checks
// nothing that they are asked to show.
class Boxes : public ModalBoxes {
public:
    void showError(const std::string&) override {}
    void showInformation(const std::string&, int, int) override {}
    void showAbout() override {}
    void beep() override {}
};

TEST(FormModelLocale, NewSettingsAreToldOnceInPlace)
{
    Boxes boxes;
    FormModel form(boxes);
    // Set before anyone subscribes, so this first change does not appear in what the listener
    // collects.
    form.setLocale(dollars);
    std::vector<char32_t> seen;
    // The listener reads the separator back from the form, so the test also proves order: the new
    // settings must be in place before listeners are told. Told too early, the first entry would
    // be '.' instead of ','.
    const Listeners::Subscription s =
        form.localeChanges().subscribe([&] { seen.push_back(form.locale().decimalSeparator); });
    form.setLocale(euros);
    form.setLocale(euros); // the same settings again: nothing changed
    form.setLocale(dollars);
    EXPECT_EQ(seen, (std::vector<char32_t>{U',', U'.'}));
}

// ---- the comparison ----

const Period start{0.04L, 40, 2921.43L, 0, false};

TEST(Comparison, PinKeepsACopyUntilCleared)
{
    Comparison comparison;
    EXPECT_FALSE(comparison.active());
    // With nothing pinned the two getters differ in form: a null pointer for the periods, an empty
    // optional for the schedule. Callers must check before using either.
    EXPECT_EQ(comparison.pinnedPeriods(), nullptr);
    EXPECT_FALSE(comparison.pinnedSchedule(inflationBase(3)));

    std::vector<Period> record{start};
    comparison.pin(record);
    record[0].years = 10; // the record moves on; the pinned plan stays
    ASSERT_TRUE(comparison.active());
    EXPECT_EQ(comparison.pinnedPeriods()->at(0).years, 40);
    // Under the current plan's inflation rate: the same today's money.
    const std::optional<Schedule> at3 = comparison.pinnedSchedule(inflationBase(3));
    const std::optional<Schedule> at5 = comparison.pinnedSchedule(inflationBase(5));
    ASSERT_TRUE(at3 && at5);
    EXPECT_EQ(at3->rows.size(), 40u);
    EXPECT_EQ(moneyText(at3->rows.back().today, dollars), "$85,103.36");
    // Inflation touches only today's money. The fund value is $277,610.39 under either rate, while
    // at 3% today's money is that value divided by 1.03 to the 40th, $85,103.36.
    EXPECT_EQ(moneyText(at5->rows.back().value, dollars), "$277,610.39");
    EXPECT_NE(moneyText(at5->rows.back().today, dollars), "$85,103.36");

    comparison.clear();
    EXPECT_FALSE(comparison.active());
}

TEST(Comparison, DifferenceByYear)
{
    // Rows count from 0, so row 1 is year 2: 1000 x 1.05 + 1000 = 2050 here against 1000 x 1.04 +
    // 1000 = 2040 for the pinned plan, a difference of 10.
    const Schedule now = computeSchedule({{0.05L, 3, 1000, 0, false}}, inflationBase(0));
    const Schedule pinned = computeSchedule({{0.04L, 2, 1000, 0, false}}, inflationBase(0));
    const Schedule failed = computeSchedule({{-1, 2, 100, 0, false}}, inflationBase(0));
    struct Case {
        const char* what;
        // A reference, not a copy: the schedules above must outlive the table of cases.
        const Schedule& current;
        std::size_t row;
        std::string text; // "" for no difference
    };
    const Case cases[] = {
        {"equal first year", now, 0, "$0.00"},
        {"second year", now, 1, "$10.00"},
        {"the pinned plan has no third year", now, 2, ""},
        {"the current plan has no such year", now, 3, ""},
        {"a failed value", failed, 0, ""},
    };
    for (const Case& c : cases) {
        const std::optional<Ext> d = valueDifference(c.current, pinned, c.row);
        // A missing difference is turned into "" here, because moneyText would write an empty
        // optional as "-".
        EXPECT_EQ(d ? moneyText(d, dollars) : std::string(), c.text) << c.what;
    }
    // The two plans swapped: the same 10 with its sign turned, and the minus stands before the
    // currency symbol.
    const std::optional<Ext> below = valueDifference(pinned, now, 1);
    ASSERT_TRUE(below);
    EXPECT_EQ(moneyText(below, dollars), "-$10.00");
}

// ---- the texts ----

TEST(ScheduleTexts, HeadersAndCellsOfEveryColumn)
{
    const Schedule now = computeSchedule({{0.05L, 3, 1000, 0, false}}, inflationBase(0));
    const Schedule pinned = computeSchedule({{0.04L, 2, 1000, 0, false}}, inflationBase(0));
    EXPECT_EQ(scheduleColumnCount(false), 6);
    EXPECT_EQ(scheduleColumnCount(true), 7);
    const std::vector<std::string> headers{"Year",       "Fund rate",        "Paid this year", "Paid to date",
                                           "Fund value", "In today's money", "Difference"};
    // Year 2 of the 5% plan: 1000 paid, 2000 to date, value 2050. Inflation is 0, so today's money
    // repeats the value.
    const std::vector<std::string> year2{"2",         "5,00%",     "1.000,00 \u20AC", "2.000,00 \u20AC",
                                         "2.050,00 \u20AC", "2.050,00 \u20AC", "10,00 \u20AC"};
    // Walks the columns by index, so this also fixes their order. Index 6, the difference, belongs
    // to the seven-column layout used when a plan is pinned.
    for (int c = 0; c < 7; ++c) {
        const ScheduleColumn column = scheduleColumn(c);
        EXPECT_EQ(scheduleHeader(column), headers[static_cast<std::size_t>(c)]);
        EXPECT_EQ(scheduleCellText(now, &pinned, 1, column, euros), year2[static_cast<std::size_t>(c)]);
    }
    // The CSV heading carries the percent sign because the file's rate fields are bare numbers
    // such as 4.00; the other heading checked here is the same as on screen.
    EXPECT_EQ(scheduleCsvHeader(ScheduleColumn::Rate), "Fund rate %");
    EXPECT_EQ(scheduleCsvHeader(ScheduleColumn::Value), "Fund value");
    // A year the pinned plan does not have is empty; without a pinned plan too.
    EXPECT_EQ(scheduleCellText(now, &pinned, 2, ScheduleColumn::Difference, euros), "");
    EXPECT_EQ(scheduleCellText(now, nullptr, 1, ScheduleColumn::Difference, euros), "");
    // The figure behind the rate is in percent.
    EXPECT_EQ(moneyText(scheduleFigure(now, nullptr, 0, ScheduleColumn::Rate), dollars), "$5.00");
}

TEST(ScheduleTexts, AFailedFigureIsADash)
{
    // A rate of -100%: the value divides by zero; an inflation of -100% makes
    // today's money divide by zero.
    const Schedule failed = computeSchedule({{-1, 2, 100, 0, false}}, inflationBase(-100));
    const Schedule pinned = computeSchedule({{0, 1, 100, 0, false}}, inflationBase(-100));
    EXPECT_EQ(scheduleCellText(failed, &pinned, 0, ScheduleColumn::Value, dollars), "-");
    EXPECT_EQ(scheduleCellText(failed, &pinned, 0, ScheduleColumn::Today, dollars), "-");
    // Both plans have year 1, but the current value failed, so the cell is a dash. A year the
    // pinned plan lacks gives an empty cell instead. valueDifference is empty in both cases, so
    // the cell text has to tell them apart.
    EXPECT_EQ(scheduleCellText(failed, &pinned, 0, ScheduleColumn::Difference, dollars), "-");
    EXPECT_EQ(scheduleCellText(failed, &pinned, 0, ScheduleColumn::PaidToDate, dollars), "$100.00");
    // 1e4931 still fits an 80-bit long double, whose largest value is about 1.19E4932, but a
    // hundred times it does not.
    EXPECT_EQ(rateText(1e4931L, dollars), "-"); // the percent overflows
    EXPECT_EQ(moneyText(std::nullopt, dollars), "-");
}

TEST(ScheduleTexts, WholeMoneyLosesOnlyItsZeroDecimals)
{
    EXPECT_EQ(wholeMoneyText(300000, dollars), "$300,000");
    EXPECT_EQ(wholeMoneyText(-5000, dollars), "-$5,000");
    EXPECT_EQ(wholeMoneyText(300000, euros), "300.000 \u20AC");
    // An amount with cents keeps both decimals: 2.5 is neither rounded to $3 nor shortened to
    // $2.5.
    EXPECT_EQ(wholeMoneyText(2.5, dollars), "$2.50");
}

// The comparison sentence says what the pinned plan is: its years and its
// fund value at the end, also when the table shows only its first years.
TEST(ScheduleTexts, ComparisonSentence)
{
    struct Case {
        const char* what;
        std::vector<Period> pinned;
        std::string sentence;
    };
    const Period century{0.01L, 100, 10, 0, false};
    std::vector<Period> eleven(10, century);
    // Paying 20 instead of 10 makes the plan's final value twice that of year 1,000, which closes
    // the tenth period. With equal payments the two would match, and a sentence quoting the wrong
    // one would pass.
    eleven.push_back({0.01L, 100, 20, 0, false}); // its last year is not the 1,000th
    // Taken from finalValue rather than typed in, so the case checks which value the sentence
    // quotes, not the figure itself.
    const std::string value = moneyText(finalValue(eleven), dollars);
    const Case cases[] = {
        {"the start projection",
         {start},
         "Compared with the pinned plan (dashed in the chart): 40 years, fund value $277,610.39 at the end; "
         "Difference is this plan's fund value minus the pinned one's."},
        {"one year", {{0.04L, 1, 100, 0, false}}, "Compared with the pinned plan (dashed in the chart): 1 year, "
                                                  "fund value $100.00 at the end; Difference is this plan's fund "
                                                  "value minus the pinned one's."},
        {"cut at 1,000 years", eleven,
         "Compared with the pinned plan (dashed in the chart): 1100 years, fund value " + value +
             " at the end, of which only the first 1000 years are shown; Difference is this plan's fund value "
             "minus the pinned one's."},
        {"no years", {{0.04L, 0, 100, 0, false}}, "Compared with a pinned plan that has no years."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comparisonSentence(c.pinned, dollars), c.sentence) << c.what;
    // The whole plan's last value: the last period at its whole term, not year 1,000.
    const Schedule cut = computeSchedule(eleven, inflationBase(0));
    ASSERT_TRUE(cut.cut);
    EXPECT_NE(moneyText(cut.rows.back().value, dollars), value);
    // The years are summed over all the periods, 10 x 100 + 100, and are not held to the 1,000
    // that a schedule shows.
    EXPECT_EQ(recordYears(eleven), 1100);
}

TEST(ScheduleTexts, AssumptionLines)
{
    // The 16000 is deliberately not what period 1 ends with (about 15,823), so the line must take
    // its starting value from the period itself. The one-year second period checks the singular
    // "year 6".
    const std::vector<Period> chain{{0.04L, 5, 2921.43L, 0, true}, {0.05L, 1, 3000, 16000, false}};
    const Schedule schedule = computeSchedule(chain, inflationBase(3));
    // The inflation percent is passed besides the schedule and is quoted in the text, so it must
    // be the rate the schedule was computed with, 3 in both places.
    const std::vector<std::string> lines = assumptionLines(chain, schedule, 3, dollars, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Payments are made at the end of each year; each year's fund value includes that year's "
                         "payment.",
                         "Period 1, years 1 to 5: fund rate 4.00%, $2,921.43 paid in each year, starting value $0.00. "
                         "After it the salary rose 2.5% a year, so the next period pays in more.",
                         "Period 2, year 6: fund rate 5.00%, $3,000.00 paid in each year, starting value $16,000.00.",
                         "In today's money: each year's value divided by the growth of prices at 3% a year up to "
                         "that year."}));
    const std::vector<Period> pinnedPlan{start};
    const std::vector<std::string> compared = assumptionLines(chain, schedule, 3, dollars, &pinnedPlan);
    ASSERT_EQ(compared.size(), lines.size() + 1);
    EXPECT_EQ(compared.back(), comparisonSentence(pinnedPlan, dollars));

    EXPECT_EQ(assumptionLines({}, Schedule{}, 3, dollars).front(),
              "Nothing is projected yet: press Calculate in the calculator to see the fund year by year.");
    const std::vector<Period> noYears{{0.04L, 0, 100, 0, false}};
    // A record whose only period has a term of 0 is not the same as an empty record: each has its
    // own note, in first place.
    EXPECT_EQ(assumptionLines(noYears, computeSchedule(noYears, inflationBase(3)), 3, dollars).front(),
              "The last calculation has no years to show (its term is 0): set the number of years and press "
              "Calculate.");
    const std::vector<Period> single{start};
    EXPECT_EQ(assumptionLines(single, computeSchedule(single, inflationBase(3)), 3, dollars)[1],
              "Years 1 to 40: fund rate 4.00%, $2,921.43 paid in each year, starting value $0.00.");
    const std::vector<Period> eleven(11, Period{0.01L, 100, 10, 0, false});
    EXPECT_EQ(assumptionLines(eleven, computeSchedule(eleven, inflationBase(0)), 0, dollars).back(),
              scheduleCutNote());
}

TEST(ScheduleTexts, ChartTexts)
{
    // The second period starts from the first one's 100, so year 2 is worth 100 x 1.04 + 100 =
    // 204, with 200 paid.
    const Schedule now = computeSchedule({{0.04L, 1, 100, 0, false}, {0.04L, 1, 100, 100, false}}, inflationBase(0));
    const Schedule pinned = computeSchedule({{0.04L, 1, 90, 0, false}}, inflationBase(0));
    // The year argument counts from 1, unlike the row index of valueDifference, and year 0 below
    // gives an empty text.
    EXPECT_EQ(scheduleYearText(now, &pinned, 1, dollars),
              "Year 1 (period 1)\nFund value: $100.00\nPaid to date: $100.00\nIn today's money: $100.00\n"
              "Pinned fund value: $90.00\nDifference: $10.00");
    // The pinned plan ends after year 1, so both of its lines are left out rather than shown
    // empty.
    EXPECT_EQ(scheduleYearText(now, &pinned, 2, dollars),
              "Year 2 (period 2)\nFund value: $204.00\nPaid to date: $200.00\nIn today's money: $204.00");
    EXPECT_EQ(scheduleYearText(now, nullptr, 0, dollars), "");
    EXPECT_EQ(scheduleDescription(Schedule{}, nullptr, dollars), noYearsNote());
    // The sentence names the first and last year of each plan. For the one-year pinned plan these
    // coincide, hence "year 1" twice.
    EXPECT_EQ(scheduleDescription(now, &pinned, dollars),
              "Over 2 years the fund value goes from $100.00 in year 1 to $204.00 in year 2; paid to date from "
              "$100.00 to $200.00; in today's money from $100.00 to $204.00. The pinned plan's fund value, dashed, "
              "goes from $90.00 in year 1 to $90.00 in year 1.");
    // Takes the period's index from 0 and shows its number from 1.
    EXPECT_EQ(periodName(1), "Period 2");
}

} // namespace
} // namespace tamsel
