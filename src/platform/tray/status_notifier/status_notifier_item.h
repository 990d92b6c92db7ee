// The tray icon as a StatusNotifierItem on the session bus, for the trays that host
// such items (XFCE's panel, waybar, KDE Plasma). It registers with the desktop's
// watcher whenever one is there and follows it when it goes and comes back.
#pragma once

#include "platform/tray/tray_backend.h"

#include <QDeadlineTimer>
#include <QIcon>
#include <QMenu>
#include <memory>

class StatusNotifierItem : public TrayBackend
{
    Q_OBJECT

public:
    explicit StatusNotifierItem(QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    void setIcon(const QIcon& icon) override;
    // The menu the tray may draw itself (its right button; both buttons on a Wayland
    // session, where a menu of the program's own cannot work at the tray).
    void setMenu(QMenu* menu) override;
    // Registers with the watcher, where one is there, and follows it when it goes and
    // comes back; returns at once, the answers come to the event loop. The bus is asked
    // whether a watcher is there as soon as the item is made.
    void start() override;
    // Still asking the bus whether a tray shows the item; the answer is there, or counts
    // as not hosted, within a second of start().
    bool isAsking() const override;
    // Waits for that answer between questions: a tray's calls to the item wait for the
    // event loop.
    void awaitAnswer(QDeadlineTimer deadline) override;
    // Registered with a watcher that has a tray drawing the items.
    bool isHosted() const override;
    // A hidden item stays registered as passive, which trays leave out.
    void setVisible(bool visible) override;
    // Trays show an item's notices through the desktop's notification service.
    void showMessage(const QString&, const QString&, QSystemTrayIcon::MessageIcon, int) override {}

private slots:
    void registerWithWatcher();
    void leaveLostBus();

private:
    void askBus();
    void registerOnceStarted();
    void setHosted(bool hosted);

    struct Private;
    std::unique_ptr<Private> d;
};
