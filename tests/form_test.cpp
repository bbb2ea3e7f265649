// The form model's event and spin box rules, on a small form of its own so
// each rule shows without the calculator's handlers in the way.
#include "calc/numbers/failure.h"
#include "calc/form/form_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tamsel {
namespace {

// Drives a small form through edits, spin steps, focus moves and mnemonics, and checks what
// happens in which order. Handlers that a test installs append to events, the observer logs focus
// changes, and a Failure thrown by a handler ends up as an error text in the boxes' log. Tests
// clear these logs between phases so that each expectation covers only the last action. Two tables
// at the end check spinValue and errorText without a form.
struct RecordedBoxes : ModalBoxes {
    void showError(const std::string& text) override { log.push_back("error: " + text); }
    void showInformation(const std::string& text, int, int) override { log.push_back("info: " + text); }
    void showAbout() override { log.push_back("about"); }
    void beep() override { log.push_back("beep"); }
    std::vector<std::string> log;
};

struct FocusLog : FormObserver {
    void focusChanged(Control& c, FocusHow how) override
    {
        // The way the focus arrived decides the word: Keyboard is logged as "selected", anything
        // else as "caret".
        log.push_back(c.name() + (how == FocusHow::Keyboard ? " selected" : " caret"));
    }
    std::vector<std::string> log;
};

class SmallForm : public ::testing::Test {
protected:
    // Designed texts are set here, before any test installs a handler, so they never show up in
    // events. The spin box starts at 5 within 1 to 10, and the label is left out of the tab order.
    SmallForm()
    {
        edit.design("a");
        spin.design("5").designLimits(1, 10);
        other.design("x");
        form.setTabOrder({&edit, &spin, &other, &memo, &button});
        form.setObserver(&focus);
    }
    RecordedBoxes boxes;
    FocusLog focus;
    // Declared after boxes and focus because it is built with the first and keeps a pointer to the
    // second; members are destroyed in reverse, so both outlive the form.
    FormModel form{boxes};
    // These references are used after further controls have been added, so the form must keep a
    // control at the same address as it grows.
    Control& edit = form.add("edit", ControlKind::Edit);
    Control& spin = form.add("spin", ControlKind::Spin);
    Control& other = form.add("other", ControlKind::Edit);
    Control& memo = form.add("memo", ControlKind::Memo).designReadOnly();
    Control& button = form.add("button", ControlKind::Button).design("&Go");
    Control& label = form.add("label", ControlKind::Label).design("&Label");
    std::vector<std::string> events;
};

TEST_F(SmallForm, ChangeRunsOncePerActualChangeAndNotForTheSameText)
{
    edit.onChange = [&] { events.push_back("change " + edit.text()); };
    form.setText(edit, "b");
    form.setText(edit, "b");
    // setText stands for a write by the program and edit for typing by the user; both stay silent
    // when the text is already there.
    form.edit(edit, "bc");
    form.edit(edit, "bc");
    EXPECT_EQ(events, (std::vector<std::string>{"change b", "change bc"}));
}

TEST_F(SmallForm, EditBoxChangeFailureDuringAWriteIsShownAndTheWriterGoesOn)
{
    edit.onChange = [] { throw Failure("bad edit"); };
    // The failure is caught and shown inside setText, so it never reaches run and the next
    // statement of the body still executes.
    form.run([&] {
        form.setText(edit, "b");
        events.push_back("writer went on");
    });
    EXPECT_EQ(boxes.log, (std::vector<std::string>{"error: bad edit."}));
    EXPECT_EQ(events, (std::vector<std::string>{"writer went on"}));
}

TEST_F(SmallForm, SpinBoxChangeFailureDuringAWriteEndsTheWriter)
{
    spin.onChange = [] { throw Failure("bad spin"); };
    // Here the failure leaves setValue, skips the rest of the body and is caught by run, which
    // shows it. The value 7 was stored before onChange ran, so it is not taken back.
    form.run([&] {
        form.setValue(spin, 7);
        events.push_back("writer went on");
    });
    EXPECT_EQ(spin.text(), "7"); // what was written stays
    EXPECT_EQ(boxes.log, (std::vector<std::string>{"error: bad spin."}));
    EXPECT_TRUE(events.empty());
}

TEST_F(SmallForm, ExitRunsBeforeTheNewControlsActionAndFailureKeepsTheFocus)
{
    form.initialFocus(edit);
    edit.onExit = [&] { events.push_back("exit"); };
    button.onClick = [&] { events.push_back("click"); };
    form.click(button);
    EXPECT_EQ(events, (std::vector<std::string>{"exit", "click"}));
    EXPECT_EQ(form.focused(), &button);

    // The first click left the focus on the button. It is moved back and the logs are emptied, so
    // what follows records the refused click alone.
    form.enter(edit, FocusHow::Mouse);
    events.clear();
    focus.log.clear();
    edit.onExit = [] { throw Failure("cannot leave"); };
    form.click(button);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(form.focused(), &edit);
    // The box has its text selected before the failure is shown.
    EXPECT_EQ(focus.log, (std::vector<std::string>{"edit selected"}));
    EXPECT_EQ(boxes.log, (std::vector<std::string>{"error: cannot leave."}));
}

TEST_F(SmallForm, LabelsNeverTakeTheFocus)
{
    form.initialFocus(edit);
    edit.onExit = [&] { events.push_back("exit"); };
    // The label is turned down before the focused box is asked to leave, so no exit event runs.
    EXPECT_FALSE(form.enter(label, FocusHow::Mouse));
    EXPECT_EQ(form.focused(), &edit);
    EXPECT_TRUE(events.empty());
}

TEST_F(SmallForm, LeavingASpinBoxClampsAfterItsExitEvent)
{
    spin.onExit = [&] { events.push_back("exit " + spin.text()); };
    spin.onChange = [&] { events.push_back("change " + spin.text()); };
    form.initialFocus(spin);
    // Typing is not held to the limits: onChange and then onExit both see 150. Only after the exit
    // event does the form write the limit 10, and that write raises a second change.
    form.edit(spin, "150");
    form.tab();
    EXPECT_EQ(events, (std::vector<std::string>{"change 150", "exit 150", "change 10"}));

    // A text that is not a whole number is left as it stands.
    form.enter(spin, FocusHow::Keyboard);
    form.edit(spin, "4.5");
    form.tab();
    EXPECT_EQ(spin.text(), "4.5");
}

TEST_F(SmallForm, StepsStayWithinTheLimitsAndDoNothingAtALimit)
{
    spin.onChange = [&] { events.push_back("change " + spin.text()); };
    // Going from 5 to 10 is itself a change, so events is emptied before the step that must do
    // nothing.
    form.setValue(spin, 10);
    events.clear();
    form.step(spin, 1);
    EXPECT_TRUE(events.empty());
    form.step(spin, -1);
    EXPECT_EQ(spin.text(), "9");
    // setText does not clamp, so the box really holds the largest 32-bit value. One more is
    // 2147483648, which clamps to 10; wrapped round it would be negative and clamp to 1.
    form.setText(spin, "2147483647");
    form.step(spin, 1); // no wrap-around past the 32-bit range
    EXPECT_EQ(spin.text(), "10");
}

TEST_F(SmallForm, SpinFilterRefusesAllButDigitsSignsControlKeysAndASeparatorForFractions)
{
    Control& fraction = form.add("fraction", ControlKind::Spin).designTakesFraction();
    struct Case {
        char32_t key;
        bool accepted;      // by a whole-number spin box
        bool fractionTakes; // by one that takes a fraction
    } cases[] = {{U'0', true, true},   {U'9', true, true},   {U'+', true, true},   {U'-', true, true},
                 {U'.', false, true},  {U',', false, false}, {U'a', false, false}, {U' ', false, false},
                 {U'\r', false, false}, {U'\b', true, true},  {0x1B, true, true}};
    for (const auto& c : cases) {
        // The key is printed as a number because several of the keys are control characters.
        EXPECT_EQ(form.acceptsKey(spin, c.key), c.accepted) << static_cast<unsigned>(c.key);
        EXPECT_EQ(form.acceptsKey(fraction, c.key), c.fractionTakes) << static_cast<unsigned>(c.key);
    }
    LocaleSettings comma;
    comma.decimalSeparator = U',';
    // The separator is looked up when a key is checked, so a box designed earlier follows the new
    // locale at once.
    form.setLocale(comma);
    EXPECT_TRUE(form.acceptsKey(fraction, U','));
    EXPECT_FALSE(form.acceptsKey(fraction, U'.'));
    EXPECT_FALSE(form.acceptsKey(spin, U','));
    EXPECT_TRUE(form.acceptsKey(edit, U'a')); // edit boxes take anything
}

TEST_F(SmallForm, TabSkipsNonStopsAndTheMemoKeepsIt)
{
    other.designNoTabStop();
    form.initialFocus(spin);
    // The order is edit, spin, other, memo, button. With other no longer a stop, Tab from spin
    // lands on memo.
    form.tab();
    EXPECT_EQ(form.focused(), &memo);
    form.tab();
    EXPECT_EQ(form.focused(), &memo);
    form.backTab();
    EXPECT_EQ(form.focused(), &memo);
    // Neither Tab nor back Tab leaves the memo, so the test has to place the focus elsewhere to go
    // on.
    form.initialFocus(button);
    form.tab(); // wraps round
    EXPECT_EQ(form.focused(), &edit);
    form.backTab();
    EXPECT_EQ(form.focused(), &button);
    form.backTab();
    EXPECT_EQ(form.focused(), &memo);
    form.initialFocus(spin);
    form.backTab();
    EXPECT_EQ(form.focused(), &edit);
}

TEST_F(SmallForm, TabPassesOverAControlOutOfSightAndAMemoOutOfSightLetsItGo)
{
    bool memoInSight = false;
    // The form asks this function whenever it needs to know; the test later flips the flag without
    // telling the form.
    memo.inSight = [&] { return memoInSight; };
    form.initialFocus(other);
    form.tab();
    EXPECT_EQ(form.focused(), &button);
    form.backTab();
    EXPECT_EQ(form.focused(), &other);

    // Holding the focus as it goes out of sight, the memo lets both keys go.
    form.enter(memo, FocusHow::Mouse);
    form.tab();
    EXPECT_EQ(form.focused(), &button);
    form.enter(memo, FocusHow::Mouse);
    form.backTab();
    EXPECT_EQ(form.focused(), &other);

    // In sight it is a tab stop again and keeps the keys; Ctrl with them
    // takes the focus out, either way.
    memoInSight = true;
    form.tab();
    EXPECT_EQ(form.focused(), &memo);
    form.tab();
    form.backTab();
    EXPECT_EQ(form.focused(), &memo);
    form.ctrlTab();
    EXPECT_EQ(form.focused(), &button);
    form.backTab();
    EXPECT_EQ(form.focused(), &memo);
    form.ctrlBackTab();
    EXPECT_EQ(form.focused(), &other);
}

TEST_F(SmallForm, MnemonicRunsTheExitOfABoxReadOnLeavingFirstAndKeepsTheFocus)
{
    edit.designReadOnLeaving();
    edit.onExit = [&] { events.push_back("exit " + edit.text()); };
    other.onExit = [&] { events.push_back("other exit"); };
    button.onClick = [&] { events.push_back("go"); };
    form.initialFocus(edit);
    form.edit(edit, "typed");
    // The exit handler must come first so that the button acts on the text just typed, even though
    // the focus does not move.
    EXPECT_TRUE(form.mnemonic(U'G'));
    EXPECT_EQ(events, (std::vector<std::string>{"exit typed", "go"}));
    EXPECT_EQ(form.focused(), &edit);

    // Only such a box: any other is not left by a letter.
    events.clear();
    form.initialFocus(other);
    // The lower-case letter finds the G of "&Go" as well.
    form.mnemonic(U'g');
    EXPECT_EQ(events, (std::vector<std::string>{"go"}));

    // A failing exit keeps the box, its text selected, and presses nothing.
    events.clear();
    form.initialFocus(edit);
    focus.log.clear();
    edit.onExit = [] { throw Failure("cannot leave"); };
    // True means the letter was taken, not that the button was pressed: the failed exit stops the
    // click.
    EXPECT_TRUE(form.mnemonic(U'g'));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(form.focused(), &edit);
    EXPECT_EQ(focus.log, (std::vector<std::string>{"edit selected"}));
    EXPECT_EQ(boxes.log, (std::vector<std::string>{"error: cannot leave."}));
}

TEST_F(SmallForm, MnemonicPressesWithoutMovingTheFocus)
{
    form.initialFocus(edit);
    edit.onExit = [&] { events.push_back("exit"); };
    button.onClick = [&] { events.push_back("go"); };
    EXPECT_TRUE(form.mnemonic(U'g'));
    EXPECT_FALSE(form.mnemonic(U'L')); // labels own no mnemonic here
    EXPECT_FALSE(form.mnemonic(U'z'));
    EXPECT_EQ(events, (std::vector<std::string>{"go"}));
    EXPECT_EQ(form.focused(), &edit);
}

TEST_F(SmallForm, ReadOnlyBoxesIgnoreEdits)
{
    memo.design("help");
    form.edit(memo, "typed");
    EXPECT_EQ(memo.text(), "help");
}

TEST(SpinValue, ReadsThirtyTwoBitWholeNumbersAndFallsBackOtherwise)
{
    // The fallback -7 is not the value of any readable row, so it shows that reading failed. "$1F"
    // gives 16 + 15 = 31 and "-$10" gives -16. "$FFFFFFFF" is 4294967295, past the signed range,
    // and falls back instead of becoming -1. Leading spaces are skipped, but a leading tab or a
    // trailing space is refused.
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"42", 42},          {"  42", 42},          {"+42", 42},          {"-42", -42},
        {"$1F", 31},         {"0x1f", 31},          {"-$10", -16},        {"0", 0},
        {"2147483647", 2147483647},                 {"-2147483648", INT32_MIN},
        {"2147483648", -7},  {"$FFFFFFFF", -7},     {"99999999999", -7},  {"", -7},
        {"-", -7},           {"4.5", -7},           {"42 ", -7},          {"4 2", -7},
        {"$", -7},           {"0x", -7},            {"0X1f", -7},         {"x1f", -7},
        {"1e3", -7},         {"\t42", -7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spinValue(c.text, -7), c.value) << '"' << c.text << '"';
}

TEST(ErrorText, AddsAFullStopAfterCharactersAboveIt)
{
    // The last character decides: a stop is added only when its code lies above that of "."
    // (0x2E). "/" is 0x2F and gets one, "!" is 0x21 and does not. The euro sign ends in byte 0xAC,
    // which counts as above; taken as a signed char it would be negative.
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"FutureValue", "FutureValue."},
        {"'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"Ends in a stop.", "Ends in a stop."},
        {"Too large!", "Too large!"},
        {"quoted 'x'", "quoted 'x'"},      // "'" lies below "."
        {"count 7", "count 7."},            // digits lie above it
        {"slash/", "slash/."},
        {"", ""},
        {"euro \xE2\x82\xAC", "euro \xE2\x82\xAC."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorText(c.message), c.shown) << c.message;
}

} // namespace
} // namespace tamsel
