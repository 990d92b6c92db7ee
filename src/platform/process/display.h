// Choosing and reaching the display before the toolkit starts, so that a start
// without one ends with a clear line instead of the toolkit's abort.
#pragma once

#include <string>

// On a Wayland session with XWayland at hand, and no platform chosen by the user,
// run through XWayland: a Wayland client without a focused window cannot set the
// clipboard, which would lose every quick copy from the tray.
void preferXWaylandOnWayland();

// The desktop is a Wayland session, even where this program runs through XWayland.
bool onWaylandSession();

// Empty when the display the toolkit will use can be reached; otherwise why not.
std::string unreachableDisplayReason();
