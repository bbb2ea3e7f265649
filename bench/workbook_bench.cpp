// Writing the spreadsheet workbook (.xlsx) of a 1,000-year record, with and
// without a pinned plan: the whole file through libxlsxwriter, zipped, onto
// the disk of the system's temporary folder. No Qt.
#include "bench_main.h"

#include "calc/texts/results_text.h"
#include "calc/texts/schedule_texts.h"
#include "calc/form/tform1.h"
#include "workbook/schedule_workbook.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace tamsel;

// The results, the schedules and the assumption lines are worked out here once, before any writing
// starts. Without a pinned plan, v.pinned is left as it was made.
WorkbookContent content(bool pinned)
{
    bench::SilentBoxes boxes;
    TForm1 window(boxes, LocaleSettings{});
    window.create();
    // Going through the form's run turns a Failure of the calculation into a message for boxes,
    // not an exception that ends the program.
    window.form().run([&] { window.BtnCalcClick(); });
    WorkbookContent c;
    c.date = {2026, 12, 15};
    c.results = resultLines(window);
    const std::vector<Period> plan{{0.04L, 1000, 2921.43L, 0, false}};
    const std::vector<Period> pinnedPlan{{0.035L, 1000, 2500.00L, 0, false}};
    ScheduleSnapshot& v = c.view;
    v.locale = window.form().locale();
    v.inflationPercent = 3;
    v.current = computeSchedule(plan, inflationBase(3));
    if (pinned)
        v.pinned = computeSchedule(pinnedPlan, inflationBase(3));
    // This comes last because it reads the schedule, the inflation rate and the locale set above.
    v.assumptions = assumptionLines(plan, v.current, v.inflationPercent, v.locale, pinned ? &pinnedPlan : nullptr);
    return c;
}

class Workbook : public bench::Case {
public:
    // Both kinds of workbook use the same file name, so two cases alive together would write over
    // each other, and the first one destroyed would remove the file.
    explicit Workbook(bool pinned)
        : content_(content(pinned)), path_((std::filesystem::temp_directory_path() / "tamsel-workbook-bench.xlsx").string())
    {
    }
    ~Workbook() override { std::filesystem::remove(path_); }
    void run() override
    {
        // A failed write would otherwise count as a very quick one.
        if (!writeScheduleWorkbook(path_, content_).ok)
            std::abort();
    }

private:
    WorkbookContent content_;
    std::string path_;
};

} // namespace

int main(int argc, char** argv)
{
    const std::vector<bench::Operation> operations = {
        {"workbook, 1,000 years", [] { return std::make_unique<Workbook>(false); }},
        {"workbook, 1,000 years and a pinned plan", [] { return std::make_unique<Workbook>(true); }},
    };
    return bench::benchMain(argc, argv, operations);
}
