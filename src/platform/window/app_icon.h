// Zinpod's picture at every size it is drawn in.
#pragma once

#include <QIcon>

// For the windows: the sizes window managers and task switchers choose from.
QIcon zinpodIcon();
// For the tray and its notifications: the one 48x48 picture.
QIcon zinpodTrayIcon();
