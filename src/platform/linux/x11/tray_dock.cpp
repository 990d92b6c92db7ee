#include "platform/tray_dock.h"

#include "platform/linux/x11/x11_atom.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

// The tray of the first screen owns the selection named after it.
bool systemTrayPresent()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_atom_t selection = internAtom(connection, "_NET_SYSTEM_TRAY_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool present = owner && owner->owner != XCB_NONE;
    free(owner);
    return present;
}

// Placed once the icon's window hangs below a window of the tray host (windows of our
// own connection do not count) and the host has moved it from the corner where every
// new window starts.
bool trayIconPlaced(const QSystemTrayIcon& icon)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != QLatin1String("QSystemTrayIconSys") || !widget->internalWinId())
            continue;
        xcb_connection_t* connection = x11->connection();
        const xcb_setup_t* setup = xcb_get_setup(connection);
        xcb_window_t window = xcb_window_t(widget->internalWinId());
        for (int depth = 0; depth < 16; ++depth) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            if (!tree)
                return false;
            const xcb_window_t parent = tree->parent;
            const bool atRoot = parent == tree->root;
            free(tree);
            if (atRoot)
                return false;
            if ((parent & ~setup->resource_id_mask) != setup->resource_id_base)
                return icon.geometry().topLeft() != QPoint(0, 0);
            window = parent;
        }
        return false;
    }
    return true; // no X11 dock in use: the tray host places the icon itself
}
