#include "core/menu_anchor.h"

#include <algorithm>

namespace menu_anchor {

using geometry::Point;
using geometry::Rect;

namespace {

bool contains(const Rect& rect, Point point)
{
    return point.x >= rect.left && point.x < rect.left + rect.width && point.y >= rect.top &&
           point.y < rect.top + rect.height;
}

const Rect* screenAt(const std::vector<Rect>& screens, Point point)
{
    const auto found = std::find_if(screens.begin(), screens.end(), [point](const Rect& screen) {
        return contains(screen, point);
    });
    return found == screens.end() ? nullptr : &*found;
}

bool onScreen(const std::optional<Point>& point, const std::vector<Rect>& screens)
{
    return point && screenAt(screens, *point);
}

} // namespace

Point menuAnchor(const Click& click, const std::vector<Rect>& screens)
{
    if (click.pointerCurrent && onScreen(click.pointer, screens))
        return *click.pointer;
    if (onScreen(click.host, screens) && (click.host->x >= kIconSpan || click.host->y >= kIconSpan))
        return *click.host;
    if (click.icon && click.icon->width > 0 && click.icon->height > 0) {
        const Rect& icon = *click.icon;
        if (const Rect* screen = screenAt(screens, {icon.left, icon.top})) {
            const bool upperHalf = 2 * (icon.top - screen->top) + icon.height < screen->height;
            return {icon.left, upperHalf ? icon.top + icon.height : icon.top};
        }
    }
    if (screens.empty())
        return {0, 0};
    return {screens.front().left + screens.front().width - 1, screens.front().top};
}

} // namespace menu_anchor
