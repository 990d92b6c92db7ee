// The toolkit's link to the focused window dropped when that window is destroyed (see
// focus_window_connections.cpp).
#pragma once

class QObject;

// Watches the application's windows from now on; returns the watcher, which the
// application owns and which stops watching when deleted. Call once the application
// object exists.
QObject* dropFocusConnectionsOfDestroyedWindows();
