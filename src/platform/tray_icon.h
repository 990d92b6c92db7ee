// The notification-area icon: its picture, its menu opened by the left and the
// right button, the start-up question whether the main window shows, the balloon,
// and showing and hiding the main window.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>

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
    void finishLoading();
    bool showMainForm() const { return showsMainForm; }

    void ShowMainWindow();
    void HideMainWindow();
    void ShowBalloon(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon kind,
                     int timeoutSeconds);

signals:
    void startup(bool& showMainForm);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void waitUntilPlaced();

    QWidget* mainWindow;
    QSystemTrayIcon icon;
    QMenu* popupMenu = nullptr;
    bool leftPopup = false;
    bool showsMainForm = true;
};
