#include "platform/x11/x11_accessibility_bus.h"

#include "platform/x11/x11_atom.h"
#include "platform/x11/x11_connection.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

std::string x11AccessibilityBusAddress()
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // As much of it as the toolkit reads: 128 units of 32 bits.
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, internAtom(connection, "AT_SPI_BUS"), XCB_ATOM_STRING,
                         0, 128),
        nullptr);
    std::string address;
    if (property)
        address.assign(static_cast<const char*>(xcb_get_property_value(property)),
                       std::size_t(xcb_get_property_value_length(property)));
    std::free(property);
    return address;
}
