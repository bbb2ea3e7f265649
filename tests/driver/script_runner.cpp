/*
 * Drives the calculator's plan window from a text script and writes what a user would see as plain
 * lines. runScript feeds the input line by line to a ScriptSession, whose Runner splits a line
 * into words, checks its form and then acts on the PlanDocument that `start` creates. Most
 * commands need that plan and are refused before it exists. Two sorts of error are kept apart: a
 * malformed script line throws BadLine and ends the run, while a bad figure in a well-formed line
 * is printed as output and the script goes on. Costs and variation stay in the plan, so later
 * commands work with what earlier ones set.
 */
#include "script_runner.h"

#include "calc/plan/costs.h"
#include "calc/numbers/failure.h"
#include "calc/form/form_model.h"
#include "calc/plan/goal.h"
#include "calc/numbers/numtext.h"
#include "calc/texts/plan_file.h"
#include "calc/plan/retirement.h"
#include "calc/plan/plan_document.h"
#include "calc/plan/varying.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tamsel {

namespace {

using BadLine = BadScriptLine;

// Modal boxes are printed and answered OK at once (and passed on to `also`).
class PrintedBoxes : public ModalBoxes {
public:
    // `also` may be null. Neither it nor the stream is owned here, so both must outlive this
    // object.
    PrintedBoxes(std::ostream& out, ModalBoxes* also) : out_(out), also_(also) {}
    void showError(const std::string& text) override
    {
        out_ << "error: " << text << '\n';
        if (also_)
            also_->showError(text);
    }
    void showInformation(const std::string& text, int left, int top) override
    {
        // The position is passed on but not printed, so the script's output does not depend on
        // where the box would stand.
        out_ << "info: " << text << '\n';
        if (also_)
            also_->showInformation(text, left, top);
    }
    void showAbout() override
    {
        out_ << "about: shown\n";
        if (also_)
            also_->showAbout();
    }
    void beep() override
    {
        out_ << "beep\n";
        if (also_)
            also_->beep();
    }

private:
    std::ostream& out_;
    ModalBoxes* also_;
};

// Keeps what the screen would: whether the focused box's text is selected,
// and whether the window was closed (after `leaving`, the question the
// program asks first).
class Screen : public FormObserver {
public:
    // Entering by keyboard selects the text of the box and entering by mouse does not. typeChar
    // reads this flag to decide between replacing and appending.
    void focusChanged(Control&, FocusHow how) override { selected = how == FocusHow::Keyboard; }
    void closeRequested() override
    {
        // The question is asked before `closed` is set. Nothing here sets `closed` back to false,
        // so the session counts as ended from then on.
        if (leaving)
            leaving();
        closed = true;
    }
    bool selected = false;
    bool closed = false;
    std::function<void()> leaving;
};

// Takes the text only as a whole: "12x" stops at the x and fails the pointer test, while an empty
// text or a value too large for long long fails through `ec`. A leading plus sign or blank is
// refused too, as from_chars skips neither.
std::optional<long long> parseInt(std::string_view s)
{
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

std::string hexColor(std::uint32_t rgb)
{
    // Just room for '#', six digits and the closing zero, so 0xFF gives "#0000FF". A value above
    // 0xFFFFFF would lose its last digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06" PRIX32, rgb);
    return buf;
}

// Script words end at spaces, so a word needs another way to hold one: `a\sb` reads as "a b". The
// word `\0` alone stands for the empty text, and a backslash before anything else is kept as
// written.
std::string unescape(std::string_view word)
{
    if (word == "\\0")
        return {};
    std::string s;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == 's') {
            s += ' ';
            ++i;
        } else {
            s += word[i];
        }
    }
    return s;
}

} // namespace

// Holds the state of one script run. The plan is missing until `start`; a locale or screen width
// given earlier is kept here and handed over then. The methods for single commands get all the
// words of the line, with the command itself as w[0], and most of them use plan_ without a test.
class ScriptSession::Runner {
public:
    Runner(std::ostream& out, ModalBoxes* also) : out_(out), boxes_(out, also) {}

    // Returns false when the window was closed: the program has ended.
    bool line(const std::string& text);
    // Null until `start` has run. The Runner keeps ownership.
    PlanDocument* plan() { return plan_.get(); }

private:
    void requireStarted(const std::string& command)
    {
        if (!plan_)
            throw BadLine{"'" + command + "' before 'start'"};
    }
    // Uses plan_ unchecked, so requireStarted must have passed before this is called.
    Control& control(std::string_view name)
    {
        if (Control* c = plan_->window().form().find(name))
            return *c;
        throw BadLine{"unknown control '" + std::string(name) + "'"};
    }
    FormModel& form() { return plan_->window().form(); }

    void locale(const std::vector<std::string_view>& words);
    void start();
    void typeChar(Control& c, char32_t ch);
    void typeText(Control& c, std::string_view text);
    void key(std::string_view k);
    void print(std::string_view what);
    void state();
    void schedule();
    void drawdown(const std::vector<std::string_view>& words);
    void incomeTo(const std::vector<std::string_view>& words);
    void goal(const std::vector<std::string_view>& words);
    void costs(const std::vector<std::string_view>& words);
    void vary(const std::vector<std::string_view>& words);
    void lasts(const std::vector<std::string_view>& words);
    std::string bandText(const Band& band)
    {
        // `low` is tested for all three: a band is taken to hold either every figure or none, and
        // the other two are read without a test of their own.
        if (!band.low)
            return "low -, middle -, high -";
        return "low " + fixed(*band.low) + ", middle " + fixed(*band.middle) + ", high " + fixed(*band.high);
    }
    // Figures follow the locale of the running form, not settings_, so this too needs a started
    // plan.
    std::string fixed(Ext v) { return fixedText(v, form().locale()); }
    // Before the plan on show is left: the question about unsaved changes
    // when the program would ask it, answered Discard.
    void askBeforeLeaving()
    {
        if (hasUnsavedChanges(*plan_))
            out_ << "ask: " << unsavedChangesQuestion(plan_->path()) << '\n';
    }

    std::ostream& out_;
    PrintedBoxes boxes_;
    Screen screen_;
    LocaleSettings settings_;
    int screenWidth_ = 1920;
    // Declared last so that it is destroyed first, while boxes_ and screen_, which were handed to
    // it, still exist.
    std::unique_ptr<PlanDocument> plan_;
};

void ScriptSession::Runner::locale(const std::vector<std::string_view>& w)
{
    // Six words are the command and its five arguments. The count is tested here, before any w[i]
    // is read, because line() does not check it for this command.
    if (w.size() != 6)
        throw BadLine{"'locale' takes DEC THOU SYMBOL POS NEG"};
    const auto pos = parseInt(w[4]);
    const auto neg = parseInt(w[5]);
    if (!pos || *pos < 0 || *pos > 3)
        throw BadLine{"positive currency format must be 0 to 3"};
    if (!neg || *neg < 0)
        throw BadLine{"negative currency format must be a whole number from 0"};
    // The settings are built in a local copy after the checks, so a refused line leaves the old
    // locale whole.
    LocaleSettings s;
    s.decimalSeparator = separatorOrDefault(fromUtf8(unescape(w[1])), U'.');
    s.thousandSeparator = separatorOrDefault(fromUtf8(unescape(w[2])), U',');
    s.currencySymbol = unescape(w[3]);
    s.positiveCurrencyFormat = static_cast<int>(*pos);
    // Larger formats are held at 15. The limit is applied before the cast, since a value such as
    // 4294967297 does not fit a 32-bit int and could otherwise turn into a small, valid-looking
    // format.
    s.negativeCurrencyFormat = static_cast<int>(std::min<long long>(*neg, 15));
    // Kept for a later `start`; a form that is already running gets the same settings at once.
    settings_ = s;
    if (plan_)
        form().setLocale(s);
}

void ScriptSession::Runner::start()
{
    if (plan_)
        throw BadLine{"'start' given twice"};
    plan_ = std::make_unique<PlanDocument>(boxes_, settings_);
    // The observer, the leaving question and the screen width are in place before create() and
    // show(), so whatever the form reports while it comes up already reaches screen_.
    form().setObserver(&screen_);
    // The lambda keeps `this`, so a Runner must stay at one address. ScriptSession holds it by
    // pointer, which sees to that.
    screen_.leaving = [this] { askBeforeLeaving(); };
    form().setScreenWidth(screenWidth_);
    plan_->window().create();
    plan_->window().show();
}

// One key press in a box. The order of the tests matters: a read-only box or a memo swallows the
// key silently, a key the form refuses beeps, and a control character that is accepted still
// changes no text.
void ScriptSession::Runner::typeChar(Control& c, char32_t ch)
{
    if (c.kind() == ControlKind::Memo || c.readOnly())
        return;
    if (!form().acceptsKey(c, ch)) {
        form().boxes().beep();
        return;
    }
    if (ch < 0x20)
        return; // a control key edits nothing here
    const std::string typed = toUtf8(ch);
    // With "100" selected, typing 2 and then 5 gives "2" and then "25", because the first
    // character uses up the selection. With nothing selected the same keys give "1002" and
    // "10025".
    const std::string next = screen_.selected ? typed : c.text() + typed;
    screen_.selected = false;
    form().edit(c, next);
}

void ScriptSession::Runner::typeText(Control& c, std::string_view text)
{
    // Goes by code points, not bytes, so a character of several UTF-8 bytes is one key press. The
    // form sees an edit after each accepted character, as with real typing.
    for (char32_t ch : fromUtf8(std::string(text)))
        typeChar(c, ch);
}

// Sends one named key to whatever has the focus. A known key that means nothing to that control is
// ignored; only a name that is no key at all is a bad script line.
void ScriptSession::Runner::key(std::string_view k)
{
    Control* f = form().focused();
    const bool pressable = f && (f->kind() == ControlKind::Button || f->kind() == ControlKind::Check);
    auto isLetter = [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); };
    if (k == "Tab") {
        form().tab();
    } else if (k == "Up" || k == "Down") {
        if (f && f->kind() == ControlKind::Spin)
            form().step(*f, k == "Up" ? 1 : -1);
    } else if (k == "Space") {
        if (pressable)
            form().activate(*f);
        else if (f && f->isTextBox())
            typeChar(*f, U' ');
    } else if (k == "Enter") {
        // The return key goes through the form's key check and may beep. It never edits, since
        // typeChar drops characters below 0x20.
        if (f && f->kind() == ControlKind::Spin)
            typeChar(*f, U'\r');
    } else if (k == "Esc") {
        // No cancel button: nothing happens.
    } else if (k.size() == 5 && k.substr(0, 4) == "Alt+" && isLetter(k[4])) {
        // With Alt the letter goes to the form whatever has the focus. Without Alt, below, it acts
        // as a mnemonic only on a button or check box and is plain typing in a text box.
        form().mnemonic(static_cast<char32_t>(k[4]));
    } else if (k.size() == 1 && isLetter(k[0])) {
        if (pressable)
            form().mnemonic(static_cast<char32_t>(k[0]));
        else if (f && f->isTextBox())
            typeChar(*f, static_cast<char32_t>(k[0]));
    } else {
        throw BadLine{"unknown key '" + std::string(k) + "'"};
    }
}

void ScriptSession::Runner::print(std::string_view what)
{
    const auto dot = what.find('.');
    // Without a dot, `dot` is npos and the name is the whole word. "Form1" is handled before the
    // lookup because the window is not searched for among its own controls.
    const std::string_view name = what.substr(0, dot);
    if (name == "Form1") {
        if (dot == std::string_view::npos) {
            out_ << "Form1: \"Tamsel Saver Calculator\"\n";
            return;
        }
        const std::string_view prop = what.substr(dot + 1);
        if (prop == "Width")
            out_ << "Form1.Width: " << form().width() << '\n';
        else if (prop == "Left")
            out_ << "Form1.Left: " << form().left() << '\n';
        else if (prop == "Top")
            out_ << "Form1.Top: " << form().top() << '\n';
        else
            throw BadLine{"unknown property 'Form1." + std::string(prop) + "'"};
        return;
    }
    Control& c = control(name);
    if (dot == std::string_view::npos) {
        if (c.kind() == ControlKind::Check)
            out_ << c.name() << ": " << (c.checked() ? "checked" : "unchecked") << '\n';
        else
            out_ << c.name() << ": \"" << c.text() << "\"\n";
        return;
    }
    const std::string_view prop = what.substr(dot + 1);
    // A property is answered only for the kind of control it belongs to, so asking a label for its
    // Value is a bad script line, not an empty answer.
    if (prop == "Value" && c.kind() == ControlKind::Spin)
        out_ << c.name() << ".Value: " << form().value(c) << '\n';
    else if (prop == "Color" && c.isTextBox())
        out_ << c.name() << ".Color: " << hexColor(c.color()) << '\n';
    else if (prop == "Align" && c.kind() == ControlKind::Memo)
        out_ << c.name() << ".Align: " << (form().memoAlign() == MemoAlign::Right ? "right" : "none") << '\n';
    else if (prop == "Caption" && !c.isTextBox() && c.kind() != ControlKind::Memo)
        out_ << c.name() << ".Caption: \"" << c.text() << "\"\n";
    else
        throw BadLine{"unknown property '" + std::string(what) + "'"};
}

// Prints the calculator's raw fields, without the locale or rounding to cents, so that differences
// hidden by the boxes show up.
void ScriptSession::Runner::state()
{
    const Calculator& s = plan_->window().state();
    const std::pair<const char*, long double> fields[] = {
        {"Salary", s.Salary},
        {"EmployeeContrib", s.EmployeeContrib},
        {"GovtContrib", s.GovtContrib},
        {"TotalInvest", s.TotalInvest},
        {"KickstartAmt", s.KickstartAmt},
        {"InitialValue", s.InitialValue},
        {"FundRate", s.FundRate},
        {"FundValue", s.FundValue},
        {"InflationFactor", s.InflationFactor},
    };
    char buf[64];
    for (const auto& [field, v] : fields) {
        // 21 significant digits are enough to tell any two 80-bit long doubles apart. Sign, point
        // and exponent included, the text stays well below the 64 characters of the buffer.
        std::snprintf(buf, sizeof buf, "%.21Lg", v);
        out_ << field << ": " << buf << '\n';
    }
    out_ << "PeriodYears: " << s.PeriodYears << '\n';
}

void ScriptSession::Runner::schedule()
{
    const Schedule shown = plan_->schedule();
    if (shown.rows.empty()) {
        out_ << "schedule: empty\n";
        return;
    }
    const LocaleSettings& locale = form().locale();
    // A figure that could not be worked out prints as "-", so the row and its year still appear.
    auto text = [&](const std::optional<Ext>& v) { return v ? fixedText(*v, locale) : std::string("-"); };
    for (const ScheduleRow& row : shown.rows)
        out_ << row.year << ": paid " << text(row.paidToDate) << ", value " << text(row.value) << ", today "
             << text(row.today) << '\n';
    if (shown.cut)
        out_ << "schedule: cut at " << MaxScheduleYears << " years\n";
}

void ScriptSession::Runner::drawdown(const std::vector<std::string_view>& w)
{
    // The fund is looked at before the words are read, so with no fund value a bad number in the
    // same line goes untold.
    const auto fund = fundAtRetirement(plan_->record().periods(), plan_->costs());
    if (!fund) {
        out_ << "drawdown: no fund value\n";
        return;
    }
    const auto rates = readRetirementRates(w[1], w[2], w[3], form().locale());
    if (!rates) {
        out_ << "drawdown: bad number\n";
        return;
    }
    // The qualifier is needed: inside this class the bare name would find the member function of
    // the same name.
    const Drawdown d = tamsel::drawdown(*fund, plan_->inflationBase(), *rates, plan_->costs());
    // The rows are printed whatever the end turns out to be, so years worked out before a failure
    // are still shown.
    for (const RetirementYear& y : d.years)
        out_ << y.k << ": year " << y.year << ", income " << fixed(y.paid) << " (today " << fixed(y.paidToday)
             << "), balance " << fixed(y.balance) << " (today " << fixed(y.balanceToday) << ")\n";
    switch (d.end) {
    case DrawdownEnd::RunsOut:
        // Reads the last row without a test, relying on a plan that runs out having at least the
        // year in which it does so.
        out_ << "drawdown: runs out in year " << d.years.back().k << " (year " << d.years.back().year
             << " from now)\n";
        break;
    case DrawdownEnd::LastsBeyond:
        out_ << "drawdown: lasts beyond " << MaxRetirementYears << " years\n";
        break;
    case DrawdownEnd::CannotCompute:
        out_ << "drawdown: cannot compute year " << d.failedYear << '\n';
        break;
    }
}

void ScriptSession::Runner::incomeTo(const std::vector<std::string_view>& w)
{
    const auto years = readRetirementYears(w[1]);
    if (!years) {
        out_ << "income-to: years must be 1 to " << MaxRetirementYears << '\n';
        return;
    }
    const auto fund = fundAtRetirement(plan_->record().periods(), plan_->costs());
    if (!fund) {
        out_ << "income-to: no fund value\n";
        return;
    }
    // The income is what is being sought, so "0" fills its place in the shared reader and only the
    // rate and the raise come from the line.
    const auto rates = readRetirementRates("0", w[2], w[3], form().locale());
    if (!rates) {
        out_ << "income-to: bad number\n";
        return;
    }
    const auto found = tamsel::incomeTo(*fund, plan_->inflationBase(), *years, *rates, plan_->costs());
    // Tested before the missing income, so that a fund eaten up by costs gets its own message
    // instead of "cannot compute".
    if (found.nothingLeft) {
        out_ << "income-to: nothing left after costs\n";
        return;
    }
    if (!found.income) {
        out_ << "income-to: cannot compute\n";
        return;
    }
    out_ << "income-to: " << *years << " years, " << fixed(found.income->today) << " today, first year "
         << fixed(found.income->first) << '\n';
}

void ScriptSession::Runner::goal(const std::vector<std::string_view>& w)
{
    // The line's form first (a bad script line), then its numbers in the
    // order written.
    static const std::string usage =
        "usage: goal NAME fund|today TARGET, or goal NAME income TARGET YEARS RATE RAISE";
    // Three words are the least that lets w[1] and w[2] be read. The exact count depends on the
    // kind and is checked once that is known.
    if (w.size() < 3)
        throw BadLine{usage};
    const std::optional<GoalInput> input = goalInputNamed(w[1]);
    if (!input)
        throw BadLine{"goal cannot solve for '" + std::string(w[1]) + "'"};
    GoalTarget target;
    const std::string_view kind = w[2];
    if (kind == "fund" || kind == "today")
        target.kind = kind == "fund" ? GoalKind::Fund : GoalKind::Today;
    else if (kind == "income")
        target.kind = GoalKind::Income;
    else
        throw BadLine{"unknown goal kind '" + std::string(kind) + "'"};
    // The command counts as a word: "goal NAME fund TARGET" has 4, and an income goal with its
    // years, rate and raise has 7.
    if (w.size() != (target.kind == GoalKind::Income ? 7u : 4u))
        throw BadLine{usage};
    // Comes after the checks of form, so a malformed line is reported as such even before `start`,
    // and ahead of form(), which needs the plan.
    requireStarted("goal");

    const LocaleSettings& locale = form().locale();
    // Turns the Failure thrown by the reader into an empty result. runScript catches only BadLine,
    // so an unreadable number would otherwise end the whole run instead of printing a message.
    auto number = [&](std::string_view text) -> std::optional<Ext> {
        try {
            return readNumber(text, locale);
        } catch (const Failure&) {
            return std::nullopt;
        }
    };
    const auto amount = number(w[3]);
    if (!amount) {
        out_ << "goal: bad number\n";
        return;
    }
    target.amount = *amount;
    if (target.kind == GoalKind::Income) {
        const auto years = readRetirementYears(w[4]);
        if (!years) {
            out_ << "goal: years must be 1 to " << MaxRetirementYears << '\n';
            return;
        }
        const auto rate = number(w[5]);
        // The raise is read only if the rate was readable, so the single test below covers both
        // and makes *rate valid as well.
        const auto raise = rate ? number(w[6]) : std::nullopt;
        if (!raise) {
            out_ << "goal: bad number\n";
            return;
        }
        target.years = *years;
        target.rates.ratePercent = *rate;
        target.rates.raisePercent = *raise;
    }

    // The goal is worked out under the costs last set by the `costs` command.
    target.costs = plan_->costs();
    const GoalResult r = reachGoal(*plan_, *input, target);
    auto figure = [&](const GoalTrial& t) { return t.figure ? fixed(*t.figure) : std::string("-"); };
    const std::string name(w[1]);
    switch (r.outcome) {
    case GoalOutcome::AlreadyReached:
        out_ << "goal: " << name << " already reaches " << fixed(target.amount) << " at " << r.value.text << '\n';
        break;
    // Prints two trials, the one found and the one in `below`, so that the script shows what both
    // inputs lead to. Their input texts are printed as the search gives them, not formatted again.
    case GoalOutcome::Reached:
        out_ << "goal: " << name << ' ' << r.value.text << " gives " << figure(r.value) << ", " << r.below.text
             << " gives " << figure(r.below) << '\n';
        break;
    case GoalOutcome::CannotReach:
        out_ << "goal: " << name << " cannot reach " << fixed(target.amount) << ", at most " << figure(r.value)
             << " at " << r.value.text << '\n';
        break;
    }
}

// Sets the costs of the plan and prints their effect. A line with a bad number or one out of range
// returns early and leaves the former costs in force.
void ScriptSession::Runner::costs(const std::vector<std::string_view>& w)
{
    const CostsReading reading = readCosts(w[1], w[2], w[3], form().locale());
    switch (reading.problem) {
    case CostsProblem::BadNumber:
        out_ << "costs: bad number\n";
        return;
    case CostsProblem::OutOfRange:
        out_ << "costs: out of range\n";
        return;
    case CostsProblem::None:
        break;
    }
    // The costs stay with the plan for later commands such as `drawdown`, `goal` or `vary`, even
    // when there turn out to be no years to print.
    plan_->setCosts(reading.costs);
    const std::vector<Period>& periods = plan_->record().periods();
    const CostsSchedule shown = computeCostsSchedule(periods, plan_->inflationBase(), plan_->costs());
    if (shown.rows.empty()) {
        out_ << "costs: no years\n";
        return;
    }
    auto text = [&](const std::optional<Ext>& v) { return v ? fixed(*v) : std::string("-"); };
    // The costs column is the difference of the amounts as shown in cents. With 0.125 before costs
    // and 0.114 after, it says 0.02, that is 0.13 less 0.11, and not the 0.01 of the raw
    // difference.
    for (const CostsRow& row : shown.rows)
        out_ << row.year << ": value " << text(row.value) << ", costs " << text(shownDifference(row.gross, row.value))
             << ", today " << text(row.today) << '\n';
    if (shown.cut)
        out_ << "costs: cut at " << MaxScheduleYears << " years\n";
    const CostsAtEnd end = costsAtEnd(periods, plan_->costs());
    // Fees and tax meet at the figure with tax only, so the parts add up: with 100.00 without
    // costs, 90.00 after tax only and 85.00 in the end, tax is 10.00, fees are 5.00, and 85 + 5 +
    // 10 is 100.
    out_ << "costs: fund " << text(end.value) << ", without costs " << text(end.gross) << ", fees "
         << text(shownDifference(end.taxOnly, end.value)) << ", tax " << text(shownDifference(end.gross, end.taxOnly))
         << '\n';
}

void ScriptSession::Runner::vary(const std::vector<std::string_view>& w)
{
    const VariationReading reading = readVariation(w[1], w[2], w[3], form().locale());
    switch (reading.problem) {
    case VariationProblem::BadNumber:
        out_ << "vary: bad number\n";
        return;
    case VariationProblem::OutOfRange:
        out_ << "vary: out of range\n";
        return;
    case VariationProblem::Trials:
        out_ << "vary: trials must be 1 to " << MaxTrials << '\n';
        return;
    case VariationProblem::Seed:
        out_ << "vary: seed must be 0 to 18446744073709551615\n";
        return;
    case VariationProblem::None:
        break;
    }
    // Stored first and then read back from the plan, so the variation() used on the next line is
    // known to be there. `lasts` depends on it later.
    plan_->setVariation(reading.variation);
    const Varied v = varyReturns(plan_->record().periods(), plan_->costs(), *plan_->variation());
    if (v.lastYear == 0) {
        out_ << "vary: no years\n";
        return;
    }
    for (const VaryYear& y : v.years)
        out_ << y.year << ": " << bandText(y.band) << '\n';
    if (v.cut)
        out_ << "vary: cut at " << MaxScheduleYears << " years\n";
    // The closing line takes its band from v.last and not from the printed rows, so it appears
    // even when the list was cut.
    out_ << "vary: year " << v.lastYear << ' ' << bandText(v.last) << "; plan "
         << (v.plan ? fixed(*v.plan) : std::string("-")) << '\n';
}

void ScriptSession::Runner::lasts(const std::vector<std::string_view>& w)
{
    // Needs an earlier `vary` in the same plan. Without one this is an ordinary message and not a
    // bad script line.
    if (!plan_->variation()) {
        out_ << "lasts: returns do not vary\n";
        return;
    }
    const auto years = readRetirementYears(w[4]);
    if (!years) {
        out_ << "lasts: years must be 1 to " << MaxRetirementYears << '\n';
        return;
    }
    const auto rates = readRetirementRates(w[1], w[2], w[3], form().locale());
    if (!rates) {
        out_ << "lasts: bad number\n";
        return;
    }
    const Lasts l =
        lastsReturns(plan_->record().periods(), plan_->inflationBase(), plan_->costs(), *plan_->variation(), *rates,
                     *years);
    // Both of these ends return here because the summary below reads the last row, which must
    // exist.
    if (l.end == LastsEnd::NoYears) {
        out_ << "lasts: no years\n";
        return;
    }
    if (l.end == LastsEnd::CannotCompute) {
        out_ << "lasts: cannot compute\n";
        return;
    }
    for (const LastsYear& y : l.years)
        out_ << y.k << ": year " << y.year << ", paying " << y.paying << ", " << bandText(y.band) << '\n';
    // The count in the last row is the number of trials still paying after all the years asked
    // for, which is what the closing share is about.
    const std::uint32_t k = l.years.back().paying;
    out_ << "lasts: " << k << " of " << plan_->variation()->trials << " trials pay " << *years << " years ("
         << shareText(k, plan_->variation()->trials, form().locale()) << ")\n";
}

// Runs one script line and returns false once the window is closed. The line is split twice:
// `rest` keeps a free text with its spaces, while `words` serves commands with a fixed form. A
// malformed line throws BadLine.
bool ScriptSession::Runner::line(const std::string& text)
{
    if (text.empty() || text[0] == '#')
        return true;
    // The command and the control name end at single spaces; a TEXT is the
    // rest of the line, taken literally.
    const auto sp1 = text.find(' ');
    const std::string command = text.substr(0, sp1);
    const std::string rest = sp1 == std::string::npos ? std::string() : text.substr(sp1 + 1);
    // These are views into `text`, good only during this call.
    std::vector<std::string_view> words;
    {
        std::string_view all(text);
        std::size_t from = 0;
        for (;;) {
            const auto sp = all.find(' ', from);
            // For the last word `sp` is npos and the huge length is cut at the end of the text.
            // "key Tab" gives "key" and "Tab"; two spaces in a row give an empty word between
            // them, so "key  Tab" counts as three and is refused.
            words.push_back(all.substr(from, sp - from));
            if (sp == std::string_view::npos)
                break;
            from = sp + 1;
        }
    }
    // The number includes the command itself.
    auto needWords = [&](std::size_t n, const char* usage) {
        if (words.size() != n)
            throw BadLine{"usage: " + std::string(usage)};
    };

    if (command == "locale") {
        locale(words);
        return true;
    }
    if (command == "screen") {
        needWords(2, "screen W");
        const auto w = parseInt(words[1]);
        // The range is tested on the long long, before the cast to int could change the value.
        if (!w || *w < 0 || *w > INT32_MAX)
            throw BadLine{"screen width must be a whole number"};
        screenWidth_ = static_cast<int>(*w);
        if (plan_)
            form().setScreenWidth(screenWidth_);
        return true;
    }
    if (command == "start") {
        needWords(1, "start");
        start();
        return !screen_.closed;
    }

    // Three ways to fill a box. `type` enters by mouse and adds at the end, `set` enters by
    // keyboard so that typing replaces the selected text, and `paste` puts the text in with a
    // single edit.
    if (command == "type" || command == "set" || command == "paste") {
        if (rest.empty())
            throw BadLine{"usage: " + command + " NAME TEXT"};
        requireStarted(command);
        const auto sp = rest.find(' ');
        Control& c = control(std::string_view(rest).substr(0, sp));
        const std::string arg = sp == std::string::npos ? std::string() : rest.substr(sp + 1);
        if (!c.isTextBox() && c.kind() != ControlKind::Memo)
            return true; // nothing to type into
        if (command == "type") {
            // A box that already has the focus is not entered again. If the form refuses to move
            // the focus, the text is dropped, since it would otherwise go to a box the user could
            // not have reached.
            if (form().focused() != &c && !form().enter(c, FocusHow::Mouse))
                return true;
            screen_.selected = false; // End: caret at the end, no selection
            typeText(c, arg);
        } else if (command == "set") {
            if (!form().enter(c, FocusHow::Keyboard))
                return true;
            // Typing no characters would leave the old text standing, so an empty `set` clears the
            // selected text with an edit of its own, as a delete key would.
            if (arg.empty()) {
                if (screen_.selected && !c.readOnly())
                    form().edit(c, "");
            } else {
                typeText(c, arg);
            }
        } else {
            if (!form().enter(c, FocusHow::Keyboard))
                return true;
            // A paste does not pass through typeChar: there is no check or beep for single
            // characters, and read-only has to be tested here.
            if (!c.readOnly()) {
                form().edit(c, arg);
                screen_.selected = false;
            }
        }
        return !screen_.closed;
    }

    if (command == "focus") {
        needWords(2, "focus NAME");
        requireStarted(command);
        form().enter(control(words[1]), FocusHow::Mouse);
        return true;
    }
    if (command == "click") {
        needWords(2, "click NAME");
        requireStarted(command);
        const std::string_view target = words[1];
        const auto dot = target.find('.');
        if (dot != std::string_view::npos) {
            Control& c = control(target.substr(0, dot));
            const std::string_view arrow = target.substr(dot + 1);
            // Only a spin box has arrows, so "NAME.up" on another control is treated as an unknown
            // control.
            if (c.kind() != ControlKind::Spin || (arrow != "up" && arrow != "down"))
                throw BadLine{"unknown control '" + std::string(target) + "'"};
            // The press focuses the box; the step comes on release.
            if (form().focused() != &c && !form().enter(c, FocusHow::Mouse))
                return true;
            form().step(c, arrow == "up" ? 1 : -1);
            return true;
        }
        Control& c = control(target);
        // Buttons and check boxes act on the click; any other control is only offered the focus.
        // The click may close the window, hence the test of `closed` in the return.
        if (c.kind() == ControlKind::Button || c.kind() == ControlKind::Check)
            form().click(c);
        else
            form().enter(c, FocusHow::Mouse);
        return !screen_.closed;
    }
    if (command == "key") {
        needWords(2, "key KEY");
        requireStarted(command);
        key(words[1]);
        return !screen_.closed;
    }
    if (command == "print") {
        needWords(2, "print NAME");
        requireStarted(command);
        print(words[1]);
        return true;
    }
    if (command == "focused") {
        needWords(1, "focused");
        requireStarted(command);
        const Control* f = form().focused();
        // With nothing focused the line still appears, with an empty name.
        out_ << "focus: " << (f ? f->name() : std::string()) << '\n';
        return true;
    }
    if (command == "state") {
        needWords(1, "state");
        requireStarted(command);
        state();
        return true;
    }
    if (command == "schedule") {
        needWords(1, "schedule");
        requireStarted(command);
        schedule();
        return true;
    }
    // Not in the table below because its number of words depends on the kind of goal. It checks
    // its own form and the start.
    if (command == "goal") {
        goal(words);
        return true;
    }
    // The commands of the later parts: a fixed number of words, after start.
    struct WordsCommand {
        const char* name;
        std::size_t words;
        const char* usage;
        void (Runner::*run)(const std::vector<std::string_view>&);
    };
    static const WordsCommand wordsCommands[] = {
        {"drawdown", 4, "drawdown INCOME RATE RAISE", &Runner::drawdown},
        {"income-to", 4, "income-to YEARS RATE RAISE", &Runner::incomeTo},
        {"vary", 4, "vary SPREAD TRIALS SEED", &Runner::vary},
        {"lasts", 5, "lasts INCOME RATE RAISE YEARS", &Runner::lasts},
        {"costs", 4, "costs FEE FIXED TAX", &Runner::costs},
    };
    for (const WordsCommand& c : wordsCommands) {
        if (command == c.name) {
            // The methods in the table read w[1] and onward and use plan_ without checks of their
            // own, so both tests must come before the call. A new entry has to give a count that
            // covers every word its method reads.
            needWords(c.words, c.usage);
            requireStarted(command);
            (this->*c.run)(words);
            return true;
        }
    }
    if (command == "plan") {
        // PATH is the rest of the line, taken literally.
        const auto sp = rest.find(' ');
        const std::string verb = rest.substr(0, sp);
        const std::string path = sp == std::string::npos ? std::string() : rest.substr(sp + 1);
        if ((verb != "save" && verb != "open") || path.empty())
            throw BadLine{"usage: plan save PATH, or plan open PATH"};
        requireStarted(command);
        // A plan file that cannot be saved or opened is part of the program's normal behaviour, so
        // it is printed and the script goes on.
        try {
            if (verb == "save") {
                savePlanFile(*plan_, path);
                out_ << "plan: saved\n";
            } else {
                // Asked while the plan on show still has its changes, so the question is printed
                // even if the open then fails.
                askBeforeLeaving();
                openPlanFile(*plan_, path);
                out_ << "plan: opened\n";
            }
        } catch (const PlanError& e) {
            out_ << "plan: error: " << e.what() << '\n';
        }
        return true;
    }
    if (command == "move") {
        needWords(3, "move LEFT TOP");
        requireStarted(command);
        const auto l = parseInt(words[1]);
        const auto t = parseInt(words[2]);
        // Unlike the screen width, a position may be negative. Both values are checked before
        // either is set, so a refused line moves nothing.
        if (!l || !t || *l < INT32_MIN || *l > INT32_MAX || *t < INT32_MIN || *t > INT32_MAX)
            throw BadLine{"move takes two whole numbers"};
        form().setLeft(static_cast<int>(*l));
        form().setTop(static_cast<int>(*t));
        return true;
    }
    throw BadLine{"unknown command '" + command + "'"};
}

ScriptSession::ScriptSession(std::ostream& out, ModalBoxes* alsoShow)
    : runner_(std::make_unique<Runner>(out, alsoShow))
{
}

// Defined here, where Runner is a complete type, because the unique_ptr has to be able to delete
// it.
ScriptSession::~ScriptSession() = default;

bool ScriptSession::line(const std::string& text) { return runner_->line(text); }

PlanDocument* ScriptSession::plan() { return runner_->plan(); }

// Returns 0 when the script ran to its end or the window was closed, and 2 at the first bad line.
// In the last two cases the lines after it are not run. Empty input gives 0.
int runScript(std::istream& in, std::ostream& out, std::ostream& err)
{
    std::stringstream whole;
    whole << in.rdbuf();
    ScriptSession runner(out);
    std::string text;
    int number = 0;
    while (std::getline(whole, text)) {
        // Blank and comment lines are counted too, so the number in an error message matches the
        // line in the script.
        ++number;
        // Takes off the carriage return of a "\r\n" line end, which would otherwise become part of
        // the last word or of a typed text.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        try {
            if (!runner.line(text))
                break; // the main window closed: the program has ended
        } catch (const BadLine& bad) {
            // Flushed before the error is written, so that where both streams end up in one place
            // the output of the earlier lines comes first.
            out.flush();
            err << "line " << number << ": " << bad.problem << '\n';
            return 2;
        }
    }
    out.flush();
    return 0;
}

} // namespace tamsel
