#include "platform/tray/xembed/xembed_tray_icon.h"

#include "platform/x11/x11_atom.h"

#include <QGuiApplication>

namespace {

// XEmbed: protocol version 0, and the embedder maps the window.
constexpr uint32_t kXEmbedVersion = 0;
constexpr uint32_t kXEmbedMapped = 1;
constexpr uint32_t kXEmbedEmbeddedNotify = 0;
// A tray docks an icon within milliseconds; a balloon asked for meanwhile waits this long.
constexpr int kBalloonWaitMs = 2000;

} // namespace

XEmbedTrayIcon::XEmbedTrayIcon(QObject* parent) : TrayBackend(parent)
{
    connect(&tray, &SystemTray::changed, this, [this] {
        undock();
        if (visible)
            dock();
    });
}

XEmbedTrayIcon::~XEmbedTrayIcon()
{
    delete balloon;
}

void XEmbedTrayIcon::setIcon(const QIcon& icon)
{
    picture = icon;
    if (window)
        window->setIcon(icon);
}

void XEmbedTrayIcon::start()
{
    xcb_connection_t* connection = tray.x11();
    if (!connection || xembedMessage != XCB_ATOM_NONE)
        return;
    const xcb_intern_atom_cookie_t messageQuestion = askForAtom(connection, "_XEMBED");
    xembedInfo = internAtom(connection, "_XEMBED_INFO");
    xembedMessage = atomOf(connection, messageQuestion);
    qGuiApp->installNativeEventFilter(this);
    tray.start();
}

bool XEmbedTrayIcon::isAsking() const
{
    return window && !placed;
}

void XEmbedTrayIcon::setVisible(bool on)
{
    if (visible == on)
        return;
    visible = on;
    if (on)
        dock();
    else
        undock();
}

// A new window each time, of the depth the tray asks for; it stays unmapped until the
// tray has taken it in.
void XEmbedTrayIcon::dock()
{
    if (window || tray.window() == XCB_NONE)
        return;
    window = std::make_unique<TrayIconWindow>(tray.x11(), picture, tray.wantsTranslucentIcons());
    connect(window.get(), &TrayIconWindow::pressed, this, &XEmbedTrayIcon::onPressed);
    window->create();
    const auto id = xcb_window_t(window->winId());
    const uint32_t info[] = {kXEmbedVersion, kXEmbedMapped};
    xcb_change_property(tray.x11(), XCB_PROP_MODE_REPLACE, id, xembedInfo, xembedInfo, 32, 2, info);
    tray.requestDock(id);
}

// The window goes with its place in the tray.
void XEmbedTrayIcon::undock()
{
    if (!window)
        return;
    window.reset();
    xcb_flush(tray.x11());
    inTray = false;
    setPlaced(false);
}

void XEmbedTrayIcon::setPlaced(bool on)
{
    if (placed == on)
        return;
    placed = on;
    if (on) {
        window->takeTrayBackground();
        showWaitingMessage();
    }
    emit hostedChanged(on);
}

// The toolkit follows its windows' structure (ConfigureNotify, MapNotify), so the
// window's reparenting and mapping are heard here too.
bool XEmbedTrayIcon::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!window || eventType != "xcb_generic_event_t")
        return false;
    const auto id = xcb_window_t(window->winId());
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_REPARENT_NOTIFY: {
        const auto* moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (moved->window != id)
            break;
        // Given back to the root window (mapped, when its tray ended): off the screen at once.
        if (moved->parent == tray.rootWindow()) {
            undock();
        } else if (!inTray) {
            inTray = true;
            window->show();
        }
        break;
    }
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == id && inTray)
            setPlaced(true);
        break;
    case XCB_CLIENT_MESSAGE: {
        const auto* notice = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (notice->window == id && notice->type == xembedMessage &&
            notice->data.data32[1] == kXEmbedEmbeddedNotify) {
            if (!std::exchange(inTray, true))
                window->show();
            setPlaced(true);
        }
        break;
    }
    }
    return false;
}

void XEmbedTrayIcon::onPressed(TrayClick::Button button)
{
    if (balloon)
        balloon->close();
    emit clicked({button, std::nullopt, window ? window->screenRect() : std::nullopt});
}

void XEmbedTrayIcon::showMessage(const QString& title, const QString& text,
                                 QSystemTrayIcon::MessageIcon kind, int timeoutMs)
{
    if (balloon)
        balloon->close();
    waitingMessage.reset();
    if (!visible)
        return;
    waitingMessage = Message{title, text, kind, timeoutMs, QDeadlineTimer(kBalloonWaitMs)};
    showWaitingMessage();
}

void XEmbedTrayIcon::showWaitingMessage()
{
    if (!waitingMessage || !placed)
        return;
    const Message message = *std::exchange(waitingMessage, std::nullopt);
    const std::optional<QRect> icon = window->screenRect();
    if (message.showBy.hasExpired() || !icon)
        return;
    balloon = new TrayBalloon(message.title, message.text, message.kind, message.timeoutMs);
    balloon->showAt(*icon);
}
