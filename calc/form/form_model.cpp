/*
 * Holds the state of a window's controls apart from any toolkit and plays out what typing,
 * clicking, stepping and tabbing do to it. User actions enter through edit, click, step, the
 * mnemonics and the tab moves; text changes end in setText, which stores the text, tells the
 * observer and then runs the control's change handler. The focus moves through enter, which first
 * asks leave whether the focused control may be left. A Failure thrown by a handler becomes an
 * error box in run, leave or fireChange; exceptions of other types pass through.
 */
#include "calc/form/form_model.h"

#include "calc/numbers/failure.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace tamsel {

// Kinds that answer false are refused by enter and passed over by the Tab key.
bool Control::canFocus() const
{
    switch (kind_) {
    case ControlKind::Edit:
    case ControlKind::Spin:
    case ControlKind::Check:
    case ControlKind::Button:
    case ControlKind::Memo:
        return true;
    case ControlKind::Label:
    case ControlKind::Group:
    case ControlKind::Bevel:
        break;
    }
    return false;
}

namespace {

// The last code point of a UTF-8 text (0 when empty). A malformed tail counts
// as U+FFFD, which is above "." like every character outside ASCII.
char32_t lastCodePoint(const std::string& s)
{
    if (s.empty())
        return 0;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte. The stop at index 0 keeps a
    // text of nothing but continuation bytes from running below its start.
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    const auto lead = static_cast<unsigned char>(s[i]);
    return lead < 0x80 ? lead : 0xFFFD;
}

// The whole text must be a number: leading spaces, one optional sign, then decimal digits, or
// hexadecimal ones after "$" or "0x". "-$1F" gives -31; a trailing space or a prefix without
// digits gives no value.
std::optional<std::int32_t> spinNumber(std::string_view t)
{
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    int base = 10;
    // Only a lowercase x makes the prefix, so "0X10" fails at its X. At the end of the text substr
    // still works and gives an empty view.
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (t.substr(i, 2) == "0x") {
        base = 16;
        i += 2;
    }
    if (i == t.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < t.size(); ++i) {
        const char ch = t[i];
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > std::int64_t{1} << 32)
            return std::nullopt; // beyond 32 bits; stop before the sum can overflow
    }
    // The sign is applied in 64 bits, so -2147483648 is accepted while 2147483648 and "$FFFFFFFF"
    // are refused.
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

} // namespace

// The fallback stands in only for text that is no number. A number outside the control's limits
// comes back as typed.
std::int32_t spinValue(std::string_view text, std::int32_t fallback)
{
    return spinNumber(text).value_or(fallback);
}

std::string errorText(const std::string& message)
{
    // Letters and digits lie above "." and get a full stop, so "No rate" becomes "No rate."; a
    // message ending in "." or "!" stays as it is.
    if (!message.empty() && lastCodePoint(message) > U'.')
        return message + ".";
    return message;
}

// The boxes are kept by reference and must outlive the model.
FormModel::FormModel(ModalBoxes& boxes) : boxes_(boxes) {}

// Each control has its own allocation, so references to it stay valid as the list grows. Names are
// not checked: of two equal ones, find returns the first.
Control& FormModel::add(std::string name, ControlKind kind)
{
    controls_.push_back(std::make_unique<Control>(std::move(name), kind));
    return *controls_.back();
}

Control* FormModel::find(std::string_view name)
{
    for (auto& c : controls_)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

const Control* FormModel::find(std::string_view name) const
{
    return const_cast<FormModel*>(this)->find(name);
}

Control& FormModel::at(std::string_view name)
{
    if (Control* c = find(name))
        return *c;
    throw std::logic_error("no control named " + std::string(name));
}

// Controls are paired by position, with name and kind compared as a check. Handlers stay those of
// this form, none of them runs, and neither the observer nor the locale's listeners are told.
void FormModel::copyContentsFrom(const FormModel& from)
{
    if (from.controls_.size() != controls_.size())
        throw std::logic_error("copying the contents of a form of another design");
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& to = *controls_[i];
        const Control& c = *from.controls_[i];
        if (to.name_ != c.name_ || to.kind_ != c.kind_)
            throw std::logic_error("copying the contents of a form of another design");
        to.text_ = c.text_;
        to.label_ = c.label_;
        to.checked_ = c.checked_;
        to.readOnly_ = c.readOnly_;
        to.tabStop_ = c.tabStop_;
        to.takesFraction_ = c.takesFraction_;
        to.readOnLeaving_ = c.readOnLeaving_;
        to.min_ = c.min_;
        to.max_ = c.max_;
        to.color_ = c.color_;
        to.buttonKind_ = c.buttonKind_;
    }
    focused_ = nullptr;
    // The other form's focus pointer refers to its own control, so it is translated by position to
    // the one here.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (from.controls_[i].get() == from.focused_)
            focused_ = controls_[i].get();
    locale_ = from.locale_;
    width_ = from.width_;
    left_ = from.left_;
    top_ = from.top_;
    screenWidth_ = from.screenWidth_;
    memoAlign_ = from.memoAlign_;
}

// The change handler is left out, so putting back one box does not recalculate the others. The
// observer hears once, after all three values are in place.
void FormModel::restoreContents(Control& c, std::string_view text, bool checked, std::uint32_t rgb)
{
    c.text_ = text;
    c.checked_ = checked;
    c.color_ = rgb;
    notify(c);
}

void FormModel::notify(Control& c)
{
    if (observer_)
        observer_->controlChanged(c);
}

void FormModel::fireChange(Control& c)
{
    if (!c.onChange)
        return;
    // A spin box's Failure goes on to the caller, so that leave can keep the focus in the box. For
    // other kinds it is shown here, and the code that called setText carries on.
    if (c.kind() == ControlKind::Spin) {
        c.onChange();
        return;
    }
    try {
        c.onChange();
    } catch (const Failure& f) {
        boxes_.showError(errorText(f.message()));
    }
}

void FormModel::setText(Control& c, std::string_view text)
{
    // Unchanged text stops here, which also ends a round of handlers writing to one another's
    // boxes once their texts agree.
    if (c.text_ == text)
        return;
    c.text_ = text;
    notify(c);
    fireChange(c);
}

void FormModel::setColor(Control& c, std::uint32_t rgb)
{
    if (c.color_ == rgb)
        return;
    c.color_ = rgb;
    notify(c);
}

// Setting the mark from code does not run onClick; activate does that for the user.
void FormModel::setChecked(Control& c, bool on)
{
    if (c.checked_ == on)
        return;
    c.checked_ = on;
    notify(c);
}

// Text that is no number reads as the minimum. A number beyond the limits is returned unclamped
// while it is being typed; leave brings it into range.
std::int32_t FormModel::value(const Control& spin) const
{
    return spinValue(spin.text(), spin.minValue());
}

void FormModel::setValue(Control& spin, std::int32_t v)
{
    setText(spin, std::to_string(std::clamp(v, spin.minValue(), spin.maxValue())));
}

// An equal value is not reported, so an observer that hands the same position back starts no new
// round.
template <class T>
void FormModel::changeWindow(T& field, T v)
{
    if (field == v)
        return;
    field = v;
    if (observer_)
        observer_->windowChanged();
}

// The window's size limits apply to its outer width.
void FormModel::setWidth(int w) { changeWindow(width_, std::clamp(w, 480, 850)); }
void FormModel::setLeft(int x) { changeWindow(left_, x); }
void FormModel::setTop(int y) { changeWindow(top_, y); }
void FormModel::setMemoAlign(MemoAlign a) { changeWindow(memoAlign_, a); }

void FormModel::setLocale(const LocaleSettings& l)
{
    if (locale_ == l)
        return;
    locale_ = l;
    localeChanges_.notify();
}

void FormModel::requestClose()
{
    if (observer_)
        observer_->closeRequested();
}

// What the action changed before it failed stays changed; nothing is rolled back.
void FormModel::run(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& f) {
        boxes_.showError(errorText(f.message()));
    }
}

// No control is left here, so no exit handler runs and canFocus is not asked.
void FormModel::initialFocus(Control& c)
{
    focused_ = &c;
    if (observer_)
        observer_->focusChanged(c, FocusHow::Keyboard);
}

bool FormModel::leave(Control& c)
{
    try {
        if (c.onExit)
            c.onExit();
        // The exit handler has already run and saw the number as typed. With limits of 1 to 100,
        // "250" now becomes "100", which runs the change handler too; text that is no number is
        // left alone.
        if (c.kind() == ControlKind::Spin) {
            const auto v = spinNumber(c.text());
            if (v && (*v < c.minValue() || *v > c.maxValue()))
                setValue(c, *v);
        }
        return true;
    } catch (const Failure& f) {
        // The box keeps the focus, its text selected, before the user sees why.
        if (observer_)
            observer_->focusChanged(c, FocusHow::Keyboard);
        boxes_.showError(errorText(f.message()));
        return false;
    }
}

bool FormModel::enter(Control& c, FocusHow how)
{
    if (!c.canFocus())
        return false;
    if (focused_ != &c) {
        if (focused_ && !leave(*focused_))
            return false;
        focused_ = &c;
    }
    // Reported even when the control already had the focus, since how it was reached may differ
    // this time.
    if (observer_)
        observer_->focusChanged(c, how);
    return true;
}

// Read-only stops the user's edits only; setText still writes to such a box from code.
void FormModel::edit(Control& c, std::string_view newText)
{
    if (c.readOnly())
        return;
    run([&] { setText(c, newText); });
}

bool FormModel::acceptsKey(const Control& c, char32_t key) const
{
    if (c.kind() != ControlKind::Spin)
        return true;
    if (key >= U'0' && key <= U'9')
        return true;
    if (key == U'+' || key == U'-')
        return true;
    if (key == locale_.decimalSeparator)
        return c.takesFraction();
    // Control characters such as Backspace pass, Enter does not. Spaces, "$" and letters are
    // refused as keys, though spinNumber can read them in text that arrives whole.
    return key < 0x20 && key != U'\r';
}

void FormModel::activate(Control& c)
{
    if (c.kind() == ControlKind::Check) {
        // The mark flips before onClick so that the handler reads the new state; it stays flipped
        // if the handler fails.
        c.checked_ = !c.checked_;
        notify(c);
    } else if (c.kind() != ControlKind::Button) {
        return;
    }
    if (c.onClick)
        run(c.onClick);
}

void FormModel::click(Control& c)
{
    // If the focused box refuses to be left, the press is dropped.
    if (enter(c, FocusHow::Mouse))
        activate(c);
}

void FormModel::step(Control& spin, int delta)
{
    if (spin.kind() != ControlKind::Spin || spin.readOnly())
        return;
    run([&] {
        // The sum is taken in 64 bits because a typed number near the 32-bit limit plus delta
        // could overflow. With a minimum of 1, a step of +1 from "abc" gives 2.
        const std::int64_t v = std::int64_t{value(spin)} + delta;
        setValue(spin, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                           v, spin.minValue(), spin.maxValue())));
    });
}

namespace {

char32_t upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// The letter after a single "&" in a caption ("&&" is a literal ampersand).
char32_t mnemonicOf(const std::string& caption)
{
    // Stopping one short means a final "&" marks nothing. In "A && &B" the pair is skipped and B
    // is the answer.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return upper(static_cast<unsigned char>(caption[i + 1]));
    }
    return 0;
}

} // namespace

std::string withoutMnemonic(std::string_view caption)
{
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The character after "&" is copied unexamined, so "R&&D &Now" becomes "R&D Now"; a final
        // "&" is kept.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

bool FormModel::mnemonic(char32_t letter)
{
    // Controls answer in design order, so "&Calculate" takes C before "&Close".
    for (auto& c : controls_) {
        if ((c->kind() == ControlKind::Button || c->kind() == ControlKind::Check) &&
            mnemonicOf(c->text()) == upper(letter)) {
            pressByKey(*c);
            // The key counts as used even if pressByKey held the press back.
            return true;
        }
    }
    return false;
}

void FormModel::pressByKey(Control& c)
{
    // A figure typed into such a box counts for the button, as if the
    // button had been clicked; the focus stays in the box.
    if (focused_ && focused_->readOnLeaving() && !leave(*focused_))
        return;
    activate(c);
}

bool FormModel::isTabStop(const Control& c) const
{
    // A control without an inSight test counts as visible.
    return c.tabStop() && c.canFocus() && (!c.inSight || c.inSight());
}

void FormModel::moveByTab(int direction, bool memoKeepsIt)
{
    // A memo keeps the Tab key, but not out of sight: no one would see where
    // the focus is, nor how to get it out.
    if (memoKeepsIt && focused_ && focused_->kind() == ControlKind::Memo && isTabStop(*focused_))
        return;
    const std::size_t n = tabOrder_.size();
    if (n == 0)
        return;
    auto it = std::find(tabOrder_.begin(), tabOrder_.end(), focused_);
    // When the focus is outside the tab order, the search starts so that its first candidate is
    // the first control going forward or the last going back.
    std::size_t at = it == tabOrder_.end() ? (direction > 0 ? n - 1 : 0) : it - tabOrder_.begin();
    for (std::size_t i = 1; i <= n; ++i) {
        // Adding n - i steps back without going below zero: with n = 5 and at = 0, the first step
        // back gives 4. At i = n the search is back at its start, so a lone tab stop is entered
        // again.
        Control* c = tabOrder_[(at + (direction > 0 ? i : n - i)) % n];
        if (isTabStop(*c)) {
            enter(*c, FocusHow::Keyboard);
            return;
        }
    }
}

void FormModel::tab() { moveByTab(+1, true); }
void FormModel::backTab() { moveByTab(-1, true); }
void FormModel::ctrlTab() { moveByTab(+1, false); }
void FormModel::ctrlBackTab() { moveByTab(-1, false); }

} // namespace tamsel
