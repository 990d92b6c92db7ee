// The toolkit's own connection to the X server, or none. Other platforms (offscreen
// among them) offer the X11 interface too, without a connection, and a plain
// QCoreApplication has no interface to ask.
#pragma once

#include <QGuiApplication>
#include <xcb/xcb.h>

inline xcb_connection_t* toolkitX11Connection()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
