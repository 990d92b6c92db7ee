// Checked on Qt 6.4.2 (Debian 12) by running it, and on Qt 6.8.2 (Debian 13) by
// reading its source, which has the same code.
//
// The application connects itself to the focused window's focusObjectChanged each
// time a window is activated, and disconnects from the window that loses the focus.
// A window destroyed while it has the focus, as a menu is when an item is chosen or
// the menu is closed (QWindow::close() destroys the window's surface), loses it
// without the disconnection, and its next activation connects it once more: every
// menu closing left one connection behind on its window for good, some 90 bytes, and
// each focus change inside that window then ran the application's handler once per
// connection. Here the connection goes when the focused window's surface does.
//
// tests/platform/qt_workarounds/focus_window_connections_test.cpp shows whether it is
// still needed: its row "Qt alone" fails once Qt disconnects a destroyed window itself.
#include "platform/qt_workarounds/focus_window_connections.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace {

class DestroyedFocusWindowWatch : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
            watched == QGuiApplication::focusWindow())
            QObject::disconnect(static_cast<QWindow*>(watched), &QWindow::focusObjectChanged,
                                QCoreApplication::instance(), nullptr);
        return false;
    }
};

} // namespace

QObject* dropFocusConnectionsOfDestroyedWindows()
{
    QCoreApplication* application = QCoreApplication::instance();
    auto* watch = new DestroyedFocusWindowWatch(application);
    application->installEventFilter(watch);
    return watch;
}
