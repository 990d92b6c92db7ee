// Where the tray menu opens after a click on the tray icon: at the click, or next
// to the icon, never in the middle of the screen.
#pragma once

#include "core/geometry.h"

#include <optional>
#include <vector>

namespace menu_anchor {

// What is known about one click on the icon.
struct Click
{
    // Where the tray host says the click was (a StatusNotifierItem host). Hosts that
    // do not know send 0,0; some (waybar 0.9) send the point within the icon.
    std::optional<geometry::Point> host;
    // The pointer as this program sees it, and whether that is current: under
    // XWayland it stands still while the pointer is over a Wayland panel.
    std::optional<geometry::Point> pointer;
    bool pointerCurrent = false;
    // The icon's place on the screen, where the tray tells it.
    std::optional<geometry::Rect> icon;
};

// A current pointer, else the host's point, else below (or, in a screen's lower
// half, above) the icon, else the top right corner of the first screen, where trays
// stand most often. Points outside every screen count as unknown, and so does a host
// point that could be one within the icon (both coordinates below kIconSpan).
geometry::Point menuAnchor(const Click& click, const std::vector<geometry::Rect>& screens);

inline constexpr int kIconSpan = 64;

} // namespace menu_anchor
