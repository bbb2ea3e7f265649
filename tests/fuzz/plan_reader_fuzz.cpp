// The plan file's reader given any bytes: never a crash or a hang; a file it
// refuses changes nothing of the window; a file it takes shows exactly the
// plan it read, and that plan written and read again is the same plan.
#include "calc/texts/plan_file.h"
#include "calc/plan/plan_document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct SilentBoxes : tamsel::ModalBoxes {
    void showError(const std::string&) override {}
    void showInformation(const std::string&, int, int) override {}
    void showAbout() override {}
    void beep() override {}
};

// Every text, flag and colour the window shows, its fields and its plan.
std::string everything(const tamsel::PlanDocument& plan)
{
    std::string all = tamsel::writePlan(tamsel::planOf(plan));
    const tamsel::TForm1& w = plan.window();
    for (const auto& c : w.form().controls())
        all += c->name() + "\x1f" + c->text() + "\x1f" + (c->checked() ? "1" : "0") + std::to_string(c->color()) +
               "\n";
    all += std::to_string(w.form().width()) + " " + std::to_string(w.form().left()) + " " +
           std::to_string(w.form().top()) + " " + (w.form().focused() ? w.form().focused()->name() : "");
    return all;
}

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tamsel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SilentBoxes boxes;
    LocaleSettings comma;
    comma.decimalSeparator = U',';
    comma.thousandSeparator = U'.';
    PlanDocument document(boxes, comma);
    TForm1& window = document.window();
    window.create();
    window.show();
    window.form().run([&] { window.BtnCalcClick(); });
    const std::string before = everything(document);

    Plan plan;
    try {
        plan = readPlan(bytes);
        applyPlan(document, plan);
    } catch (const PlanError&) {
        if (everything(document) != before)
            finding("a refused file changed the window");
        return 0;
    }
    if (writePlan(planOf(document)) != writePlan(plan))
        finding("the window does not show the plan it read");
    if (writePlan(readPlan(writePlan(plan))) != writePlan(plan))
        finding("the plan written and read again is another plan");
    return 0;
}
