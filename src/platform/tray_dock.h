// Whether the desktop's own tray is there, and whether it has put the icon in its
// place yet.
#pragma once

#include <QSystemTrayIcon>

// A tray that docks icons as windows (an X11 XEmbed tray, or Windows' notification
// area) is running.
bool systemTrayPresent();

bool trayIconPlaced(const QSystemTrayIcon& icon);
