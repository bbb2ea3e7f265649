// Writing a plan: the plan on show as a Plan, and a Plan as the file's text.
#include "calc/texts/plan_file.h"

#include "calc/numbers/hex.h"
#include "calc/numbers/locale_settings.h"
#include "calc/texts/plan_file_members.h"

#include <nlohmann/json.hpp>

namespace tamsel {

using json = nlohmann::ordered_json;
using namespace planfile;

namespace {

std::string colorText(std::uint32_t rgb) { return "#" + hexOf(rgb, 6); }

// The enumerator's value is the index into the table, so the names must stand in the enum's order.
// A value past the end makes at() throw std::out_of_range instead of reading beyond the vector.
template <class Enum> const std::string& nameOf(const std::vector<std::string>& names, Enum e)
{
    return names.at(static_cast<std::size_t>(e));
}

// Starts from json::array() so that a plan without periods is written as [], where a default json
// would come out as null. The rate and the two amounts go through extHex as text, because a JSON
// number in this library is held as a double; only the years and the flag are written directly.
json periodsJson(const std::vector<Period>& periods)
{
    json a = json::array();
    for (const Period& p : periods)
        a.push_back({{"rate", extHex(p.rate)},
                     {"years", p.years},
                     {"payment", extHex(p.payment)},
                     {"initial", extHex(p.initial)},
                     {"salaryRaised", p.salaryRaised}});
    return a;
}

} // namespace

// Reads the document without changing it and collects everything writePlan needs, so writing the
// text later needs only the Plan. Every name in the box and check lists must be a control of the
// form, since the result of find is dereferenced at once.
Plan planOf(const PlanDocument& document)
{
    const FormModel& form = document.window().form();
    const char32_t sep = form.locale().decimalSeparator;
    Plan p;
    for (const std::string& name : planBoxNames()) {
        const Control& c = *form.find(name);
        p.boxes.push_back({name, neutralText(c.text(), sep), c.color()});
    }
    for (const std::string& name : planCheckNames())
        p.checks.push_back({name, form.find(name)->checked()});
    // The figures carry no names here: their position is that of their name in figureNames(), and
    // writePlan pairs the two again by index. Skipping or reordering one would put later values
    // under the wrong names.
    for (const std::string& name : TForm1::figureNames())
        p.figures.push_back(document.window().figure(name));
    p.width = form.width();
    p.left = form.left();
    p.top = form.top();
    p.memoAlign = form.memoAlign();
    // Despite its name the member is true while the help panel is shown; writePlan then writes
    // "hide", and "help" otherwise.
    p.helpHidden = document.window().helpPanelShown();
    p.state = document.window().state();
    p.periods = document.record().periods();
    p.newChain = document.record().newChain();
    // Without pinned periods p.pinned stays empty, which writePlan turns into null.
    if (const auto* pinned = document.comparison().pinnedPeriods())
        p.pinned = *pinned;
    p.focus = form.focused() ? form.focused()->name() : std::string("le_Salary");
    p.retirement = document.retirementInputs();
    withoutFollowedTexts(p.retirement);
    p.goal = document.goalInputs();
    p.costs = document.costsInputs();
    p.variation = document.variationInputs();
    // Works in place on the four groups of inputs, so it has to come after all of them are filled.
    // The boxes above were already handled one by one through neutralText with the same separator.
    swapSeparators(p.retirement, p.goal, p.costs, p.variation, sep);
    p.layout = document.yearByYearLayout();
    p.pinnedCosts = document.comparison().pinnedCosts();
    return p;
}

// The keys appear in the file in the order they are assigned here, because json is ordered_json;
// moving a block moves its part of the file.
std::string writePlan(const Plan& p)
{
    json j = json::object();
    j["format"] = PlanFormat;
    j["version"] = PlanVersion;
    json boxes = json::object();
    for (const PlanBox& b : p.boxes) {
        // A text that is not UTF-8 (only the script driver can paste one)
        // is kept as its bytes.
        if (validUtf8(b.text))
            boxes[b.name] = {{"text", b.text}, {"color", colorText(b.color)}};
        else
            boxes[b.name] = {{"textBytes", hexOfBytes(b.text)}, {"color", colorText(b.color)}};
    }
    j["boxes"] = boxes;
    json checks = json::object();
    for (const PlanCheck& c : p.checks)
        checks[c.name] = c.checked;
    j["checks"] = checks;
    json figures = json::object();
    // p.figures must not be longer than figureNames(), since the same index reads both.
    for (std::size_t i = 0; i < p.figures.size(); ++i) {
        const Figure& f = p.figures[i];
        // Each figure has its kind, but "value" only when Fixed or Currency and "count" only when
        // Count. Any other kind is written as the kind alone.
        json one = {{"kind", nameOf(figureKindNames(), f.kind)}};
        if (f.kind == FigureKind::Fixed || f.kind == FigureKind::Currency)
            one["value"] = extHex(f.value);
        else if (f.kind == FigureKind::Count)
            one["count"] = f.count;
        figures[TForm1::figureNames()[i]] = one;
    }
    j["figures"] = figures;
    j["window"] = {{"width", p.width},
                   {"left", p.left},
                   {"top", p.top},
                   {"memoAlign", p.memoAlign == MemoAlign::Right ? "right" : "none"},
                   {"helpButton", p.helpHidden ? "hide" : "help"},
                   {"focus", p.focus}};
    json state = json::object();
    // The table gives a name and a pointer to member for each field written as extHex text;
    // PeriodYears is set separately below, as a plain value.
    for (const StateField& f : stateFields)
        state[f.name] = extHex(p.state.*f.member);
    state["PeriodYears"] = p.state.PeriodYears;
    j["state"] = state;
    j["record"] = {{"periods", periodsJson(p.periods)}, {"newChain", p.newChain}};
    // Keeps two cases apart: null means no pinned plan, [] a pinned plan with no periods.
    j["pinned"] = p.pinned ? periodsJson(*p.pinned) : json(nullptr);
    json retirement = json::object();
    // An entry points either to a text or to a flag. The text pointer decides which is read, so an
    // entry without one must have its flag set.
    for (const RetirementMember& m : retirementMembers) {
        if (m.text)
            retirement[m.member.name] = p.retirement.*m.text;
        else
            retirement[m.member.name] = p.retirement.*m.flag;
    }
    j["retirement"] = retirement;
    j["goal"] = {{"input", goalInputName(p.goal.input)},
                 {"kind", nameOf(goalKindNames(), p.goal.kind)},
                 {"target", p.goal.target},
                 {"years", p.goal.years}};
    j["yearByYear"] = {{"chartShare", p.layout.chartShare}, {"part", yearByYearPartNames()[static_cast<std::size_t>(p.layout.part)]}};
    j["costs"] = {{"fee", p.costs.fee}, {"fixedFee", p.costs.fixedFee}, {"tax", p.costs.tax}, {"shown", p.costs.shown}};
    j["pinnedCosts"] = {{"fee", extHex(p.pinnedCosts.feePercent)},
                        {"fixedFee", extHex(p.pinnedCosts.fixedFee)},
                        {"tax", extHex(p.pinnedCosts.taxPercent)}};
    j["variation"] = {{"spread", p.variation.spread},
                      {"trials", p.variation.trials},
                      {"seed", p.variation.seed},
                      {"shown", p.variation.shown}};
    // A text that is not UTF-8 (a pasted byte) is written with U+FFFD rather
    // than failing the save.
    return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace tamsel
