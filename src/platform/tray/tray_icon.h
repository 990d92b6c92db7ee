// The notification-area icon: its picture, its menu opened by the left and the
// right button, the start-up question whether the main window shows, the balloon,
// and showing and hiding the main window. It stands in one tray, through the first
// of this system's ways to a tray that has one; without any tray the main window
// shows, at start or a second after the last tray goes when none has taken the icon
// back, and a tray that comes later still gets the icon.
#pragma once

#include "platform/tray/desktop_notification.h"
#include "platform/tray/tray_backend.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QWidget;

class CoolTrayIcon : public QObject
{
    Q_OBJECT

public:
    explicit CoolTrayIcon(QWidget* window);

    void setIcon(const QIcon& icon);
    void setPopupMenu(QMenu* menu);
    void setLeftPopup(bool on);

    // Done loading: asks startup() whether the main window shows, then adds the icon.
    // With no tray at all after a short wait the main window shows anyway.
    void finishLoading();
    bool showMainForm() const { return showsMainForm; }
    // Some tray holds the icon, so a hidden main window can be reached again.
    bool trayAvailable() const;

    // Makes the backends of the icons made from now on, in place of the system's
    // (none: the system's again): for tests, with trays of their own.
    using BackendMaker = std::function<std::vector<TrayBackend*>(QObject* parent)>;
    static void setBackendMaker(BackendMaker maker);

    void ShowMainWindow();
    void HideMainWindow();
    void ShowBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon kind,
                     int timeoutSeconds);

signals:
    void startup(bool& showMainForm);

private:
    void onClicked(const TrayClick& click);
    void popupMenu(const TrayClick& click);
    void showInOneTray();
    void onHostedChanged();
    void waitForTray();

    QWidget* mainWindow;
    std::vector<TrayBackend*> backends;
    DesktopNotification notification;
    QIcon picture;
    QMenu* menu = nullptr;
    bool leftPopup = false;
    bool showsMainForm = true;
    bool loaded = false;
    QTimer trayReturnWait; // runs only while no tray holds the icon after the start
    std::optional<QPoint> hiddenAt;
};
