// The cost of a keystroke in the real window: a key into the salary box goes
// through Qt to the window logic, and the four boxes it rewrites are updated,
// with and without the repaint that follows. Runs on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
#include "bench_main.h"

#include "app/qt_modal_boxes.h"
#include "calc/form/tform1.h"
#include "ui/calculator/main_window.h"
#include "ui/shared/window_style.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

using namespace tamsel;

// The window as the program starts it, with "4000" typed over the salary.
class Typing : public bench::Case {
public:
    explicit Typing(bool repaint) : repaint_(repaint)
    {
        plan_.window().create();
        window_.showFirst();
        salary_ = window_.findChild<QLineEdit*>(QStringLiteral("le_Salary"));
        QTest::keyClicks(salary_, QStringLiteral("4000")); // the start selects the whole text
    }

    // Typing a 0 and taking it away again: every figure changes each time.
    void run() override
    {
        typed_ = !typed_;
        QTest::keyClick(salary_, typed_ ? Qt::Key_0 : Qt::Key_Backspace);
        if (repaint_)
            QApplication::processEvents();
        benchmark::DoNotOptimize(plan_.window().state().TotalInvest);
    }

private:
    app::QtModalBoxes boxes_;
    PlanDocument plan_{boxes_, LocaleSettings{}};
    ui::MainWindow window_{plan_};
    QLineEdit* salary_ = nullptr;
    bool repaint_;
    bool typed_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::installWindowStyle();
    const std::vector<bench::Operation> operations = {
        {"keystroke in the salary box", [] { return std::make_unique<Typing>(false); }},
        {"keystroke in the salary box, repainted", [] { return std::make_unique<Typing>(true); }},
    };
    return bench::benchMain(argc, argv, operations);
}
