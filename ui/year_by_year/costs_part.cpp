/*
 * Shows three cost inputs as boxes with a message under each, and a sentence summing up their
 * effect. The plan holds the texts: edited stores what is typed there and emits inputsChanged,
 * while refresh reads the plan back into the boxes, messages and sentence. edited does not call
 * refresh itself. The constructor only builds the widgets, so they show no figures until the first
 * refresh.
 */
#include "costs_part.h"

#include "part_texts.h"

#include "ui/shared/texts.h"

#include "calc/plan/plan_document.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace tamsel::ui {

namespace {

constexpr CostsField Fields[] = {CostsField::Fee, CostsField::FixedFee, CostsField::Tax};

// The value indexes edits_, problems_ and the text arrays in build, so the three fields must have
// the values 0 to 2, and those arrays must follow that order.
int indexOf(CostsField field) { return static_cast<int>(field); }

} // namespace

// The plan and its form's boxes are kept by reference and must outlive this part.
CostsPart::CostsPart(PlanDocument& plan, QWidget* parent)
    : QWidget(parent), plan_(plan), guarded(plan.window().form().boxes())
{
    setObjectName(QStringLiteral("costs"));
    build();
}

void CostsPart::build()
{
    // Letters distinct from every other in the window.
    const QString captions[] = {QStringLiteral("Yearly fee, % of the fu&nd:"), QStringLiteral("Fixed fee a &year:"),
                                QStringLiteral("Ta&x rate on earnings, %:")};
    const QString names[] = {QStringLiteral("costsFee"), QStringLiteral("costsFixedFee"), QStringLiteral("costsTax")};
    const QString accessible[] = {QStringLiteral("Yearly fee in percent of the fund"),
                                  QStringLiteral("Fixed fee a year in money"),
                                  QStringLiteral("Tax rate in percent on the fund's earnings")};
    const QString hints[] = {QStringLiteral("Taken each year from the balance with its earnings"),
                             QStringLiteral("Taken from each year's payment; the same every year, not raised with "
                                            "inflation"),
                             QStringLiteral("Taken from the fund's earnings only; in a year of losses it is a credit")};
    auto* grid = new QGridLayout;
    for (const CostsField field : Fields) {
        // Each field takes two grid rows: index 1 has its caption and box in row 2 and its message
        // in row 3, across both columns.
        const int i = indexOf(field);
        const PartBox box = makeBox(captions[i], names[i], accessible[i], hints[i]);
        QLineEdit* edit = box.edit;
        edits_[i] = edit;
        problems_[i] = box.reason;
        // One box a row, each message under its box.
        grid->addWidget(box.caption, i * 2, 0);
        grid->addWidget(edit, i * 2, 1);
        grid->addWidget(box.reason, i * 2 + 1, 0, 1, 2);
        // textEdited comes only from the user's typing, not from setText, so refresh can fill the
        // boxes without coming back through edited.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { edited(field, text); });
    }
    // The empty third column takes the spare width.
    grid->setColumnStretch(2, 1);

    sentence_ = makeTextLabel(QStringLiteral("costsSentence"));
    sentence_->setAccessibleName(QStringLiteral("What fees and tax take"));

    QLabel* help = makeTextLabel(QStringLiteral("costsHelp"));
    help->setText(qs(costsHelp()));

    auto* layout = new QVBoxLayout(this);
    // The sentence first, as in the retirement part: what a reader looks for.
    layout->addWidget(sentence_);
    layout->addLayout(grid);
    layout->addWidget(help);
    layout->addStretch(1);
}

void CostsPart::refresh()
{
    guarded([this] {
        CostsFigures figures = costsFigures(plan_);
        for (const CostsField field : Fields) {
            QLineEdit* edit = edits_[indexOf(field)];
            const QString text = qs(textOf(figures.inputs, field));
            // Setting an equal text would still move the cursor to the end while the user types.
            if (edit->text() != text)
                edit->setText(text); // a plan opened: the user's own texts otherwise
        }
        showProblems(figures.reading.problems);
        const QString text = qs(figures.sentence);
        showSentence(*sentence_, text);
    });
}

void CostsPart::edited(CostsField field, const QString& text)
{
    guarded([&] {
        // Stored as typed, even if it does not read, and before the signal, so that its receivers
        // find the new text in the plan.
        textOf(plan_.costsInputs(), field) = text.toStdString();
        emit inputsChanged();
    });
}

void CostsPart::showProblems(const std::vector<CostsFieldProblem>& problems)
{
    showReasons(Fields, problems, problems_, edits_);
}

} // namespace tamsel::ui
