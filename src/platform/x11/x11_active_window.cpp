#include "platform/x11/x11_active_window.h"

#include "platform/x11/x11_atom.h"
#include "platform/x11/x11_connection.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

bool x11WindowIsActive()
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection)
        return false;
    static const xcb_atom_t activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, activeWindow, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    bool active = false;
    if (property && xcb_get_property_value_length(property) == sizeof(xcb_window_t))
        active = *static_cast<xcb_window_t*>(xcb_get_property_value(property)) != XCB_WINDOW_NONE;
    std::free(property);
    return active;
}
