#include "calc/texts/results_text.h"

#include "calc/form/tform1.h"
#include "calc/plan/plan_document.h"
#include "calc/plan/retirement_plan.h"
#include "calc/texts/schedule_snapshot.h"
#include "calc/texts/variation_texts.h"

#include <string_view>

namespace tamsel {

namespace {

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string shownCaption(std::string_view caption) { return trimmed(withoutMnemonic(caption)); }

class ResultLineList {
public:
    explicit ResultLineList(const FormModel& form) : form_(form) {}

    // The caption of another control, as shown.
    std::string caption(std::string_view name) const { return shownCaption(control(name).text()); }

    void add(std::string label, std::string_view figure)
    {
        std::string shown = trimmed(figure);
        if (!shown.empty() && !label.empty())
            lines_.push_back({std::move(label), std::move(shown)});
    }
    // An edit or spin box under its own caption label.
    void box(std::string_view name) { add(shownCaption(control(name).labelCaption()), control(name).text()); }
    // A figure beside a separate caption label.
    void figure(std::string_view label, std::string_view name) { add(caption(label), control(name).text()); }
    // A check box, with what the window shows for it beside (if anything).
    void check(std::string_view name, std::string_view beside = {})
    {
        const Control& c = control(name);
        std::string state = c.checked() ? "yes" : "no";
        if (const std::string more = trimmed(beside); !more.empty())
            state += ", " + more;
        add(shownCaption(c.text()), state);
    }

    std::vector<ResultLine> take() { return std::move(lines_); }

private:
    // Every name asked for is one of the design's; an unknown one would
    // read as an empty control, whose line is then left out.
    const Control& control(std::string_view name) const
    {
        if (const Control* c = form_.find(name))
            return *c;
        static const Control none("", ControlKind::Label);
        return none;
    }

    const FormModel& form_;
    std::vector<ResultLine> lines_;
};

} // namespace

std::vector<ResultLine> resultLines(const TForm1& window)
{
    ResultLineList lines(window.form());
    // Contributions.
    lines.box("le_Salary");
    lines.box("se_rke");
    lines.box("se_rkr");
    lines.check("CbxAutRaise");
    lines.figure("CbxGvt", "le_GvtPA");
    lines.figure("LbEpCnt", "le_empe");
    lines.figure("LbEmCnt", "le_employer");
    // Projection.
    lines.box("LE_YINV");
    lines.box("se_Rate");
    lines.box("se_time");
    lines.check("cbKick");
    lines.box("le_PVal");
    // In re-investment mode, with the years of the chain so far ("Period 40 Yrs").
    lines.check("cbx_Rinvest", window.lbInvTm.text());
    lines.figure("Lbl_totalFund", "lbl_Anuity");
    lines.figure("Lbl_INC", "LbRVAL");
    lines.box("le_EmpCont");
    lines.box("le_ERR");
    // Inflation effects: "Rate %" alone would read as the fund's rate.
    lines.add("Inflation " + lines.caption("LbInfRt"), window.se_IRate.text());
    const std::string power = lines.caption("LbPrcPwr");
    lines.add(power + ", " + lines.caption("Lb1d"), window.Lb1dr.text());
    lines.add(power + ", " + lines.caption("LbFVal"), window.LbFVR.text());
    lines.add(power + ", " + lines.caption("LbRtVal"), window.LbRtInc.text());
    return lines.take();
}

std::string resultsText(const std::vector<ResultLine>& lines)
{
    std::string text;
    for (const ResultLine& line : lines)
        text += line.label + ": " + line.figure + "\n";
    return text;
}

std::string resultsText(const TForm1& window) { return resultsText(resultLines(window)); }

std::string copiedResults(const PlanDocument& plan)
{
    std::string text = resultsText(plan.window());
    const auto add = [&text](const std::string& title, const std::vector<std::string>& inputs,
                             const std::string& sentence) {
        text += "\n" + title + "\n";
        for (const std::string& line : inputs)
            text += line + "\n";
        text += sentence + "\n";
    };
    // The parts as the exports show them, each worked out once.
    const ScheduleSnapshot view = exportSnapshot(plan);
    if (view.retirement) {
        const RetirementSection section = retirementSection(*view.retirement, view.locale);
        add(section.title, section.inputs, section.sentence);
    }
    if (const std::optional<CostsSection> section = costsSection(view))
        add(section->title, section->inputs, section->sentence);
    if (view.variation) {
        const VariationSection section = variationSection(*view.variation, view.locale);
        std::string sentences;
        for (const std::string& s : section.sentences)
            sentences += (sentences.empty() ? "" : "\n") + s;
        add(section.title, section.inputs, sentences);
    }
    return text;
}

} // namespace tamsel
