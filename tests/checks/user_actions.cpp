#include "user_actions.h"

#include "number_checks.h"
#include "script_runner.h"

#include "calc/numbers/ext80.h"
#include "calc/numbers/failure.h"
#include "calc/form/finance.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/retirement.h"
#include "calc/plan/schedule.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>

namespace tamsel::checks {

namespace {

// A name listed more than once comes up more often.
const char* const TextBoxes[] = {"le_Salary", "le_Salary", "le_Salary", "se_rke", "se_rkr", "le_GvtPA",
                                 "LE_YINV", "LE_YINV", "le_PVal", "le_PVal", "se_Rate", "se_Rate",
                                 "se_time", "se_time", "se_IRate", "se_IRate", "le_empe", "le_ERR",
                                 "le_EmpCont", "MemHelp"};
// BBExit is left out: closing the window ends the session.
const char* const Pressables[] = {"BtnCalc", "BtnCalc", "BtnCalc", "cbx_Rinvest", "cbx_Rinvest", "CbxAutRaise",
                                  "CbxGvt", "cbKick", "bb_help", "BtAbt", "LbFndRt", "GroupBox1", "lbl_Anuity"};
const char* const Spins[] = {"se_rke", "se_rkr", "se_Rate", "se_time", "se_IRate"};
const char* const Keys[] = {"Tab", "Tab", "Tab", "Up", "Down", "Space", "Enter", "Esc", "Alt+C", "Alt+C",
                            "Alt+H", "Alt+A", "Alt+X", "c", "h", "x"};
const char* const Texts[] = {
    "", "0", "5", "-", "+", ".", ",", "100", "-100", "4.5", "30", "150", "1e9", "1e4000", "-1e4000", "1e-5000",
    "abc", "$10", "$500.00", "0x7fffffff", "$7fffffff", "2147483647", "-2147483648", "2147483648", " 7 ",
    "99999999999999999", "99999999999999.9", "1234567890123.456", "2.675", "0.005", "-0.005", "40000",
    "40000.00", "40,000.00", "40000,00", "4e4", "1.18973149535723176502e+4932", "3.6451995318824746025e-4951",
    "1E14", "0.00", "-0", "e5", "5e", "5.", "1e+", "12 3", "-.", ".e5", " , ", "..", "\xef\xbf\xbd", "\xff\xfe", "\xd9\xab"};
// The retirement phase's texts: the usual figures, the limits (-100% stops
// the growth; 0 and 1001 years are refused), both decimal separators, sizes
// that overflow, and texts that do not read.
const char* const RetirementYears[] = {"1", "2", "3", "10", "25", "25", "40", "100", "999", "1000",
                                       "0", "1001", "0025", "abc", "", "-5"};
const char* const Percents[] = {"4", "4", "3", "3", "0", "5", "2.5", "2,5", "20", "-100", "-150", "-99.9",
                                "100", "1e4000", "-5", "abc", "", "1.5"};
const char* const Incomes[] = {"0", "1000", "3850.37", "3850,37", "20000", "1e6", "-500", "1e4900", "abc", ""};
// Separators as locales have them, and some that none has.
const char32_t Separators[] = {U'.', U',', U'.', U',', U' ', U'\u00a0', U'\'', U'\u066b', U'\u066c', U'\u2019',
                               U'\u00b7', U'e', U'1', U'-', U'+', U'\u202f', U'$', U'\U0001F4B0', U'\u00e9'};
const char* const Symbols[] = {"$", "", "\xe2\x82\xac", "kr", " $ ", "US$", "CHF", "\xe2\x82\xb9", "-", "(", "1",
                               "\xd8\xac\xd9\x85"};

template <std::size_t N>
const char* pick(ByteSource& in, const char* const (&list)[N])
{
    return list[in.below(N)];
}

// Bytes for a text, none of them ending the script line.
std::string rawText(ByteSource& in, std::size_t most)
{
    std::string s;
    const std::size_t n = in.below(most + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = static_cast<char>(in.byte());
        s += c == '\n' || c == '\r' ? ' ' : c;
    }
    return s;
}

std::string decodeText(ByteSource& in)
{
    switch (in.below(8)) {
    case 0: return rawText(in, 24);
    case 1: { // digits with a separator and an exponent here and there
        std::string s;
        const std::size_t n = 1 + in.below(22);
        for (std::size_t i = 0; i < n; ++i) {
            const auto b = in.byte();
            s += b < 200 ? static_cast<char>('0' + b % 10) : ".,e- "[b % 5];
        }
        return s;
    }
    case 2: { // the fixed text of any value, as a user would copy it
        Ext v;
        unsigned char bytes[sizeof(Ext)] = {};
        for (std::size_t i = 0; i < 10; ++i)
            bytes[i] = in.byte();
        std::memcpy(&v, bytes, sizeof v);
        return fixedText(v, LocaleSettings{});
    }
    default: return pick(in, Texts);
    }
}

// One word of a retirement command: a text of the list most of the time,
// else any text with its spaces taken out (a space would end the word).
template <std::size_t N>
std::string decodeWord(ByteSource& in, const char* const (&list)[N])
{
    if (in.below(4) != 0)
        return pick(in, list);
    std::string s = decodeText(in);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// A symbol for the script: spaces written as "\s", nothing that ends a line.
std::string decodeSymbol(ByteSource& in)
{
    if (in.below(4) != 0)
        return pick(in, Symbols);
    std::string s = rawText(in, 6);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

// The same 80-bit value, to the last bit (the padding of a long double is not
// part of it).
bool sameBits(Ext a, Ext b) { return std::memcmp(&a, &b, 10) == 0; }

std::string shown(const std::optional<Ext>& v) { return v ? showValue(*v) : std::string("a failure"); }

std::string escaped(const std::string& word)
{
    if (word.empty())
        return "\\0";
    std::string s;
    for (char c : word)
        s += c == ' ' ? std::string("\\s") : std::string(1, c);
    return s;
}

} // namespace

std::int32_t ByteSource::int32()
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | byte();
    return static_cast<std::int32_t>(v);
}

LocaleSettings decodeLocale(ByteSource& in)
{
    LocaleSettings l;
    l.decimalSeparator = Separators[in.below(std::size(Separators))];
    l.thousandSeparator = Separators[in.below(std::size(Separators))];
    l.currencySymbol = decodeSymbol(in);
    l.positiveCurrencyFormat = static_cast<int>(in.below(4));
    l.negativeCurrencyFormat = static_cast<int>(in.below(16)); // the driver reads higher codes as 15
    return l;
}

Action decodeAction(ByteSource& in)
{
    using K = Action::Kind;
    Action a;
    // Two of the 256 values of the choice read the schedule; they chose the
    // screen's width before, so older inputs play as they did unless they
    // hit one of them.
    const std::uint8_t choice = in.byte();
    if (choice == 0xdf || choice == 0xff) {
        a.kind = K::Schedule;
        return a;
    }
    // The retirement phase took two more values, the two the committed
    // corpus used least; its inputs were rewritten to the values of the same
    // action (102 to 70, 247 to 215: the action depends on the value modulo
    // 32), so they play exactly as before.
    if (choice == 102 || choice == 247) {
        a.kind = K::Drawdown;
        const bool income = in.below(2) == 0;
        a.name = income ? "income-to" : "drawdown";
        if (!income)
            a.words.push_back(decodeWord(in, Incomes));
        else if (in.below(3) == 0) {
            const int high = in.byte();
            a.words.push_back(std::to_string(1 + (high << 8 | in.byte()) % MaxRetirementYears));
        }
        else
            a.words.push_back(decodeWord(in, RetirementYears));
        a.words.push_back(decodeWord(in, Percents));
        a.words.push_back(decodeWord(in, Percents));
        return a;
    }
    const std::size_t kind = choice % 32;
    if (kind < 7) {
        a.kind = K::Type;
    } else if (kind < 10) {
        a.kind = K::Set;
    } else if (kind < 12) {
        a.kind = K::Paste;
    } else if (kind < 18) {
        a.kind = K::Click;
        a.name = pick(in, Pressables);
    } else if (kind < 22) {
        a.kind = K::Arrow;
        a.name = pick(in, Spins);
        a.text = in.below(2) ? "up" : "down";
    } else if (kind < 27) {
        a.kind = K::Key;
        a.name = pick(in, Keys);
    } else if (kind < 29) {
        a.kind = K::Focus;
        a.name = in.below(4) ? pick(in, TextBoxes) : pick(in, Pressables);
    } else if (kind < 30) {
        a.kind = K::Locale;
        a.locale = decodeLocale(in);
    } else if (kind < 31) {
        a.kind = K::Move;
        const std::int32_t places[] = {0, 100, -100, 1000, INT_MAX - 100, INT_MAX - 99, INT_MAX - 270,
                                       INT_MAX, INT_MIN, in.int32()};
        a.x = places[in.below(std::size(places))];
        a.y = places[in.below(std::size(places))];
    } else {
        a.kind = K::Screen;
        const std::int32_t widths[] = {1920, 0, 800, 1366, 3840, INT_MAX, in.int32() & INT_MAX};
        a.x = widths[in.below(std::size(widths))];
    }
    if (a.kind == K::Type || a.kind == K::Set || a.kind == K::Paste) {
        a.name = pick(in, TextBoxes);
        a.text = decodeText(in);
    }
    return a;
}

std::string Action::scriptLine() const
{
    using K = Kind;
    switch (kind) {
    case K::Type: return "type " + name + " " + text;
    case K::Set: return "set " + name + " " + text;
    case K::Paste: return "paste " + name + " " + text;
    case K::Click: return "click " + name;
    case K::Arrow: return "click " + name + "." + text;
    case K::Key: return "key " + name;
    case K::Focus: return "focus " + name;
    case K::Locale:
        return "locale " + escaped(toUtf8(locale.decimalSeparator)) + " " + escaped(toUtf8(locale.thousandSeparator)) +
               " " + escaped(locale.currencySymbol) + " " + std::to_string(locale.positiveCurrencyFormat) + " " +
               std::to_string(locale.negativeCurrencyFormat);
    case K::Move: return "move " + std::to_string(x) + " " + std::to_string(y);
    case K::Screen: return "screen " + std::to_string(x);
    case K::Schedule: return "schedule";
    case K::Drawdown: {
        std::string line = name;
        for (const std::string& w : words)
            line += " " + w;
        return line;
    }
    }
    return {};
}

// ---- the checker ----

FigureChecker::~FigureChecker() { detach(); }

void FigureChecker::detach()
{
    if (window_ && window_->form().observer() == this)
        window_->form().setObserver(next_);
    for (auto it = wrapped_.rbegin(); it != wrapped_.rend(); ++it)
        *it->first = std::move(it->second);
    wrapped_.clear();
    window_ = nullptr;
    plan_ = nullptr;
}

void FigureChecker::wrap(Control::Handler& handler, std::function<void()> before, std::function<void()> after,
                         std::function<void()> finally)
{
    if (!handler)
        return;
    wrapped_.emplace_back(&handler, handler);
    // A failure leaves through the inner handler: `after` runs only when it
    // ran to its end, `finally` either way.
    handler = [inner = handler, before = std::move(before), after = std::move(after), finally = std::move(finally)] {
        struct Last {
            const std::function<void()>& run;
            ~Last()
            {
                if (run)
                    run();
            }
        } last{finally};
        if (before)
            before();
        inner();
        if (after)
            after();
    };
}

void FigureChecker::attach(PlanDocument& plan)
{
    plan_ = &plan;
    window_ = &plan.window();
    TForm1& window = plan.window();
    for (const auto& c : window.form().controls()) {
        shownText_[c.get()] = c->text();
        writtenUnder_[c.get()] = {window.form().locale()};
    }
    next_ = window.form().observer();
    window.form().setObserver(this);

    // The events that run the contribution update.
    auto updated = [this] {
        contributionsLive_ = true;
        totalTyped_ = false; // the update computes the total again
    };
    wrap(window.le_Salary.onChange, nullptr, updated);
    wrap(window.se_rke.onChange, nullptr, updated);
    wrap(window.se_rkr.onChange, nullptr, updated);
    wrap(window.CbxGvt.onClick, nullptr, updated);
    wrap(window.LE_YINV.onExit, nullptr, [this] { totalTyped_ = true; });
    wrap(window.BtnCalc.onClick, [this] { calculationBegins(); }, [this] { calculated_ = true; },
         [this] { calculationEnds(); });
    // Ticking "Re Invest" makes the next period in the mode start a new chain.
    wrap(window.cbx_Rinvest.onClick, [this] { newChain_ = newChain_ || window_->cbx_Rinvest.checked(); }, nullptr);

    // A record from before the checker came is taken as it stands.
    periods_.clear();
    for (const Period& p : plan.record().periods()) {
        try {
            periods_.push_back({p.rate, p.years, p.payment, neg(FutureValue(p.rate, p.years, p.payment, p.initial))});
        } catch (const Failure& f) {
            problem(std::string("the record holds a period whose fund value fails with \"") + f.message() + "\"");
        }
    }

    // What the window showed before the checker came: a start that failed
    // leaves figures behind its state.
    settle(errors_ > 0);
}

void FigureChecker::problem(std::string what)
{
    if (problems_.size() < 20)
        problems_.push_back(std::move(what));
}

// The text a figure must show, from the state as it is now; `known` is
// false for controls whose text is not a figure.
std::string FigureChecker::expectedFigure(const Control& c, bool& known)
{
    TForm1& w = *window_;
    const Calculator& s = w.state();
    const LocaleSettings& l = w.form().locale();
    auto fixed = [&](Ext v) { return fixedText(v, l); };
    auto currency = [&](Ext v) { return currencyText(v, l); };
    known = true;
    const std::string& n = c.name();
    if (n == "le_empe")
        return currency(s.EmployeeContrib);
    if (n == "le_employer")
        return currency(mul(mul(Ext(w.form().value(w.se_rkr)), s.Salary), 0.01L));
    if (n == "le_GvtPA")
        return fixed(s.GovtContrib);
    if (n == "LE_YINV")
        return fixed(s.TotalInvest);
    if (n == "le_Salary")
        return fixed(s.Salary);
    if (n == "le_EmpCont")
        return currency(mul(Ext(s.PeriodYears), s.EmployeeContrib));
    if (n == "lbl_Anuity")
        return currency(s.FundValue);
    if (n == "LbRVAL")
        return currency(mul(s.FundValue, s.FundRate));
    if (n == "Lb1dr")
        return currency(div(1, s.InflationFactor));
    if (n == "LbFVR")
        return currency(div(s.FundValue, s.InflationFactor));
    if (n == "LbRtInc")
        return currency(div(mul(s.FundValue, s.FundRate), s.InflationFactor));
    if (n == "LbPrcPwr")
        return "Purchasing power in " + std::to_string(s.PeriodYears) + " years";
    if (n == "lbInvTm")
        return c.text().empty() ? "" : "Period " + std::to_string(s.PeriodYears) + " Yrs";
    if (n == "le_ERR") { // the return is not kept: its text must be a fixed text
        if (!separatorReadsBack(l))
            return c.text();
        try {
            return fixed(readNumber(c.text(), l));
        } catch (const Failure&) {
            return "a fixed text";
        }
    }
    if (c.kind() == ControlKind::Spin) { // the program writes whole numbers within the limits
        const std::int32_t v = w.form().value(c);
        return v >= c.minValue() && v <= c.maxValue() ? std::to_string(v) : "a number within the limits";
    }
    // le_PVal is written once with the fund value and then read back within
    // one Calculate: it is compared between actions only.
    known = false;
    return {};
}

void FigureChecker::compare(const Control& c, const std::function<std::string(const LocaleSettings&)>& expected)
{
    ++figures_;
    std::string first;
    try {
        for (const LocaleSettings& l : writtenUnder_[&c]) {
            const std::string e = expected(l);
            if (c.text() == e)
                return;
            if (first.empty())
                first = e;
        }
    } catch (const Failure& f) {
        first = std::string("nothing, as its figure fails with \"") + f.message() + "\"";
    }
    problem(c.name() + " shows \"" + c.text() + "\", expected \"" + first + "\"");
}

// The figures that follow the state at all times: each worked out from the
// state and the inputs by the formula that defines it, not taken from the
// field the handler wrote.
void FigureChecker::compareLiveFigures()
{
    TForm1& w = *window_;
    FormModel& f = w.form();
    const Calculator& s = w.state();
    auto notBeingEdited = [&](const Control& c) { return f.focused() != &c; };
    const Ext rke(f.value(w.se_rke));
    const Ext rkr(f.value(w.se_rkr));

    // The salary shows the value it was read as, unless a separator that
    // does not read back changed it on reading.
    bool readsBack = separatorReadsBack(f.locale());
    for (const LocaleSettings& l : writtenUnder_[&w.le_Salary])
        readsBack = readsBack && separatorReadsBack(l);
    for (Control* box : {&w.le_Salary, &w.le_PVal}) {
        const auto left = leftByFailure_.find(box);
        if (left != leftByFailure_.end()) {
            if (left->second == box->text())
                continue;
            leftByFailure_.erase(left);
        }
        if (!notBeingEdited(*box) || (box == &w.le_Salary && !readsBack))
            continue;
        const Ext v = box == &w.le_Salary ? s.Salary : s.InitialValue;
        compare(*box, [&](const LocaleSettings& l) { return fixedText(v, l); });
    }

    if (!contributionsLive_)
        return;
    // Contributions are whole percentages of the salary; the government
    // pays half the employee's, at most 521.43, when ticked.
    compare(w.le_empe, [&](const LocaleSettings& l) { return currencyText(mul(mul(rke, s.Salary), 0.01L), l); });
    compare(w.le_employer, [&](const LocaleSettings& l) { return currencyText(mul(mul(rkr, s.Salary), 0.01L), l); });
    if (notBeingEdited(w.le_GvtPA))
        compare(w.le_GvtPA, [&](const LocaleSettings& l) {
            const Ext half = mul(s.EmployeeContrib, 0.5L);
            return fixedText(!w.CbxGvt.checked() ? Ext(0) : half <= 521.43L ? half : 521.43L, l);
        });
    if (notBeingEdited(w.LE_YINV))
        compare(w.LE_YINV, [&](const LocaleSettings& l) {
            if (totalTyped_)
                return fixedText(s.TotalInvest, l);
            const Ext rates(iadd(f.value(w.se_rke), f.value(w.se_rkr)));
            return fixedText(add(mul(mul(rates, s.Salary), 0.01L), s.GovtContrib), l);
        });
}

// Right after a Calculate every projection figure is that of the state.
void FigureChecker::compareProjection()
{
    TForm1& w = *window_;
    FormModel& f = w.form();
    const Calculator& s = w.state();
    const LocaleSettings& l = f.locale();
    const CalculationStart& at = calculation_;
    // Written just now, under the settings in force.
    auto is = [&](const Control& c, const std::function<std::string()>& expected) {
        ++figures_;
        std::string e;
        try {
            e = expected();
        } catch (const Failure& failure) {
            e = std::string("nothing, as its figure fails with \"") + failure.message() + "\"";
        }
        if (c.text() != e)
            problem(c.name() + " shows \"" + c.text() + "\" after a Calculate, expected \"" + e + "\"");
    };

    try {
        // The year count adds up in re-investment mode; the rate is the
        // fund % box's text read as a number, in hundredths.
        const std::int32_t term = f.value(w.se_time);
        const std::int32_t years = at.reinvest ? iadd(at.periodYears, term) : term;
        if (s.PeriodYears != years)
            problem("PeriodYears is " + std::to_string(s.PeriodYears) + " after a Calculate, expected " +
                    std::to_string(years));
        if (const Ext rate = mul(readNumber(w.se_Rate.text(), l), 0.01L); !(s.FundRate == rate))
            problem("FundRate is " + showValue(s.FundRate) + " after a Calculate, expected " + showValue(rate));
        // (1 + inflation)^years by the whole-number power.
        const Ext factor = ipow(add(mul(Ext(f.value(w.se_IRate)), 0.01L), 1), s.PeriodYears);
        if (!(s.InflationFactor == factor))
            problem("InflationFactor is " + showValue(s.InflationFactor) + ", expected " + showValue(factor));
    } catch (const Failure& e) {
        problem(std::string("a Calculate ran to its end where its formulas fail with \"") + e.message() + "\"");
        return;
    }

    const Ext factor = s.InflationFactor;
    is(w.lbl_Anuity, [&] { return currencyText(s.FundValue, l); });
    is(w.LbRVAL, [&] { return currencyText(mul(s.FundValue, s.FundRate), l); });
    // The employee's total uses the contribution as the Calculate began: a
    // raise at its end comes after.
    is(w.le_EmpCont, [&] { return currencyText(mul(Ext(s.PeriodYears), at.employeeContrib), l); });
    is(w.LbPrcPwr, [&] { return "Purchasing power in " + std::to_string(s.PeriodYears) + " years"; });
    is(w.Lb1dr, [&] { return currencyText(div(1, factor), l); });
    is(w.LbFVR, [&] { return currencyText(div(s.FundValue, factor), l); });
    is(w.LbRtInc, [&] { return currencyText(div(mul(s.FundValue, s.FundRate), factor), l); });
    is(w.lbInvTm, [&] { return at.reinvest ? "Period " + std::to_string(s.PeriodYears) + " Yrs" : std::string(); });
    if (!separatorReadsBack(l))
        return;
    is(w.le_ERR, [&] { return fixedText(readNumber(w.le_ERR.text(), l), l); });
    if (at.reinvest) // the fund value, to the cent, starts the next period
        is(w.le_PVal, [&] { return fixedText(s.FundValue, l); });
    if (at.reinvest && at.raise) // 2.5% a year over the term, cut to a whole number
        is(w.le_Salary, [&] { return fixedText(std::trunc(mul(at.salary, ipow(1.025L, f.value(w.se_time)))), l); });
}

// As a Calculate begins: whether its fund value will compute, from its
// inputs. The rate must read, the year count add up in re-investment mode,
// and FutureValue over the term not fail; then the period joins the record.
void FigureChecker::calculationBegins()
{
    TForm1& w = *window_;
    FormModel& f = w.form();
    const Calculator& s = w.state();
    calculation_ = {s.Salary, s.EmployeeContrib, s.PeriodYears, w.cbx_Rinvest.checked(), w.CbxAutRaise.checked()};
    revisionBefore_ = plan_->record().revision();
    computing_.reset();
    try {
        KnownPeriod p;
        p.rate = mul(readNumber(w.se_Rate.text(), f.locale()), 0.01L);
        if (calculation_.reinvest)
            (void)iadd(s.PeriodYears, f.value(w.se_time));
        p.years = f.value(w.se_time);
        p.payment = s.TotalInvest;
        p.fundValue = neg(FutureValue(p.rate, p.years, s.TotalInvest, s.InitialValue));
        computing_ = p;
    } catch (const Failure&) {
        // The Calculate fails before its fund value: the record stays.
    }
}

// As a Calculate ends, whether it ran to its end or failed on the way.
// Outside re-investment mode the record becomes the one period; in the mode
// the period is added, unless it is the first since "Re Invest" was ticked.
void FigureChecker::calculationEnds()
{
    const bool changed = plan_->record().revision() != revisionBefore_;
    if (!computing_) {
        if (changed)
            problem("the record of periods changed after a Calculate whose fund value failed");
        return;
    }
    if (!changed)
        problem("a Calculate computed its fund value and the record of periods stayed as it was");
    if (!calculation_.reinvest || newChain_)
        periods_.clear();
    if (calculation_.reinvest)
        newChain_ = false;
    periods_.push_back(*computing_);
    computing_.reset();
    scheduleDue_ = true;
}

void FigureChecker::scheduleRead()
{
    if (window_)
        scheduleDue_ = true;
}

void FigureChecker::drawdownRead(const Action& a)
{
    if (window_ && a.kind == Action::Kind::Drawdown && a.words.size() == 3)
        drawdownDue_ = a;
}

namespace {

// What is wrong with a drawdown as a whole, or empty: its years numbered from
// 1 after the saving years, no balance below zero, at most the cap of years,
// and an end that fits the years shown.
std::string drawdownProblem(const Drawdown& d, const FundAtRetirement& fund)
{
    if (d.years.size() > static_cast<std::size_t>(MaxRetirementYears))
        return "shows " + std::to_string(d.years.size()) + " years";
    for (std::size_t i = 0; i < d.years.size(); ++i) {
        const RetirementYear& y = d.years[i];
        if (y.k != static_cast<std::int32_t>(i + 1) || y.year != fund.years + y.k)
            return "numbers its year " + std::to_string(i + 1) + " as " + std::to_string(y.k) + ", year " +
                   std::to_string(y.year) + " from now";
        if (!(y.balance >= 0))
            return "leaves a balance of " + showValue(y.balance) + " in year " + std::to_string(y.k);
    }
    const auto shown = static_cast<std::int32_t>(d.years.size());
    switch (d.end) {
    case DrawdownEnd::RunsOut:
        if (shown == 0 || d.years.back().balance != 0)
            return "runs out without an empty last year";
        break;
    case DrawdownEnd::LastsBeyond:
        if (shown != MaxRetirementYears)
            return "lasts beyond the cap after " + std::to_string(shown) + " years";
        break;
    case DrawdownEnd::CannotCompute:
        if (d.failedYear != shown + 1)
            return "cannot compute year " + std::to_string(d.failedYear) + " after " + std::to_string(shown) +
                   " years";
        break;
    }
    return {};
}

// Whether rounding alone can move the end of the income that lasts `years`
// by at most a year. The errors of each year are multiplied by about
// growth / raise a year after, so that ratio may not build up over the years
// beyond what the 64-bit significand absorbs; growth and raise are above
// zero (else the income is 0, or the fund pays out while it shrinks the
// other way), and no amount comes near the bottom of the 80-bit range, where
// the significand has fewer bits.
bool endFollowsTheYears(const RetirementRates& r, std::int32_t years, const IncomeTo& income)
{
    const Ext growth = r.ratePercent * 0.01L + 1;
    const Ext raise = r.raisePercent * 0.01L + 1;
    if (!(growth > 0 && raise > 0) || years * std::log(growth / raise) > 20)
        return false;
    const Ext floor = LDBL_MIN * 0x1p70L;
    const Ext lastDue = income.first * std::pow(raise, static_cast<Ext>(years - 1));
    return income.today >= floor && income.first >= floor && lastDue >= floor;
}

} // namespace

// The retirement phase asked for, from the record as the checker kept it: it
// starts after all of the record's years, from the value of the last year
// there is, when that is above zero. Every drawdown keeps its balances at or
// above zero; drawing the income that lasts N years, unrounded, empties the
// fund in year N or, with the crumbs the rounding left, in year N + 1.
void FigureChecker::checkDrawdown(const Action& a)
{
    TForm1& w = *window_;
    const std::string asked = "\"" + a.scriptLine() + "\"";
    std::int64_t years = 0;
    const KnownPeriod* last = nullptr;
    for (const KnownPeriod& p : periods_) {
        if (p.years > 0) {
            years += p.years;
            last = &p;
        }
    }
    const bool phase = last && last->fundValue > 0;
    const auto fund = fundAtRetirement(plan_->record().periods());
    ++figures_;
    if (fund.has_value() != phase) {
        problem(asked + (fund ? " finds a fund to draw down" : " finds no fund to draw down") + " after " +
                std::to_string(years) + " years, " + (last ? "the last worth " + showValue(last->fundValue) : "none"));
        return;
    }
    if (!fund)
        return;
    if (fund->years != years || !sameBits(fund->value, last->fundValue)) {
        problem(asked + " starts after " + std::to_string(fund->years) + " years at " + showValue(fund->value) +
                ", expected " + std::to_string(years) + " years at " + showValue(last->fundValue));
        return;
    }

    const bool isDrawdown = a.name == "drawdown";
    const auto rates = readRetirementRates(isDrawdown ? a.words[0] : "0", a.words[1], a.words[2], w.form().locale());
    if (!rates)
        return;
    const Ext base = plan_->inflationBase();
    if (isDrawdown) {
        const std::string wrong = drawdownProblem(drawdown(*fund, base, *rates), *fund);
        if (!wrong.empty())
            problem(asked + " " + wrong);
        return;
    }

    const auto n = readRetirementYears(a.words[0]);
    if (!n)
        return;
    const auto income = incomeTo(*fund, base, *n, *rates);
    if (!income || !endFollowsTheYears(*rates, *n, *income))
        return;
    RetirementRates drawn = *rates;
    drawn.income = income->today;
    const Drawdown d = drawdown(*fund, base, drawn);
    ++figures_;
    const std::string drawing = asked + ", drawn down at its unrounded " + showValue(income->today) + " a year,";
    const std::string wrong = drawdownProblem(d, *fund);
    if (!wrong.empty()) {
        problem(drawing + " " + wrong);
        return;
    }
    const auto shown = static_cast<std::int32_t>(d.years.size());
    switch (d.end) {
    case DrawdownEnd::RunsOut:
        if (shown != *n && shown != *n + 1)
            problem(drawing + " runs out in year " + std::to_string(shown));
        break;
    case DrawdownEnd::LastsBeyond:
        if (*n != MaxRetirementYears)
            problem(drawing + " lasts beyond " + std::to_string(MaxRetirementYears) + " years");
        break;
    case DrawdownEnd::CannotCompute: // today's money may overflow on the way: nothing to compare
        break;
    }
}

// The schedule as the user would see it now, against the record the checker
// kept: one row a year of each period in order, years numbered from 1, at
// most MaxScheduleYears of them; each period's last year worth the fund value
// its Calculate computed, and the last year the fund value on show, bit for
// bit.
void FigureChecker::checkSchedule()
{
    TForm1& w = *window_;
    Schedule shownNow;
    try {
        shownNow = plan_->schedule();
    } catch (const Failure& f) {
        problem(std::string("the schedule fails with \"") + f.message() + "\"");
        return;
    }
    ++figures_;
    const std::vector<ScheduleRow>& rows = shownNow.rows;
    std::int64_t total = 0;
    for (const KnownPeriod& p : periods_)
        total += std::max(p.years, 0);
    const auto expectedRows = static_cast<std::size_t>(std::min<std::int64_t>(total, MaxScheduleYears));
    const std::string of = " of " + std::to_string(periods_.size()) + " period(s), " + std::to_string(total) + " years";
    if (rows.size() != expectedRows) {
        problem("the schedule" + of + " shows " + std::to_string(rows.size()) + " years, expected " +
                std::to_string(expectedRows));
        return;
    }
    if (shownNow.cut != (total > MaxScheduleYears))
        problem(std::string("the schedule") + of + (shownNow.cut ? " says it was cut" : " does not say it was cut"));

    std::size_t i = 0;
    for (std::size_t p = 0; p < periods_.size() && i < rows.size(); ++p) {
        const KnownPeriod& period = periods_[p];
        for (std::int32_t k = 1; k <= period.years && i < rows.size(); ++k, ++i) {
            const ScheduleRow& row = rows[i];
            const std::string at = "schedule row " + std::to_string(i + 1);
            if (row.year != static_cast<std::int32_t>(i + 1) || row.period != p || row.yearOfPeriod != k) {
                problem(at + " is year " + std::to_string(row.year) + ", year " + std::to_string(row.yearOfPeriod) +
                        " of period " + std::to_string(row.period + 1) + "; expected year " + std::to_string(i + 1) +
                        ", year " + std::to_string(k) + " of period " + std::to_string(p + 1));
                return;
            }
            if (!sameBits(row.rate, period.rate) || !sameBits(row.paidThisYear, period.payment)) {
                problem(at + " has the rate " + showValue(row.rate) + " and the payment " +
                        showValue(row.paidThisYear) + ", expected " + showValue(period.rate) + " and " +
                        showValue(period.payment));
                return;
            }
            if (k == period.years && !(row.value && sameBits(*row.value, period.fundValue))) {
                problem(at + ", the last year of period " + std::to_string(p + 1) + ", is worth " + shown(row.value) +
                        ", expected its fund value " + showValue(period.fundValue));
                return;
            }
        }
    }

    // The figure the user compares the schedule with.
    if (total >= 1 && total <= MaxScheduleYears && periods_.back().years >= 1) {
        const Ext fund = w.state().FundValue;
        const std::optional<Ext>& last = rows.back().value;
        if (!(last && sameBits(*last, fund)))
            problem("the schedule's last year, " + std::to_string(rows.back().year) + ", is worth " + shown(last) +
                    ", the fund value on show is " + showValue(fund));
    }
}

// After an action. A failure may rightly leave figures behind the state: the
// contributions until an update runs to its end again, the salary and the
// initial value until their text changes. Every other live figure is
// compared, and the projection figures when a Calculate ran to its end after
// the last failure.
void FigureChecker::settle(bool failed)
{
    TForm1& w = *window_;
    if (failed) {
        const Calculator& s = w.state();
        const LocaleSettings& l = w.form().locale();
        for (const auto& [box, v] : {std::pair<Control*, Ext>{&w.le_Salary, s.Salary}, {&w.le_PVal, s.InitialValue}})
            if (box->text() != fixedText(v, l))
                leftByFailure_[box] = box->text();
    }
    compareLiveFigures();
    if (calculated_)
        compareProjection();
    calculated_ = false;
    if (scheduleDue_)
        checkSchedule();
    scheduleDue_ = false;
    if (drawdownDue_)
        checkDrawdown(*drawdownDue_);
    drawdownDue_.reset();
    errorsBefore_ = errors_;
}

void FigureChecker::controlChanged(Control& c)
{
    // A colour or a check mark may change alone: only a new text is a new figure.
    std::string& shown = shownText_[&c];
    const bool newText = shown != c.text();
    shown = c.text();
    if (window_ && newText)
        writtenUnder_[&c] = {window_->form().locale()};
    if (window_ && newText && &c != userBox_) {
        bool known = false;
        std::string expected;
        try {
            expected = expectedFigure(c, known);
        } catch (const Failure& f) {
            expected = std::string("nothing, as its figure fails with \"") + f.message() + "\"";
        }
        if (known) {
            ++figures_;
            if (c.text() != expected)
                problem(c.name() + " shows \"" + c.text() + "\", expected \"" + expected + "\"");
        }
    }
    if (next_)
        next_->controlChanged(c);
}

void FigureChecker::focusChanged(Control& c, FocusHow how)
{
    if (next_)
        next_->focusChanged(c, how);
}

void FigureChecker::windowChanged()
{
    if (next_)
        next_->windowChanged();
}

void FigureChecker::closeRequested()
{
    if (next_)
        next_->closeRequested();
}

void FigureChecker::showError(const std::string& text)
{
    ++errors_;
    contributionsLive_ = false;
    calculated_ = false;
    static const char* const Fixed[] = {"Invalid floating point operation.", "Floating point division by zero.",
                                        "Floating point overflow.",          "Integer overflow.",
                                        "FutureValue.",                       "InterestRate."};
    for (const char* m : Fixed)
        if (text == m)
            return;
    // A box that does not read: its text, exactly as it stands.
    static const std::string Tail = "' is not a valid floating point value.";
    if (text.size() >= 1 + Tail.size() && text[0] == '\'' && text.compare(text.size() - Tail.size(), Tail.size(), Tail) == 0) {
        if (!window_)
            return;
        const std::string quotedText = text.substr(1, text.size() - 1 - Tail.size());
        for (const char* box : {"le_Salary", "LE_YINV", "le_PVal", "se_Rate"})
            if (window_->form().at(box).text() == quotedText)
                return;
        problem("error box quotes '" + quotedText + "', the text of no box that is read");
        return;
    }
    problem("unknown error box: " + text);
}

void FigureChecker::showInformation(const std::string& text, int left, int top)
{
    static const std::string Head = "Term reduced to 5 yearly as ";
    static const std::string Tail =
        " is too large! Smaller steps improve accuracy. Wages increase 3 yearly on average. Change as needed.";
    const bool shape = text.size() > Head.size() + Tail.size() && text.compare(0, Head.size(), Head) == 0 &&
                       text.compare(text.size() - Tail.size(), Tail.size(), Tail) == 0;
    if (!shape) {
        problem("unknown information box: " + text);
        return;
    }
    const std::string n = text.substr(Head.size(), text.size() - Head.size() - Tail.size());
    const std::int32_t term = spinValue(n, 0);
    if (std::to_string(term) != n || term <= 20)
        problem("information box names the term " + n);
    if (!window_)
        return;
    FormModel& f = window_->form();
    if (f.at("se_time").text() != "5")
        problem("information box shown with the term at " + f.at("se_time").text());
    if (std::int64_t{left} != std::int64_t{f.left()} + 100 || std::int64_t{top} != std::int64_t{f.top()} + 270)
        problem("information box placed at " + std::to_string(left) + ", " + std::to_string(top));
}

void FigureChecker::afterAction()
{
    if (!window_)
        return;
    const Calculator& s = window_->state();
    const std::pair<const char*, Ext> fields[] = {
        {"Salary", s.Salary},         {"EmployeeContrib", s.EmployeeContrib}, {"GovtContrib", s.GovtContrib},
        {"TotalInvest", s.TotalInvest}, {"KickstartAmt", s.KickstartAmt},       {"InitialValue", s.InitialValue},
        {"FundRate", s.FundRate},     {"FundValue", s.FundValue},             {"InflationFactor", s.InflationFactor},
    };
    for (const auto& [name, v] : fields)
        if (!std::isfinite(v))
            problem(std::string(name) + " is " + showValue(v));
    if (!(s.GovtContrib <= 521.43L))
        problem("GovtContrib is " + showValue(s.GovtContrib) + ", above the cap");
    const Control* f = window_->form().focused();
    if (!f || !f->canFocus())
        problem("the focus is on " + (f ? f->name() : std::string("nothing")));

    // Settings announced since a text was written may have been its settings.
    for (auto& [c, settings] : writtenUnder_)
        if (settings.back() != window_->form().locale())
            settings.push_back(window_->form().locale());
    settle(errors_ != errorsBefore_);
}

// ---- a driver session ----

const Control* editedBox(const Action& a, FormModel& form)
{
    switch (a.kind) {
    case Action::Kind::Type:
    case Action::Kind::Set:
    case Action::Kind::Paste: return form.find(a.name);
    case Action::Kind::Key: // a character typed into the focused box
        return a.name.size() == 1 || a.name == "Space" || a.name == "Enter" ? form.focused() : nullptr;
    default: return nullptr;
    }
}

Outcome playSession(const std::uint8_t* data, std::size_t size, int maxActions)
{
    Outcome out;
    ByteSource in(data, size);
    FigureChecker checker;
    std::ostringstream shown;
    ScriptSession session(shown, &checker);
    auto play = [&](const std::string& line) {
        out.script += line + "\n";
        try {
            return session.line(line);
        } catch (const BadScriptLine& bad) {
            out.problems.push_back("the driver refused \"" + line + "\": " + bad.problem);
            return false;
        }
    };
    if (in.below(4) == 0) {
        Action start;
        start.kind = Action::Kind::Locale;
        start.locale = decodeLocale(in);
        play(start.scriptLine());
    }
    bool open = play("start");
    if (PlanDocument* plan = session.plan())
        checker.attach(*plan);
    while (open && out.problems.empty() && checker.problems().empty() && !in.empty() && out.actions < maxActions) {
        const Action a = decodeAction(in);
        checker.userEdits(editedBox(a, session.plan()->window().form()));
        open = play(a.scriptLine());
        checker.userEdits(nullptr);
        if (a.kind == Action::Kind::Schedule)
            checker.scheduleRead();
        if (a.kind == Action::Kind::Drawdown)
            checker.drawdownRead(a);
        checker.afterAction();
        ++out.actions;
    }
    checker.detach(); // the window goes with the session
    for (const std::string& p : checker.problems())
        out.problems.push_back(p);
    out.errors = checker.errorsShown();
    out.figures = checker.figuresChecked();
    return out;
}

} // namespace tamsel::checks
