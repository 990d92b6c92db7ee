// Screen snap: a window moved close to an edge of the work area lands on it.
#pragma once

namespace screen_snap {

inline constexpr int kDistance = 20;

struct Rect
{
    int left;
    int top;
    int width;
    int height;
};

struct Point
{
    int x;
    int y;
};

// Where the window goes. Each edge closer than `distance` to the same edge of the work
// area is put on it, tested left, top, right, bottom: right and bottom win when both apply.
Point snappedPosition(Rect window, Rect workArea, int distance = kDistance);

} // namespace screen_snap
