#include "platform/tray_icon.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMenu>
#include <QThread>
#include <QWidget>

#if __has_include(<xcb/xcb.h>)
#include <QGuiApplication>
#include <xcb/xcb.h>
#define ZINPOD_HAS_XCB 1
#endif

CoolTrayIcon::CoolTrayIcon(QWidget* mainWindow) : QObject(mainWindow), mainWindow(mainWindow)
{
    connect(&icon, &QSystemTrayIcon::activated, this, &CoolTrayIcon::onActivated);
}

void CoolTrayIcon::setIcon(const QIcon& picture)
{
    icon.setIcon(picture);
}

void CoolTrayIcon::setPopupMenu(QMenu* menu)
{
    popupMenu = menu;
    // Trays that draw the menu themselves (StatusNotifierItem) need it handed over;
    // the X11 tray opens it at a right press by itself.
    icon.setContextMenu(menu);
}

void CoolTrayIcon::setLeftPopup(bool on)
{
    leftPopup = on;
}

void CoolTrayIcon::finishLoading()
{
    emit startup(showsMainForm);
    icon.show();
}

void CoolTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A double click runs nothing: its first press has already opened the menu.
    if (reason == QSystemTrayIcon::Trigger && leftPopup && popupMenu)
        popupMenu->popup(QCursor::pos());
}

void CoolTrayIcon::ShowMainWindow()
{
    if (mainWindow->isMinimized())
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
    mainWindow->show();
    mainWindow->raise();
    mainWindow->activateWindow();
}

void CoolTrayIcon::HideMainWindow()
{
    mainWindow->hide();
}

void CoolTrayIcon::ShowBalloon(const QString& title, const QString& text,
                               QSystemTrayIcon::MessageIcon kind, int timeoutSeconds)
{
    waitUntilPlaced();
    icon.showMessage(title.left(63), text.left(255), kind, timeoutSeconds * 1000);
}

// An X11 tray docks the icon some time after it was added; a balloon shown before
// that would stand in a corner of the screen, so wait a little for the dock.
void CoolTrayIcon::waitUntilPlaced()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    const QDeadlineTimer deadline(2000);
    while (!placedOnScreen() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

// Placed once the icon's window hangs below a window of the tray host (windows of our
// own connection do not count) and the host has moved it from the corner where every
// new window starts.
bool CoolTrayIcon::placedOnScreen() const
{
#ifdef ZINPOD_HAS_XCB
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != QLatin1String("QSystemTrayIconSys") || !widget->internalWinId())
            continue;
        xcb_connection_t* connection = x11->connection();
        const xcb_setup_t* setup = xcb_get_setup(connection);
        xcb_window_t window = xcb_window_t(widget->internalWinId());
        for (int depth = 0; depth < 16; ++depth) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            if (!tree)
                return false;
            const xcb_window_t parent = tree->parent;
            const bool atRoot = parent == tree->root;
            free(tree);
            if (atRoot)
                return false;
            if ((parent & ~setup->resource_id_mask) != setup->resource_id_base)
                return icon.geometry().topLeft() != QPoint(0, 0);
            window = parent;
        }
        return false;
    }
    return true; // no X11 dock in use: the tray host places the icon itself
#else
    return true;
#endif
}
