// The icon as a window docked in the desktop's tray, through Qt: an X11 XEmbed
// tray, or Windows' notification area. Qt docks it again whenever such a tray
// comes (Windows' "TaskbarCreated"), and draws the balloon itself.
#pragma once

#include "platform/tray_backend.h"

#include <QSystemTrayIcon>

class DockedTrayIcon : public TrayBackend
{
public:
    explicit DockedTrayIcon(QObject* parent);

    void setIcon(const QIcon& icon) override;
    // The program opens its own menu at every click.
    void setMenu(QMenu*) override {}
    bool isHosted() const override;
    void setVisible(bool visible) override;
    void showMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon kind,
                     int timeoutMs) override;

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void waitUntilPlaced();

    QSystemTrayIcon icon;
};
