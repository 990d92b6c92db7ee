// The notification-area icon: its picture, its menu opened by the left and the
// right button, the start-up question whether the main window shows, the balloon,
// and showing and hiding the main window. It docks in an XEmbed tray (and Windows'
// notification area) through Qt, and in StatusNotifierItem trays as an item of
// ours; without any tray the main window shows at start, and a tray that comes
// later still gets the icon.
#pragma once

#include "platform/desktop_notification.h"
#include "platform/status_notifier_item.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

class QMenu;
class QWidget;

class CoolTrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit CoolTrayIcon(QWidget* mainWindow);

    void setIcon(const QIcon& icon);
    void setPopupMenu(QMenu* menu);
    void setLeftPopup(bool on);

    // Done loading: asks startup() whether the main window shows, then adds the icon.
    // With no tray at all after a short wait the main window shows anyway.
    void finishLoading();
    bool showMainForm() const { return showsMainForm; }
    // Some tray holds the icon, so a hidden main window can be reached again.
    bool trayAvailable() const;
    // A tray is taken to be there whatever the desktop says: for widget tests on a
    // platform that has none.
    static void setTrayAssumed(bool assumed);

    void ShowMainWindow();
    void HideMainWindow();
    void ShowBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon kind,
                     int timeoutSeconds);

signals:
    void startup(bool& showMainForm);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void onItemClicked(std::optional<QPoint> at);
    void onItemHosted(bool hosted);
    void popupMenu(std::optional<QPoint> hostPoint);
    void waitForTray();
    void waitUntilPlaced();

    QWidget* mainWindow;
    QSystemTrayIcon icon;
    StatusNotifierItem item;
    DesktopNotification notification;
    QMenu* menu = nullptr;
    bool leftPopup = false;
    bool showsMainForm = true;
};
