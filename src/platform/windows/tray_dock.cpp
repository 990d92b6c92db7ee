#include "platform/tray_dock.h"

// Windows always has its notification area.
bool systemTrayPresent()
{
    return true;
}

// The notification area places an icon as it is added.
bool trayIconPlaced(const QSystemTrayIcon&)
{
    return true;
}
