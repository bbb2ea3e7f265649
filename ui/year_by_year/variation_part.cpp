#include "variation_part.h"

#include "part_texts.h"

#include "ui/shared/texts.h"

#include "calc/plan/plan_document.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <random>

namespace tamsel::ui {

namespace {

constexpr VariationField Fields[] = {VariationField::Spread, VariationField::Trials, VariationField::Seed};

int indexOf(VariationField field) { return static_cast<int>(field); }

std::string* textOf(VariationInputs& inputs, VariationField field)
{
    switch (field) {
    case VariationField::Spread:
        return &inputs.spread;
    case VariationField::Trials:
        return &inputs.trials;
    case VariationField::Seed:
        return &inputs.seed;
    }
    return nullptr;
}

} // namespace

VariationPart::VariationPart(PlanDocument& plan, QWidget* parent)
    : QWidget(parent), plan_(plan), guarded(plan.window().form().boxes())
{
    setObjectName(QStringLiteral("variation"));
    build();
}

VariationPart::~VariationPart()
{
    // A run takes a fraction of a second: waited for, its result dropped
    // with the part's posted events.
    if (worker_.joinable())
        worker_.join();
}

void VariationPart::build()
{
    // Letters distinct from every other in the window.
    const QString captions[] = {QStringLiteral("Spread of returns, per&cent points:"),
                                QStringLiteral("Num&ber of trials:"),
                                QStringLiteral("Seed (&keep it to see the same figures again):")};
    const QString names[] = {QStringLiteral("variationSpread"), QStringLiteral("variationTrials"),
                             QStringLiteral("variationSeed")};
    const QString accessible[] = {QStringLiteral("Spread of the yearly returns in percent points"),
                                  QStringLiteral("Number of trials"), QStringLiteral("Seed of the trials")};
    const QString hints[] = {
        QStringLiteral("How far a year's return strays from the plan's rate, as a standard deviation"),
        QStringLiteral("How many possible futures are worked out, 1 to %1").arg(MaxTrials),
        QStringLiteral("Any whole number up to 18446744073709551615: the same seed gives the same figures")};
    auto* grid = new QGridLayout;
    for (const VariationField field : Fields) {
        const int i = indexOf(field);
        auto* edit = new QLineEdit;
        edit->setObjectName(names[i]);
        edit->setToolTip(hints[i]);
        edit->setAccessibleName(accessible[i]);
        auto* label = new QLabel(captions[i]);
        label->setBuddy(edit);
        auto* problem = makeReasonLabel(names[i]);
        edits_[i] = edit;
        problems_[i] = problem;
        grid->addWidget(label, i * 2, 0);
        grid->addWidget(edit, i * 2, 1);
        grid->addWidget(problem, i * 2 + 1, 0, 1, 3);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { edited(field, text); });
    }
    auto* seedButton = new QPushButton(QStringLiteral("New Seed"));
    seedButton->setObjectName(QStringLiteral("newSeed"));
    seedButton->setToolTip(QStringLiteral("Draw a seed from the system's random source and show it"));
    seedButton->setAutoDefault(false);
    grid->addWidget(seedButton, indexOf(VariationField::Seed) * 2, 2);
    connect(seedButton, &QPushButton::clicked, this, [this] { newSeed(); });
    grid->setColumnStretch(3, 1);

    sentence_ = makeTextLabel(QStringLiteral("variationSentence"));
    sentence_->setAccessibleName(QStringLiteral("What the trials give"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sentence_);
    layout->addLayout(grid);
    layout->addStretch(1);
}

void VariationPart::refresh()
{
    guarded([this] {
        VariationInputs& inputs = plan_.variationInputs();
        for (const VariationField field : Fields) {
            QLineEdit* edit = edits_[indexOf(field)];
            const QString text = qs(*textOf(inputs, field));
            if (edit->text() != text)
                edit->setText(text); // a plan opened: the user's own texts otherwise
        }
        const VariationInputsReading reading = readVariationInputs(inputs, plan_.window().form().locale());
        showReasons(Fields, reading.problems, problems_, edits_);
        ++run_; // whatever was running is for another plan now
        const bool hadResult = varied_.has_value();
        varied_.reset();
        if (!reading.variation) {
            showSentence(*sentence_, QStringLiteral("Correct the returns that vary input to see the trials."));
        } else {
            showSentence(*sentence_, QStringLiteral("Working out the trials..."));
            start();
        }
        if (hadResult)
            emit variedChanged();
    });
}

void VariationPart::start()
{
    if (working_) {
        again_ = true; // started once the running one is done
        return;
    }
    const VariationInputsReading reading =
        readVariationInputs(plan_.variationInputs(), plan_.window().form().locale());
    if (!reading.variation)
        return;
    if (worker_.joinable())
        worker_.join(); // done already: it has posted its result
    const Costs costs = plan_.costsThatCount();
    costsCounted_ = costs.any();
    working_ = true;
    worker_ = std::thread([this, run = run_, periods = plan_.record().periods(), costs,
                           variation = *reading.variation] {
        std::optional<Varied> result;
        try {
            result = varyReturns(periods, costs, variation);
        } catch (...) {
            // told as no result: nothing may escape the thread
        }
        QMetaObject::invokeMethod(
            this, [this, run, result = std::move(result)]() mutable { finished(run, std::move(result)); },
            Qt::QueuedConnection);
    });
}

void VariationPart::finished(std::uint64_t run, std::optional<Varied> result)
{
    guarded([&] {
        working_ = false;
        if (again_) {
            again_ = false;
            start();
        }
        if (run != run_)
            return; // for inputs changed since
        if (!result) {
            showSentence(*sentence_, QStringLiteral("The trials could not be worked out."));
            return;
        }
        showSentence(*sentence_, qs(variationSentence(*result, costsCounted_, plan_.window().form().locale())));
        varied_ = std::move(result);
        emit variedChanged();
    });
}

void VariationPart::edited(VariationField field, const QString& text)
{
    guarded([&] {
        *textOf(plan_.variationInputs(), field) = text.toStdString();
        emit inputsChanged();
    });
}

void VariationPart::newSeed()
{
    guarded([this] {
        std::random_device source;
        const std::uint64_t seed = (static_cast<std::uint64_t>(source()) << 32) ^ source();
        plan_.variationInputs().seed = std::to_string(seed);
        emit inputsChanged();
    });
}

} // namespace tamsel::ui
