// A copy of the window logic: it starts as the original shows, acts on its
// own, and acts as the original would.
#include "calc/plan/goal.h"
#include "calc/plan/plan_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

// Puts a PlanDocument through one of five histories, copies it, runs one of five follow-ups on the
// copy and then the same on the original, for all 25 pairs. States are compared as snapshot text,
// which covers the controls, the form, the calculator's figures and the recorded periods. Message
// boxes, observer calls and schedule notices are logged apart from that. The order matters: the
// original is compared with its earlier snapshot before it runs the follow-up itself. A last test
// checks that a form with other controls is refused as a source.
struct LoggedBoxes : ModalBoxes {
    void showError(const std::string& text) override { log.push_back("error: " + text); }
    void showInformation(const std::string& text, int left, int top) override
    {
        log.push_back("info: " + text + " at " + std::to_string(left) + "," + std::to_string(top));
    }
    void showAbout() override { log.push_back("about"); }
    void beep() override { log.push_back("beep"); }
    std::vector<std::string> log;
};

struct ToldObserver : FormObserver {
    void controlChanged(Control& c) override { told.push_back("changed " + c.name()); }
    void focusChanged(Control& c, FocusHow) override { told.push_back("focus " + c.name()); }
    void windowChanged() override { told.push_back("window"); }
    void closeRequested() override { told.push_back("close"); }
    std::vector<std::string> told;
};

// Ten bytes are the 80-bit value itself; a long double is usually stored wider, and the padding
// after it may differ between equal values. Comparing bytes also tells 0 from -0 and lets two
// equal NaN patterns match. The comma keeps 1,12 apart from 11,2.
std::string bits(Ext v)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &v, sizeof bytes);
    std::string out;
    for (unsigned char b : bytes)
        out += std::to_string(b) + ',';
    return out;
}

// Everything a plan holds, as one text: a difference anywhere shows.
std::string snapshot(const PlanDocument& plan)
{
    const TForm1& w = plan.window();
    std::ostringstream s;
    const FormModel& f = w.form();
    for (const auto& c : f.controls())
        s << c->name() << " '" << c->text() << "' " << c->checked() << ' ' << c->color() << ' ' << c->readOnly()
          << '\n';
    // With nothing focused a dash is written, so the null pointer is not followed. The casts write
    // the alignment and the separator as numbers: a decimal comma comes out as 44.
    s << "focus " << (f.focused() ? f.focused()->name() : "-") << " width " << f.width() << " left " << f.left()
      << " top " << f.top() << " screen " << f.screenWidth() << " align " << static_cast<int>(f.memoAlign())
      << " decimal " << static_cast<std::uint32_t>(f.locale().decimalSeparator) << '\n';
    // The 80-bit values byte by byte: a difference in the last bit shows.
    const Calculator& c = w.state();
    for (Ext v : {c.Salary, c.EmployeeContrib, c.GovtContrib, c.TotalInvest, c.KickstartAmt, c.InitialValue,
                  c.FundRate, c.FundValue, c.InflationFactor})
        s << bits(v) << ' ';
    s << c.PeriodYears << '\n';
    for (const Period& p : plan.record().periods())
        s << "period " << bits(p.rate) << ' ' << p.years << ' ' << bits(p.payment) << ' ' << bits(p.initial) << ' '
          << p.salaryRaised << '\n';
    return s.str();
}

using Actions = std::function<void(TForm1&)>;

// The result of typeOver is dropped on purpose of the comparison: when the focused box cannot be
// left, nothing is typed, and that outcome too must be the same in the copy and the original.
void set(TForm1& w, const char* name, const char* text) { typeOver(w.form(), w.form().at(name), text); }
void click(TForm1& w, const char* name) { w.form().click(w.form().at(name)); }

LocaleSettings commaLocale()
{
    LocaleSettings l;
    l.decimalSeparator = U',';
    l.thousandSeparator = U'.';
    l.currencySymbol = "EUR";
    return l;
}

TEST(FormCopy, StartsAsTheOriginalActsAloneAndActsAsTheOriginalWould)
{
    // Where the original stands when it is copied.
    struct History {
        const char* what;
        LocaleSettings locale;
        Actions actions;
    };
    const History histories[] = {
        {"just started", {}, [](TForm1&) {}},
        {"calculated", {}, [](TForm1& w) { click(w, "BtnCalc"); }},
        {"a re-invested chain with the salary raised", {},
         [](TForm1& w) {
             click(w, "CbxAutRaise");
             click(w, "cbx_Rinvest");
             click(w, "BtnCalc");
             click(w, "BtnCalc");
         }},
        {"help open, moved, focus in a box that does not read", {},
         [](TForm1& w) {
             w.form().setLeft(1500);
             click(w, "bb_help");
             // The focus is put in the box before its text is changed, and nothing moves it
             // afterwards, so the copy is taken while "abc" is still unread in the focused box.
             w.form().enter(w.le_PVal, FocusHow::Keyboard);
             w.form().edit(w.le_PVal, "abc");
         }},
        {"comma locale, calculated", commaLocale(),
         [](TForm1& w) {
             set(w, "se_Rate", "6,5");
             click(w, "BtnCalc");
         }},
    };
    // What is then done to the copy, and to the original.
    struct FollowUp {
        const char* what;
        Actions actions;
    };
    const FollowUp followUps[] = {
        {"nothing", [](TForm1&) {}},
        {"a new salary and Calculate",
         [](TForm1& w) {
             set(w, "le_Salary", "55000");
             click(w, "BtnCalc");
         }},
        {"re-invest with a long term",
         [](TForm1& w) {
             set(w, "se_time", "30");
             click(w, "cbx_Rinvest");
             click(w, "BtnCalc");
             click(w, "cbx_Rinvest");
         }},
        {"a box that does not read, then the help button",
         [](TForm1& w) {
             set(w, "LE_YINV", "x");
             // LE_YINV still has the focus and holds "x" here, so this click has to deal with
             // leaving a box that does not read.
             click(w, "bb_help");
             w.form().step(w.se_IRate, 1);
         }},
        {"kickstart, inflation and About",
         [](TForm1& w) {
             click(w, "cbKick");
             w.form().step(w.se_IRate, 1);
             click(w, "BtAbt");
             w.form().mnemonic(U'C');
         }},
    };

    for (const History& h : histories) {
        for (const FollowUp& f : followUps) {
            SCOPED_TRACE(std::string(h.what) + " / " + f.what);
            // Boxes, observer, counter and document are made anew for each pair, so no follow-up
            // starts from what an earlier one left behind.
            LoggedBoxes boxes;
            ToldObserver observer;
            int scheduleCalls = 0;
            PlanDocument original(boxes, h.locale);
            original.window().create();
            original.window().show();
            h.actions(original.window());
            // The observer and the schedule subscription are attached only after the history has
            // run. Whatever they record later can therefore come only from the follow-up, and both
            // must still be empty after the copy has acted.
            original.window().form().setObserver(&observer);
            const auto told = original.scheduleChanges().subscribe([&] { ++scheduleCalls; });
            const std::string before = snapshot(original);
            const std::vector<std::string> boxesBefore = boxes.log;

            LoggedBoxes copyBoxes;
            PlanDocument copy(original, copyBoxes);
            EXPECT_EQ(snapshot(copy), before);
            // A copied observer pointer would report the copy's changes to whoever watches the
            // original, so the copy has to start with none.
            EXPECT_EQ(copy.window().form().observer(), nullptr);
            f.actions(copy.window());

            // The copy's actions reach nothing of the original.
            EXPECT_EQ(snapshot(original), before);
            EXPECT_EQ(boxes.log, boxesBefore);
            EXPECT_TRUE(observer.told.empty());
            EXPECT_EQ(scheduleCalls, 0);

            // The original, doing the same, ends where the copy did and shows the same boxes.
            boxes.log.clear();
            // The log was emptied first because it still held the history's messages, which
            // copyBoxes never received; without that the two logs could not match.
            f.actions(original.window());
            EXPECT_EQ(snapshot(original), snapshot(copy));
            EXPECT_EQ(boxes.log, copyBoxes.log);
        }
    }
}

TEST(FormCopy, RefusesAFormOfAnotherDesign)
{
    LoggedBoxes boxes;
    FormModel small(boxes);
    // The window has a control of this name too, so one shared name is not enough for the contents
    // to be copied.
    small.add("le_Salary", ControlKind::Edit);
    TForm1 window(boxes, LocaleSettings{});
    EXPECT_THROW(window.form().copyContentsFrom(small), std::logic_error);
}

} // namespace
} // namespace tamsel
