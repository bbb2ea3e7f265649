#pragma once
// The Year by Year window's returns-that-vary part: the spread of the yearly
// returns, the number of trials and the seed, a New Seed button, and what
// the trials give in one sentence.
//
// The inputs live in the plan (PlanDocument::variationInputs()); this part
// shows them, forwards what the user types, and works the trials out on a
// thread of their own so the window stays responsive. The window builds it
// the first time the user shows the part.
#include "calc/plan/varying_plan.h"
#include "ui/shared/show_failures.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <thread>

class QLabel;
class QLineEdit;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

class VariationPart : public QWidget {
    Q_OBJECT
public:
    VariationPart(PlanDocument& plan, QWidget* parent = nullptr);
    ~VariationPart() override;

    // Shows the plan's inputs and starts the trials again for the plan on
    // show; the last result is dropped.
    void refresh();
    // The trials of the plan on show, once worked out.
    const std::optional<Varied>& varied() const { return varied_; }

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
    void finished(std::uint64_t run, std::optional<Varied> result);

    PlanDocument& plan_;
    // Every action it runs from a Qt event goes through here.
    FailureGuard guarded;
    QLineEdit* edits_[3] = {}; // by VariationField
    QLabel* problems_[3] = {};
    QLabel* sentence_ = nullptr;

    // One worker at a time; a change while it works waits for it and then
    // starts again, and only the result of the latest run is shown.
    std::thread worker_;
    bool working_ = false;
    bool again_ = false;
    std::uint64_t run_ = 0;
    std::optional<Varied> varied_;
    bool costsCounted_ = false;
};

} // namespace tamsel::ui
