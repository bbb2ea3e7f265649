/*
 * Keeps the three boxes in step with the plan's variation inputs and works the trials out on a
 * worker thread. refresh() is the hub: it fills the boxes, checks the inputs, raises the run
 * number and calls start(). The worker posts its result back to the widget's thread, where
 * finished() takes it only if its number is still the latest. Typing and New Seed only write the
 * plan and emit inputsChanged(), so new trials begin once a listener calls refresh().
 */
#include "variation_part.h"

#include "lasts_chart.h"
#include "part_texts.h"

#include "ui/shared/texts.h"

#include "calc/plan/plan_document.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <random>

namespace tamsel::ui {

namespace {

constexpr VariationField Fields[] = {VariationField::Spread, VariationField::Trials, VariationField::Seed};

// The enum's value is the index into edits_, problems_ and the text arrays in build(), so those
// must keep the enum's order.
int indexOf(VariationField field) { return static_cast<int>(field); }

} // namespace

VariationPart::VariationPart(PlanDocument& plan, QWidget* parent)
    : QWidget(parent), plan_(plan), guarded(plan.window().form().boxes())
{
    setObjectName(QStringLiteral("variation"));
    build();
    // Ticks only between start() and finished(), ten times a second, to move the bar.
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { guarded([this] { showProgress(); }); });
}

VariationPart::~VariationPart()
{
    // Stopped, a run ends within a block of years: waited for, its result
    // dropped with the part's posted events.
    if (progress_)
        progress_->stop = true;
    // A worker that has ended by itself stays joinable until joined, and destroying a joinable
    // std::thread ends the program, so the test is not on working_.
    if (worker_.joinable())
        worker_.join();
}

void VariationPart::build()
{
    // Letters distinct from every other in the window.
    const QString captions[] = {QStringLiteral("Spread of returns a&bout the rate, percent points:"),
                                QStringLiteral("Number of trials to wor&k out:"),
                                QStringLiteral("Seed (&jot it down to see the same figures again):")};
    const QString names[] = {QStringLiteral("variationSpread"), QStringLiteral("variationTrials"),
                             QStringLiteral("variationSeed")};
    const QString accessible[] = {QStringLiteral("Spread of the yearly returns in percent points"),
                                  QStringLiteral("Number of trials"), QStringLiteral("Seed of the trials")};
    const QString hints[] = {
        QStringLiteral("How far a year's return strays from the plan's rate, as a standard deviation"),
        QStringLiteral("How many possible futures are worked out, 1 to %1").arg(MaxTrials),
        QStringLiteral("Any whole number up to 18446744073709551615: the same seed gives the same figures")};
    auto* grid = new QGridLayout;
    // A field takes two grid rows: caption and box on row 2i, the reason for a problem on row 2i +
    // 1. The field with index 2 has rows 4 and 5.
    for (const VariationField field : Fields) {
        const int i = indexOf(field);
        const PartBox box = makeBox(captions[i], names[i], accessible[i], hints[i]);
        QLineEdit* edit = box.edit;
        edits_[i] = edit;
        problems_[i] = box.reason;
        grid->addWidget(box.caption, i * 2, 0);
        grid->addWidget(edit, i * 2, 1);
        grid->addWidget(box.reason, i * 2 + 1, 0, 1, 3);
        // textEdited comes from the user's typing and not from setText(), so refresh() can fill
        // the boxes without setting off edited().
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { edited(field, text); });
    }
    auto* seedButton = new QPushButton(QStringLiteral("New &Seed"));
    seedButton->setObjectName(QStringLiteral("newSeed"));
    seedButton->setToolTip(QStringLiteral("Draw a seed from the system's random source and show it"));
    seedButton->setAutoDefault(false);
    grid->addWidget(seedButton, indexOf(VariationField::Seed) * 2, 2);
    connect(seedButton, &QPushButton::clicked, this, [this] { newSeed(); });
    // The empty fourth column takes the spare width, which keeps the button next to its box.
    grid->setColumnStretch(3, 1);
    // The seed is there to be noted: the box shows the largest one whole.
    QLineEdit* seed = edits_[indexOf(VariationField::Seed)];
    QStyleOptionFrame frame;
    frame.initFrom(seed);
    // The style adds its own frame and margins to the width of the 20 digits and two average
    // characters.
    seed->setMinimumWidth(
        seed->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &frame,
                               QSize(seed->fontMetrics().horizontalAdvance(QStringLiteral("18446744073709551615")) +
                                         2 * seed->fontMetrics().averageCharWidth(),
                                     seed->fontMetrics().height()),
                               seed)
            .width());

    sentence_ = makeTextLabel(QStringLiteral("variationSentence"));
    sentence_->setAccessibleName(QStringLiteral("What the trials give"));
    lastsSentence_ = makeTextLabel(QStringLiteral("variationLastsSentence"));
    lastsSentence_->setAccessibleName(QStringLiteral("How long the income lasts in the trials"));
    lastsSentence_->hide();
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("variationProgress"));
    progressBar_->setAccessibleName(QStringLiteral("Trials worked out"));
    progressBar_->setRange(0, 100);
    progressBar_->hide();
    lastsChart_ = new LastsChart;
    lastsChart_->hide();
    QLabel* help = makeTextLabel(QStringLiteral("variationHelp"));
    help->setText(qs(variationHelp()));

    // The sentences across the top; the boxes and the help beside the small
    // chart, so that the part fits the room under the main chart at the
    // window's smallest size.
    auto* inputs = new QVBoxLayout;
    inputs->addLayout(grid);
    inputs->addWidget(help);
    inputs->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(inputs, 3);
    columns->addWidget(lastsChart_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sentence_);
    layout->addWidget(lastsSentence_);
    layout->addWidget(progressBar_);
    layout->addLayout(columns, 1);
}

// Safe to call repeatedly: the run number is raised even when the inputs can't be read, so a
// result still on its way is dropped in finished().
void VariationPart::refresh()
{
    guarded([this] {
        VariationInputs& inputs = plan_.variationInputs();
        for (const VariationField field : Fields) {
            QLineEdit* edit = edits_[indexOf(field)];
            // setText() moves the cursor to the end and clears the undo history, so a box that
            // already has the text, as while the user types in it, is left alone.
            const QString text = qs(textOf(inputs, field));
            if (edit->text() != text)
                edit->setText(text); // a plan opened: the user's own texts otherwise
        }
        const VariationInputsReading reading = readVariationInputs(inputs, plan_.window().form().locale());
        showReasons(Fields, reading.problems, problems_, edits_);
        ++run_; // whatever was running is for another plan now
        if (progress_)
            progress_->stop = true;
        // Noted before the reset: listeners hear of the loss only if there was a result to lose.
        const bool hadResult = outcome_.has_value();
        outcome_.reset();
        showLasts();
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

// Starts a worker for the current run_, or leaves a note in again_ while one is working. With run
// 5 working, two refreshes raise run_ to 7 and set again_ twice; when run 5 ends, a single worker
// starts with number 7.
void VariationPart::start()
{
    if (working_) {
        again_ = true; // started once the stopped one is done
        return;
    }
    // Taken from the plan at the moment of starting, so a postponed start works with the latest
    // inputs.
    std::optional<VariationJob> job = variationJob(plan_);
    if (!job)
        return;
    // working_ goes false only in finished(), which the worker posts as its last step, so this
    // wait is short. Assigning to a std::thread that is still joinable would end the program.
    if (worker_.joinable())
        worker_.join(); // done already: it has posted its result
    working_ = true;
    // A new object for each run: the stop raised on the last one can't reach this one. The worker
    // holds a share of it, so it outlives a replacement here.
    progress_ = std::make_shared<TrialsProgress>();
    runTime_.start();
    progressTimer_.start();
    // run_ is copied, so the result carries the number it was started with, whatever refresh()
    // does meanwhile.
    worker_ = std::thread([this, run = run_, job = std::move(*job), progress = progress_] {
        VariationOutcome result;
        bool ok = false;
        try {
            result = runVariation(job, 0, progress.get());
            ok = !result.stopped;
        } catch (...) {
            // told as no result: nothing may escape the thread
        }
        // Posted for stopped and failed runs too, as finished() is what clears working_. Queued,
        // it runs on the widget's thread, where widgets may be touched.
        QMetaObject::invokeMethod(
            this, [this, run, ok, result = std::move(result)]() mutable { finished(run, std::move(result), ok); },
            Qt::QueuedConnection);
    });
}

void VariationPart::showProgress()
{
    // A run over a second shows how far it is; a quicker one only its result.
    if (!working_ || !progress_ || runTime_.elapsed() < 1000)
        return;
    progressBar_->setValue(progress_->percent());
    progressBar_->show();
}

// Called once for each worker, in the widget's thread, whether its result is still wanted or not.
void VariationPart::finished(std::uint64_t run, VariationOutcome result, bool ok)
{
    guarded([&] {
        working_ = false;
        progressTimer_.stop();
        progressBar_->hide();
        // Ahead of the run check, because the end of an outdated run is just what a postponed
        // start waits for. working_ must be false by now, or start() would only postpone itself
        // again.
        if (again_) {
            again_ = false;
            start();
        }
        if (run != run_)
            return; // for inputs changed since
        // refresh() raises the run number whenever it stops a run, so a stopped one has already
        // left above.
        if (!ok) {
            showSentence(*sentence_, QStringLiteral("The trials could not be worked out."));
            return;
        }
        const LocaleSettings& locale = plan_.window().form().locale();
        // The sentence is made before the result is moved away, and outcome_ is set before
        // variedChanged() because listeners read outcome().
        showSentence(*sentence_, qs(variationSentence(result.varied, result.costsCounted, locale)));
        outcome_ = std::move(result);
        showLasts();
        emit variedChanged();
    });
}

// Shows or clears the lasting of the income from outcome_, so it must follow each change of
// outcome_.
void VariationPart::showLasts()
{
    const LocaleSettings& locale = plan_.window().form().locale();
    const QString text = outcome_ ? qs(lastsSentence(*outcome_, locale)) : QString();
    if (text.isEmpty()) {
        // Nothing to tell: gone quietly.
        lastsSentence_->clear();
        lastsSentence_->setAccessibleDescription(QString());
    } else {
        showSentence(*lastsSentence_, text);
    }
    lastsSentence_->setVisible(!text.isEmpty());
    // The chart needs a worked lasting; in other cases it is given no years and hidden, so no old
    // curve stays in it.
    const bool chart = outcome_ && outcome_->lasts && outcome_->lasts->end == LastsEnd::Worked;
    lastsChart_->setYears(chart ? outcome_->lasts->years : std::vector<LastsYear>{}, outcome_ ? outcome_->trials : 0,
                          locale);
    lastsChart_->setVisible(chart);
}

// The text goes into the plan as typed, readable or not; refresh() finds the problems and shows
// the reasons.
void VariationPart::edited(VariationField field, const QString& text)
{
    guarded([&] {
        textOf(plan_.variationInputs(), field) = text.toStdString();
        emit inputsChanged();
    });
}

void VariationPart::newSeed()
{
    guarded([this] {
        std::random_device source;
        // Two draws of 32 bits make one seed of 64: the first is shifted to the upper half, the
        // other fills the lower. Draws of 1 and 2 give 4294967296 + 2 = 4294967298.
        const std::uint64_t seed = (static_cast<std::uint64_t>(source()) << 32) ^ source();
        // Stored as text like a typed seed; the box follows at the next refresh().
        plan_.variationInputs().seed = std::to_string(seed);
        emit inputsChanged();
    });
}

} // namespace tamsel::ui
