#include "platform/tray_dock.h"

// The notification area places an icon as it is added.
bool trayIconPlaced(const QSystemTrayIcon&)
{
    return true;
}
