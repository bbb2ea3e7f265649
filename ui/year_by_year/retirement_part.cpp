/*
 * Lets the user type the retirement inputs, which live in the plan, and shows what they give as
 * problems, a sentence and a table. Typed text goes through edited() into the plan; refresh() then
 * works the figures out, updates the boxes and hands the figures to showOutcome(), which ends with
 * outcomeChanged(). The trials' band comes separately through setBands() and must follow the
 * outcome it belongs to, because a new outcome drops it. The table model stores no cell texts: it
 * makes each one on request from the outcome, the locale and the band, if there is one.
 */
#include "retirement_part.h"

#include "part_texts.h"

#include "ui/shared/show_failures.h"
#include "ui/shared/texts.h"

#include "calc/plan/plan_document.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>

namespace tamsel::ui {

namespace {

// The enumerator's value is the index into edits_, problems_ and the caption arrays of
// buildInputs(). The enumerators therefore have to stay 0 to 4 in the order of those captions.
int indexOf(RetirementField field) { return static_cast<int>(field); }

// buildInputs() makes one box for each entry here. A field left out would keep a null pointer in
// edits_, which the loop that sets the minimum widths goes straight through.
constexpr RetirementField Fields[] = {RetirementField::Income, RetirementField::Rate, RetirementField::Raise,
                                      RetirementField::AgeNow, RetirementField::LastsUntil};

// The retirement rows' band: the base colour tinted warm, light or dark.
QColor bandColour()
{
    // Read at each call, so a changed palette shows with the next paint.
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    const QColor tint = base.lightness() < 128 ? QColor(0x60, 0x30, 0x40) : QColor(0xff, 0xe4, 0xea);
    // One part base to two parts tint. A white base (255, 255, 255) with the light tint (255, 228,
    // 234) gives (255, 237, 241).
    return QColor((base.red() + tint.red() * 2) / 3, (base.green() + tint.green() * 2) / 3,
                  (base.blue() + tint.blue() * 2) / 3);
}

} // namespace

// ---- the table's model ----

RetirementTableModel::RetirementTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A full reset, because the new outcome can change the number of rows and also of columns, as the
// age column depends on ageNow.
void RetirementTableModel::setOutcome(RetirementOutcome outcome, const LocaleSettings& locale)
{
    beginResetModel();
    outcome_ = std::move(outcome);
    locale_ = locale;
    // The band was worked out for the outcome just replaced. Whoever has a new one must call
    // setBands() after this, not before.
    bands_.reset();
    endResetModel();
}

// Band columns come and go and the table may get longer, so the model is reset here too. Without
// bands trials_ is not read, since bandColumn() then finds no column.
void RetirementTableModel::setBands(std::optional<std::vector<VariationRow>> bands, std::uint32_t trials)
{
    beginResetModel();
    bands_ = std::move(bands);
    trials_ = trials;
    endResetModel();
}

namespace {

// The band's columns in the retirement table: the band, and the trials
// still paying.
constexpr VariationColumn RetirementBandColumns[] = {
    VariationColumn::Low,       VariationColumn::Middle,      VariationColumn::High,
    VariationColumn::LowToday,  VariationColumn::MiddleToday, VariationColumn::HighToday,
    VariationColumn::Paying,    VariationColumn::Share};

} // namespace

// Rows below this number have an entry in drawdown.years; rows from it on exist only because the
// band goes further.
int RetirementTableModel::drawdownRows() const
{
    return outcome_.hasDrawdown() ? static_cast<int>(outcome_.drawdown.years.size()) : 0;
}

// Inside the drawdown the year is stored; past its end it is counted on from the band's first
// year, which relies on row 0 being the same year in both. With two drawdown rows and a band
// starting in year 21, row 2 is year 23. With neither the result is 0.
std::int64_t RetirementTableModel::yearOf(int row) const
{
    if (row < drawdownRows())
        return outcome_.drawdown.years[static_cast<std::size_t>(row)].year;
    // Both start the year after the saving years.
    return bands_ && !bands_->empty() ? bands_->front().year + row : 0;
}

// The band columns follow the plan's own ones in the order of RetirementBandColumns. With six
// columns before them, Low is column 6 and Middle column 7; both move when the age column appears
// or goes.
int RetirementTableModel::bandColumn(VariationColumn column) const
{
    if (!bands_)
        return -1;
    for (std::size_t c = 0; c < std::size(RetirementBandColumns); ++c)
        if (RetirementBandColumns[c] == column)
            return retirementColumnCount(ages()) + static_cast<int>(c);
    return -1;
}

int RetirementTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a cell has no children, so a valid parent gives no rows.
    if (parent.isValid())
        return 0;
    // The longer of the two decides. A drawdown of 18 years beside a band of 30 gives 30 rows, and
    // rows 18 to 29 have band figures but none of the drawdown.
    return std::max(drawdownRows(), bands_ ? static_cast<int>(bands_->size()) : 0);
}

int RetirementTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return retirementColumnCount(ages()) + (bands_ ? static_cast<int>(std::size(RetirementBandColumns)) : 0);
}

int RetirementTableModel::columnOf(RetirementColumn column) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (retirementColumn(c, ages()) == column)
            return c;
    return -1;
}

QString RetirementTableModel::cellText(int row, RetirementColumn column) const
{
    // The row is checked before it is used as an index into the drawdown's years; a column that is
    // not in the table gives an empty text, not an error.
    if (row < 0 || row >= rowCount() || columnOf(column) < 0)
        return {};
    if (row < drawdownRows())
        return qs(retirementCellText(outcome_, static_cast<std::size_t>(row), column, locale_));
    // A year the trials go on into after the fund of the plan ran out.
    if (column == RetirementColumn::Year)
        return QString::number(yearOf(row));
    if (column == RetirementColumn::Age && outcome_.fund)
        return QString::number(*outcome_.ageNow + yearOf(row));
    // The drawdown has no figures for these years, so its other columns stay blank.
    return {};
}

QString RetirementTableModel::cellText(int row, VariationColumn column) const
{
    // bandColumn() is also -1 without a band, so this check is what allows bands_ to be
    // dereferenced below.
    if (row < 0 || row >= rowCount() || bandColumn(column) < 0)
        return {};
    // Looked up by year and not by row number, so a year the band lacks leaves its cells blank.
    const VariationRow* band = variationRowOf(*bands_, yearOf(row));
    return band ? qs(variationCellText(*band, column, trials_, locale_)) : QString();
}

QString RetirementTableModel::cellAt(int row, int column) const
{
    // Columns from first on belong to the band. Without a band columnCount() equals first, so the
    // branch below is not taken.
    const int first = retirementColumnCount(ages());
    if (column >= first && column < columnCount())
        return cellText(row, RetirementBandColumns[column - first]);
    return cellText(row, retirementColumn(column, ages()));
}

QString RetirementTableModel::headerText(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const int first = retirementColumnCount(ages());
    if (column >= first)
        return qs(variationHeader(RetirementBandColumns[column - first]));
    return qs(retirementHeader(retirementColumn(column, ages())));
}

QVariant RetirementTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        try {
            return cellAt(index.row(), index.column());
        } catch (...) {
            return {}; // asked from a paint event: nothing may escape
        }
    // Figures are right aligned so that their digits line up from row to row.
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return QBrush(bandColour());
    default:
        return {};
    }
}

QVariant RetirementTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers keep Qt's own answer; the view built in buildTable() hides them anyway.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return headerText(section);
    return {};
}

Qt::ItemFlags RetirementTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- the part ----

RetirementPart::RetirementPart(PlanDocument& plan, QWidget* parent)
    : QWidget(parent), plan_(plan), guarded(plan.window().form().boxes())
{
    // The guard in the initialiser list has already asked the plan for its window, form and boxes,
    // so these must exist before this part is made.
    setObjectName(QStringLiteral("retirement"));
    build();
}

void RetirementPart::build()
{
    buildShowButton();
    QGridLayout* inputs = buildInputs();
    buildSentence();
    buildTable();

    // The widgets are created without a parent; a layout installed on this widget makes them its
    // children. The check box is not among them and gets its parent where it is placed.
    auto* layout = new QVBoxLayout(this);
    // The sentence first: what a reader looks for, and where it points to a
    // box marked below. Its tab names the part.
    layout->addWidget(sentence_);
    layout->addLayout(inputs);
    // The only item with a stretch factor, so spare height goes to the table.
    layout->addWidget(table_, 1);
}

void RetirementPart::buildShowButton()
{
    // Placed by the window beside its other buttons; shows and hides this part.
    show_ = new QCheckBox(QStringLiteral("Show the &retirement years"));
    show_->setObjectName(QStringLiteral("showRetirement"));
    show_->setToolTip(QStringLiteral("Draw the fund down after the saving years, year by year"));
    // toggled also fires when code sets the box, which is why refresh() blocks its signals.
    // Switched on, refresh() reaches outcomeChanged() through showOutcome(); switched off,
    // refresh() would return before that, so the signal is sent from here.
    connect(show_, &QCheckBox::toggled, this, [this](bool on) {
        guarded([&] {
            plan_.retirementInputs().shown = on;
            emit shownChanged(on);
            if (on)
                refresh();
            else
                emit outcomeChanged();
        });
    });
}

QGridLayout* RetirementPart::buildInputs()
{
    // The three arrays run in parallel and are indexed by indexOf(field). The letters after the
    // ampersands (I, T, C, A, U) must also differ from R of the check box and M of the fill
    // button, or one Alt key would stand for two controls.
    const QString captions[] = {QStringLiteral("Yearly &income in today's money:"),
                                QStringLiteral("Fund ra&te in retirement, %:"),
                                QStringLiteral("Yearly raise of the in&come, %:"), QStringLiteral("&Age now:"),
                                QStringLiteral("Income that lasts &until:")};
    const QString names[] = {QStringLiteral("retirementIncome"), QStringLiteral("retirementRate"),
                             QStringLiteral("retirementRaise"), QStringLiteral("ageNow"),
                             QStringLiteral("lastsUntil")};
    const QString hints[] = {QStringLiteral("What you want to draw each year, in today's money; it rises each year "
                                            "by the yearly raise"),
                             QStringLiteral("What the fund earns while you draw on it"),
                             QStringLiteral("How much the income rises each year to keep its value"),
                             QStringLiteral("Optional: shows each retirement year as your age"),
                             QStringLiteral("The retirement years or the age the income should last until")};
    auto* grid = new QGridLayout;
    QLabel* labels[5] = {};
    for (const RetirementField field : Fields) {
        const int i = indexOf(field);
        // Its screen-reader name is the caption without its letter and colon.
        QString plain = captions[i];
        plain.remove(QLatin1Char('&'));
        // Takes off the last character whatever it is, so a caption has to end in its colon: "&Age
        // now:" becomes "Age now".
        plain.chop(1);
        const PartBox box = makeBox(captions[i], names[i], plain, hints[i]);
        QLineEdit* edit = box.edit;
        labels[i] = box.caption;
        edits_[i] = edit;
        problems_[i] = box.reason;
        // textEdited, unlike textChanged, comes only from the user's typing. The setText() calls
        // in refresh() and fillIncome() therefore do not return to edited() and mark a value as
        // the user's own.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { edited(field, text); });
    }
    const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("0,000,000,000.00")) + fontMetrics().height();
    for (QLineEdit* edit : edits_)
        edit->setMinimumWidth(fieldWidth / 2);
    // Two boxes a row, each message under its box.
    for (int i = 0; i < 4; ++i) {
        // Rows go in steps of two to leave room for the messages. Box 3 gets row 2, with its
        // caption in column 2 and its edit in column 3, and its message lies in row 3 across both.
        const int row = (i / 2) * 2, col = (i % 2) * 2;
        grid->addWidget(labels[i], row, col);
        grid->addWidget(edits_[i], row, col + 1);
        grid->addWidget(problems_[i], row + 1, col, 1, 2);
    }
    untilKind_ = new QComboBox;
    untilKind_->setObjectName(QStringLiteral("untilKind"));
    untilKind_->addItem(QStringLiteral("years of retirement"));
    untilKind_->addItem(QStringLiteral("age"));
    untilKind_->setAccessibleName(QStringLiteral("Lasts until years or age"));
    // activated comes only from a choice by the user, so refresh() can set the index without
    // ending up here. Index 1 is "age", by the order of the two addItem() calls above.
    connect(untilKind_, &QComboBox::activated, this, [this](int index) {
        guarded([&] {
            plan_.retirementInputs().untilAge = index == 1;
            emit outcomeChanged(); // what the income must last until changed
        });
    });
    fill_ = new QPushButton(QStringLiteral("Fill In Inco&me"));
    fill_->setObjectName(QStringLiteral("fillIncome"));
    fill_->setToolTip(QStringLiteral("Put the income that empties the fund at that time into the income box"));
    connect(fill_, &QPushButton::clicked, this, &RetirementPart::fillIncome);
    // Enter in this box does the same as the button beside it.
    connect(edits_[indexOf(RetirementField::LastsUntil)], &QLineEdit::returnPressed, this,
            &RetirementPart::fillIncome);
    auto* until = new QHBoxLayout;
    until->addWidget(edits_[indexOf(RetirementField::LastsUntil)], 1);
    until->addWidget(untilKind_);
    until->addWidget(fill_);
    grid->addWidget(labels[4], 4, 0);
    grid->addLayout(until, 4, 1, 1, 3);
    grid->addWidget(problems_[4], 5, 0, 1, 4);
    // Columns 1 and 3 hold the boxes and share the extra width; the captions keep theirs.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

void RetirementPart::buildSentence()
{
    sentence_ = makeTextLabel(QStringLiteral("retirementSentence"));
    sentence_->setAccessibleName(QStringLiteral("How long the fund lasts"));
}

void RetirementPart::buildTable()
{
    // The part owns the model, since a view does not take over the model it is given.
    model_ = new RetirementTableModel(this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("retirementTable"));
    table_->setAccessibleName(QStringLiteral("Retirement years"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of stepping through the cells.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    // A header and five rows at the least, at any scale.
    table_->setMinimumHeight(fontMetrics().height() * 12);
}

// Brings the check box, the boxes and the outcome in line with the plan. shownChanged() is sent
// even when nothing changed, so listeners must cope with repeats; while the part is hidden it
// stops there, without outcomeChanged().
void RetirementPart::refresh(std::optional<RetirementFigures> worked)
{
    guarded([&] {
        const bool shown = plan_.retirementInputs().shown;
        {
            // Otherwise toggled would write to the plan and call refresh() again from within
            // refresh(). The block ends with its scope, before the signal below.
            const QSignalBlocker quiet(show_);
            show_->setChecked(shown);
        }
        emit shownChanged(shown);
        if (!shown)
            return;
        // What follows the plan is shown, never kept: the plan holds only
        // what the user typed.
        RetirementFigures figures = worked ? std::move(*worked) : retirementFigures(plan_);
        for (const RetirementField field : Fields) {
            QLineEdit* edit = edits_[indexOf(field)];
            const QString text = qs(textOf(figures.inputs, field));
            // setText() moves the cursor to the end even for an equal text, which would disturb
            // someone typing in the middle of a box.
            if (edit->text() != text)
                edit->setText(text); // only what follows the plan changes under the user
        }
        untilKind_->setCurrentIndex(figures.inputs.untilAge ? 1 : 0);
        showOutcome(std::move(figures));
    });
}

void RetirementPart::edited(RetirementField field, const QString& text)
{
    guarded([&] {
        RetirementInputs& inputs = plan_.retirementInputs();
        // textOf() gives a reference into the plan's inputs here, so this assignment is what
        // stores the typed text.
        textOf(inputs, field) = text.toStdString();
        // An own flag marks the value as typed, so that it no longer follows the plan. The age and
        // the time it lasts until have no such flag.
        if (field == RetirementField::Income)
            inputs.incomeOwn = true;
        else if (field == RetirementField::Rate)
            inputs.rateOwn = true;
        else if (field == RetirementField::Raise)
            inputs.raiseOwn = true;
        // The problem left by a fill outlives that call. Unless it is dropped here, showOutcome()
        // would go on adding it after the text was changed.
        if (field == RetirementField::LastsUntil || field == RetirementField::AgeNow)
            fillProblem_.reset();
        // What follows the plan may follow the typed text (the income the
        // rate gives): shown again with the outcome.
        refresh();
    });
}

void RetirementPart::fillIncome()
{
    guarded([this] {
        RetirementInputs& inputs = plan_.retirementInputs();
        // On success the new income is already in inputs, from where the box takes it; on a
        // problem the box keeps its text.
        fillProblem_ = fillLastingIncome(inputs, plan_);
        if (!fillProblem_)
            edits_[indexOf(RetirementField::Income)]->setText(qs(inputs.income));
        showOutcome(retirementFigures(plan_));
    });
}

// Takes the figures by value because the outcome is moved on into the model. The order matters:
// problems, model, columns, sentence, then the signal.
void RetirementPart::showOutcome(RetirementFigures figures)
{
    // A copy, because entries are added below that are not part of the outcome itself.
    std::vector<RetirementProblem> problems = figures.outcome.problems;
    // A problem from a fill comes before the check of the length, which is only made when there is
    // none.
    if (fillProblem_) {
        problems.push_back(*fillProblem_);
    } else if (const RetirementLength length = retirementLength(figures.inputs, plan_); !length.years) {
        // What the income must last until is read as it is typed, as the
        // other boxes are: Fill In Income and the trials into retirement
        // both need it.
        problems.push_back({RetirementField::LastsUntil, length.problem});
    }
    showProblems(problems);
    const QString text = qs(figures.sentence);
    model_->setOutcome(std::move(figures.outcome), plan_.window().form().locale());
    fitColumns();
    showSentence(*sentence_, text);
    // Sent last, so that a listener reading outcome() finds the new one, and a band it sets is not
    // dropped by setOutcome() above.
    emit outcomeChanged();
}

void RetirementPart::setBands(std::optional<std::vector<VariationRow>> bands, std::uint32_t trials)
{
    model_->setBands(std::move(bands), trials);
    // The band adds or removes columns, so the widths are worked out anew.
    fitColumns();
}

void RetirementPart::showProblems(const std::vector<RetirementProblem>& problems)
{
    showReasons(Fields, problems, problems_, edits_);
}

void RetirementPart::fitColumns()
{
    const QFontMetrics cells(table_->font());
    const QFontMetrics header(table_->horizontalHeader()->font());
    // Rows are one and a half lines high: 24 pixels for a font 16 high.
    table_->verticalHeader()->setDefaultSectionSize(cells.height() + cells.height() / 2);
    const int rows = model_->rowCount();
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Digits are about one width: the longest texts are the widest; a
        // few of them are measured.
        qsizetype longest = 0;
        QStringList candidates;
        for (int r = 0; r < rows; ++r) {
            const QString text = model_->cellAt(r, c);
            if (text.size() > longest) {
                // A longer text starts the list afresh; equally long ones join it, up to four.
                // "9", "12", "34" leaves "12" and "34" to be measured.
                longest = text.size();
                candidates = {text};
            } else if (text.size() == longest && candidates.size() < 4) {
                candidates << text;
            }
        }
        // The header sets the least width, with one font height as padding: a header text 80 wide
        // in a font 16 high starts at 96.
        int width = header.horizontalAdvance(model_->headerText(c)) + header.height();
        for (const QString& text : candidates)
            width = std::max(width, cells.horizontalAdvance(text) + cells.height());
        table_->setColumnWidth(c, width);
    }
}

} // namespace tamsel::ui
