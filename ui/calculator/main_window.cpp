#include "main_window.h"

#include "accessibility.h"
#include "fonts.h"
#include "help_memo.h"
#include "spin_box.h"
#include "widgets.h"

#include "ui/shared/program_icon.h"
#include "ui/shared/show_failures.h"
#include "ui/shared/window_style.h"

#include "calc/numbers/failure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <exception>
#include <utility>

namespace tamsel::ui {

namespace {

// Where each control sits and how it looks beyond what the model holds.
// Sizes of 0 mean automatic size (labels grow to the right with their text).
struct Look {
    const char* name;
    const char* parent; // nullptr: the window itself
    int left, top, width, height;
    Qt::Alignment align = Qt::AlignLeft;
    EditFrame frame = EditFrame::Themed;
    const char* hint = nullptr;
};

constexpr int MemoWidth = 360;
const QRect DesignedMemo(477, 12, MemoWidth, 484);
const QColor Navy(0, 0, 128);

const Look Looks[] = {
    {"Bevel2", nullptr, 16, 8, 449, 161},
    {"Bevel1", nullptr, 16, 175, 449, 226},
    {"le_Salary", nullptr, 32, 45, 121, 22},
    {"LbEpRt", nullptr, 180, 21, 0, 0},
    {"se_rke", nullptr, 180, 45, 121, 22},
    {"LbEmRt", nullptr, 328, 21, 0, 0},
    {"se_rkr", nullptr, 329, 45, 121, 22},
    {"CbxAutRaise", nullptr, 32, 75, 180, 17, Qt::AlignLeft, EditFrame::Themed,
     "Increase is 2.5% P.A - the average over 10 year period."},
    {"CbxGvt", nullptr, 33, 99, 135, 17, Qt::AlignLeft, EditFrame::Themed, "Reduce to Half from 2025"},
    {"LbEpCnt", nullptr, 180, 100, 0, 0},
    {"LbEmCnt", nullptr, 328, 101, 0, 0},
    {"le_GvtPA", nullptr, 32, 124, 121, 21, Qt::AlignLeft, EditFrame::RaisedFlatBevel},
    {"le_empe", nullptr, 180, 124, 121, 21, Qt::AlignLeft, EditFrame::RaisedFlatBevel},
    {"le_employer", nullptr, 329, 124, 121, 21, Qt::AlignLeft, EditFrame::RaisedFlatBevel},
    {"LbFndRt", nullptr, 180, 185, 0, 0},
    {"LbYrs", nullptr, 329, 185, 0, 0},
    {"LE_YINV", nullptr, 32, 209, 121, 22},
    {"se_Rate", nullptr, 180, 209, 121, 22},
    {"se_time", nullptr, 329, 209, 121, 22},
    {"cbKick", nullptr, 32, 232, 120, 17, Qt::AlignLeft, EditFrame::Themed, "If joined prior May 2015"},
    {"le_PVal", nullptr, 32, 273, 121, 22},
    {"le_EmpCont", nullptr, 180, 273, 121, 21, Qt::AlignLeft, EditFrame::Flat},
    {"le_ERR", nullptr, 328, 273, 121, 21, Qt::AlignLeft, EditFrame::Flat,
     "Rate required to reach fund value without employer or government help."},
    {"lbInvTm", nullptr, 37, 306, 0, 0},
    {"Lbl_totalFund", nullptr, 208, 319, 0, 0},
    {"lbl_Anuity", nullptr, 280, 315, 170, 25, Qt::AlignRight},
    {"BtnCalc", nullptr, 32, 329, 75, 25},
    {"cbx_Rinvest", nullptr, 120, 332, 73, 17},
    {"LbRVAL", nullptr, 280, 360, 170, 30, Qt::AlignRight},
    {"Lbl_INC", nullptr, 37, 367, 0, 0},
    {"GroupBox1", nullptr, 16, 407, 345, 89},
    {"LbInfRt", "GroupBox1", 16, 24, 0, 0},
    {"se_IRate", "GroupBox1", 16, 40, 121, 22},
    {"LbPrcPwr", "GroupBox1", 184, 12, 153, 13, Qt::AlignHCenter},
    {"Lb1d", "GroupBox1", 184, 32, 0, 0},
    {"Lb1dr", "GroupBox1", 260, 32, 75, 13, Qt::AlignRight},
    {"LbFVal", "GroupBox1", 184, 48, 0, 0},
    {"LbFVR", "GroupBox1", 260, 48, 75, 13, Qt::AlignRight},
    {"LbRtVal", "GroupBox1", 184, 64, 0, 0},
    {"LbRtInc", "GroupBox1", 260, 64, 75, 13, Qt::AlignRight},
    {"BBExit", nullptr, 384, 407, 75, 25},
    {"bb_help", nullptr, 384, 439, 75, 25},
    {"BtAbt", nullptr, 384, 471, 75, 25},
    {"MemHelp", nullptr, 477, 12, 360, 484},
};

const Look* lookOf(std::string_view name)
{
    for (const Look& look : Looks)
        if (name == look.name)
            return &look;
    return nullptr;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The letter of a key for the mnemonics: A to Z, else 0.
char32_t letterOf(const QKeyEvent* key)
{
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
        return U'A' + static_cast<char32_t>(key->key() - Qt::Key_A);
    return 0;
}

void setBaseColor(QWidget* w, std::uint32_t rgb)
{
    const QColor color = QColor::fromRgb(rgb);
    if (w->palette().color(QPalette::Base) == color)
        return;
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, color);
    w->setPalette(palette);
}

} // namespace

MainWindow::MainWindow(PlanDocument& plan, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      plan_(plan), form_(plan.window()), model_(form_.form()), guarded(model_.boxes())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tamsel Saver Calculator"));
    setWindowIcon(programIcon());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(colors::ButtonFace));
    palette.setColor(QPalette::Button, QColor::fromRgb(colors::ButtonFace));
    setPalette(palette);
    setFont(tahoma(12));

    // The help panel keeps the window on the primary screen, whose width the
    // model needs.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        model_.setScreenWidth(screen->geometry().width());
        connect(screen, &QScreen::geometryChanged, this,
                [this](const QRect& geometry) { model_.setScreenWidth(geometry.width()); });
    }

    // Qt lays out each new text box's empty text in the application font
    // before the box takes the window's font: with the window's font as the
    // application's while the controls are made, no font is loaded that the
    // window never draws. The other windows keep the system's font.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(font());
    build();
    addWindowKeys();
    menus_ = new CalculatorMenus(*this, plan_);
    model_.setObserver(this);
    for (const auto& c : model_.controls())
        mirror(*c);
    windowChanged();
    QApplication::setFont(applicationFont);
}

MainWindow::~MainWindow() { model_.setObserver(nullptr); }

void MainWindow::showFirst()
{
    guarded([this] { form_.show(); });
    show();
}

QWidget* MainWindow::widgetFor(std::string_view name) const
{
    for (const auto& [control, widget] : widgets_)
        if (control->name() == name)
            return widget;
    return nullptr;
}

// ---- building ----

void MainWindow::build()
{
    for (const auto& owned : model_.controls()) {
        Control& c = *owned;
        const Look* look = lookOf(c.name());
        if (!look)
            continue;
        QWidget* parent = this;
        if (look->parent)
            parent = widgetFor(look->parent);
        QWidget* w = makeWidget(c, parent);
        w->setObjectName(qs(c.name()));
        w->move(look->left, look->top);
        if (look->width > 0)
            w->resize(look->width, look->height);
        if (look->hint) {
            w->setToolTip(QString::fromUtf8(look->hint));
            w->setToolTipDuration(HintDurationMs);
        }
        widgets_[&c] = w;
        describeForScreenReaders(w, c, model_);
        if (c.kind() == ControlKind::Bevel)
            w->lower();

        if (c.kind() == ControlKind::Edit && !c.labelCaption().empty())
            addEditCaption(c, parent);
    }
}

// A labelled edit's caption sits above it, 10 pixels apart.
void MainWindow::addEditCaption(const Control& c, QWidget* parent)
{
    const Look* look = lookOf(c.name());
    QLabel* caption = makeLabel(parent);
    caption->setObjectName(qs(c.name() + "_EditLabel"));
    if (c.name() == "le_ERR")
        caption->setFont(msSansSerif(11));
    setLabelText(caption, qs(c.labelCaption()), true);
    caption->move(look->left, look->top - 10 - caption->height());
}

QWidget* MainWindow::makeWidget(Control& c, QWidget* parent)
{
    switch (c.kind()) {
    case ControlKind::Bevel:
        return new Bevel(parent);
    case ControlKind::Group:
        return new GroupFrame(parent);
    case ControlKind::Label:
        return makeCaption(c, parent);
    case ControlKind::Edit:
        return makeEdit(c, parent);
    case ControlKind::Spin:
        return makeSpin(c, parent);
    case ControlKind::Check:
        return makeCheck(c, parent);
    case ControlKind::Button:
        return makeButton(c, parent);
    case ControlKind::Memo:
        return makeMemo(c, parent);
    }
    return new QWidget(parent);
}

QLabel* MainWindow::makeCaption(const Control& c, QWidget* parent)
{
    QLabel* label = makeLabel(parent, lookOf(c.name())->align);
    if (c.name() == "lbl_Anuity" || c.name() == "LbRVAL") {
        label->setFont(msSansSerif(21, true));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Navy);
        label->setPalette(palette);
    } else if (c.name() == "LbPrcPwr") {
        // One pixel smaller than the window font so that the longest
        // caption, "Purchasing power in 100 years", fits its 153 pixels.
        label->setFont(tahoma(11));
    }
    return label;
}

QWidget* MainWindow::makeEdit(Control& c, QWidget* parent)
{
    auto* edit = new EditBox(lookOf(c.name())->frame, parent);
    edit->setReadOnly(c.readOnly());
    edit->setFocusPolicy(Qt::NoFocus); // the model moves the focus
    bind(edit, c);
    forwardTyping(edit, c);
    return edit;
}

QWidget* MainWindow::makeSpin(Control& c, QWidget* parent)
{
    auto* spin = new SpinBox(parent);
    spin->lineEdit()->setFocusPolicy(Qt::NoFocus);
    spin->setFocusPolicy(Qt::NoFocus);
    spin->setKeyFilter([this, &c](char32_t key) { return model_.acceptsKey(c, key); });
    bind(spin->lineEdit(), c);
    bind(spin->upArrow(), c);
    bind(spin->downArrow(), c);
    forwardTyping(spin->lineEdit(), c);
    connect(spin, &SpinBox::stepRequested, this, [this, &c](int delta) { guarded([&] { model_.step(c, delta); }); });
    connect(spin, &SpinBox::keyRefused, this, [this] { guarded([this] { model_.boxes().beep(); }); });
    return spin;
}

void MainWindow::forwardTyping(QLineEdit* edit, Control& c)
{
    connect(edit, &QLineEdit::textEdited, this,
            [this, &c](const QString& text) { guarded([&] { model_.edit(c, text.toStdString()); }); });
}

QWidget* MainWindow::makeCheck(Control& c, QWidget* parent)
{
    auto* box = new ModelCheckBox(parent);
    box->setFocusPolicy(Qt::NoFocus);
    bind(box, c);
    forwardClicks(box, c);
    return box;
}

QWidget* MainWindow::makeButton(Control& c, QWidget* parent)
{
    QPushButton* button = nullptr;
    if (c.buttonKind() == ButtonKind::Normal) {
        button = new QPushButton(parent);
    } else {
        button =
            new GlyphButton(c.buttonKind() == ButtonKind::Close ? Glyph::OpenDoor : Glyph::QuestionMark, parent);
    }
    if (c.buttonKind() == ButtonKind::Close)
        button->setFont(msSansSerif(11));
    button->setAutoDefault(false); // Enter and Esc do nothing here
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    bind(button, c);
    forwardClicks(button, c);
    return button;
}

void MainWindow::forwardClicks(QAbstractButton* button, Control& c)
{
    connect(button, &QAbstractButton::clicked, this, [this, &c] { guarded([&] { model_.activate(c); }); });
}

// Only a stand-in until the memo is seen (makeMemoWhenSeen); the memo binds
// itself when it is made.
QWidget* MainWindow::makeMemo(Control& c, QWidget* parent)
{
    helpMemo_ = std::make_unique<HelpMemo>(parent, [this, &c](QPlainTextEdit& memo) {
        widgets_[&c] = &memo;
        describeForScreenReaders(&memo, c, model_);
        bind(&memo, c);
        bind(memo.viewport(), c);
        memo.setPlainText(memoText_);
    });
    return helpMemo_->widget();
}

void MainWindow::bind(QObject* part, Control& c)
{
    parts_[part] = &c;
    part->installEventFilter(this);
}

// ---- mirroring the model ----

QWidget* MainWindow::focusTarget(const Control& c) const
{
    auto it = widgets_.find(&c);
    if (it == widgets_.end())
        return nullptr;
    if (auto* spin = qobject_cast<SpinBox*>(it->second))
        return spin->lineEdit();
    return it->second;
}

QLineEdit* MainWindow::lineEditOf(const Control& c) const
{
    return qobject_cast<QLineEdit*>(focusTarget(c));
}

void MainWindow::mirror(Control& c)
{
    auto it = widgets_.find(&c);
    if (it == widgets_.end())
        return;
    QWidget* w = it->second;
    const QString text = qs(c.text());
    switch (c.kind()) {
    case ControlKind::Edit:
    case ControlKind::Spin: {
        QLineEdit* edit = lineEditOf(c);
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0); // a written text shows from its start
        }
        setBaseColor(edit, c.color());
        break;
    }
    case ControlKind::Check: {
        auto* box = static_cast<QCheckBox*>(w);
        if (box->text() != text)
            setCaptionWithoutShortcut(box, text);
        box->setChecked(c.checked());
        break;
    }
    case ControlKind::Button: {
        auto* button = static_cast<QAbstractButton*>(w);
        if (button->text() != text)
            setCaptionWithoutShortcut(button, text);
        break;
    }
    case ControlKind::Label: {
        auto* label = static_cast<QLabel*>(w);
        const Look* look = lookOf(c.name());
        setLabelText(label, text, look->width == 0);
        break;
    }
    case ControlKind::Memo:
        if (text != memoText_) {
            memoText_ = text;
            if (QPlainTextEdit* memo = helpMemo_ ? helpMemo_->memo() : nullptr)
                memo->setPlainText(memoText_);
        }
        break;
    case ControlKind::Group:
        static_cast<GroupFrame*>(w)->setCaption(text);
        break;
    case ControlKind::Bevel:
        break;
    }
}

void MainWindow::controlChanged(Control& c) { mirror(c); }

void MainWindow::focusChanged(Control& c, FocusHow how)
{
    QWidget* target = focusTarget(c);
    if (!target)
        return;
    if (c.kind() == ControlKind::Memo && helpMemo_)
        target = &helpMemo_->make();
    target->setFocus(how == FocusHow::Keyboard ? Qt::TabFocusReason : Qt::MouseFocusReason);
    if (how == FocusHow::Keyboard && c.isTextBox())
        if (QLineEdit* edit = lineEditOf(c))
            edit->selectAll();
}

void MainWindow::windowChanged()
{
    applyingWindow_ = true;
    setFixedSize(model_.width() - 2 * DesignedBorder, ClientHeight);
    if (x() != model_.left())
        move(model_.left(), y());
    placeMemo();
    applyingWindow_ = false;
}

void MainWindow::closeRequested() { close(); }

void MainWindow::placeMemo()
{
    const Control* memoControl = model_.find("MemHelp");
    QWidget* memo = memoControl ? widgetFor("MemHelp") : nullptr;
    if (!memo)
        return;
    if (model_.memoAlign() == MemoAlign::Right)
        memo->setGeometry(width() - MemoWidth, 0, MemoWidth, height());
    else
        memo->setGeometry(DesignedMemo);
    makeMemoWhenSeen();
}

// The memo (see help_memo.h) is made once the window is shown with some of
// its text area inside it; when it takes the focus first, focusChanged makes
// it (its keys, such as select all and copy, work on the text).
void MainWindow::makeMemoWhenSeen()
{
    if (helpMemo_ && !helpMemo_->memo() && isVisible() && helpMemo_->textInView())
        helpMemo_->make();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (applyingWindow_)
        return;
    guarded([this] {
        model_.setLeft(x());
        model_.setTop(y());
    });
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeMemo();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    makeMemoWhenSeen();
}

// ---- the user's actions ----

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto it = parts_.find(watched);
    if (it == parts_.end())
        return QWidget::eventFilter(watched, event);
    Control& c = *it->second;
    if (event->type() == QEvent::KeyPress && menus_->keyPressed(c, static_cast<QKeyEvent*>(event)))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Buttons, check boxes and a spin box's arrows take the focus from
        // the left button only; the right one asks for the context menu and
        // leaves the focus (and the box being typed in) where it is.
        const bool pressable = c.kind() == ControlKind::Button || c.kind() == ControlKind::Check ||
                               (c.kind() == ControlKind::Spin && watched != lineEditOf(c));
        if (pressable && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // The focus moves first, running the exit event of the box being
        // left; if that fails, the click itself must not happen.
        bool entered = false;
        guarded([&] { entered = model_.enter(c, FocusHow::Mouse); });
        return !entered;
    }
    case QEvent::KeyPress:
        return handleKey(c, static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool MainWindow::handleKey(Control& c, QKeyEvent* key)
{
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlOrAlt = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The help memo keeps Tab and Shift+Tab; Ctrl with them takes the focus
    // out of it.
    const bool tabKey = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tabKey && c.kind() == ControlKind::Memo && (modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier) {
        const bool back = key->key() == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
        guarded([&] { back ? model_.ctrlBackTab() : model_.ctrlTab(); });
        return true;
    }
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))) {
        if (!ctrlOrAlt)
            guarded([this] { model_.backTab(); });
        return !ctrlOrAlt;
    }
    if (key->key() == Qt::Key_Tab && !ctrlOrAlt) {
        guarded([this] { model_.tab(); });
        return true;
    }
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) {
        const char32_t letter = letterOf(key);
        if (!letter)
            return false;
        // A letter no control owns does nothing.
        guarded([&] { model_.mnemonic(letter); });
        return true;
    }
    const bool pressable = c.kind() == ControlKind::Button || c.kind() == ControlKind::Check;
    if (!pressable || ctrlOrAlt)
        return false;
    if (const char32_t letter = letterOf(key)) {
        guarded([&] { model_.mnemonic(letter); });
        return true;
    }
    // No default or cancel button: Enter and Esc press nothing.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// ---- window-wide keys ----

// F1 and Ctrl+Q work from any control of the window, and the focus stays
// where it is. F1 is the help button's letter key (a box read on leaving
// counts first, as for Alt+H); Ctrl+Q closes, and closing leaves no box.
void MainWindow::addWindowKeys()
{
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { guarded([this] { model_.pressByKey(form_.bb_help); }); });
    auto* close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, [this] { guarded([this] { model_.activate(form_.BBExit); }); });
}

// ---- beside the design (calculator_menus.h) ----

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    menus_->doubleClicked(event);
    QWidget::mouseDoubleClickEvent(event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) { menus_->contextMenuRequested(event); }

// A window that never saved or opened a plan closes as designed.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!menus_->mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// A failure the model did not show itself is shown here.
} // namespace tamsel::ui
