#include "platform/tray_icon.h"

#include "platform/tray_dock.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMenu>
#include <QThread>
#include <QWidget>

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
    while (!trayIconPlaced(icon) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}
