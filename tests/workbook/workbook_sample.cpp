// Writes the workbook of a projection played by the script driver: the
// script comes on standard input, the workbook goes to the path given. A line
// "pin" (not the driver's) pins the plan calculated so far for comparison.
// Prints the table's cell texts, one row a line, tab-separated, with the
// pinned plan's fund value last: what the workbook's figures must equal.
//
//   printf 'start\nkey Alt+C\n' | workbook_sample OUT.xlsx
#include "script_runner.h"

#include "calc/tform1.h"
#include "ui/schedule_texts.h"
#include "ui/spreadsheet_saving.h"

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
    std::optional<std::vector<Period>> pinned;
    std::string line;
    try {
        while (std::getline(std::cin, line)) {
            if (line == "pin" && session.window())
                pinned = session.window()->record().periods();
            else if (!session.line(line))
                break;
        }
    } catch (const BadScriptLine& bad) {
        std::cerr << "bad script line \"" << line << "\": " << bad.problem << '\n';
        return 2;
    }
    TForm1* form = session.window();
    if (!form) {
        std::cerr << "the script never started the window\n";
        return 2;
    }
    WorkbookContent content = ui::currentWorkbook(*form, nullptr);
    if (pinned)
        content.pinned = computeSchedule(*pinned, inflationBase(form->form().value(form->se_IRate)));
    QString reason;
    if (!ui::saveWorkbook(QString::fromLocal8Bit(argv[1]), content, &reason)) {
        std::cerr << "could not save: " << reason.toStdString() << '\n';
        return 1;
    }
    const int columns = pinned ? ui::ScheduleColumns::Difference + 1 : ui::ScheduleColumns::Today + 1;
    for (std::size_t r = 0; r < content.schedule.rows.size(); ++r) {
        for (int c = 0; c < columns; ++c)
            std::cout << (c ? "\t" : "")
                      << ui::scheduleCellText(content.schedule, content.pinned, r, c, content.locale).toStdString();
        if (pinned)
            std::cout << '\t'
                      << (r < content.pinned->rows.size()
                              ? ui::moneyText(content.pinned->rows[r].value, content.locale).toStdString()
                              : std::string());
        std::cout << '\n';
    }
    return 0;
}
