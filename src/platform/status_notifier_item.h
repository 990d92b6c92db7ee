// The tray icon as a StatusNotifierItem on the session bus, for the trays that host
// such items (XFCE's panel, waybar, KDE Plasma). It registers with the desktop's
// watcher whenever one is there and follows it when it goes and comes back.
#pragma once

#include <QDeadlineTimer>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <memory>
#include <optional>

class StatusNotifierItem : public QObject
{
    Q_OBJECT

public:
    explicit StatusNotifierItem(QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    void setIcon(const QIcon& icon);
    // The menu the tray may draw itself (its right button; both buttons on a Wayland
    // session, where a menu of the program's own cannot work at the tray).
    void setMenu(QMenu* menu);
    // Starts following the watcher and registers when a tray hosts items; returns at
    // once, the answers come to the event loop.
    void start();
    // Registered with a watcher that has a tray drawing the items.
    bool isHosted() const;
    // Still asking the bus whether a tray shows the item; the answer is there, or counts
    // as not hosted, within a second of start().
    bool isAsking() const;
    // Waits for that answer, giving up at `deadline` between questions, running nothing
    // else meanwhile: a tray's calls to the item wait for the event loop.
    void awaitAnswer(QDeadlineTimer deadline);

signals:
    void hostedChanged(bool hosted);
    // A left or right click on the icon, with the point the host gives, if any.
    void clicked(std::optional<QPoint> at);

private slots:
    void registerWithWatcher();

private:
    void setHosted(bool hosted);

    struct Private;
    std::unique_ptr<Private> d;
};
