// Zinpod's entry: one instance per session, the two windows, the event loop.
#include "platform/clipboard/seat_clipboard.h"
#include "platform/process/display.h"
#include "platform/process/quit_on_signals.h"
#include "platform/process/single_instance.h"
#include "platform/process/stderr_line.h"
#include "platform/qt_workarounds/accessibility_bridge_bound.h"
#include "platform/qt_workarounds/focus_window_connections.h"
#include "platform/qt_workarounds/menu_arrow_pixmaps.h"
#include "platform/qt_workarounds/multiple_request_guard.h"
#include "platform/qt_workarounds/platform_start_guard.h"
#include "platform/qt_workarounds/windows_vista_style.h"
#include "platform/session_bus/session_bus.h"
#include "ui/aboutZinpod.h"
#include "ui/accessibility.h"
#include "ui/fonts.h"
#include "ui/muZinpod.h"

#include <QApplication>

int main(int, char** argv)
{
    catchTerminationSignals();
    preferXWaylandOnWayland();
    if (const std::string reason = unreachableDisplayReason(); !reason.empty()) {
        sayOnStderr("cannot start: " + reason + ".");
        return 1;
    }
    if (!acquireSingleInstance())
        return 0;
    settleSessionBus();

    bool ended = false;
    // The program takes no arguments: the toolkit sees none of them either.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    guardPlatformStart();
    QApplication application(toolkitArgc, toolkitArgv);
    endPlatformStartGuard();
    keepToolkitAccessibilityBounded();
    refuseMalformedSelectionRequests();
    keepLightWidgetStyle();
    QApplication::setApplicationName(QStringLiteral("Zinpod"));
    QApplication::setQuitOnLastWindowClosed(false);
    reuseMenuArrowPixmaps();
    dropFocusConnectionsOfDestroyedWindows();
    installAccessibility();
    QGuiApplication::setDesktopFileName(QStringLiteral("com.sorvelan.Zinpod"));
    prepareSeatSelection();

    // A signal that arrives while the windows are built ends the program before its
    // event loop runs; one that comes later ends the loop.
    quitOnTerminationSignals([&ended] {
        ended = true;
        QCoreApplication::exit(0);
    });
    TfrmZinpod frmZinpod;
    TfrmAboutZinpod about(&frmZinpod);
    frmAboutZinpod = &about;
    if (ended)
        return 0;
    if (frmZinpod.startsVisible())
        frmZinpod.show();
    // Asking for the fonts reads the whole font list: not before the icon is on its way.
    QMetaObject::invokeMethod(&application, sayWhenNoFontHoldsHangul, Qt::QueuedConnection);
    return QApplication::exec();
}
