// Where a balloon stands whose arrow points at a tray icon: below the icon where it
// fits on the screen, else above it; reaching to the right of the icon's middle where
// it fits, else to the left; and on the screen wherever the icon is.
#pragma once

#include "core/geometry.h"

namespace balloon_place {

using geometry::Point;
using geometry::Rect;

// The arrow: how far it reaches out of the box, how wide it is where it meets the box,
// and how far its tip stands from the box's near side.
inline constexpr int kArrowLength = 18;
inline constexpr int kArrowWidth = 18;
inline constexpr int kArrowInset = 18;
// The box's rounded corners, which the arrow stays clear of.
inline constexpr int kCornerRadius = 7;
// What is left free between the balloon and a screen's edge.
inline constexpr int kScreenMargin = 2;

struct Placement
{
    Point topLeft;
    // The arrow stands on the box's top edge (the balloon below the point), else on
    // its bottom edge.
    bool arrowOnTop;
    // The arrow's tip, from the balloon's left edge; the arrow reaches from it to the
    // right where `arrowRightOfTip`, else to the left.
    int tipX;
    bool arrowRightOfTip;
};

// `width` and `height` are the whole balloon's, the arrow's length included.
Placement place(Rect icon, int width, int height, Rect screen);

} // namespace balloon_place
