// Reading a plan: the file's text parsed and checked whole into a Plan, and a
// Plan shown in the window.
#include "calc/texts/plan_file.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/hex.h"
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"
#include "calc/numbers/locale_settings.h"
#include "calc/texts/plan_file_members.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamsel {

using json = nlohmann::ordered_json;
using namespace planfile;

namespace {

// The names a plan of `version` has.
template <class Entries, class MemberOf>
std::vector<std::string> namesIn(const Entries& entries, MemberOf memberOf, std::int64_t version)
{
    std::vector<std::string> names;
    for (const auto& e : entries)
        if (memberOf(e).since <= version)
            names.push_back(memberOf(e).name);
    return names;
}
std::vector<std::string> topNames(std::int64_t version)
{
    return namesIn(topMembers, [](const Member& m) { return m; }, version);
}
std::vector<std::string> windowNames(std::int64_t version)
{
    return namesIn(windowMembers, [](const Member& m) { return m; }, version);
}
std::vector<std::string> retirementNames(std::int64_t version)
{
    return namesIn(retirementMembers, [](const RetirementMember& m) { return m.member; }, version);
}

// The controls that can hold the focus, in design order.
const std::vector<std::string>& focusableNames()
{
    static const std::vector<std::string> names = [] {
        struct NoBoxes : ModalBoxes {
            void showError(const std::string&) override {}
            void showInformation(const std::string&, int, int) override {}
            void showAbout() override {}
            void beep() override {}
        } boxes;
        const TForm1 designed(boxes, LocaleSettings{});
        std::vector<std::string> out;
        for (const auto& c : designed.form().controls())
            if (c->canFocus())
                out.push_back(c->name());
        return out;
    }();
    return names;
}

[[noreturn]] void damaged(const std::string& member, const std::string& why)
{
    throw PlanError("it is damaged: \"" + member + "\" " + why);
}

bool sameBits(Ext a, Ext b) { return extHex(a) == extHex(b); }

// A plan holds only what the window itself can come to show: every period of
// the record and of the pinned plan is one its Calculate worked out, the
// fund value is that of the record's last period, and the figures written
// from it show it (unless its text could not be made, when the figure keeps
// what it showed before). A hand-edited value that breaks this is refused.
void checkAgainstTheWindow(const Plan& p)
{
    auto periodsWorkOut = [](const std::vector<Period>& periods, const std::string& where) {
        for (std::size_t i = 0; i < periods.size(); ++i) {
            const Period& period = periods[i];
            try {
                (void)FutureValue(period.rate, period.years, period.payment, period.initial);
            } catch (const Failure&) {
                damaged(where + "[" + std::to_string(i) + "]", "is not a period the calculator can work out");
            }
        }
    };
    periodsWorkOut(p.periods, "record.periods");
    if (p.pinned)
        periodsWorkOut(*p.pinned, "pinned");

    const auto figure = [&](const std::string& name) -> const Figure& {
        const auto& names = TForm1::figureNames();
        return p.figures[static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin())];
    };
    if (p.periods.empty()) {
        // Nothing calculated yet: the projection still shows its design.
        if (p.state.FundValue != 0 || std::signbit(p.state.FundValue))
            damaged("state.FundValue", "is not the fund value of the record");
        for (const char* name : {"lbl_Anuity", "LbRVAL", "le_EmpCont", "le_ERR"})
            if (figure(name).kind != FigureKind::Designed)
                damaged(std::string("figures.") + name, "is not the figure of the record");
        return;
    }
    const Period& last = p.periods.back();
    if (!sameBits(p.state.FundValue, neg(FutureValue(last.rate, last.years, last.payment, last.initial))))
        damaged("state.FundValue", "is not the fund value of the record");
    const Figure& fund = figure("lbl_Anuity");
    bool showable = true;
    try {
        (void)currencyText(p.state.FundValue, LocaleSettings{});
    } catch (const Failure&) {
        showable = false;
    }
    if (showable && (fund.kind != FigureKind::Currency || !sameBits(fund.value, p.state.FundValue)))
        damaged("figures.lbl_Anuity", "is not the fund value of the record");
}

} // namespace

namespace {

// A member's name or text as a message quotes it: at most 40 bytes, cut
// between characters.
std::string shown(const std::string& t)
{
    if (t.size() <= 40)
        return t;
    std::size_t n = 40;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80)
        --n;
    return t.substr(0, n) + "...";
}

// Walks the parsed document, naming each field by its path for the messages.
class Reader {
public:
    [[noreturn]] static void fail(const std::string& what) { throw PlanError(what); }

    // An object with exactly these members.
    static const json& object(const json& parent, const std::string& key, const std::string& path,
                              const std::vector<std::string>& members)
    {
        const json& v = member(parent, key, path);
        const std::string where = join(path, key);
        if (!v.is_object())
            fail("\"" + where + "\" should be an object");
        exactly(v, where, members);
        return v;
    }
    static void exactly(const json& obj, const std::string& where, const std::vector<std::string>& members)
    {
        for (const auto& [k, _] : obj.items()) {
            bool known = false;
            for (const std::string& m : members)
                known = known || m == k;
            if (!known)
                fail("\"" + join(where, k) + "\" is not part of a plan");
        }
    }
    static const json& member(const json& obj, const std::string& key, const std::string& path)
    {
        const auto it = obj.find(key);
        if (it == obj.end())
            fail("\"" + join(path, key) + "\" is missing");
        return *it;
    }
    static std::string text(const json& obj, const std::string& key, const std::string& path)
    {
        const json& v = member(obj, key, path);
        if (!v.is_string())
            fail("\"" + join(path, key) + "\" should be a text");
        return v.get<std::string>();
    }
    static bool boolean(const json& obj, const std::string& key, const std::string& path)
    {
        const json& v = member(obj, key, path);
        if (!v.is_boolean())
            fail("\"" + join(path, key) + "\" should be true or false");
        return v.get<bool>();
    }
    static std::int64_t whole(const json& obj, const std::string& key, const std::string& path, std::int64_t lo,
                              std::int64_t hi)
    {
        const json& v = member(obj, key, path);
        const std::string where = join(path, key);
        if (!v.is_number_integer())
            fail("\"" + where + "\" should be a whole number");
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
            fail("\"" + where + "\" is out of range");
        const std::int64_t n = v.get<std::int64_t>();
        if (n < lo || n > hi)
            fail("\"" + where + "\" is out of range");
        return n;
    }
    static std::int32_t int32(const json& obj, const std::string& key, const std::string& path)
    {
        return static_cast<std::int32_t>(whole(obj, key, path, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
    }
    static Ext number(const json& obj, const std::string& key, const std::string& path)
    {
        const std::string t = text(obj, key, path);
        const auto v = extFromHex(t);
        if (!v)
            fail("\"" + join(path, key) + "\" does not read as an 80-bit value");
        return *v;
    }
    // One of the given words.
    static std::size_t choice(const json& obj, const std::string& key, const std::string& path,
                              const std::vector<std::string>& words)
    {
        const std::string t = text(obj, key, path);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] == t)
                return i;
        fail("\"" + join(path, key) + "\" does not read: \"" + shown(t) + "\" is not a known value");
    }
    static std::string join(const std::string& path, const std::string& key)
    {
        return path.empty() ? shown(key) : path + "." + shown(key);
    }
    // A text from the file as a message quotes it: at most 40 bytes, cut
    // before a UTF-8 continuation byte.
};

std::vector<Period> readPeriods(const json& a, const std::string& where)
{
    if (!a.is_array())
        Reader::fail("\"" + where + "\" should be a list");
    std::vector<Period> periods;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& e = a[i];
        if (!e.is_object())
            Reader::fail("\"" + at + "\" should be an object");
        Reader::exactly(e, at, periodMembers);
        Period p;
        p.rate = Reader::number(e, "rate", at);
        p.years = Reader::int32(e, "years", at);
        p.payment = Reader::number(e, "payment", at);
        p.initial = Reader::number(e, "initial", at);
        p.salaryRaised = Reader::boolean(e, "salaryRaised", at);
        periods.push_back(p);
    }
    return periods;
}

// Builds the document while parsing, refusing at once what no plan holds, so
// that reading costs time in proportion to the file whatever it holds: an
// object with a member no plan has (a crafted file of many members would
// otherwise make every lookup slow), a member given twice, or nesting deeper
// than a plan's. Objects where a plan has a value are refused at their first
// member, so every object built is as small as the plan's own.
class JsonDocument {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    static constexpr int MaxDepth = 16;

    json root;
    // Why parsing stopped early; empty when it ran to the end.
    std::string refusal;
    enum class Stop { None, Syntax, TooLarge, TooDeep, Refused } stop = Stop::None;
    std::size_t errorByte = 0;

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(number_integer_t v) { return value(v); }
    bool number_unsigned(number_unsigned_t v) { return value(v); }
    bool number_float(number_float_t v, const string_t&) { return value(v); }
    bool string(string_t& v) { return value(std::move(v)); }
    bool binary(binary_t& v) { return value(std::move(v)); }

    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t& k)
    {
        Level& at = levels_.back();
        const std::string where = at.path.empty() ? shown(k) : at.path + "." + shown(k);
        if (!known(at.kind, k))
            return refuse("\"" + where + "\" is not part of a plan");
        for (const std::string& seen : at.seen)
            if (seen == k)
                return refuse("\"" + where + "\" appears twice");
        at.seen.push_back(k);
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e)
    {
        // The parser's only refusal besides bad syntax: a number beyond what
        // a double holds.
        stop = e.id == 406 ? Stop::TooLarge : Stop::Syntax;
        errorByte = position;
        return false;
    }

    // A text from the file as a message quotes it: at most 40 bytes, cut
    // before a UTF-8 continuation byte.
private:
    // Where a value stands in a plan, which says the members it may have.
    enum class Kind { Top, Boxes, Box, Checks, Figures, Figure, Window, State, Record, Periods, Period, Retirement,
                      Goal, YearByYear, Costs, PinnedCosts, Variation, Value };

    struct Level {
        json* node;
        Kind kind;
        std::string path;
        std::vector<std::string> seen;
    };

    static const std::vector<std::string>& membersOf(Kind kind)
    {
        static const std::vector<std::string> none;
        static const std::vector<std::string> top = topNames(PlanVersion);
        static const std::vector<std::string> figure{"kind", "value", "count"};
        static const std::vector<std::string> window = windowNames(PlanVersion);
        static const std::vector<std::string> state = [] {
            std::vector<std::string> names;
            for (const StateField& f : stateFields)
                names.push_back(f.name);
            names.push_back("PeriodYears");
            return names;
        }();
        static const std::vector<std::string> retirement = retirementNames(PlanVersion);
        switch (kind) {
        case Kind::Top: return top;
        case Kind::Boxes: return planBoxNames();
        case Kind::Box: return boxMembers;
        case Kind::Checks: return planCheckNames();
        case Kind::Figures: return TForm1::figureNames();
        case Kind::Figure: return figure;
        case Kind::Window: return window;
        case Kind::State: return state;
        case Kind::Record: return recordMembers;
        case Kind::Period: return periodMembers;
        case Kind::Retirement: return retirement;
        case Kind::Goal: return goalMembers;
        case Kind::YearByYear: return yearByYearMembers;
        case Kind::Costs: return costsMembers;
        case Kind::PinnedCosts: return pinnedCostsMembers;
        case Kind::Variation: return variationMembers;
        case Kind::Periods:
        case Kind::Value: break;
        }
        return none;
    }
    static bool known(Kind kind, const std::string& k)
    {
        for (const std::string& m : membersOf(kind))
            if (m == k)
                return true;
        return false;
    }
    // What the value under `k` of a `parent` is.
    static Kind childKind(Kind parent, const std::string& k)
    {
        switch (parent) {
        case Kind::Top:
            if (k == "boxes") return Kind::Boxes;
            if (k == "checks") return Kind::Checks;
            if (k == "figures") return Kind::Figures;
            if (k == "window") return Kind::Window;
            if (k == "state") return Kind::State;
            if (k == "record") return Kind::Record;
            if (k == "pinned") return Kind::Periods;
            if (k == "retirement") return Kind::Retirement;
            if (k == "goal") return Kind::Goal;
            if (k == "yearByYear") return Kind::YearByYear;
            if (k == "costs") return Kind::Costs;
            if (k == "pinnedCosts") return Kind::PinnedCosts;
            if (k == "variation") return Kind::Variation;
            return Kind::Value;
        case Kind::Boxes: return Kind::Box;
        case Kind::Figures: return Kind::Figure;
        case Kind::Record: return k == "periods" ? Kind::Periods : Kind::Value;
        case Kind::Periods: return Kind::Period;
        default: return Kind::Value;
        }
    }

    bool refuse(std::string why)
    {
        stop = Stop::Refused;
        refusal = std::move(why);
        return false;
    }

    // Where the next value goes: the root, the end of a list or the member
    // just named. Returns it with its place in the plan.
    std::pair<json*, Level> place(json&& v)
    {
        if (levels_.empty()) {
            root = std::move(v);
            return {&root, {&root, Kind::Top, "", {}}};
        }
        Level& at = levels_.back();
        if (at.node->is_array()) {
            const std::string path = at.path + "[" + std::to_string(at.node->size()) + "]";
            at.node->push_back(std::move(v));
            return {&at.node->back(), {&at.node->back(), childKind(at.kind, {}), path, {}}};
        }
        json& slot = (*at.node)[key_];
        slot = std::move(v);
        return {&slot, {&slot, childKind(at.kind, key_), at.path.empty() ? key_ : at.path + "." + key_, {}}};
    }

    template <class T> bool value(T&& v)
    {
        place(json(std::forward<T>(v)));
        return true;
    }
    bool open(json&& container)
    {
        if (static_cast<int>(levels_.size()) >= MaxDepth) {
            stop = Stop::TooDeep;
            return false;
        }
        auto [node, level] = place(std::move(container));
        levels_.push_back(std::move(level));
        return true;
    }
    bool close()
    {
        levels_.pop_back();
        return true;
    }

    std::vector<Level> levels_;
    std::string key_;
};

} // namespace

Plan readPlan(std::string_view bytes)
{
    if (bytes.size() > MaxPlanBytes)
        Reader::fail("it is larger than a plan can be (1 MiB)");
    JsonDocument doc;
    json::sax_parse(bytes.begin(), bytes.end(), &doc);
    switch (doc.stop) {
    case JsonDocument::Stop::Syntax:
        Reader::fail("it is damaged: not valid JSON at byte " + std::to_string(doc.errorByte));
    case JsonDocument::Stop::TooLarge:
        Reader::fail("it is damaged: it holds a number too large to read");
    case JsonDocument::Stop::TooDeep:
        Reader::fail("it is not a plan file (nested too deeply)");
    case JsonDocument::Stop::Refused:
    case JsonDocument::Stop::None:
        break;
    }
    // A refused member is told only once the file shows itself a plan of a
    // version this program reads: what it read of the file comes first.
    const json& j = doc.root;
    const auto format = j.is_object() ? j.find("format") : j.end();
    if (!j.is_object() || format == j.end() || *format != PlanFormat)
        Reader::fail("it is not a plan file");
    const auto found = j.find("version");
    if (found == j.end() || !found->is_number_integer())
        Reader::fail("its version is missing or not valid");
    const json& version = *found;
    if (version.is_number_unsigned() ? version.get<std::uint64_t>() > std::uint64_t(PlanVersion)
                                     : version.get<std::int64_t>() > PlanVersion)
        Reader::fail("it was written by a newer version of the program (plan version " + version.dump() +
                     "; this program reads version " + std::to_string(PlanVersion) + ")");
    // Every version this program reads is handled here by name: a later
    // layout adds its own branch rather than being guessed at. An earlier
    // one reads with today's defaults for the members it lacks.
    const std::int64_t v = version.get<std::int64_t>();
    switch (v) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        break;
    default: // below 1: never written
        Reader::fail("its version is missing or not valid");
    }
    if (doc.stop == JsonDocument::Stop::Refused)
        Reader::fail(doc.refusal);

    Reader::exactly(j, "", topNames(v));
    Plan p;
    {
        const json& boxes = Reader::object(j, "boxes", "", planBoxNames());
        for (const std::string& name : planBoxNames()) {
            const json& b = Reader::object(boxes, name, "boxes", boxMembers);
            const std::string where = "boxes." + name;
            PlanBox box{name, {}, 0};
            if (b.contains("textBytes")) {
                if (b.contains("text"))
                    Reader::fail("\"" + where + "\" holds both \"text\" and \"textBytes\"");
                const auto bytes = bytesOfHex(Reader::text(b, "textBytes", where));
                if (!bytes)
                    Reader::fail("\"" + where + ".textBytes\" does not read as bytes in hex");
                box.text = *bytes;
            } else {
                box.text = Reader::text(b, "text", where);
            }
            const std::string color = Reader::text(b, "color", where);
            const auto rgb = color.size() == 7 && color[0] == '#' ? valueOfHex(std::string_view(color).substr(1))
                                                                  : std::nullopt;
            if (!rgb)
                Reader::fail("\"" + where + ".color\" does not read as a colour #RRGGBB");
            box.color = static_cast<std::uint32_t>(*rgb);
            p.boxes.push_back(box);
        }
    }
    {
        const json& checks = Reader::object(j, "checks", "", planCheckNames());
        for (const std::string& name : planCheckNames())
            p.checks.push_back({name, Reader::boolean(checks, name, "checks")});
    }
    {
        const json& figures = Reader::object(j, "figures", "", TForm1::figureNames());
        for (const std::string& name : TForm1::figureNames()) {
            const std::string where = "figures." + name;
            const json& f = Reader::member(figures, name, "figures");
            if (!f.is_object())
                Reader::fail("\"" + where + "\" should be an object");
            Figure fig;
            fig.kind = static_cast<FigureKind>(
                Reader::choice(f, "kind", where, figureKindNames()));
            const bool hasValue = fig.kind == FigureKind::Fixed || fig.kind == FigureKind::Currency;
            const bool hasCount = fig.kind == FigureKind::Count;
            if (hasCount && name != "lbInvTm" && name != "LbPrcPwr")
                Reader::fail("\"" + where + ".kind\" is out of range: this figure holds no count");
            Reader::exactly(f, where,
                            hasValue   ? std::vector<std::string>{"kind", "value"}
                            : hasCount ? std::vector<std::string>{"kind", "count"}
                                       : std::vector<std::string>{"kind"});
            if (hasValue)
                fig.value = Reader::number(f, "value", where);
            if (hasCount)
                fig.count = Reader::int32(f, "count", where);
            p.figures.push_back(fig);
        }
    }
    {
        const json& w = Reader::object(j, "window", "", windowNames(v));
        p.width = static_cast<int>(Reader::whole(w, "width", "window", 480, 850));
        p.left = Reader::int32(w, "left", "window");
        p.top = Reader::int32(w, "top", "window");
        p.memoAlign = Reader::choice(w, "memoAlign", "window", {"none", "right"}) ? MemoAlign::Right
                                                                                   : MemoAlign::None;
        // Version 1 kept no focus: the salary box has it, as at the first show.
        if (v >= 2)
            p.focus = focusableNames()[Reader::choice(w, "focus", "window", focusableNames())];
        p.helpHidden = Reader::choice(w, "helpButton", "window", {"help", "hide"}) == 1;
    }
    {
        std::vector<std::string> names;
        for (const StateField& f : stateFields)
            names.push_back(f.name);
        names.push_back("PeriodYears");
        const json& s = Reader::object(j, "state", "", names);
        for (const StateField& f : stateFields)
            p.state.*f.member = Reader::number(s, f.name, "state");
        p.state.PeriodYears = Reader::int32(s, "PeriodYears", "state");
    }
    {
        const json& r = Reader::object(j, "record", "", recordMembers);
        p.periods = readPeriods(Reader::member(r, "periods", "record"), "record.periods");
        p.newChain = Reader::boolean(r, "newChain", "record");
    }
    {
        const json& pinned = Reader::member(j, "pinned", "");
        if (!pinned.is_null())
            p.pinned = readPeriods(pinned, "pinned");
    }
    {
        const json& r = Reader::object(j, "retirement", "", retirementNames(v));
        for (const RetirementMember& m : retirementMembers) {
            if (m.member.since > v)
                continue; // today's default
            if (m.text)
                p.retirement.*m.text = Reader::text(r, m.member.name, "retirement");
            else
                p.retirement.*m.flag = Reader::boolean(r, m.member.name, "retirement");
        }
    }
    {
        const json& g = Reader::object(j, "goal", "", goalMembers);
        const std::string input = Reader::text(g, "input", "goal");
        const auto named = goalInputNamed(input);
        if (!named)
            Reader::fail("\"goal.input\" does not read: \"" + shown(input) + "\" is not a known value");
        p.goal.input = *named;
        p.goal.kind = static_cast<GoalKind>(Reader::choice(g, "kind", "goal", goalKindNames()));
        p.goal.target = Reader::text(g, "target", "goal");
        p.goal.years = Reader::text(g, "years", "goal");
    }
    // Versions 1 and 2 kept no layout of the Year by Year window: today's.
    if (v >= 3) {
        const json& y = Reader::object(j, "yearByYear", "", yearByYearMembers);
        p.layout.chartShare = static_cast<std::int32_t>(Reader::whole(
            y, "chartShare", "yearByYear", YearByYearLayout::LeastShare, YearByYearLayout::MostShare));
        p.layout.part = static_cast<YearByYearPart>(Reader::choice(y, "part", "yearByYear", yearByYearPartNames()));
        // Version 3 had no fees-and-tax part to be in front, 4 no returns
        // that vary.
        const auto since = [](YearByYearPart part) {
            return part == YearByYearPart::ReturnsThatVary ? 5 : part == YearByYearPart::FeesAndTax ? 4 : 1;
        };
        if (since(p.layout.part) > v)
            Reader::fail("\"yearByYear.part\" is out of range");
    }
    // Earlier versions kept no costs: they open without them.
    if (v >= 4) {
        const json& c = Reader::object(j, "costs", "", costsMembers);
        p.costs.fee = Reader::text(c, "fee", "costs");
        p.costs.fixedFee = Reader::text(c, "fixedFee", "costs");
        p.costs.tax = Reader::text(c, "tax", "costs");
        p.costs.shown = Reader::boolean(c, "shown", "costs");
        const json& pc = Reader::object(j, "pinnedCosts", "", pinnedCostsMembers);
        p.pinnedCosts = {Reader::number(pc, "fee", "pinnedCosts"), Reader::number(pc, "fixedFee", "pinnedCosts"),
                         Reader::number(pc, "tax", "pinnedCosts")};
        const auto percent = [](Ext v) { return v >= 0 && v <= 100; };
        if (!percent(p.pinnedCosts.feePercent) || !(p.pinnedCosts.fixedFee >= 0) ||
            !percent(p.pinnedCosts.taxPercent))
            Reader::fail("\"pinnedCosts\" is out of range");
        // Without a pinned plan there are no pinned costs, and the writer keeps
        // them as zeros: a negative zero would not come back as it was read.
        const auto zero = [](Ext v) { return v == 0 && !std::signbit(v); };
        if (!p.pinned && !(zero(p.pinnedCosts.feePercent) && zero(p.pinnedCosts.fixedFee) &&
                           zero(p.pinnedCosts.taxPercent)))
            Reader::fail("\"pinnedCosts\" holds costs without a pinned plan");
    }
    // Earlier versions kept no returns that vary: they open with the part
    // hidden and its boxes as a new plan has them.
    if (v >= 5) {
        const json& r = Reader::object(j, "variation", "", variationMembers);
        p.variation.spread = Reader::text(r, "spread", "variation");
        p.variation.trials = Reader::text(r, "trials", "variation");
        p.variation.seed = Reader::text(r, "seed", "variation");
        p.variation.shown = Reader::boolean(r, "shown", "variation");
    }
    withoutFollowedTexts(p.retirement);
    checkAgainstTheWindow(p);
    return p;
}

void applyPlan(PlanDocument& document, const Plan& p)
{
    FormModel& form = document.window().form();
    const char32_t sep = form.locale().decimalSeparator;

    // Everything is made first; only then does the window change.
    std::vector<std::string> boxTexts;
    for (const PlanBox& b : p.boxes)
        boxTexts.push_back(neutralText(b.text, sep));
    std::vector<std::string> figureTexts;
    for (std::size_t i = 0; i < p.figures.size(); ++i) {
        const std::string& name = TForm1::figureNames()[i];
        try {
            figureTexts.push_back(document.window().figureText(name, p.figures[i], form.locale()));
        } catch (const Failure& f) {
            throw PlanError("the figure \"" + name + "\" cannot be shown (" + f.message() + ")");
        }
    }
    RetirementInputs retirement = p.retirement;
    withoutFollowedTexts(retirement);
    GoalInputs goal = p.goal;
    CostsInputs costs = p.costs;
    VariationInputs variation = p.variation;
    swapSeparators(retirement, goal, costs, variation, sep);
    Control* const focusTarget = form.find(p.focus);
    if (!focusTarget || !focusTarget->canFocus())
        throw PlanError("\"window.focus\" is not a control that takes the focus");

    for (std::size_t i = 0; i < p.boxes.size(); ++i) {
        Control& c = form.at(p.boxes[i].name);
        form.restoreContents(c, boxTexts[i], c.checked(), p.boxes[i].color);
    }
    for (const PlanCheck& ch : p.checks) {
        Control& c = form.at(ch.name);
        form.restoreContents(c, c.text(), ch.checked, c.color());
    }
    for (std::size_t i = 0; i < figureTexts.size(); ++i) {
        Control& c = form.at(TForm1::figureNames()[i]);
        form.restoreContents(c, figureTexts[i], c.checked(), c.color());
    }
    Control& help = document.window().bb_help;
    form.restoreContents(help, p.helpHidden ? "&Hide" : "&Help", false, help.color());
    form.setWidth(p.width);
    form.setLeft(p.left);
    form.setTop(p.top);
    form.setMemoAlign(p.memoAlign);
    document.retirementInputs() = retirement;
    document.goalInputs() = goal;
    document.yearByYearLayout() = p.layout;
    document.costsInputs() = costs;
    document.variationInputs() = variation;
    document.restore(p.state, p.periods, p.newChain, p.pinned, p.figures, p.pinnedCosts);
    // Where it was: a box still being typed into runs its exit (and a spin
    // box its clamp) when it is left, as it would have.
    form.initialFocus(*focusTarget);
}

} // namespace tamsel
