#include "platform/tray/status_notifier/status_notifier_item.h"
#include "platform/tray/xembed/xembed_tray_icon.h"

// The item first: a panel that hosts items and docks XEmbed icons as well (XFCE's)
// shows Zinpod's own item, and the docked icon is for the trays that host no items.
std::vector<TrayBackend*> makeTrayBackends(QObject* parent)
{
    return {new StatusNotifierItem(parent), new XEmbedTrayIcon(parent)};
}
