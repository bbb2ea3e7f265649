#pragma once
// The plan file: what the program needs to show a plan again, in a small
// versioned JSON text (docs/plan-file.md). A file is read and checked whole
// into a Plan before anything of the window changes, so a bad file changes
// nothing.
#include "calc/form/calculator.h"
#include "calc/numbers/hex.h"
#include "calc/plan/goal.h"
#include "calc/plan/costs_plan.h"
#include "calc/plan/retirement_plan.h"
#include "calc/plan/schedule.h"
#include "calc/plan/varying_plan.h"
#include "calc/plan/plan_document.h"
#include "calc/plan/year_by_year_layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

inline constexpr const char* PlanFormat = "tamsel-plan";
// Raised with every change that adds members; every earlier version still
// opens, with the defaults of the members it lacks.
inline constexpr std::int64_t PlanVersion = 5;
// Larger files are refused unread: a plan is a few kilobytes.
inline constexpr std::size_t MaxPlanBytes = 1024 * 1024;
inline constexpr const char* PlanSuffix = "tamsel-plan";

// What is wrong with a plan file or its saving, worded for the user.
class PlanError : public std::runtime_error {
public:
    explicit PlanError(const std::string& message) : std::runtime_error(message) {}
};

struct PlanBox {
    std::string name;
    std::string text; // locale-neutral: see neutralText
    std::uint32_t color = 0;
    bool operator==(const PlanBox&) const = default;
};

struct PlanCheck {
    std::string name;
    bool checked = false;
    bool operator==(const PlanCheck&) const = default;
};

struct Plan {
    std::vector<PlanBox> boxes;     // the input boxes, in planBoxNames() order
    std::vector<PlanCheck> checks;  // the check boxes, in planCheckNames() order
    std::vector<Figure> figures;    // in TForm1::figureNames() order
    int width = 485;
    int left = 0;
    int top = 0;
    MemoAlign memoAlign = MemoAlign::None;
    bool helpHidden = false; // the help panel is shown (the help button offers "&Hide")
    std::string focus = "le_Salary"; // the control with the focus
    Calculator state;
    std::vector<Period> periods;
    bool newChain = false;
    std::optional<std::vector<Period>> pinned;
    RetirementInputs retirement; // texts locale-neutral; those that follow the plan empty
    GoalInputs goal;             // texts locale-neutral
    YearByYearLayout layout;     // how the Year by Year window shares its room
    CostsInputs costs;           // texts locale-neutral
    Costs pinnedCosts;           // the costs kept with the pinned plan
    VariationInputs variation;   // texts locale-neutral
};

// The controls whose contents a plan keeps.
const std::vector<std::string>& planBoxNames();
const std::vector<std::string>& planCheckNames();

// A box's text as stored: the locale's decimal separator and "." trade
// places. The same swap with the opening locale's separator brings it back,
// so under one locale a text returns unchanged.
std::string neutralText(std::string_view text, char32_t decimalSeparator);

// 80-bit values as hex, extHex and extFromHex, come with calc/numbers/hex.h.

Plan planOf(const PlanDocument& document);
// The file's text; two plans are the same exactly when their texts are (the
// values bit for bit).
std::string writePlan(const Plan& plan);
// Reads and checks a whole file's bytes; throws PlanError saying what is wrong.
Plan readPlan(std::string_view bytes);
// Shows the plan in the window under its current locale. Every text is made
// before anything changes: a PlanError leaves the window as it was.
void applyPlan(PlanDocument& document, const Plan& plan);

// The plan as a text that changes exactly when the plan does, leaving out
// where the window stands on the screen and where the focus is: tells
// whether there is anything unsaved.
std::string planFingerprint(const PlanDocument& document);
// The plan on show is now the one in the file at `path`.
void markSaved(PlanDocument& document, const std::string& path);
// Whether leaving the plan would lose something: it was saved or opened
// once and has changed since. Until then nothing is asked.
bool hasUnsavedChanges(const PlanDocument& document);
// What the program asks before such a plan is left (closing, opening
// another); `path` as the user's system writes it.
std::string unsavedChangesQuestion(const std::string& path);

// Whole files. The message of a PlanError names the file as given. Both
// mark the plan saved as `path`.
void openPlanFile(PlanDocument& document, const std::string& path);
// Through writeWholeFile; on failure the old file stays as it was.
void savePlanFile(PlanDocument& document, const std::string& path);
// At most MaxPlanBytes, else PlanError; a file that cannot be read says why
// (no such file, a folder, no permission).
std::string readPlanBytes(const std::string& path);
std::string openErrorText(const std::string& path, const std::string& what);

} // namespace tamsel
