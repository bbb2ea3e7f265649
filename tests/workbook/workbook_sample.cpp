// Writes the workbook of a projection played by the script driver: the
// script comes on standard input, the workbook goes to the path given. A line
// "retire" shows the retirement years from age 25; "pin" (not the driver's) pins the plan calculated so far for comparison, as
// the Year by Year window's Pin for Comparison does; "trials SPREAD TRIALS
// SEED" shows the returns that vary with those texts typed in its boxes.
// Prints the table's cell texts, one row a line, tab-separated, with the
// pinned plan's fund value last: what the workbook's figures must equal.
//
//   printf 'start\nkey Alt+C\n' | workbook_sample OUT.xlsx
#include "script_runner.h"

#include "calc/numbers/numtext.h"
#include "calc/texts/schedule_texts.h"
#include "calc/plan/plan_document.h"
#include "ui/report/spreadsheet_saving.h"

#include <QGuiApplication>

#include <iostream>
#include <sstream>
#include <string>

using namespace tamsel;

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: workbook_sample OUT.xlsx < script\n";
        return 2;
    }
    std::ostringstream shown;
    ScriptSession session(shown);
    std::string line;
    try {
        while (std::getline(std::cin, line)) {
            if (line == "pin" && session.plan())
                session.plan()->pinForComparison();
            else if (line.rfind("trials ", 0) == 0 && session.plan()) {
                std::istringstream words(line.substr(7));
                VariationInputs& inputs = session.plan()->variationInputs();
                words >> inputs.spread >> inputs.trials >> inputs.seed;
                inputs.shown = true;
            }
            else if (line == "retire" && session.plan()) {
                // The Year by Year window's retirement years shown, from age 25.
                session.plan()->retirementInputs().shown = true;
                session.plan()->retirementInputs().ageNow = "25";
            }
            else if (!session.line(line))
                break;
        }
    } catch (const BadScriptLine& bad) {
        std::cerr << "bad script line \"" << line << "\": " << bad.problem << '\n';
        return 2;
    }
    PlanDocument* form = session.plan();
    if (!form) {
        std::cerr << "the script never started the window\n";
        return 2;
    }
    const WorkbookContent content = ui::currentWorkbook(*form);
    QString reason;
    if (!ui::saveWorkbook(QString::fromLocal8Bit(argv[1]), content, &reason)) {
        std::cerr << "could not save: " << reason.toStdString() << '\n';
        return 1;
    }
    const ScheduleSnapshot& view = content.view;
    for (std::size_t r = 0; r < view.current.rows.size(); ++r) {
        for (int c = 0; c < view.columnCount(); ++c)
            std::cout << (c ? "\t" : "") << view.cellText(r, c);
        if (view.pinned)
            std::cout << '\t'
                      << (r < view.pinned->rows.size() ? moneyText(view.pinned->rows[r].value, view.locale)
                                                       : std::string());
        std::cout << '\n';
    }
    return 0;
}
