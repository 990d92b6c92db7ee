#include "core/screen_snap.h"

#include <cstdlib>

namespace screen_snap {

geometry::Point snappedPosition(geometry::Rect window, geometry::Rect workArea, int distance)
{
    geometry::Point at{window.left, window.top};
    const auto near = [distance](int a, int b) { return std::abs(a - b) < distance; };
    if (near(window.left, workArea.left))
        at.x = workArea.left;
    if (near(window.top, workArea.top))
        at.y = workArea.top;
    const int right = workArea.left + workArea.width;
    const int bottom = workArea.top + workArea.height;
    if (near(window.left + window.width, right))
        at.x = right - window.width;
    if (near(window.top + window.height, bottom))
        at.y = bottom - window.height;
    return at;
}

} // namespace screen_snap
