// The session bus, asked once at start whether it answers at all: a bus that does not
// within a second counts as none, for the toolkit too, and of an address with several
// entries the first that answers is the toolkit's. The toolkit's own tray icon
// never uses the bus, so that it docks in any X11 tray there is; Zinpod's
// StatusNotifierItem is on the bus instead.
#pragma once

// Call first thing, before the application object exists.
void settleSessionBus();

// Call right after the application object exists, before any window or tray icon.
void keepToolkitTrayOffSessionBus();

// The toolkit's accessibility bridge stays off where the accessibility bus' service,
// or a bus it would connect to, does not answer within a second. Call right after the
// application object exists, before any window.
void keepToolkitAccessibilityBounded();
