#include "platform/docked_tray_icon.h"
#include "platform/linux/dbus/status_notifier_item.h"

// The item first: a panel that hosts items and docks XEmbed icons as well (XFCE's)
// shows Zinpod's own item, and the docked icon is for the trays that host no items.
std::vector<TrayBackend*> makeTrayBackends(QObject* parent)
{
    return {new StatusNotifierItem(parent), new DockedTrayIcon(parent)};
}
