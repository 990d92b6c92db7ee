// Screen snap: a window moved close to an edge of the work area lands on it.
#pragma once

#include "core/geometry.h"

namespace screen_snap {

inline constexpr int kDistance = 20;

// Where the window goes. Each edge closer than `distance` to the same edge of the work
// area is put on it, tested left, top, right, bottom: right and bottom win when both apply.
geometry::Point snappedPosition(geometry::Rect window, geometry::Rect workArea,
                                int distance = kDistance);

} // namespace screen_snap
