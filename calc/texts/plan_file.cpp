// The plan file's public names, whether a plan has unsaved changes, and the
// whole files. Writing is in plan_file_write.cpp, reading in
// plan_file_read.cpp; what both need in plan_file_members.h.
#include "calc/texts/plan_file.h"

#include "calc/texts/whole_file.h"
#include "calc/numbers/locale_settings.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tamsel {

const std::vector<std::string>& planBoxNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order matters: Plan::boxes follows it.
    static const std::vector<std::string> names{"le_Salary", "se_rke", "se_rkr",  "le_GvtPA", "LE_YINV",
                                                "le_PVal",   "se_Rate", "se_time", "se_IRate"};
    return names;
}

const std::vector<std::string>& planCheckNames()
{
    static const std::vector<std::string> names{"CbxAutRaise", "CbxGvt", "cbKick", "cbx_Rinvest"};
    return names;
}

std::string neutralText(std::string_view text, char32_t decimalSeparator)
{
    // The separator is compared as UTF-8 and may take several bytes, hence the steps of
    // sep.size(). With a comma, "1.234,5" becomes "1,234.5", and a second pass brings it back;
    // with "." there is nothing to swap.
    const std::string sep = toUtf8(decimalSeparator);
    if (sep == ".")
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, sep.size(), sep) == 0) {
            out += '.';
            i += sep.size();
        } else if (text[i] == '.') {
            out += sep;
            ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// ---- unsaved changes ----

std::string planFingerprint(const PlanDocument& document)
{
    // Works on a separate Plan, so the resets below do not reach the document. Fixed values
    // replace whatever should not count as a change; a member not reset here makes the plan
    // unsaved when it changes.
    Plan p = planOf(document);
    p.left = 0;
    p.top = 0;
    p.focus = "le_Salary";
    p.layout = {}; // how a window shares its room is no change to the plan
    return writePlan(p);
}

void markSaved(PlanDocument& document, const std::string& path) { document.saved(path, planFingerprint(document)); }

bool hasUnsavedChanges(const PlanDocument& document)
{
    // The path is tested first, so a plan that has none is not written out just to be compared.
    return !document.path().empty() && planFingerprint(document) != document.savedAs();
}

std::string unsavedChangesQuestion(const std::string& path)
{
    return "The plan \"" + path + "\" has changes that are not saved. Save them?";
}

// ---- files ----

std::string openErrorText(const std::string& path, const std::string& what)
{
    return "The plan \"" + path + "\" cannot be opened: " + what;
}

std::string readPlanBytes(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::u8path(path);
    std::error_code ec;
    // With ec given, status reports trouble through its result instead of throwing. The folder
    // test comes before the open because on some systems a folder opens as a stream and fails only
    // when read.
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found)
        throw PlanError("there is no such file");
    if (fs::is_directory(status))
        throw PlanError("it is a folder, not a file");
    if (ec == std::errc::permission_denied)
        throw PlanError("you have no permission to read it");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The stream keeps no reason; the system's is the one of the open.
        const int error = errno;
        if (error == EACCES || error == EPERM)
            throw PlanError("you have no permission to read it");
        throw PlanError("it cannot be read (" + std::error_code(error, std::generic_category()).message() + ")");
    }
    std::string bytes;
    char buf[65536];
    while (in) {
        // The last read usually falls short and ends the loop, yet gcount still tells how many
        // bytes it brought, so they are appended before the stream is tested again.
        in.read(buf, sizeof buf);
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so at most one buffer beyond the limit is held in memory; a
        // file of exactly MaxPlanBytes passes.
        if (bytes.size() > MaxPlanBytes)
            throw PlanError("it is larger than a plan can be (1 MiB)");
    }
    // The end of the file also stops the loop; bad() singles out a real read error, so a partial
    // text is not returned as the whole.
    if (in.bad())
        throw PlanError("it cannot be read");
    return bytes;
}

void openPlanFile(PlanDocument& document, const std::string& path)
{
    try {
        const Plan plan = readPlan(readPlanBytes(path));
        applyPlan(document, plan);
    } catch (const PlanError& e) {
        throw PlanError(openErrorText(path, e.what()));
    }
    // Reached only when reading and applying both succeeded. The fingerprint is taken from the
    // document as it now stands, so what applyPlan made of the file is what later changes are
    // measured against.
    markSaved(document, path);
}

void savePlanFile(PlanDocument& document, const std::string& path)
{
    // writeWholeFile returns a reason when it fails and nothing when it succeeds. The throw skips
    // markSaved, so after a failed save the changes still count as unsaved.
    if (const auto why = writeWholeFile(path, writePlan(planOf(document))))
        throw PlanError("The plan \"" + path + "\" cannot be saved: " + *why + "; an older file is unchanged");
    markSaved(document, path);
}

} // namespace tamsel
