#pragma once
// Random use of the calculator: user actions decoded from bytes (a fuzzer's
// input or a seeded generator's), and a checker of what the window shows
// while they are played. The fuzz target, the random-use test of the script
// driver and the random-use test of the real window share both.
#include "calc/form/form_model.h"
#include "calc/plan/plan_document.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tamsel::checks {

// The bytes actions are decoded from; past the end every byte reads as 0.
class ByteSource {
public:
    ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A number from 0 to n - 1 (n from 1 to 256).
    std::size_t below(std::size_t n) { return byte() % n; }
    std::int32_t int32();

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// One thing a user does, in the terms of the script driver's language.
struct Action {
    enum class Kind { Type, Set, Paste, Click, Arrow, Key, Focus, Locale, Move, Screen, Schedule, Drawdown };
    Kind kind = Kind::Click;
    std::string name; // the control, the key for Kind::Key, "drawdown" or "income-to" for Kind::Drawdown
    std::string text; // typed or pasted text; "up" or "down" for an arrow
    std::vector<std::string> words; // Drawdown: the command's three texts, none with a space
    LocaleSettings locale;
    std::int32_t x = 0, y = 0; // Move: left and top; Screen: the width in x

    // The action as one line of a driver script.
    std::string scriptLine() const;
};

Action decodeAction(ByteSource& in);
LocaleSettings decodeLocale(ByteSource& in);

// Watches a window's logic while it is used. Every figure the program writes
// must be the text of the Calculator state it was written from, under the
// locale settings of that moment, and every box it shows must be one the
// calculator has. Besides, after every action every live figure is compared,
// changed or not, with the text the state implies by the formula that
// defines it: the salary, the initial value, the contribution boxes, the
// government contribution and the total, and after a Calculate the
// projection figures. The year-by-year schedule is read whenever the user
// asks for it and after every Calculate that computed its fund value, and
// compared with the record of periods the checker keeps itself: its years,
// the fund value at the end of each period, and the last year's value, the
// fund value on show to the last bit. When the user asks for the retirement
// phase, where it starts is compared with that record, its balances must
// never go below zero, and drawing the unrounded income that lasts N years
// must empty the fund in year N or N + 1.
// Only an error box excuses a figure that lags behind: the contributions
// until an update runs to its end again, the salary and the initial value
// until their text changes, the projection until the next Calculate that
// runs to its end. Put it between the form and its observer with attach();
// call afterAction() after each action.
class FigureChecker : public FormObserver, public ModalBoxes {
public:
    FigureChecker() = default;
    ~FigureChecker() override;
    FigureChecker(const FigureChecker&) = delete;
    FigureChecker& operator=(const FigureChecker&) = delete;

    // From now on, watches this window; the form's observer is still told
    // of every change. The handlers of the contribution update, of leaving
    // the total box and of Calculate are wrapped so the checker knows when
    // they ran to their end.
    void attach(PlanDocument& plan);
    // Stops watching and restores the handlers; due before the window goes.
    void detach();
    // While the user edits a box, its own changes are the user's text, not a
    // figure; null when the action types into nothing.
    void userEdits(const Control* box) { userBox_ = box; }
    // Checks that hold between actions.
    void afterAction();
    // The user reads the year-by-year schedule: it is checked as the action
    // ends, in afterAction().
    void scheduleRead();
    // The user asks for the retirement phase (a drawdown or the income that
    // lasts N years): it is checked as the action ends, in afterAction().
    void drawdownRead(const Action& a);

    const std::vector<std::string>& problems() const { return problems_; }
    int errorsShown() const { return errors_; }
    int figuresChecked() const { return figures_; }

    // FormObserver
    void controlChanged(Control& c) override;
    void focusChanged(Control& c, FocusHow how) override;
    void windowChanged() override;
    void closeRequested() override;

    // ModalBoxes: the text of each box is checked when it appears.
    void showError(const std::string& text) override;
    void showInformation(const std::string& text, int left, int top) override;
    void showAbout() override {}
    void beep() override {}

private:
    // What the state was when a Calculate began.
    struct CalculationStart {
        Ext salary = 0;
        Ext employeeContrib = 0;
        std::int32_t periodYears = 0;
        bool reinvest = false;
        bool raise = false;
    };
    // A period of the record as the checker works it out: the inputs of a
    // Calculate that computed its fund value, and that value.
    struct KnownPeriod {
        Ext rate = 0;
        std::int32_t years = 0;
        Ext payment = 0;
        Ext fundValue = 0;
    };

    void problem(std::string what);
    std::string expectedFigure(const Control& c, bool& known);
    void wrap(Control::Handler& handler, std::function<void()> before, std::function<void()> after,
              std::function<void()> finally = nullptr);
    void settle(bool failed);
    // Compares a figure's text with `expected` under each locale its text may
    // have been written under; a Failure while working it out is a problem.
    void compare(const Control& c, const std::function<std::string(const LocaleSettings&)>& expected);
    void compareLiveFigures();
    void compareProjection();
    // Around each Calculate: whether it will compute its fund value, worked
    // out from its inputs, and whether the record changed as it must.
    void calculationBegins();
    void calculationEnds();
    void checkSchedule();
    void checkDrawdown(const Action& a);

    PlanDocument* plan_ = nullptr;
    TForm1* window_ = nullptr;
    FormObserver* next_ = nullptr;
    const Control* userBox_ = nullptr;
    std::map<const Control*, std::string> shownText_;
    // The locale settings in force since each control's text last changed.
    std::map<const Control*, std::vector<LocaleSettings>> writtenUnder_;
    std::vector<std::pair<Control::Handler*, Control::Handler>> wrapped_;
    std::vector<std::string> problems_;
    int errors_ = 0;
    int figures_ = 0;

    int errorsBefore_ = 0;          // errors_ when the action began
    bool calculated_ = false;       // a Calculate ran to its end in this action, and nothing failed since
    bool contributionsLive_ = true; // no failure since the last complete contribution update
    bool totalTyped_ = false;       // the total holds the user's figure, not the computed one
    CalculationStart calculation_;
    // The record of periods, kept apart from the program's.
    std::vector<KnownPeriod> periods_;
    bool newChain_ = false;          // "Re Invest" was ticked since the last period in the mode
    std::optional<KnownPeriod> computing_; // the period of the running Calculate, when its fund value computes
    std::uint64_t revisionBefore_ = 0;     // the record's revision as the running Calculate began
    bool scheduleDue_ = false;       // the schedule is read at the end of this action
    std::optional<Action> drawdownDue_; // the retirement phase asked for in this action
    // A salary or initial value left as it was by a failure, with the text it
    // then showed: not a figure of the state until it changes.
    std::map<const Control*, std::string> leftByFailure_;
};

// The box whose text the action edits, as the user's own text; null when
// the action types into nothing.
const Control* editedBox(const Action& a, FormModel& form);

// A session of the script driver: "start" (after an optional locale) and then
// actions decoded from the bytes until they or maxActions run out, each
// checked as it is played.
struct Outcome {
    std::vector<std::string> problems; // empty when all went well
    std::string script;                // the lines played: replays the session in the driver
    int actions = 0;
    int errors = 0;  // error boxes shown
    int figures = 0; // figures checked against the state
};
Outcome playSession(const std::uint8_t* data, std::size_t size, int maxActions);

} // namespace tamsel::checks
