#pragma once
// The Year by Year window: what the figures on show rest on, year by year.
// It shows the record of periods behind the main window's figures as plain
// assumptions, a chart and a table, follows every Calculate, change of
// inflation rate, locale change and comparison, and pins and clears the
// core's comparison. Everything it shows comes from the form
// (scheduleSnapshot): saving and printing need only the plan, not this window.
//
// It is built when first opened (nothing of it exists at start-up) and then
// kept, hidden when closed, for the life of the main window.
#include "calc/form/listeners.h"
#include "calc/plan/schedule.h"
#include "calc/plan/year_by_year_layout.h"
#include "ui/year_by_year/schedule_chart.h"
#include "ui/shared/show_failures.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace tamsel {
class PlanDocument;
}

namespace tamsel::ui {

class CostsPart;
class RetirementPart;
class VariationPart;
class ScheduleTableModel;
class ScheduleTableView;

class YearByYearWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the schedule of the plan's record. `mainWindow` is the window it
    // stands beside; both outlive it.
    YearByYearWindow(PlanDocument& plan, QWidget* mainWindow);
    ~YearByYearWindow() override;

    // Shows the window up to date, or raises it when already open.
    void open();

    // ---- what the window shows (for saving and printing it) ----
    const Schedule& schedule() const;
    // The pinned scenario's schedule, under the same inflation rate.
    const std::optional<Schedule>& pinnedSchedule() const;
    // A painter of the chart as shown now, for any QPainter and rect (a page
    // of a report, say).
    // By default it paints in print colours (dark on white) whatever the
    // screen's palette; with forPaper false, in the window's own colours.
    std::function<void(QPainter&, const QRectF&)> chartPainter(bool forPaper = true) const;

    // ---- its menus ----
    // The window's "File" menu: "Save as CSV...", "Save as Spreadsheet...",
    // "Save Report as PDF...", then "Close".
    QMenu* fileMenu() const { return fileMenu_; }
    QAction* saveCsvAction() const { return saveCsv_; }
    QAction* saveSpreadsheetAction() const { return saveSpreadsheet_; }
    QAction* saveReportAction() const { return saveReport_; }
    QAction* pinAction() const { return pin_; }
    QAction* clearComparisonAction() const { return clearComparison_; }

signals:
    void goalRequested();

public slots:
    // Pins the plan on show in the form's comparison; clears it.
    void pinForComparison();
    void clearComparison();
    // Shows the record, inflation rate and comparison now in the form (a
    // closed window catches up when opened again).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window as it looks: the menus, the assumptions, the row of
    // buttons, and the chart above the parts.
    void build();
    void buildMenus();
    void buildAssumptions();
    std::array<QToolButton*, 3> buildToolButtons();
    void buildParts();
    void refreshSoon();
    void fitAssumptions();
    // The chart's retirement years follow the retirement part.
    void showRetirementOnChart();
    // A part's tab, there while the part is shown; in front when the user
    // has just asked for it.
    void placeTab(QWidget* part, const QString& title, bool shown, bool toFront);
    // The retirement part's tab.
    void showRetirementTab(bool shown, bool toFront);
    // The same for the fees and tax, building the part the first time.
    void showCostsTab(bool shown, bool toFront);
    // The same for the returns that vary.
    void showVariationTab(bool shown, bool toFront);
    // The trials' band in the table, once worked out.
    void showVaried();
    // The splitter's share and the part in front: kept in the plan when the
    // user changes them, and shown as the plan has them.
    void keepLayout(bool moved);
    void applyLayout();
    void placeBesideMainWindow();
    // Shows a failure (the one of an unexpected case) instead of letting it
    // reach the event loop.

    PlanDocument& plan_;
    // Every action it runs from a Qt event goes through here.
    FailureGuard guarded;
    QWidget* mainWindow_;
    QTimer refreshTimer_;
    Listeners::Subscription scheduleChanges_;
    Listeners::Subscription localeChanges_;
    bool stale_ = true;
    bool placed_ = false;

    QMenuBar* menuBar_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* saveCsv_ = nullptr;
    QAction* saveSpreadsheet_ = nullptr;
    QAction* saveReport_ = nullptr;
    QAction* pin_ = nullptr;
    QAction* clearComparison_ = nullptr;
    QAction* goal_ = nullptr;
    QScrollArea* assumptionsArea_ = nullptr;
    QLabel* assumptionsLabel_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTabWidget* parts_ = nullptr;
    std::optional<YearByYearLayout> applied_;
    bool applyingLayout_ = false;
    ScheduleChart* chart_ = nullptr;
    ScheduleTableModel* model_ = nullptr;
    ScheduleTableView* table_ = nullptr;
    RetirementPart* retirement_ = nullptr;
    QCheckBox* costsBox_ = nullptr;
    CostsPart* costs_ = nullptr;
    QCheckBox* variationBox_ = nullptr;
    VariationPart* variation_ = nullptr;
};

} // namespace tamsel::ui
