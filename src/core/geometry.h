// Places and areas on the screen, in pixels, as the core reckons with them.
#pragma once

namespace geometry {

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

} // namespace geometry
