// Plan files through the real windows: Ctrl+S and Ctrl+O with the real file
// dialogs, the Year by Year window's File menu, a plan named on the command
// line, and the question before a changed plan is lost.
#include "gui_fixture.h"
#include "saving_helpers.h"

#include "app/startup.h"
#include "calc/plan/goal.h"
#include "calc/texts/plan_file.h"
#include "ui/calculator/plan_actions.h"
#include "ui/goal/goal_window.h"
#include "ui/year_by_year/retirement_part.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

using namespace tamsel;
using namespace tamsel::test;
using tamsel::ui::YearByYearWindow;

namespace {

// What the window shows: every widget's text as the user sees it, the
// model's check boxes and colours, and the window's width.
QString shown(GuiFixture& gui)
{
    QStringList all;
    for (const auto& c : gui.form.form().controls()) {
        const QString name = QString::fromStdString(c->name());
        all << name + u'=' + gui.text(c->name().c_str()) + (c->checked() ? u'+' : u'-') +
                   QString::number(c->color(), 16);
    }
    all << QString::number(gui.form.form().width());
    return all.join(u'\n');
}

// What the window's logic holds, for a window with no view.
QString held(const TForm1& form)
{
    QStringList all;
    for (const auto& c : form.form().controls())
        all << QString::fromStdString(c->name() + '=' + c->text()) + (c->checked() ? u'+' : u'-') +
                   QString::number(c->color(), 16);
    all << QString::number(form.form().width());
    return all.join(u'\n');
}

struct SilentBoxes : ModalBoxes {
    void showError(const std::string&) override {}
    void showInformation(const std::string&, int, int) override {}
    void showAbout() override {}
    void beep() override {}
};

} // namespace

class PlanFileTest : public GuiTest {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString file(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // Each test's own plan file.
    QString plan() const { return file(QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".tamsel-plan")); }
    QString planName() const { return QFileInfo(plan()).fileName(); }

    // Types over the box in the calculator and leaves it with Tab.
    void enter(const char* box, const QString& text)
    {
        QVERIFY(gui->activateMainWindow());
        gui->enter(box, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // A chain of two periods with the help panel open.
    void makeAPlan()
    {
        enter("se_time", QStringLiteral("10")); // short enough to keep without a message
        QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
        gui->calculate();
        enter("le_Salary", QStringLiteral("52000"));
        gui->calculate();
        QTest::mouseClick(gui->widget("bb_help"), Qt::LeftButton);
    }

    // The next dialog is the file dialog with this caption: the user goes to
    // the folder and types the name.
    void expectFileDialog(const QString& caption, const QString& name)
    {
        gui->expectDialog(answerFileDialog(caption, dir_.path(), name, problems_));
    }

    // The next dialog is the unsaved-changes question, answered so.
    void expectQuestion(QMessageBox::StandardButton answer)
    {
        gui->expectDialog([this, answer](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            const QString wanted = QStringLiteral("The plan \"%1\" has changes that are not saved. Save them?")
                                       .arg(QDir::toNativeSeparators(plan()));
            if (!box || box->text() != wanted) {
                problems_ << QStringLiteral("\"%1\" came instead of the question").arg(box ? box->text() : w->windowTitle());
                w->close();
                return;
            }
            press(box, answer);
        });
    }

    void keys(QWidget* window, Qt::Key key)
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, key, Qt::ControlModifier);
    }

    QStringList problems_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Ctrl+S saves through the save dialog, Ctrl+O opens through the open
    // dialog after asking about the changes since: the window is as saved.
    void saveAndOpenWithTheKeys()
    {
        makeAPlan();
        const QString saved = shown(*gui);
        const Control* focused = gui->form.form().focused();
        expectFileDialog(QStringLiteral("Save Plan"), QFileInfo(plan()).completeBaseName());
        keys(gui->window.get(), Qt::Key_S);
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));
        const QString path = plan();
        QVERIFY(QFile::exists(path));
        QCOMPARE(QString::fromStdString(gui->plan.path()), QFileInfo(path).absoluteFilePath());
        QVERIFY(!hasUnsavedChanges(gui->plan));

        enter("se_Rate", QStringLiteral("9"));
        gui->calculate();
        QTest::mouseClick(gui->widget("bb_help"), Qt::LeftButton);
        QVERIFY(shown(*gui) != saved);
        QVERIFY(hasUnsavedChanges(gui->plan));

        expectQuestion(QMessageBox::Discard);
        expectFileDialog(QStringLiteral("Open Plan"), planName());
        keys(gui->window.get(), Qt::Key_O);
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));
        QCOMPARE(shown(*gui), saved);
        QCOMPARE(gui->form.form().focused(), focused); // where it was
        QVERIFY(!hasUnsavedChanges(gui->plan));
    }

    // The retirement years shown and "lasts until" typed in the real window
    // come back with `tamsel-saver FILE`.
    void retirementYearsComeBack()
    {
        gui->calculate();
        gui->window->openYearByYear();
        YearByYearWindow* yby = gui->window->yearByYear();
        QVERIFY(yby && QTest::qWaitForWindowActive(yby));
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby), Qt::LeftButton);
        QVERIFY(tamsel::test::showRetirementBox(*yby)->isChecked());
        QLineEdit* until = retirementBox(*yby, RetirementField::LastsUntil);
        until->selectAll();
        QTest::keyClicks(until, QStringLiteral("31"));
        const QString path = plan();
        QVERIFY(gui->window->menus().plans().saveTo(gui->window.get(), path));

        QVERIFY(gui->start());
        app::openPlanArgument(*gui->window, {QStringLiteral("tamsel-saver"), path});
        TAMSEL_VERIFY_DIALOGS(*gui);
        gui->window->openYearByYear();
        yby = gui->window->yearByYear();
        QVERIFY(yby && QTest::qWaitForWindowActive(yby));
        QVERIFY(tamsel::test::showRetirementBox(*yby)->isChecked());
        QVERIFY(tamsel::test::retirementPart(*yby)->isVisible());
        QCOMPARE(retirementBox(*yby, RetirementField::LastsUntil)->text(), QStringLiteral("31"));
        QVERIFY(!hasUnsavedChanges(gui->plan));
    }

    // The returns that vary shown and typed in the real window come back
    // with `tamsel-saver FILE`: the part shown, its texts, the same band.
    void returnsThatVaryComeBack()
    {
        gui->calculate();
        gui->window->openYearByYear();
        YearByYearWindow* yby = gui->window->yearByYear();
        QVERIFY(yby && QTest::qWaitForWindowActive(yby));
        auto named = [&yby](const char* name) { return yby->findChild<QWidget*>(QString::fromLatin1(name)); };
        QTest::mouseClick(named("showVariation"), Qt::LeftButton);
        QCoreApplication::processEvents();
        for (const auto& [box, text] : {std::pair{"variationTrials", "200"}, std::pair{"variationSeed", "7"}}) {
            auto* edit = qobject_cast<QLineEdit*>(named(box));
            QVERIFY(edit);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        const auto middle = [&yby] {
            ui::ScheduleTableModel* table = scheduleRows(*yby);
            const int c = table->bandColumn(1);
            return c < 0 ? QString() : table->cellText(39, c);
        };
        QTRY_VERIFY_WITH_TIMEOUT(!middle().isEmpty(), 20000);
        const QString band = middle();
        const QString path = plan();
        QVERIFY(gui->window->menus().plans().saveTo(gui->window.get(), path));

        QVERIFY(gui->start());
        app::openPlanArgument(*gui->window, {QStringLiteral("tamsel-saver"), path});
        TAMSEL_VERIFY_DIALOGS(*gui);
        QCOMPARE(gui->plan.variationInputs(), (VariationInputs{"10", "200", "7", true}));
        gui->window->openYearByYear();
        yby = gui->window->yearByYear();
        QVERIFY(yby && QTest::qWaitForWindowActive(yby));
        QVERIFY(qobject_cast<QCheckBox*>(named("showVariation"))->isChecked());
        QVERIFY(named("variation") && named("variation")->isVisible());
        QCOMPARE(qobject_cast<QLineEdit*>(named("variationSeed"))->text(), QStringLiteral("7"));
        QTRY_COMPARE_WITH_TIMEOUT(middle(), band, 20000);
        QVERIFY(!hasUnsavedChanges(gui->plan));
    }

    // Showing the Year by Year window works out the retirement inputs that
    // follow the plan without keeping them: a saved plan stays saved.
    void showingTheRetirementYearsChangesNothingToSave()
    {
        gui->calculate();
        gui->window->openYearByYear();
        YearByYearWindow* yby = gui->window->yearByYear();
        QVERIFY(yby && QTest::qWaitForWindowActive(yby));
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby), Qt::LeftButton);
        yby->close();
        enter("se_IRate", QStringLiteral("5")); // the raise follows it
        QVERIFY(gui->window->menus().plans().saveTo(gui->window.get(), plan()));
        gui->window->openYearByYear();
        QVERIFY(QTest::qWaitForWindowActive(yby));
        QCOMPARE(retirementBox(*yby, RetirementField::Raise)->text(), QStringLiteral("5.00"));
        QVERIFY(!hasUnsavedChanges(gui->plan));
    }

    // A plan's place applies both coordinates, and the calculator and the
    // Year by Year window open wholly on the screen whatever the plan says.
    void windowsOpenOnTheScreen()
    {
        const QRect room = gui->window->screen()->availableGeometry();
        const struct {
            int left, top;
        } places[] = {{room.left() + 10, room.top() + 20}, {room.right() + 600, room.top()},
                      {-3000, room.bottom() + 500}, {room.left(), -2000}};
        for (const auto& place : places) {
            SilentBoxes silent;
            PlanDocument other(silent, gui->form.form().locale());
            other.window().create();
            other.window().show();
            other.window().form().setLeft(place.left);
            other.window().form().setTop(place.top);
            const QString path = file(QStringLiteral("place.tamsel-plan"));
            savePlanFile(other, path.toStdString());
            QVERIFY(gui->start());
            app::openPlanArgument(*gui->window, {QStringLiteral("tamsel-saver"), path});
            TAMSEL_VERIFY_DIALOGS(*gui);
            const QString where = QStringLiteral("left %1 top %2").arg(place.left).arg(place.top);
            QVERIFY2(room.contains(gui->window->frameGeometry()), qPrintable(where));
            if (room.contains(QRect(QPoint(place.left, place.top), gui->window->frameGeometry().size())))
                QCOMPARE(gui->window->frameGeometry().topLeft(), QPoint(place.left, place.top));
            QCOMPARE(QPoint(gui->form.form().left(), gui->form.form().top()), gui->window->frameGeometry().topLeft());
            gui->window->openYearByYear();
            YearByYearWindow* yby = gui->window->yearByYear();
            QVERIFY(yby && QTest::qWaitForWindowExposed(yby));
            // Wholly on the screen, or (larger than the screen) from its corner.
            const QRect ybyPlace = yby->frameGeometry();
            const bool fits = ybyPlace.width() <= room.width() && ybyPlace.height() <= room.height();
            QVERIFY2(fits ? room.contains(ybyPlace) : room.contains(ybyPlace.topLeft()),
                     qPrintable(where + QStringLiteral(" Year by Year %1,%2 %3x%4")
                                            .arg(ybyPlace.x())
                                            .arg(ybyPlace.y())
                                            .arg(ybyPlace.width())
                                            .arg(ybyPlace.height())));
        }
    }

    // The Year by Year window's File menu has both entries first, and its
    // Ctrl+S and Ctrl+O work there with their dialogs over that window.
    void yearByYearFileMenu()
    {
        makeAPlan();
        gui->window->openYearByYear();
        YearByYearWindow* yby = gui->window->yearByYear();
        QVERIFY(yby && QTest::qWaitForWindowActive(yby));
        QStringList entries;
        for (QAction* a : yby->fileMenu()->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text() + u' ' + a->shortcut().toString());
        QCOMPARE(entries.mid(0, 3), (QStringList{QStringLiteral("Save P&lan... Ctrl+S"),
                                                 QStringLiteral("&Open Plan... Ctrl+O"), QStringLiteral("-")}));

        const QString saved = shown(*gui);
        expectFileDialog(QStringLiteral("Save Plan"), QFileInfo(plan()).completeBaseName());
        keys(yby, Qt::Key_S);
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY(QFile::exists(plan()));

        enter("le_PVal", QStringLiteral("12345"));
        expectQuestion(QMessageBox::Cancel);
        keys(yby, Qt::Key_O);
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY(shown(*gui) != saved); // cancelled: nothing opened

        expectQuestion(QMessageBox::Save);
        expectFileDialog(QStringLiteral("Open Plan"), planName());
        keys(yby, Qt::Key_O);
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));
        // Saved first, then opened: the changed plan.
        QVERIFY(shown(*gui) != saved);
        QCOMPARE(gui->text("le_PVal"), QStringLiteral("12345.00"));
    }

    // The main window's context menu has both entries with their keys.
    void contextMenuEntries()
    {
        QMenu menu;
        gui->window->fillContextMenu(menu);
        QStringList entries;
        for (QAction* a : menu.actions())
            if (!a->isSeparator())
                entries << a->text() + u' ' + a->shortcut().toString();
        QVERIFY2(entries.contains(QStringLiteral("Save P&lan... Ctrl+S")), qPrintable(entries.join(u';')));
        QVERIFY2(entries.contains(QStringLiteral("&Open Plan... Ctrl+O")), qPrintable(entries.join(u';')));
    }

    // `tamsel-saver FILE` opens the plan; a bad file shows its error box and
    // leaves the window as it started.
    void commandLineArgument()
    {
        // The plan: a chain of two periods, made without a view.
        SilentBoxes silent;
        PlanDocument other(silent, gui->form.form().locale());
        other.window().create();
        other.window().show();
        other.window().form().activate(other.window().cbx_Rinvest);
        other.window().form().activate(other.window().BtnCalc);
        other.window().form().activate(other.window().BtnCalc);
        const QString path = plan();
        savePlanFile(other, path.toStdString());

        const QString asStarted = shown(*gui);
        const QString bad = file(QStringLiteral("bad.tamsel-plan"));
        writeFile(bad, QByteArray("{\"format\": \"tamsel-plan\", \"version\": 7}"));
        QString message;
        gui->expectDialog([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                message = box->text();
            w->close();
        });
        app::openPlanArgument(*gui->window, {QStringLiteral("tamsel-saver"), bad});
        TAMSEL_VERIFY_DIALOGS(*gui);
        QCOMPARE(message, QStringLiteral("The plan \"%1\" cannot be opened: it was written by a newer version of "
                                         "the program (plan version 7; this program reads version 5)")
                              .arg(QDir::toNativeSeparators(bad)));
        QCOMPARE(shown(*gui), asStarted);

        app::openPlanArgument(*gui->window, {QStringLiteral("tamsel-saver")}); // none: nothing happens
        QCOMPARE(shown(*gui), asStarted);
        app::openPlanArgument(*gui->window, {QStringLiteral("tamsel-saver"), path});
        TAMSEL_VERIFY_DIALOGS(*gui);
        QCOMPARE(held(gui->form), held(other.window()));
        QCOMPARE(gui->text("lbl_Anuity"), QString::fromStdString(other.window().lbl_Anuity.text()));
        QCOMPARE(gui->text("le_PVal"), QString::fromStdString(other.window().le_PVal.text()));
        QCOMPARE(QString::fromStdString(gui->plan.path()), QFileInfo(path).absoluteFilePath());
    }

    // The Reach a Goal window shows the goal of the plan opened, whether it
    // is first opened after the plan or was open already.
    void openedPlanBringsItsGoal()
    {
        struct Goal {
            GoalInputs inputs;
            const char* file;
        };
        const Goal goals[] = {
            {{GoalInput::EmployerRate, GoalKind::Income, "20000", "25"}, "income.tamsel-plan"},
            {{GoalInput::Term, GoalKind::Today, "150000", ""}, "today.tamsel-plan"},
        };
        for (const Goal& g : goals) {
            SilentBoxes silent;
            PlanDocument other(silent, gui->form.form().locale());
            other.window().create();
            other.window().show();
            other.goalInputs() = g.inputs;
            savePlanFile(other, file(QLatin1String(g.file)).toStdString());

            app::openPlanArgument(*gui->window, {QStringLiteral("tamsel-saver"), file(QLatin1String(g.file))});
            TAMSEL_VERIFY_DIALOGS(*gui);
            gui->window->menus().openGoal(); // built now for the first plan, open already for the second
            auto* goal = gui->window->goal();
            QVERIFY(goal);
            QCOMPARE(goalChoice(*goal, "solveFor")->currentData().toInt(), static_cast<int>(g.inputs.input));
            QCOMPARE(goalChoice(*goal, "target")->currentData().toInt(), static_cast<int>(g.inputs.kind));
            QCOMPARE(goalEdit(*goal, "amount")->text(), QString::fromStdString(g.inputs.target));
            QCOMPARE(goalEdit(*goal, "years")->text(), QString::fromStdString(g.inputs.years));
            QVERIFY(gui->plan.goalInputs() == g.inputs);
            QVERIFY(!hasUnsavedChanges(gui->plan));
        }
    }

    // Closing asks only about a saved or opened plan that has changed since.
    void closingAsksAboutUnsavedChanges()
    {
        makeAPlan();
        // Never saved: the window closes as designed, nothing asked.
        QVERIFY(gui->window->close());
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY(gui->start());

        const QString path = plan();
        QVERIFY(gui->window->menus().plans().saveTo(gui->window.get(), path));
        QVERIFY(gui->window->close()); // saved and unchanged: nothing asked
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY(gui->start());

        enter("le_Salary", QStringLiteral("61000"));
        const QByteArray before = readAll(path);
        expectQuestion(QMessageBox::Cancel);
        QVERIFY(!gui->window->close());
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY(gui->window->isVisible());

        expectQuestion(QMessageBox::Discard);
        QVERIFY(gui->window->close());
        TAMSEL_VERIFY_DIALOGS(*gui);
        QCOMPARE(readAll(path), before);
        QVERIFY(gui->start());

        // Close, the designed button, asks the same; Save writes the plan.
        expectQuestion(QMessageBox::Save);
        QTest::mouseClick(gui->widget("BBExit"), Qt::LeftButton);
        TAMSEL_VERIFY_DIALOGS(*gui);
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u';')));
        QVERIFY(!gui->window->isVisible());
        QVERIFY(readAll(path) != before);
        QCOMPARE(QString::fromStdString(writePlan(readPlan(readAll(path).toStdString()))),
                 QString::fromStdString(writePlan(planOf(gui->plan))));
    }
};

QTEST_MAIN(PlanFileTest)
#include "gui_plan_file_test.moc"
