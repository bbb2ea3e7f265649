#include "calculator_menus.h"

#include "main_window.h"
#include "plan_actions.h"

#include "ui/goal/goal_window.h"
#include "ui/report/report_actions.h"
#include "ui/report/spreadsheet_saving.h"
#include "ui/shared/show_failures.h"
#include "ui/year_by_year/year_by_year_window.h"

#include "calc/plan/plan_document.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace tamsel::ui {

CalculatorMenus::CalculatorMenus(MainWindow& window, PlanDocument& plan)
    : QObject(&window), window_(window), plan_(plan), guarded(plan.window().form().boxes()),
      plans_(new PlanActions(window, plan))
{
}

bool CalculatorMenus::mayClose()
{
    bool may = true;
    guarded([&] { may = plans_->mayLeave(&window_); });
    return may;
}

CalculatorMenus::~CalculatorMenus() = default;

bool CalculatorMenus::keyPressed(const Control& c, QKeyEvent* key)
{
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) {
        openYearByYear();
        return true;
    }
    if (key->key() == Qt::Key_G && modifiers == Qt::ControlModifier) {
        openGoal();
        return true;
    }
    if ((key->key() == Qt::Key_S || key->key() == Qt::Key_O) && modifiers == Qt::ControlModifier) {
        const bool save = key->key() == Qt::Key_S;
        guarded([&] { save ? plans_->saveInteractively(&window_) : plans_->openInteractively(&window_); });
        return true;
    }
    // The Menu key (or Shift+F10) on a button or check box; the text boxes
    // keep their own menus. Where the platform also turns the key into a
    // menu request, the menu is already open and this does nothing.
    const bool menuKey = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                         (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if (menuKey && (c.kind() == ControlKind::Button || c.kind() == ControlKind::Check)) {
        if (QWidget* w = window_.widgetFor(c.name()))
            popUpContextMenu(w->mapToGlobal(QPoint(0, w->height())));
        return true;
    }
    return false;
}

// Labels take no clicks of their own: a double-click on one reaches the window.
void CalculatorMenus::doubleClicked(QMouseEvent* event)
{
    QWidget* fundValue = window_.widgetFor("lbl_Anuity");
    if (event->button() == Qt::LeftButton && fundValue && window_.childAt(event->position().toPoint()) == fundValue)
        openYearByYear();
}

void CalculatorMenus::openYearByYear()
{
    guarded([this] {
        if (!yearByYear_) {
            yearByYear_ = std::make_unique<YearByYearWindow>(plan_, &window_);
            connect(yearByYear_.get(), &YearByYearWindow::goalRequested, this, [this] { openGoal(); });
            addPlanEntries(*yearByYear_);
        }
        yearByYear_->open();
    });
}

void CalculatorMenus::openGoal()
{
    guarded([this] {
        if (!goal_)
            goal_ = std::make_unique<GoalWindow>(plan_, &window_);
        goal_->open();
    });
}

// Save Plan and Open Plan, before `before` (at the end for null), their
// dialogs and boxes over `over`.
void CalculatorMenus::insertPlanEntries(QMenu& menu, QAction* before, QWidget* over)
{
    auto* save = new QAction(QStringLiteral("Save P&lan..."), &menu);
    save->setObjectName(QStringLiteral("savePlan"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this, over] { guarded([&] { plans_->saveInteractively(over); }); });
    auto* open = new QAction(QStringLiteral("&Open Plan..."), &menu);
    open->setObjectName(QStringLiteral("openPlan"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this, over] { guarded([&] { plans_->openInteractively(over); }); });
    menu.insertAction(before, save);
    menu.insertAction(before, open);
}

// The plan entries go first in the Year by Year window's File menu.
void CalculatorMenus::addPlanEntries(YearByYearWindow& yby)
{
    QMenu* file = yby.fileMenu();
    QAction* first = file->actions().isEmpty() ? nullptr : file->actions().constFirst();
    insertPlanEntries(*file, first, &yby);
    file->insertSeparator(first);
}

void CalculatorMenus::fillContextMenu(QMenu& menu)
{
    QAction* yearByYear = menu.addAction(QStringLiteral("&Year by Year..."), this, [this] { openYearByYear(); });
    yearByYear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QAction* goal = menu.addAction(QStringLiteral("Reach a &Goal..."), this, [this] { openGoal(); });
    goal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    menu.addAction(QStringLiteral("Save Report as &PDF..."), this,
                   [this] { guarded([this] { saveReportPdf(&window_, plan_); }); });
    menu.addAction(QStringLiteral("Save as &Spreadsheet..."), this,
                   [this] { guarded([this] { saveScheduleWorkbook(&window_, plan_); }); });
    menu.addAction(QStringLiteral("Copy &Results"), this, [this] { guarded([this] { copyResults(plan_); }); });
    menu.addSeparator();
    insertPlanEntries(menu, nullptr, &window_);
}

void CalculatorMenus::popUpContextMenu(const QPoint& globalPos)
{
    if (contextMenu_ && contextMenu_->isVisible())
        return;
    guarded([&] {
        auto* menu = new QMenu(&window_);
        menu->setObjectName(QStringLiteral("contextMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fillContextMenu(*menu);
        contextMenu_ = menu;
        menu->popup(globalPos);
    });
}

// Edit boxes, spin boxes and the help text keep their own menus; the
// labels, figures, buttons and the window's background pass the request on
// to here.
void CalculatorMenus::contextMenuRequested(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard)
        if (QWidget* focused = QApplication::focusWidget(); focused && window_.isAncestorOf(focused))
            at = focused->mapToGlobal(QPoint(0, focused->height()));
    popUpContextMenu(at);
    event->accept();
}

} // namespace tamsel::ui
