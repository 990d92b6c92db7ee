/*
 * Picks the balloon's side of the icon from the room left on the screen, then clamps the box and
 * lets the arrow's tip take up the shift.
 */
#include "core/balloon_place.h"

#include <algorithm>

namespace balloon_place {

Placement place(Rect icon, int width, int height, Rect screen)
{
    const int right = screen.left + screen.width;
    const int bottom = screen.top + screen.height;
    Placement placement{};
    placement.arrowOnTop = icon.top + icon.height + height <= bottom - kScreenMargin;
    const Point tip{icon.left + icon.width / 2,
                    placement.arrowOnTop ? icon.top + icon.height : icon.top};
    placement.arrowRightOfTip = tip.x - kArrowInset + width <= right - kScreenMargin;
    const int left = placement.arrowRightOfTip ? tip.x - kArrowInset : tip.x + kArrowInset - width;
    const int top = placement.arrowOnTop ? tip.y : tip.y - height;
    const auto onScreen = [](int at, int first, int end, int span) {
        const int lowest = first + kScreenMargin;
        // For a balloon larger than the screen the upper bound would fall below the lower one,
        // which std::clamp forbids; the left or top edge wins.
        return std::clamp(at, lowest, std::max(lowest, end - kScreenMargin - span));
    };
    placement.topLeft = {onScreen(left, screen.left, right, width),
                         onScreen(top, screen.top, bottom, height)};
    // Pushed back onto the screen, the tip moves along the box, clear of its corners.
    const int lowest = kCornerRadius + (placement.arrowRightOfTip ? 0 : kArrowWidth);
    const int highest = width - 1 - kCornerRadius - (placement.arrowRightOfTip ? kArrowWidth : 0);
    // Icon middle 1908, screen 0 to 1920, width 300: the box reaches left from 1626, is pushed to
    // 1618, and the tip lands at 290, within 25 to 292.
    placement.tipX = std::clamp(tip.x - placement.topLeft.x, lowest, std::max(lowest, highest));
    return placement;
}

} // namespace balloon_place
