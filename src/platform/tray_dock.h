// Whether the desktop's tray has put the icon in its place yet.
#pragma once

#include <QSystemTrayIcon>

bool trayIconPlaced(const QSystemTrayIcon& icon);
