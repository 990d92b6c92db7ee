// Where the tray menu opens after a click on the tray icon: at the click, or next
// to the icon, never in the middle of the screen.
#pragma once

#include <optional>
#include <vector>

namespace menu_anchor {

struct Point
{
    int x;
    int y;
};

struct Rect
{
    int left;
    int top;
    int width;
    int height;
};

// What is known about one click on the icon.
struct Click
{
    // Where the tray host says the click was (a StatusNotifierItem host). Hosts that
    // do not know send 0,0.
    std::optional<Point> host;
    // The pointer as this program sees it, and whether that is current: under
    // XWayland it stands still while the pointer is over a Wayland panel.
    std::optional<Point> pointer;
    bool pointerCurrent = false;
    // The icon's place on the screen, where the tray tells it.
    std::optional<Rect> icon;
};

// The host's point, else a current pointer, else below (or, in a screen's lower
// half, above) the icon, else the top right corner of the first screen, where trays
// stand most often. Points outside every screen count as unknown.
Point menuAnchor(const Click& click, const std::vector<Rect>& screens);

} // namespace menu_anchor
