/*
 * Finds the owner of the tray selection over the toolkit's own X connection and keeps `manager` in
 * step with it. The constructor only sends the atom questions; start() collects the answers,
 * subscribes to the root window, installs the event filter and looks for a tray. From then on the
 * filter reruns findTray() when a tray announces itself and clears the state when the tray's
 * window is destroyed, with changed() after either. Without an X connection start() does nothing
 * and `manager` stays none, so requestDock() returns at once.
 */
#include "platform/tray/xembed/system_tray.h"

#include "platform/x11/x11_atom.h"
#include "platform/x11/x11_connection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kRequestDock = 0; // SYSTEM_TRAY_REQUEST_DOCK

// The screen DISPLAY names, where the toolkit's windows are; the first for a number
// the server does not have.
const xcb_screen_t* screenOf(xcb_connection_t* connection, int* number)
{
    char* host = nullptr;
    int display = 0;
    if (!xcb_parse_display(nullptr, &host, &display, number))
        *number = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < *number && screens.rem > 1; ++skipped)
        xcb_screen_next(&screens);
    return screens.data;
}

uint8_t depthOfVisual(const xcb_screen_t* screen, xcb_visualid_t visual)
{
    for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (xcb_visualtype_iterator_t visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem; xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == visual)
                return depths.data->depth;
        }
    }
    return 0;
}

} // namespace

SystemTray::SystemTray(QObject* parent) : QObject(parent)
{
    connection = toolkitX11Connection();
    if (!connection)
        return;
    int number = 0;
    screen = screenOf(connection, &number);
    // A DISPLAY of :0.1 gives number 1 and so asks for _NET_SYSTEM_TRAY_S1: each X screen has a
    // tray selection of its own.
    const std::string selectionName = "_NET_SYSTEM_TRAY_S" + std::to_string(number);
    selectionQuestion = askForAtom(connection, selectionName.c_str());
    opcodeQuestion = askForAtom(connection, "_NET_SYSTEM_TRAY_OPCODE");
    visualQuestion = askForAtom(connection, "_NET_SYSTEM_TRAY_VISUAL");
    managerQuestion = askForAtom(connection, "MANAGER");
}

void SystemTray::start()
{
    // The reply to an atom question can be collected only once, so a second call must stop here.
    if (!connection || following)
        return;
    following = true;
    selection = atomOf(connection, selectionQuestion);
    opcode = atomOf(connection, opcodeQuestion);
    visualProperty = atomOf(connection, visualQuestion);
    managerMessage = atomOf(connection, managerQuestion);
    // A tray that starts tells the root window; the toolkit's own interest in the root
    // window's events is kept.
    xcb_get_window_attributes_reply_t* root = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, screen->root), nullptr);
    // Setting the mask replaces this client's whole previous one for the window, so the bits
    // already chosen are read first and merged in.
    const uint32_t events = (root ? root->your_event_mask : uint32_t(XCB_EVENT_MASK_NO_EVENT)) |
                            XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    std::free(root);
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &events);
    qGuiApp->installNativeEventFilter(this);
    // Looked up only after the root window is watched: a tray that starts in between is then still
    // heard through its MANAGER message.
    findTray();
    if (manager != XCB_NONE)
        emit changed();
}

// The selection's owner, watched for its end; one that ends before it is watched
// counts as none.
void SystemTray::findTray()
{
    manager = XCB_NONE;
    translucent = false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t window = owner ? owner->owner : xcb_window_t(XCB_NONE);
    std::free(owner);
    if (window == XCB_NONE)
        return;
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The checked request waits for the server's verdict. A window destroyed since the owner was
    // read gives an error here; one destroyed later sends DestroyNotify.
    if (xcb_generic_error_t* gone = xcb_request_check(
            connection,
            xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &events))) {
        std::free(gone);
        return;
    }
    manager = window;
    xcb_get_property_reply_t* visual = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, visualProperty, XCB_ATOM_VISUALID, 0, 1), nullptr);
    // A tray without this property returns no data, and a visual the screen does not list yields
    // depth 0; either way `translucent` stays false.
    if (visual && visual->format == 32 && xcb_get_property_value_length(visual) >= 4) {
        const auto id = *static_cast<const xcb_visualid_t*>(xcb_get_property_value(visual));
        translucent = depthOfVisual(screen, id) == 32;
    }
    std::free(visual);
}

void SystemTray::requestDock(xcb_window_t icon) const
{
    if (manager == XCB_NONE)
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = manager;
    request.type = opcode;
    request.data.data32[0] = XCB_CURRENT_TIME;
    request.data.data32[1] = kRequestDock;
    request.data.data32[2] = icon;
    // An empty event mask sends the message to the client that created the tray's window. No reply
    // is awaited, so returning does not mean the icon is embedded.
    xcb_send_event(connection, 0, manager, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

bool SystemTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by a client, as MANAGER messages are: 0xA1 becomes 0x21,
    // XCB_CLIENT_MESSAGE.
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
        const auto* notice = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // MANAGER also announces owners of other selections, so data32[1] must name this screen's
        // tray selection.
        if (notice->type == managerMessage && notice->window == screen->root &&
            notice->data.data32[1] == selection) {
            findTray();
            emit changed();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (manager != XCB_NONE &&
            reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == manager) {
            manager = XCB_NONE;
            translucent = false;
            emit changed();
        }
        break;
    }
    return false;
}
