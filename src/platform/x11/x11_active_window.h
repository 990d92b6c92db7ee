// Whether the X server we run on (XWayland) has one of its windows active.
#pragma once

// True when the toolkit runs through X and its window manager names an active
// window (_NET_ACTIVE_WINDOW); XWayland's names none while a Wayland program has
// the focus.
bool x11WindowIsActive();
