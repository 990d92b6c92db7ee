// Zinpod's picture at every size it is drawn in, for the windows and the tray.
#pragma once

#include <QIcon>

QIcon zinpodIcon();
