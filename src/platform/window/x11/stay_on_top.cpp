#include "platform/window/stay_on_top.h"

#include "platform/x11/x11_atom.h"
#include "platform/x11/x11_connection.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace {

std::vector<xcb_atom_t> wmState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return atoms;
}

// Qt 6 re-creates an X11 window at its next showing once its stay-on-top flag has
// changed, which gives it a new id; so the state is kept here, in the window
// manager's terms, and Qt's flags are left alone.
bool setOnX11(QWidget* widget, bool on, bool mapped)
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection || !widget->internalWinId())
        return false;
    const auto window = xcb_window_t(widget->internalWinId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = internAtom(connection, "_NET_WM_STATE_ABOVE");
    if (mapped) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = state;
        message.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
        message.data.data32[1] = above;
        message.data.data32[3] = 1; // from a normal application
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        // Not on screen: the window manager reads the state when the window is mapped.
        std::vector<xcb_atom_t> atoms = wmState(connection, window, state);
        std::erase(atoms, above);
        if (on)
            atoms.push_back(above);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
    }
    xcb_flush(connection);
    return true;
}

} // namespace

void setStaysOnTop(QWidget* window, bool on, bool mapped)
{
    if (setOnX11(window, on, mapped))
        return;
    if (QWindow* native = window->windowHandle())
        native->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

// On X11 the window manager's state of the window, which setStaysOnTop keeps.
bool staysOnTop(const QWidget* window)
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection || !window->internalWinId()) {
        const QWindow* native = window->windowHandle();
        return (native ? native->flags() : window->windowFlags()) & Qt::WindowStaysOnTopHint;
    }
    const std::vector<xcb_atom_t> atoms = wmState(connection, xcb_window_t(window->internalWinId()),
                                                  internAtom(connection, "_NET_WM_STATE"));
    return std::ranges::find(atoms, internAtom(connection, "_NET_WM_STATE_ABOVE")) != atoms.end();
}
