// The icon in Windows' notification area, through Qt, which adds it again whenever
// the taskbar is made anew ("TaskbarCreated") and draws the balloon itself.
#pragma once

#include "platform/tray/tray_backend.h"

#include <QSystemTrayIcon>

class DockedTrayIcon : public TrayBackend
{
public:
    explicit DockedTrayIcon(QObject* parent);

    void setIcon(const QIcon& icon) override;
    // The program opens its own menu at every click.
    void setMenu(QMenu*) override {}
    // Windows always has its notification area, which places an icon as it is added.
    bool isHosted() const override { return true; }
    void setVisible(bool visible) override;
    void showMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon kind,
                     int timeoutMs) override;

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon icon;
};
