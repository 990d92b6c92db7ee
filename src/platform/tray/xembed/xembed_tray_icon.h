// The icon as a window of Zinpod's own docked in an XEmbed tray (trayer, XFCE's
// panel and the like): it asks the tray to embed it, counts as placed only once the
// tray holds it, docks again in a tray that comes back, and shows the balloon itself.
#pragma once

#include "platform/tray/tray_backend.h"
#include "platform/tray/xembed/system_tray.h"
#include "platform/tray/xembed/tray_balloon.h"
#include "platform/tray/xembed/tray_icon_window.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QIcon>
#include <QPointer>
#include <memory>
#include <optional>

class XEmbedTrayIcon : public TrayBackend, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit XEmbedTrayIcon(QObject* parent);
    ~XEmbedTrayIcon() override;

    void setIcon(const QIcon& icon) override;
    // The program opens its own menu at every click.
    void setMenu(QMenu*) override {}
    // Follows the tray from now on; returns at once.
    void start() override;
    // Asked a tray to embed the icon, which has not yet.
    bool isAsking() const override;
    // A tray has embedded the icon: the XEmbed notice came, or the tray has taken the
    // window into its own and mapped it.
    bool isHosted() const override { return placed; }
    void setVisible(bool visible) override;
    // At the icon once a tray holds it; one asked for before waits about two seconds
    // for that.
    void showMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon kind,
                     int timeoutMs) override;

private:
    struct Message
    {
        QString title;
        QString text;
        QSystemTrayIcon::MessageIcon kind;
        int timeoutMs;
        QDeadlineTimer showBy;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void dock();
    void undock();
    void setPlaced(bool on);
    void onPressed(TrayClick::Button button);
    void showWaitingMessage();

    SystemTray tray;
    xcb_atom_t xembedMessage = XCB_ATOM_NONE;
    xcb_atom_t xembedInfo = XCB_ATOM_NONE;
    std::unique_ptr<TrayIconWindow> window;
    QIcon picture;
    bool visible = false;
    bool inTray = false; // the tray has taken the window into one of its own
    bool placed = false;
    std::optional<Message> waitingMessage;
    QPointer<TrayBalloon> balloon;
};
