#include "startup.h"

#include "app/locale_watcher.h"
#include "app/qt_modal_boxes.h"
#include "app/system_locale.h"
#include "calc/plan/plan_document.h"
#include "ui/calculator/main_window.h"
#include "ui/calculator/plan_actions.h"
#include "ui/shared/program_icon.h"
#include "ui/shared/window_style.h"

#include <QApplication>
#include <QEvent>

namespace tamsel::app {

namespace {

// Leaves the event loop once the window has shown (or, when the event is a
// paint, once its first paint, children included, is done), for the benchmark.
class QuitAfter : public QObject {
public:
    explicit QuitAfter(QEvent::Type type) : type_(type) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
};

} // namespace

void openPlanArgument(ui::MainWindow& window, const QStringList& arguments)
{
    if (arguments.size() > 1 && !arguments.at(1).isEmpty())
        window.menus().plans().openFile(arguments.at(1));
}

int runProgram(int& argc, char** argv, const StartOptions& options)
{
    QApplication application(argc, argv);
    // The title is the caption of every error box. As the application's name
    // (not a display name) it is not appended to the other windows' captions.
    QApplication::setApplicationName(QStringLiteral("Tamsel Saver Calculator"));
    // Ties the window to the installed menu entry and icon (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tamsel.SaverCalculator"));
    ui::installWindowStyle();
    QApplication::setWindowIcon(ui::programIcon());

    QtModalBoxes boxes;
    PlanDocument plan(boxes, systemLocaleSettings());
    // The form's create handler runs before its window is made, so the
    // window lays out the texts it shows, not the design's first ones that
    // the handler replaces at once.
    plan.window().create();
    ui::MainWindow window(plan);

    boxes.makeAboutBoxOnDemand(&window);

    LocaleWatcher localeWatcher(plan.window().form());
    window.installEventFilter(&localeWatcher);
    QuitAfter quitAfterShow(QEvent::Show);
    if (options.quitAfterFirstShow)
        window.installEventFilter(&quitAfterShow);
    QuitAfter quitAfterPaint(QEvent::Paint);
    if (options.quitAfterFirstPaint)
        window.installEventFilter(&quitAfterPaint);

    window.showFirst();
    openPlanArgument(window, QCoreApplication::arguments());
    return application.exec();
}

} // namespace tamsel::app
