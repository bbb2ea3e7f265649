#pragma once
// Random use of the calculator: user actions decoded from bytes (a fuzzer's
// input or a seeded generator's), and a checker of what the window shows
// while they are played. The fuzz target, the random-use test of the script
// driver and the random-use test of the real window share both.
#include "calc/form_model.h"
#include "calc/tform1.h"

#include <cstddef>
#include <cstdint>
#include <map>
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
    enum class Kind { Type, Set, Paste, Click, Arrow, Key, Focus, Locale, Move, Screen };
    Kind kind = Kind::Click;
    std::string name; // the control, or the key for Kind::Key
    std::string text; // typed or pasted text; "up" or "down" for an arrow
    LocaleSettings locale;
    std::int32_t x = 0, y = 0; // Move: left and top; Screen: the width in x

    // The action as one line of a driver script.
    std::string scriptLine() const;
};

Action decodeAction(ByteSource& in);
LocaleSettings decodeLocale(ByteSource& in);

// Watches a window's logic while it is used: every figure the program writes
// must be the text of the Calculator state it was written from, under the
// locale settings of that moment, and every box it shows must be one the
// calculator has. Put it between the form and its observer with attach().
class FigureChecker : public FormObserver, public ModalBoxes {
public:
    FigureChecker() = default;
    ~FigureChecker() override;
    FigureChecker(const FigureChecker&) = delete;
    FigureChecker& operator=(const FigureChecker&) = delete;

    // From now on, watches this window; the form's observer is still told
    // of every change.
    void attach(TForm1& window);
    // Stops watching; due before the window goes.
    void detach();
    // While the user edits a box, its own changes are the user's text, not a
    // figure; null when the action types into nothing.
    void userEdits(const Control* box) { userBox_ = box; }
    // Checks that hold between actions.
    void afterAction();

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
    void problem(std::string what);
    std::string expectedFigure(const Control& c, bool& known);

    TForm1* window_ = nullptr;
    FormObserver* next_ = nullptr;
    const Control* userBox_ = nullptr;
    std::map<const Control*, std::string> shownText_;
    std::vector<std::string> problems_;
    int errors_ = 0;
    int figures_ = 0;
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
