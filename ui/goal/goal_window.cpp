#include "goal_window.h"

#include "ui/shared/program_icon.h"
#include "ui/shared/show_failures.h"
#include "ui/shared/texts.h"

#include "calc/form/form_model.h"
#include "calc/texts/goal_texts.h"
#include "calc/plan/plan_document.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>

namespace tamsel::ui {

GoalWindow::GoalWindow(PlanDocument& plan, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), plan_(plan), guarded(plan.window().form().boxes()), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("ReachAGoal"));
    setWindowTitle(QStringLiteral("Reach a Goal - Tamsel Saver Calculator"));
    setWindowIcon(programIcon());
    // Closing the calculator ends the program even while this stays open.
    setAttribute(Qt::WA_QuitOnClose, false);
    build();
    showInputs();
    // The answer's amounts are currency texts: new settings reword it.
    localeChanges_ = plan_.window().form().localeChanges().subscribe([this] { showAnswer(); });
    // What the window shows is kept in the plan at every change, so the
    // plan's goal differs only when a plan was opened: show that plan's.
    scheduleChanges_ = plan_.scheduleChanges().subscribe([this] {
        if (plan_.goalInputs() != inputsShown())
            showInputs();
        else
            dropIfOutOfDate();
    });
}

GoalWindow::~GoalWindow() = default;

void GoalWindow::build()
{
    QFormLayout* fields = buildQuestion();
    buildAnswer();
    const auto [buttons, close] = buildButtons();

    // A change of the question drops the answer to the old one.
    auto changed = [this] {
        keepInputs();
        solved_.reset();
        apply_->setEnabled(false);
    };
    connect(input_, &QComboBox::currentIndexChanged, this, changed);
    connect(kind_, &QComboBox::currentIndexChanged, this, changed);
    connect(amount_, &QLineEdit::textEdited, this, changed);
    connect(years_, &QLineEdit::textEdited, this, changed);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(problem_);
    layout->addWidget(answer_);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setTabOrder(input_, kind_);
    setTabOrder(kind_, amount_);
    setTabOrder(amount_, years_);
    setTabOrder(years_, solve_);
    setTabOrder(solve_, apply_);
    setTabOrder(apply_, close);

    // Wide enough for the longest answer in two or three lines.
    const int h = fontMetrics().height();
    resize(h * 30, sizeHint().height() + h * 3);
}

QFormLayout* GoalWindow::buildQuestion()
{
    input_ = new QComboBox(this);
    input_->setObjectName(QStringLiteral("solveFor"));
    for (const GoalInputEntry& entry : GoalInputsOffered)
        input_->addItem(qs(entry.title), static_cast<int>(entry.input));
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("target"));
    for (GoalKind kind : GoalKindsOffered)
        kind_->addItem(qs(goalKindTitle(kind)), static_cast<int>(kind));
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("amount"));
    years_ = new QLineEdit(this);
    years_->setObjectName(QStringLiteral("years"));

    auto* fields = new QFormLayout;
    auto addRow = [&](const QString& caption, QWidget* field, const QString& accessibleName) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        field->setAccessibleName(accessibleName);
        fields->addRow(label, field);
        return label;
    };
    addRow(QStringLiteral("Solve &for:"), input_, QStringLiteral("Solve for"));
    addRow(QStringLiteral("&Target:"), kind_, QStringLiteral("Target"));
    addRow(QStringLiteral("&Amount to reach:"), amount_, QStringLiteral("Amount to reach"));
    yearsLabel_ = addRow(QStringLiteral("Retirement &years:"), years_, QStringLiteral("Retirement years"));
    amount_->setAccessibleDescription(QStringLiteral("A number as the calculator's boxes take it"));
    years_->setAccessibleDescription(
        QStringLiteral("How many years the income is paid, at the retirement part's fund rate and raise"));
    return fields;
}

void GoalWindow::buildAnswer()
{
    // Why a text does not read, said in the window: no box to dismiss.
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    problem_->setAccessibleDescription(QStringLiteral("Why the goal cannot be worked out"));
    problem_->hide();

    answer_ = new QLabel(this);
    answer_->setObjectName(QStringLiteral("answer"));
    answer_->setTextFormat(Qt::PlainText);
    answer_->setWordWrap(true);
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    answer_->setAccessibleDescription(QStringLiteral("What it takes to reach the goal"));
    answer_->setText(QStringLiteral("Choose what to solve for and the amount to reach, then press Solve."));
}

std::pair<QHBoxLayout*, QPushButton*> GoalWindow::buildButtons()
{
    solve_ = new QPushButton(QStringLiteral("&Solve"), this);
    solve_->setObjectName(QStringLiteral("solve"));
    solve_->setToolTip(QStringLiteral("Find the smallest value that reaches the amount"));
    apply_ = new QPushButton(QStringLiteral("A&pply"), this);
    apply_->setObjectName(QStringLiteral("apply"));
    apply_->setToolTip(QStringLiteral("Enter the answer in the calculator and press Calculate"));
    apply_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(solve_, &QPushButton::clicked, this, &GoalWindow::solve);
    connect(apply_, &QPushButton::clicked, this, &GoalWindow::apply);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    for (QLineEdit* box : {amount_, years_})
        connect(box, &QLineEdit::returnPressed, this, &GoalWindow::solve);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* ctrlW = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(ctrlW, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(solve_);
    buttons->addWidget(apply_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    return {buttons, close};
}

void GoalWindow::showInputs()
{
    // The boxes are filled in one by one: a box's change must not keep the
    // others' old texts in the form meanwhile.
    const QSignalBlocker inputSignals(input_), kindSignals(kind_);
    const GoalInputs& in = plan_.goalInputs();
    input_->setCurrentIndex(input_->findData(static_cast<int>(in.input)));
    kind_->setCurrentIndex(kind_->findData(static_cast<int>(in.kind)));
    amount_->setText(qs(in.target));
    years_->setText(qs(in.years));
    const bool income = in.kind == GoalKind::Income;
    years_->setEnabled(income);
    yearsLabel_->setEnabled(income);
    // An answer to another plan's question.
    solved_.reset();
    apply_->setEnabled(false);
}

GoalInputs GoalWindow::inputsShown() const
{
    return {static_cast<GoalInput>(input_->currentData().toInt()), static_cast<GoalKind>(kind_->currentData().toInt()),
            amount_->text().toStdString(), years_->text().toStdString()};
}

void GoalWindow::keepInputs()
{
    GoalInputs& in = plan_.goalInputs();
    in = inputsShown();
    const bool income = in.kind == GoalKind::Income;
    years_->setEnabled(income);
    yearsLabel_->setEnabled(income);
}

void GoalWindow::open()
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen* s = mainWindow_ ? mainWindow_->screen() : nullptr) {
            // Below the calculator's title bar, kept on the screen.
            const QRect room = s->availableGeometry();
            QPoint at = mainWindow_->frameGeometry().topLeft() + QPoint(fontMetrics().height() * 2,
                                                                        fontMetrics().height() * 2);
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
            move(at);
        }
        amount_->setFocus();
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool GoalWindow::solveNow()
{
    keepInputs();
    solved_.reset();
    apply_->setEnabled(false);
    const GoalReading reading = readGoal(plan_.goalInputs(), plan_);
    if (reading.problem) {
        QWidget* box = reading.problem->field == GoalField::Amount  ? static_cast<QWidget*>(amount_)
                       : reading.problem->field == GoalField::Years ? static_cast<QWidget*>(years_)
                                                                    : nullptr;
        showProblem(qs(reading.problem->message), box);
        return false;
    }
    const GoalInput input = plan_.goalInputs().input;
    // A few milliseconds of trials on copies; the calculator is not touched.
    solved_ = Solved{input, *reading.target, reachGoal(plan_, input, *reading.target), planBasis(plan_)};
    apply_->setEnabled(solved_->result.outcome != GoalOutcome::CannotReach);
    showAnswer();
    return true;
}

void GoalWindow::solve()
{
    guarded([this] {
        if (solveNow())
            announce(answer_);
    });
}

void GoalWindow::apply()
{
    guarded([this] {
        // The calculator may have changed since Solve: the answer is worked
        // out again from what it holds now, then typed in as the user would.
        if (!solveNow())
            return; // the text that does not read was told already
        if (solved_->result.outcome == GoalOutcome::CannotReach) {
            announce(answer_);
            return;
        }
        FormModel& model = plan_.window().form();
        const std::string text = goalValueText(plan_, solved_->input, solved_->result.value.step);
        {
            // The plan changes here on purpose: the answer is what it rests on now.
            applying_ = true;
            struct Done {
                bool& flag;
                ~Done() { flag = false; }
            } done{applying_};
            if (typeOver(model, model.at(goalInputName(solved_->input)), text)) {
                model.click(plan_.window().BtnCalc);
                if (solved_) {
                    solved_->applied = true;
                    solved_->basis = planBasis(plan_);
                }
            }
        }
        // Applied once; another Apply would enter the same value again.
        apply_->setEnabled(false);
        showAnswer();
        announce(answer_);
    });
}

void GoalWindow::showAnswer()
{
    if (!solved_)
        return;
    guarded([this] {
        problem_->hide();
        const LocaleSettings& locale = plan_.window().form().locale();
        std::string text = goalAnswerText(solved_->result, solved_->input, solved_->target, locale);
        if (solved_->applied)
            text = goalAppliedText(solved_->input, solved_->result.value.step, locale) + " " + text;
        answer_->setText(qs(text));
        answer_->show();
    });
}

void GoalWindow::dropIfOutOfDate()
{
    if (!solved_ || applying_)
        return;
    guarded([this] {
        if (planBasis(plan_) == solved_->basis)
            return;
        solved_.reset();
        apply_->setEnabled(false);
        problem_->hide();
        answer_->setText(qs(goalOutOfDateText()));
        answer_->show();
        announce(answer_);
    });
}

bool GoalWindow::event(QEvent* event)
{
    // The retirement part's inputs change without a new schedule: coming
    // back to this window, the answer is checked against the plan again.
    if (event->type() == QEvent::WindowActivate)
        dropIfOutOfDate();
    return QWidget::event(event);
}

void GoalWindow::showProblem(const QString& text, QWidget* box)
{
    answer_->hide();
    problem_->setText(text);
    problem_->show();
    announce(problem_);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->setFocus();
        edit->selectAll();
    }
}

// Screen readers hear the new text at once, wherever the focus is. (A label
// without an accessible name of its own is named by its text, and Qt tells
// them of the new name when the text changes; the alert asks for it to be
// read out.)
void GoalWindow::announce(QLabel* label)
{
    QAccessibleEvent alert(label, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace tamsel::ui
