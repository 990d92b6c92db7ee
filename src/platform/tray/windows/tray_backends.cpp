#include "platform/tray/windows/docked_tray_icon.h"

// Windows has its notification area, and no bus to register with.
std::vector<TrayBackend*> makeTrayBackends(QObject* parent)
{
    return {new DockedTrayIcon(parent)};
}
