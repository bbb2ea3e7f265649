#pragma once
// The Year by Year window's returns-that-vary part: the spread of the yearly
// returns, the number of trials and the seed, a New Seed button, and what
// the trials give in one sentence; with the retirement years shown, how
// long the income lasts across the trials, in a sentence and a small chart
// of the share still paying.
//
// The inputs live in the plan (PlanDocument::variationInputs()); this part
// shows them, forwards what the user types, and works the trials out on a
// thread of their own so the window stays responsive, showing its progress
// when a run takes a while. The window builds it the first time the user
// shows the part.
#include "calc/plan/varying_plan.h"
#include "ui/shared/show_failures.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

class QLabel;
class QLineEdit;
class QProgressBar;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

class LastsChart;

class VariationPart : public QWidget {
    Q_OBJECT
public:
    VariationPart(PlanDocument& plan, QWidget* parent = nullptr);
    ~VariationPart() override;

    // Shows the plan's inputs and starts the trials again for the plan on
    // show; the last result is dropped, and a run still going is stopped.
    void refresh();
    // The trials of the plan on show, once worked out.
    const std::optional<VariationOutcome>& outcome() const { return outcome_; }

signals:
    // The user typed in a box or drew a new seed.
    void inputsChanged();
    // The trials of the plan on show are worked out (or no longer are).
    void variedChanged();

private:
    void build();
    void edited(VariationField field, const QString& text);
    void newSeed();
    void start();
    void finished(std::uint64_t run, VariationOutcome result, bool ok);
    void showProgress();
    void showLasts();

    PlanDocument& plan_;
    // Every action it runs from a Qt event goes through here.
    FailureGuard guarded;
    QLineEdit* edits_[3] = {}; // by VariationField
    QLabel* problems_[3] = {};
    QLabel* sentence_ = nullptr;
    QLabel* lastsSentence_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    LastsChart* lastsChart_ = nullptr;

    // One worker at a time; a change while it works stops it and then starts
    // again, and only the result of the latest run is shown.
    std::thread worker_;
    std::shared_ptr<TrialsProgress> progress_;
    QTimer progressTimer_;
    QElapsedTimer runTime_;
    bool working_ = false;
    bool again_ = false;
    std::uint64_t run_ = 0;
    std::optional<VariationOutcome> outcome_;
};

} // namespace tamsel::ui
