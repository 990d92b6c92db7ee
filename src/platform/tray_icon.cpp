#include "platform/tray_icon.h"

#include "core/menu_anchor.h"
#include "platform/process_start.h"
#include "platform/tray_dock.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QMenu>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace {

// A tray started with the session may come up a moment after the program. Without
// one the window shows within a second and a half of the start: the wait ends a
// little before, counted from the start of the process, to leave time for showing it.
constexpr std::chrono::milliseconds kTrayWait{1300};
// A tray that hosts items answers at once; an item it has not taken by then counts as
// not hosted (and is shown as soon as the answer comes).
constexpr int kHostWaitMs = 1000;

bool trayAssumed = false;

menu_anchor::Rect toRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Under XWayland the pointer Qt knows stands still while it is over a Wayland panel.
bool pointerIsCurrent()
{
    return QGuiApplication::platformName() != QLatin1String("wayland") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

CoolTrayIcon::CoolTrayIcon(QWidget* mainWindow)
    : QObject(mainWindow), mainWindow(mainWindow), item(this), notification(this)
{
    connect(&icon, &QSystemTrayIcon::activated, this, &CoolTrayIcon::onActivated);
    connect(&item, &StatusNotifierItem::clicked, this, &CoolTrayIcon::onItemClicked);
    connect(&item, &StatusNotifierItem::hostedChanged, this, &CoolTrayIcon::onItemHosted);
}

void CoolTrayIcon::setIcon(const QIcon& picture)
{
    icon.setIcon(picture);
    item.setIcon(picture);
}

void CoolTrayIcon::setPopupMenu(QMenu* popup)
{
    // Opened by hand wherever this program is clicked, with its bold default item.
    menu = popup;
    item.setMenu(popup);
}

void CoolTrayIcon::setLeftPopup(bool on)
{
    leftPopup = on;
}

void CoolTrayIcon::finishLoading()
{
    emit startup(showsMainForm);
    item.start();
    waitForTray();
    if (!trayAvailable())
        showsMainForm = true;
    // An XEmbed tray of a desktop that also hosts items would show the icon twice.
    if (!item.isHosted())
        icon.show();
}

bool CoolTrayIcon::trayAvailable() const
{
    return trayAssumed || item.isHosted() || systemTrayPresent();
}

void CoolTrayIcon::setTrayAssumed(bool assumed)
{
    trayAssumed = assumed;
}

void CoolTrayIcon::waitForTray()
{
    const QDeadlineTimer trayWait(std::max<qint64>(0, (kTrayWait - sinceProcessStart()).count()));
    const QDeadlineTimer hostWait(kHostWaitMs);
    item.awaitAnswer(hostWait);
    const auto settled = [&] {
        if (item.isHosted())
            return true;
        const bool answered = !item.isAsking() || hostWait.hasExpired();
        // An X11 tray waits for the item's answer, lest the icon stand in it twice.
        if (trayWait.hasExpired())
            return answered || !systemTrayPresent();
        return answered && trayAvailable();
    };
    while (!settled()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(20);
    }
}

void CoolTrayIcon::onItemHosted(bool hosted)
{
    icon.setVisible(!hosted);
}

void CoolTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A double click runs nothing: its first press has already opened the menu.
    if (reason == QSystemTrayIcon::Context || (reason == QSystemTrayIcon::Trigger && leftPopup))
        popupMenu(std::nullopt);
}

void CoolTrayIcon::onItemClicked(std::optional<QPoint> at)
{
    popupMenu(at);
}

void CoolTrayIcon::popupMenu(std::optional<QPoint> hostPoint)
{
    if (!menu)
        return;
    menu_anchor::Click click;
    if (hostPoint)
        click.host = menu_anchor::Point{hostPoint->x(), hostPoint->y()};
    const QPoint pointer = QCursor::pos();
    click.pointer = menu_anchor::Point{pointer.x(), pointer.y()};
    click.pointerCurrent = pointerIsCurrent();
    if (const QRect geometry = icon.geometry(); icon.isVisible() && geometry.isValid())
        click.icon = toRect(geometry);
    std::vector<menu_anchor::Rect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(toRect(screen->geometry()));
    const menu_anchor::Point at = menu_anchor::menuAnchor(click, screens);
    menu->popup(QPoint(at.x, at.y));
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
    const QString shownTitle = title.left(63);
    const QString shownText = text.left(255);
    const int timeoutMs = timeoutSeconds * 1000;
    // The desktop's service keeps the tray's picture; Qt's own item would swap it.
    notification.show(shownTitle, shownText, icon.icon(), timeoutMs,
                      [this, shownTitle, shownText, kind, timeoutMs] {
                          waitUntilPlaced();
                          icon.showMessage(shownTitle, shownText, kind, timeoutMs);
                      });
}

// An X11 tray docks the icon some time after it was added; a balloon shown before
// that would stand in a corner of the screen, so wait a little for the dock.
void CoolTrayIcon::waitUntilPlaced()
{
    if (!systemTrayPresent() || !icon.isVisible())
        return;
    const QDeadlineTimer deadline(2000);
    while (!trayIconPlaced(icon) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}
