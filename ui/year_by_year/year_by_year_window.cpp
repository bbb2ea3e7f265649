/*
 * Shows one plan as a chart, a table and tabbed parts, and keeps them in step with it. Changes of
 * figures or locale go through refreshSoon() to a single refresh(), which takes one snapshot and
 * hands it round; a hidden window is only marked stale and catches up when shown. The trials come
 * later, through showVaried(), which adds their bands to what is already there. The chart's share
 * and the front tab live in the plan: keepLayout() writes them, applyLayout() puts them in place,
 * and applied_ and applyingLayout_ keep the two from answering each other.
 */
#include "year_by_year_window.h"

#include "ui/shared/program_icon.h"
#include "ui/report/report_actions.h"
#include "ui/report/spreadsheet_saving.h"
#include "costs_part.h"
#include "retirement_part.h"
#include "variation_part.h"
#include "schedule_table.h"
#include "ui/shared/show_failures.h"
#include "ui/shared/texts.h"

#include "calc/texts/schedule_snapshot.h"
#include "calc/plan/plan_document.h"

#include <QAction>
#include <QCheckBox>
#include <QBoxLayout>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace tamsel::ui {

// Has no Qt parent, so it stands as a window of its own; the main window is used for the screen,
// the first size and the place beside it.
YearByYearWindow::YearByYearWindow(PlanDocument& plan, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), plan_(plan), guarded(plan.window().form().boxes()), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("YearByYear"));
    setWindowTitle(QStringLiteral("Year by Year - Tamsel Saver Calculator"));
    setWindowIcon(programIcon());
    // Closing the calculator ends the program even while this stays open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Before the subscriptions, since a refresh needs the widgets in place.
    build();

    // Many changes can come from one user action (a Calculate in the
    // re-investment mode changes the record twice and the inflation figures
    // once): one refresh follows them all.
    refreshTimer_.setSingleShot(true);
    // Zero means as soon as the event loop is reached again, not at once: starts made within one
    // action run into a single timeout.
    refreshTimer_.setInterval(0);
    // The window may have been hidden since the timer was started; stale_ then stays set and the
    // next show refreshes.
    connect(&refreshTimer_, &QTimer::timeout, this, [this] {
        if (isVisible())
            refresh();
    });
    // The form tells of new figures and new locale settings once they are in
    // place; the refresh waits for the event loop, after the whole action.
    scheduleChanges_ = plan_.scheduleChanges().subscribe([this] { refreshSoon(); });
    localeChanges_ = plan_.window().form().localeChanges().subscribe([this] { refreshSoon(); });
}

YearByYearWindow::~YearByYearWindow() = default;

// The order counts: buildToolButtons() takes pin_ and clearComparison_ from buildMenus(), and the
// layout takes the boxes and the splitter from buildParts().
void YearByYearWindow::build()
{
    buildMenus();
    buildAssumptions();
    const std::array<QToolButton*, 3> tools = buildToolButtons();
    QToolButton* const pinButton = tools[0];
    QToolButton* const clearButton = tools[1];
    QToolButton* const goalButton = tools[2];
    buildParts();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pinButton);
    buttons->addWidget(clearButton);
    buttons->addStretch(1);
    buttons->addWidget(goalButton);
    buttons->addWidget(retirement_->showBox());
    buttons->addWidget(costsBox_);
    buttons->addWidget(variationBox_);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar_);
    layout->addWidget(assumptionsArea_);
    layout->addLayout(buttons);
    layout->addWidget(splitter_, 1);

    // Comes after the layout, which has brought the widgets into this window, as setTabOrder()
    // needs. Each call puts its second widget right after its first, so the pairs must form a
    // chain.
    setTabOrder(pinButton, clearButton);
    setTabOrder(clearButton, goalButton);
    setTabOrder(goalButton, retirement_->showBox());
    setTabOrder(retirement_->showBox(), costsBox_);
    setTabOrder(costsBox_, variationBox_);
    setTabOrder(variationBox_, chart_);
    setTabOrder(chart_, parts_);
    setTabOrder(parts_, table_);

    const int h = fontMetrics().height();
    // Measured in font heights, so it grows with the user's font, but at most nine tenths of the
    // screen's free room. A font 16 pixels high asks for 896 by 736; with 1366 by 768 free the
    // limit is 1229 by 691, which gives 896 by 691.
    QSize size(h * 56, h * 46);
    if (const QScreen* s = mainWindow_ ? mainWindow_->screen() : screen())
        size = size.boundedTo(s->availableGeometry().size() * 9 / 10);
    resize(size);
}

void YearByYearWindow::buildMenus()
{
    menuBar_ = new QMenuBar(this);
    fileMenu_ = menuBar_->addMenu(QStringLiteral("&File"));
    // Saving reads the form: the window stays as the user left it.
    saveCsv_ = fileMenu_->addAction(QStringLiteral("Save as CS&V..."), this,
                                    [this] { guarded([this] { saveScheduleCsv(this, plan_); }); });
    saveSpreadsheet_ = fileMenu_->addAction(QStringLiteral("Save as &Spreadsheet..."), this,
                                            [this] { guarded([this] { saveScheduleWorkbook(this, plan_); }); });
    saveReport_ = fileMenu_->addAction(QStringLiteral("Save Report as &PDF..."), this,
                                       [this] { guarded([this] { saveReportPdf(this, plan_); }); });
    fileMenu_->addSeparator();
    QAction* close = fileMenu_->addAction(QStringLiteral("&Close"), this, &QWidget::close);
    // Ctrl+W works on every platform; the platform's own Close key joins it only if there is one
    // and it differs, so that no key is listed twice.
    QList<QKeySequence> closeKeys{QKeySequence(Qt::CTRL | Qt::Key_W)};
    if (!closeKeys.contains(QKeySequence(QKeySequence::Close)) && !QKeySequence(QKeySequence::Close).isEmpty())
        closeKeys << QKeySequence(QKeySequence::Close);
    close->setShortcuts(closeKeys);
    // A plain widget, unlike a dialog, does not close on Escape by itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    QMenu* comparison = menuBar_->addMenu(QStringLiteral("C&omparison"));
    pin_ = comparison->addAction(QStringLiteral("&Pin for Comparison"), this, &YearByYearWindow::pinForComparison);
    clearComparison_ =
        comparison->addAction(QStringLiteral("C&lear Comparison"), this, &YearByYearWindow::clearComparison);
    pin_->setToolTip(QStringLiteral("Keep this plan to compare the next ones with"));
    clearComparison_->setToolTip(QStringLiteral("Stop comparing with the pinned plan"));
    // Nothing is pinned to begin with as far as the menu knows; refresh() enables it when the plan
    // has an active comparison.
    clearComparison_->setEnabled(false);
}

void YearByYearWindow::buildAssumptions()
{
    assumptionsLabel_ = new QLabel;
    assumptionsLabel_->setObjectName(QStringLiteral("assumptions"));
    // Shown letter by letter: a "<" in the text is not taken for markup.
    assumptionsLabel_->setTextFormat(Qt::PlainText);
    assumptionsLabel_->setWordWrap(true);
    assumptionsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    assumptionsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    assumptionsLabel_->setAccessibleName(QStringLiteral("Assumptions"));
    assumptionsArea_ = new QScrollArea(this);
    assumptionsArea_->setObjectName(QStringLiteral("assumptionsArea"));
    assumptionsArea_->setWidget(assumptionsLabel_);
    // Sized here to its text's height at the area's width (a scroll area
    // sizing it would not ask a wrapped label for its height).
    assumptionsArea_->setWidgetResizable(false);
    // The area can change width without a resize of the window reaching fitAssumptions() at the
    // right time, so eventFilter() refits the label on the area's own resize.
    assumptionsArea_->installEventFilter(this);
    assumptionsArea_->setFrameShape(QFrame::NoFrame);
    assumptionsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    assumptionsArea_->setFocusPolicy(Qt::NoFocus);
}

// Returns the pin, clear and goal buttons in this order; build() takes them apart by index.
std::array<QToolButton*, 3> YearByYearWindow::buildToolButtons()
{
    auto* pinButton = new QToolButton(this);
    pinButton->setObjectName(QStringLiteral("pinButton"));
    pinButton->setDefaultAction(pin_);
    auto* clearButton = new QToolButton(this);
    clearButton->setObjectName(QStringLiteral("clearComparisonButton"));
    clearButton->setDefaultAction(clearComparison_);
    goal_ = new QAction(QStringLiteral("Reach a &Goal..."), this);
    goal_->setToolTip(QStringLiteral("What it takes to reach a fund value or an income"));
    // The calculator's key for it works here too.
    goal_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    goal_->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works through the widgets its action is added to; with the window among them it
    // does not hang on the button alone.
    addAction(goal_);
    connect(goal_, &QAction::triggered, this, &YearByYearWindow::goalRequested);
    auto* goalButton = new QToolButton(this);
    goalButton->setObjectName(QStringLiteral("goalButton"));
    goalButton->setDefaultAction(goal_);
    for (QToolButton* b : {pinButton, clearButton, goalButton}) {
        // A tool button shows its action's icon text, which drops the
        // letter: the text with its letter stands instead.
        b->defaultAction()->setIconText(b->defaultAction()->text());
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::StrongFocus);
    }
    return {pinButton, clearButton, goalButton};
}

void YearByYearWindow::buildParts()
{
    // The chart above, the parts below it one tab each: every part has the
    // whole room under the chart, whatever the scale, and a part to come
    // takes a tab of its own. The user moves the line between them.
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->installEventFilter(this);
    chart_ = new ScheduleChart(splitter_);
    parts_ = new QTabWidget(splitter_);
    parts_->setObjectName(QStringLiteral("parts"));
    parts_->setDocumentMode(true);
    parts_->tabBar()->setObjectName(QStringLiteral("partTabs"));
    // The model belongs to the window and not to the view, and refresh() and showVaried() fill it.
    model_ = new ScheduleTableModel(this);
    table_ = new ScheduleTableView(parts_);
    table_->setObjectName(QStringLiteral("table"));
    table_->setAccessibleName(QStringLiteral("Figures year by year"));
    table_->setModel(model_);
    // A header and five years at the least.
    table_->setMinimumHeight(fontMetrics().height() * 12);
    parts_->addTab(table_, QStringLiteral("Sa&ving years"));
    // Built at once, unlike the two parts below, because its check box stands in the button row
    // even while its tab is away.
    retirement_ = new RetirementPart(plan_, parts_);
    retirement_->hide(); // a tab only while the retirement years are shown
    // Sets the order the sizes are read in: index 0 is the chart, index 1 the parts. keepLayout()
    // and applyLayout() rely on it.
    splitter_->addWidget(chart_);
    splitter_->addWidget(parts_);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    // Fires for changes made inside the part; during refresh() its signals are blocked, and the
    // chart and trials are updated there instead.
    connect(retirement_, &RetirementPart::outcomeChanged, this, [this] {
        showRetirementOnChart();
        // The trials go on into retirement with its inputs.
        if (variation_ && plan_.variationInputs().shown)
            variation_->refresh();
    });
    connect(retirement_, &RetirementPart::shownChanged, this, [this](bool on) { showRetirementTab(on, true); });
    // The part itself is built the first time the costs are shown: a window
    // opened without them builds none of it.
    costsBox_ = new QCheckBox(QStringLiteral("S&how fees and tax"), this);
    costsBox_->setObjectName(QStringLiteral("showCosts"));
    costsBox_->setToolTip(QStringLiteral("Take a yearly fee, a fixed fee and the tax on earnings from the fund"));
    // The plan is written first, since refresh() reads the check mark back from it. refresh()
    // stands outside the guarded block, with a guard of its own, so it runs even if building the
    // tab fails.
    connect(costsBox_, &QCheckBox::toggled, this, [this](bool on) {
        guarded([&] {
            plan_.costsInputs().shown = on;
            showCostsTab(on, true);
        });
        refresh();
    });
    // Built the first time too: the trials cost nothing until asked for.
    variationBox_ = new QCheckBox(QStringLiteral("Sho&w returns that vary"), this);
    variationBox_->setObjectName(QStringLiteral("showVariation"));
    variationBox_->setToolTip(QStringLiteral("Work the plan out over many possible futures whose yearly returns vary"));
    // Same order as for the costs: plan, tab, then the refresh that starts the trials.
    connect(variationBox_, &QCheckBox::toggled, this, [this](bool on) {
        guarded([&] {
            plan_.variationInputs().shown = on;
            showVariationTab(on, true);
        });
        refresh();
    });
    // What the user arranges is kept with the plan.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { keepLayout(true); });
    // Connected after the first tab was added, since adding it makes it current and would
    // overwrite the front tab kept in the plan.
    connect(parts_, &QTabWidget::currentChanged, this, [this] { keepLayout(false); });
}

// Shows the window, or brings it back if hidden, minimized or behind others. Only the first call
// places it and sets the focus; later ones leave it where the user put it.
void YearByYearWindow::open()
{
    const bool first = !placed_;
    if (first) {
        placeBesideMainWindow();
        placed_ = true;
        table_->setFocus();
    }
    // Before show(), so the window appears with current figures and showEvent() finds nothing left
    // to do.
    if (stale_)
        refresh();
    // Only the minimized bit is cleared: a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // Shown, its contents may have made it larger: placed again to stay on
    // the screen.
    if (first)
        placeBesideMainWindow();
    raise();
    activateWindow();
}

// Tries the right of the calculator, then its left, then the right edge of the screen, over the
// calculator if need be.
void YearByYearWindow::placeBesideMainWindow()
{
    if (!mainWindow_)
        return;
    const QScreen* s = mainWindow_->screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    const QRect main = mainWindow_->frameGeometry();
    const int gap = fontMetrics().height() / 2;
    const QSize size = frameGeometry().size();
    // QRect::right() is the last pixel inside, hence the + 1 for edges. On a screen from 0 to
    // 1919, with a gap of 8 and a window 900 wide, a calculator from 100 to 899 gives 907. One
    // from 600 to 1399 has room on neither side (2307 is past 1919, -308 below 0), so left is 1920
    // - 900 = 1020.
    int left;
    if (main.right() + gap + size.width() <= room.right())
        left = main.right() + gap;
    else if (main.left() - gap - size.width() >= room.left())
        left = main.left() - gap - size.width();
    else
        left = room.right() + 1 - size.width();
    // Wholly on the screen, whatever the calculator's place.
    left = std::max(room.left(), std::min(left, room.right() + 1 - size.width()));
    // Level with the calculator's top, moved up if the bottom would stick out. The outer max lets
    // the screen's top win when the window is taller than the room, so the title bar stays in
    // reach.
    const int top = std::max(room.top(), std::min(main.top(), room.bottom() + 1 - size.height()));
    move(left, top);
}

const Schedule& YearByYearWindow::schedule() const { return model_->schedule(); }

const std::optional<Schedule>& YearByYearWindow::pinnedSchedule() const { return model_->pinned(); }

std::function<void(QPainter&, const QRectF&)> YearByYearWindow::chartPainter(bool forPaper) const
{
    // What the window shows, the trials' band included, as the report paints it.
    return tamsel::ui::chartPainter(chart_->data(), forPaper ? paperPalette(palette()) : palette());
}

// Refreshes directly instead of waiting for a change to be announced, so the Difference column and
// the menu follow the click at once.
void YearByYearWindow::pinForComparison()
{
    guarded([this] { plan_.pinForComparison(); });
    refresh();
}

void YearByYearWindow::clearComparison()
{
    guarded([this] { plan_.clearComparison(); });
    refresh();
}

// Cheap to call many times: three changes in one action restart the timer three times and give one
// refresh. A hidden window does no work and only remembers that it is behind.
void YearByYearWindow::refreshSoon()
{
    stale_ = true;
    if (isVisible())
        refreshTimer_.start();
}

void YearByYearWindow::refresh()
{
    // Runs from the event loop: nothing may escape it.
    guarded([this] {
        // Cleared at the start, so that a change announced while the refresh runs marks the window
        // stale again instead of being wiped out at the end.
        stale_ = false;
        refreshTimer_.stop(); // this is the refresh it was waiting for
        ScheduleSnapshot view = scheduleSnapshot(plan_);
        assumptionsLabel_->setText(qsList(view.assumptions).join(QLatin1Char('\n')));

        // The reader keeps their place in the table.
        const int scrolled = table_->verticalScrollBar()->value();
        const int currentRow = table_->currentIndex().row();
        // The chart's data is made while the snapshot is whole: the schedules are moved into the
        // model below, and the retirement figures into their part after that.
        ChartData chart = makeChartData(view.current, view.pinned, view.locale);
        setRetirement(chart, view.retirementOutcome());
        chart_->setData(std::move(chart));
        model_->setSchedule(std::move(view.current), std::move(view.pinned), view.locale);
        table_->fitColumns();
        // A current row beyond the end of a shorter schedule is let go. NoUpdate makes the row
        // current without selecting it.
        if (currentRow >= 0 && currentRow < model_->rowCount())
            table_->selectionModel()->setCurrentIndex(model_->index(currentRow, 0), QItemSelectionModel::NoUpdate);
        // After the current row is set, since that may scroll the view itself.
        table_->verticalScrollBar()->setValue(scrolled);

        pin_->setEnabled(!model_->schedule().rows.empty());
        clearComparison_->setEnabled(plan_.comparison().active());
        fitAssumptions();
        // The boxes show the inputs as followed now; the chart has them already.
        {
            // Blocked, so that outcomeChanged does not start the trials here; they are refreshed
            // once below, when the other inputs have been shown.
            const QSignalBlocker quiet(retirement_);
            retirement_->refresh(std::move(view.retirement));
        }
        showRetirementTab(plan_.retirementInputs().shown, false);
        const bool costsShown = plan_.costsInputs().shown;
        {
            // setChecked() would emit toggled, whose handler brings the tab to the front and calls
            // refresh() from inside this one.
            const QSignalBlocker quiet(costsBox_);
            costsBox_->setChecked(costsShown);
        }
        showCostsTab(costsShown, false);
        if (costs_ && costsShown)
            costs_->refresh();
        const bool variationShown = plan_.variationInputs().shown;
        {
            const QSignalBlocker quiet(variationBox_);
            variationBox_->setChecked(variationShown);
        }
        // The tab comes first because this call builds the part when it is needed for the first
        // time.
        showVariationTab(variationShown, false);
        // Each refresh starts the trials anew. A result from before is dropped with variedChanged,
        // so showVaried() takes the old bands away until the new ones arrive.
        if (variation_ && variationShown)
            variation_->refresh();
        // Last, since it can bring forward only a tab that is there by now.
        applyLayout();
    });
}

// Does nothing when the tab is already as wanted, so refresh() can call it each time without
// changing what is in front. removeTab() does not delete the page: a part shown again still has
// its state. toFront is true when the user has just ticked the box and false from refresh().
void YearByYearWindow::placeTab(QWidget* part, const QString& title, bool shown, bool toFront)
{
    const int at = parts_->indexOf(part);
    if (shown && at < 0) {
        parts_->addTab(part, title);
        if (toFront)
            parts_->setCurrentWidget(part);
    } else if (!shown && at >= 0) {
        parts_->removeTab(at);
    }
}

void YearByYearWindow::showRetirementTab(bool shown, bool toFront)
{
    placeTab(retirement_, QStringLiteral("R&etirement years"), shown, toFront);
}

// Builds the part on first need and keeps it from then on; while it was never shown there is no
// tab to take away either.
void YearByYearWindow::showCostsTab(bool shown, bool toFront)
{
    if (shown && !costs_) {
        costs_ = new CostsPart(plan_, parts_);
        costs_->hide();
        connect(costs_, &CostsPart::inputsChanged, this, &YearByYearWindow::refresh);
    }
    if (!costs_)
        return;
    placeTab(costs_, QStringLiteral("Fees an&d tax"), shown, toFront);
}

// inputsChanged leads to a full refresh, which restarts the trials; variedChanged only adds or
// removes their bands. Tying variedChanged to refresh() would start the trials again after each
// result.
void YearByYearWindow::showVariationTab(bool shown, bool toFront)
{
    if (shown && !variation_) {
        variation_ = new VariationPart(plan_, parts_);
        variation_->hide();
        connect(variation_, &VariationPart::inputsChanged, this, &YearByYearWindow::refresh);
        connect(variation_, &VariationPart::variedChanged, this, &YearByYearWindow::showVaried);
    }
    if (!variation_)
        return;
    placeTab(variation_, QStringLiteral("Returns that vary"), shown, toFront);
}

// Handles both a new result and the loss of one: with no outcome, or with the part switched off,
// it passes on null or nothing and the bands go.
void YearByYearWindow::showVaried()
{
    guarded([this] {
        // Points into the part's own result, so it is used only within this call.
        const VariationOutcome* outcome = variation_ && plan_.variationInputs().shown && variation_->outcome()
                                              ? &*variation_->outcome()
                                              : nullptr;
        std::optional<std::vector<VariationRow>> bands;
        const std::vector<LastsYear>* retirement = nullptr;
        if (outcome) {
            bands = variationSavingRows(*outcome);
            if (outcome->lasts && plan_.retirementInputs().shown)
                retirement = &outcome->lasts->years;
        }
        // Works on a copy of what the chart has, changing just the band, so no new snapshot is
        // needed.
        ChartData chart = chart_->data();
        setBand(chart, outcome ? &outcome->varied.years : nullptr, retirement);
        chart_->setData(std::move(chart));
        model_->setBands(std::move(bands));
        // The bands add or remove columns, so the widths are worked out again.
        table_->fitColumns();
        // retirement is set only when there is an outcome, which makes the dereference valid.
        std::vector<VariationRow> retiring = retirement ? variationRetirementRows(*outcome) : std::vector<VariationRow>{};
        retirement_->setBands(retiring.empty() ? std::nullopt : std::optional(std::move(retiring)),
                              outcome ? outcome->trials : 0);
    });
}

// Writes the user's arrangement into the plan. moved is true for a drag of the splitter; a change
// of tab leaves the chart's share alone, so sizes that merely follow the window's height are not
// recorded as a choice.
void YearByYearWindow::keepLayout(bool moved)
{
    // applyLayout() switches tabs itself, and that must not be written back as the user's doing.
    if (applyingLayout_)
        return;
    guarded([&] {
        YearByYearLayout& layout = plan_.yearByYearLayout();
        const QList<int> sizes = splitter_->sizes();
        if (moved && sizes.size() == 2)
            layout.chartShare = chartShareOf(sizes[0], sizes[0] + sizes[1], layout.chartShare);
        const QWidget* front = parts_->currentWidget();
        // costs_ and variation_ are null until built, and so is front without a tab: without the
        // test on front, two nulls would match and count as Fees and tax.
        layout.part = front == retirement_                   ? YearByYearPart::RetirementYears
                      : front && front == costs_             ? YearByYearPart::FeesAndTax
                      : front && front == variation_         ? YearByYearPart::ReturnsThatVary
                                                             : YearByYearPart::SavingYears;
        // What the user arranged is on screen already, so the next applyLayout() has nothing to
        // do.
        applied_ = layout;
    });
}

// Puts the plan's arrangement on screen if it isn't there yet. It leaves early before the splitter
// has a size, and as applied_ is then unchanged, a later call tries again.
void YearByYearWindow::applyLayout()
{
    const YearByYearLayout& layout = plan_.yearByYearLayout();
    const QList<int> sizes = splitter_->sizes();
    const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
    if (applied_ == layout || total <= 0)
        return;
    applyingLayout_ = true;
    // The share is in thousandths of the height: 450 of a total of 600 gives the chart 270 and the
    // parts 330. The product is taken in 64 bits so that it can't overflow, and the parts get the
    // rest, so rounding loses no pixel.
    const int chart = static_cast<int>(static_cast<std::int64_t>(total) * layout.chartShare / 1000);
    splitter_->setSizes({chart, total - chart});
    // A part is brought forward only if it has a tab now; otherwise the present front tab stays.
    if (layout.part == YearByYearPart::RetirementYears && parts_->indexOf(retirement_) >= 0)
        parts_->setCurrentWidget(retirement_);
    else if (layout.part == YearByYearPart::FeesAndTax && costs_ && parts_->indexOf(costs_) >= 0)
        parts_->setCurrentWidget(costs_);
    else if (layout.part == YearByYearPart::ReturnsThatVary && variation_ && parts_->indexOf(variation_) >= 0)
        parts_->setCurrentWidget(variation_);
    else if (layout.part == YearByYearPart::SavingYears)
        parts_->setCurrentWidget(table_);
    applyingLayout_ = false;
    applied_ = layout;
}

// Swaps only the retirement years in the chart's present data, so the saving years and the pinned
// plan stay without a full refresh.
void YearByYearWindow::showRetirementOnChart()
{
    guarded([this] {
        ChartData data = chart_->data();
        if (plan_.retirementInputs().shown)
            setRetirement(data, retirement_->outcome());
        else
            setRetirement(data, std::nullopt);
        chart_->setData(std::move(data));
    });
}

void YearByYearWindow::fitAssumptions()
{
    // As high as the text, up to seven lines; a longer chain scrolls.
    const int most = fontMetrics().lineSpacing() * 7;
    // The floor of ten font heights keeps the text from being measured at a width near zero before
    // the area is laid out.
    int width = std::max(assumptionsArea_->width(), fontMetrics().height() * 10);
    int needed = assumptionsLabel_->heightForWidth(width);
    if (needed > most) {
        // The scroll bar takes room from the text, which may then wrap into more lines, so the
        // height is asked for again. With lines of 16 pixels the limit is 112: a text of 96 gets
        // an area of 96, one of 160 an area of 112 that scrolls.
        width -= assumptionsArea_->verticalScrollBar()->sizeHint().width();
        needed = assumptionsLabel_->heightForWidth(width);
    }
    assumptionsLabel_->resize(width, needed);
    // Changes the area's height and so may lead back here through eventFilter(); the width is the
    // same then, so the second pass finds the same height and it settles.
    assumptionsArea_->setFixedHeight(std::min(needed, most));
}

// Only listens: the events go on to their widgets, which see them after this filter.
bool YearByYearWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == assumptionsArea_ && event->type() == QEvent::Resize)
        fitAssumptions();
    if (watched == splitter_ && event->type() == QEvent::Resize) {
        // The chart keeps its share of a new height, once the splitter has
        // laid its children out at that height.
        applied_.reset();
        // With applied_ emptied, applyLayout() can't take the layout for done and sets the sizes
        // again from the share in the plan.
        QTimer::singleShot(0, this, [this] { guarded([this] { applyLayout(); }); });
    }
    return QWidget::eventFilter(watched, event);
}

// Catches up on changes made while hidden, however the window comes to be shown.
void YearByYearWindow::showEvent(QShowEvent* event)
{
    if (stale_)
        refresh();
    QWidget::showEvent(event);
}

void YearByYearWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitAssumptions();
}

} // namespace tamsel::ui
