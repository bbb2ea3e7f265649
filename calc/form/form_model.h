#pragma once
// The window's controls as a model without a screen: their contents, flags
// and event wiring, and the rules by which user actions and the program's own
// writes fire events. The Qt view and the script driver both drive this model;
// neither duplicates its rules.
#include "calc/form/listeners.h"
#include "calc/numbers/locale_settings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

enum class ControlKind { Edit, Spin, Check, Label, Button, Memo, Group, Bevel };

enum class ButtonKind { Normal, Help, Close };
enum class MemoAlign { None, Right };

// How the focus arrives: by the keyboard (Tab, or at start) the whole text is
// selected; by a mouse click the caret goes where the user clicked.
enum class FocusHow { Keyboard, Mouse };

namespace colors {
inline constexpr std::uint32_t Window = 0xFFFFFF;
inline constexpr std::uint32_t ButtonFace = 0xF0F0F0;
inline constexpr std::uint32_t SkyBlue = 0xA6CAF0;
inline constexpr std::uint32_t MoneyGreen = 0xC0DCC0;
} // namespace colors

class Control {
public:
    using Handler = std::function<void()>;

    Control(std::string name, ControlKind kind) : name_(std::move(name)), kind_(kind) {}

    const std::string& name() const { return name_; }
    ControlKind kind() const { return kind_; }

    // Text of an edit box, spin box or memo; caption of a label, button,
    // check box or group box (with its "&").
    const std::string& text() const { return text_; }
    bool checked() const { return checked_; }
    bool readOnly() const { return readOnly_; }
    bool tabStop() const { return tabStop_; }
    std::int32_t minValue() const { return min_; }
    std::int32_t maxValue() const { return max_; }
    std::uint32_t color() const { return color_; }
    ButtonKind buttonKind() const { return buttonKind_; }
    // The caption label of a labelled edit or the label beside a spin box,
    // empty when there is none.
    const std::string& labelCaption() const { return label_; }
    // A spin box read as a text rather than as its whole number takes the
    // decimal separator; the others refuse it, so that what they show is
    // the number they give.
    bool takesFraction() const { return takesFraction_; }
    // A box read only by its exit event: a button pressed by its letter,
    // which leaves the focus where it is, runs that event first.
    bool readOnLeaving() const { return readOnLeaving_; }
    // Labels, bevels and the group box never take the focus.
    bool canFocus() const;
    bool isTextBox() const { return kind_ == ControlKind::Edit || kind_ == ControlKind::Spin; }

    // Design-time set-up: no event fires.
    Control& design(std::string_view text) { text_ = text; return *this; }
    Control& designChecked(bool on) { checked_ = on; return *this; }
    Control& designReadOnly() { readOnly_ = true; return *this; }
    Control& designNoTabStop() { tabStop_ = false; return *this; }
    Control& designLimits(std::int32_t lo, std::int32_t hi) { min_ = lo; max_ = hi; return *this; }
    Control& designColor(std::uint32_t rgb) { color_ = rgb; return *this; }
    Control& designButtonKind(ButtonKind k) { buttonKind_ = k; return *this; }
    Control& designLabel(std::string_view caption) { label_ = caption; return *this; }
    Control& designTakesFraction() { takesFraction_ = true; return *this; }
    Control& designReadOnLeaving() { readOnLeaving_ = true; return *this; }

    Handler onChange, onExit, onClick;
    // Whether the control can be seen now (unset: always). One out of sight
    // is no tab stop, and a memo out of sight lets the Tab key go.
    std::function<bool()> inSight;

private:
    friend class FormModel;
    std::string name_;
    ControlKind kind_;
    std::string text_;
    std::string label_;
    bool checked_ = false;
    bool readOnly_ = false;
    bool tabStop_ = true;
    bool takesFraction_ = false;
    bool readOnLeaving_ = false;
    std::int32_t min_ = 0, max_ = 0;
    std::uint32_t color_ = colors::Window;
    ButtonKind buttonKind_ = ButtonKind::Normal;
};

// What the program shows modally. The Qt view shows real boxes; the script
// driver prints them and answers OK.
class ModalBoxes {
public:
    virtual ~ModalBoxes() = default;
    virtual void showError(const std::string& text) = 0; // the final "." already applied
    virtual void showInformation(const std::string& text, int left, int top) = 0;
    virtual void showAbout() = 0;
    virtual void beep() = 0;
};

// Told about every change the model makes, so a view can mirror it.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void controlChanged(Control&) {}               // text, caption, checked or colour
    virtual void focusChanged(Control&, FocusHow) {}       // Keyboard: whole text selected
    virtual void windowChanged() {}                        // Width, Left or the memo's Align
    virtual void closeRequested() {}
};

// A caption as the user reads it: "&" marks the mnemonic letter, "&&" is one "&".
std::string withoutMnemonic(std::string_view caption);

// The error display's text: a "." is added unless the message is empty or
// ends in a character at or below "." in UTF-16 order.
std::string errorText(const std::string& message);

class FormModel {
public:
    explicit FormModel(ModalBoxes& boxes);

    // ---- design ----
    Control& add(std::string name, ControlKind kind);
    Control* find(std::string_view name);
    const Control* find(std::string_view name) const;
    Control& at(std::string_view name); // the control must exist
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    void setTabOrder(std::vector<Control*> order) { tabOrder_ = std::move(order); }
    const std::vector<Control*>& tabOrder() const { return tabOrder_; }
    void setObserver(FormObserver* observer) { observer_ = observer; }
    // Makes this form show what `from` shows: every control's contents and
    // flags, the focus, the window's fields and the locale settings. Both
    // must have the same design (the same controls in the same order); the
    // handlers, the observer and the modal boxes stay this form's own. No
    // event fires and the observer is not told.
    void copyContentsFrom(const FormModel& from);
    FormObserver* observer() const { return observer_; }
    // Puts back a control's contents as a plan file keeps them: no event
    // fires; the observer is told.
    void restoreContents(Control& c, std::string_view text, bool checked, std::uint32_t rgb);

    // ---- program access (used by the handlers; failures propagate) ----
    // Writing a different text fires the change event at once. A failing
    // change handler of an edit box is shown and the writer goes on; that of
    // a spin box ends the writer.
    void setText(Control& c, std::string_view text);
    void setCaption(Control& c, std::string_view caption) { setText(c, caption); }
    void setColor(Control& c, std::uint32_t rgb);
    void setChecked(Control& c, bool on);
    // A spin box's whole number: see spinValue for reading; writes clamp.
    std::int32_t value(const Control& spin) const;
    void setValue(Control& spin, std::int32_t v);

    int width() const { return width_; }
    void setWidth(int w);
    int left() const { return left_; }
    void setLeft(int x);
    int top() const { return top_; }
    void setTop(int y);
    int screenWidth() const { return screenWidth_; }
    void setScreenWidth(int w) { screenWidth_ = w; }
    MemoAlign memoAlign() const { return memoAlign_; }
    void setMemoAlign(MemoAlign a);

    const LocaleSettings& locale() const { return locale_; }
    // New settings are told to the locale's listeners (a window showing
    // texts in the user's format), once they are in place.
    void setLocale(const LocaleSettings& l);
    Listeners& localeChanges() { return localeChanges_; }

    ModalBoxes& boxes() { return boxes_; }
    void requestClose();

    // ---- user actions: each shows its own failure and never throws one ----
    // Runs an action, showing a Failure in the error display.
    void run(const std::function<void()>& action);

    Control* focused() const { return focused_; }
    // Sets the focus without any event: the window's first show.
    void initialFocus(Control& c);
    // Moves the focus as the user does. Leaving a box runs its exit event and
    // then a spin box's clamp; if that fails the box keeps the focus with its
    // text selected, the failure is shown and false is returned: the action
    // that moved the focus must not happen. A control that cannot take the
    // focus returns false and changes nothing.
    bool enter(Control& c, FocusHow how);
    // The user's edit of a box's text (a typed character, a deletion, a paste):
    // one change event when the text differs. Read-only boxes ignore it.
    void edit(Control& c, std::string_view newText);
    // Whether typing the character into the box is allowed (spin boxes refuse
    // all but digits, "+", "-", control keys other than Enter and, for one
    // that takes a fraction, the decimal separator).
    bool acceptsKey(const Control& c, char32_t key) const;
    // Presses a button or toggles a check box, without moving the focus.
    void activate(Control& c);
    // A mouse click on a button or check box: focus first, then the action.
    void click(Control& c);
    // Arrow button or Up/Down key of a spin box: Value plus or minus one,
    // written within the limits.
    void step(Control& spin, int delta);
    // Alt+letter: the first control whose caption has "&letter" is pressed
    // as pressByKey does. Returns false when no control owns the letter.
    bool mnemonic(char32_t letter);
    // A button or check box pressed from the keyboard while the focus stays
    // where it is. A box read on leaving that has the focus runs its exit
    // event first; if that fails, the box keeps the focus with its text
    // selected, the failure is shown and nothing is pressed.
    void pressByKey(Control& c);
    // The Tab and Shift+Tab keys from the focused control; a memo in sight
    // keeps both. Controls out of sight are passed over.
    void tab();
    void backTab();
    // Ctrl+Tab and Ctrl+Shift+Tab: as Tab and Shift+Tab, but a memo lets
    // them go too.
    void ctrlTab();
    void ctrlBackTab();

private:
    void fireChange(Control& c);
    bool leave(Control& c);
    void moveByTab(int direction, bool memoKeepsIt);
    bool isTabStop(const Control& c) const;
    void notify(Control& c);
    template <class T>
    void changeWindow(T& field, T v);

    ModalBoxes& boxes_;
    FormObserver* observer_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> tabOrder_;
    Control* focused_ = nullptr;
    LocaleSettings locale_;
    Listeners localeChanges_;
    int width_ = 0, left_ = 0, top_ = 0, screenWidth_ = 1920;
    MemoAlign memoAlign_ = MemoAlign::None;
};

// A spin box's text read as a 32-bit whole number: leading blanks, optional
// sign, decimal digits or hexadecimal after "$" or "0x", the whole text used.
// Anything else reads as the fallback.
std::int32_t spinValue(std::string_view text, std::int32_t fallback);

} // namespace tamsel
