#include "core/menu_anchor.h"

#include <gtest/gtest.h>

namespace {

using geometry::Point;
using geometry::Rect;
using menu_anchor::Click;

struct AnchorCase
{
    const char* what;
    Click click;
    Point expected;
};

// Two screens side by side; the second is shorter and starts lower.
const std::vector<Rect> kScreens{{0, 0, 1024, 768}, {1024, 100, 800, 600}};

TEST(MenuAnchor, TheBestKnownPointWinsAndTheCentreNever)
{
    const Rect topIcon{1000, 2, 22, 22};
    const Rect bottomIcon{1000, 744, 22, 22};
    const AnchorCase cases[] = {
        {"a current pointer", {{{1010, 12}}, {{1012, 10}}, true, topIcon}, {1012, 10}},
        {"a stale pointer loses to the host",
         {{{1010, 12}}, {{512, 384}}, false, topIcon},
         {1010, 12}},
        {"the host's point on the second screen", {{{1500, 110}}, {}, false, {}}, {1500, 110}},
        {"host 0,0 means unknown", {{{0, 0}}, {{512, 384}}, false, topIcon}, {1000, 24}},
        {"a host point within the icon", {{{10, 14}}, {{512, 384}}, false, {}}, {1023, 0}},
        {"a host point at the left edge", {{{10, 700}}, {}, false, {}}, {10, 700}},
        {"host off every screen", {{{1500, 50}}, {}, false, bottomIcon}, {1000, 744}},
        {"a pointer off every screen", {{}, {{-5, 10}}, true, topIcon}, {1000, 24}},
        {"a stale pointer loses to the icon", {{}, {{512, 384}}, false, topIcon}, {1000, 24}},
        {"icon on the second screen's upper half",
         {{}, {}, false, {{1100, 100, 24, 24}}},
         {1100, 124}},
        {"an empty icon counts for nothing", {{}, {}, false, {{1000, 2, 0, 0}}}, {1023, 0}},
        {"nothing known: the first screen's top right", {{}, {{512, 384}}, false, {}}, {1023, 0}},
    };
    for (const AnchorCase& c : cases) {
        const Point at = menu_anchor::menuAnchor(c.click, kScreens);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(MenuAnchor, NoScreensAtAll)
{
    const Point at = menu_anchor::menuAnchor({{{10, 10}}, {{10, 10}}, true, {}}, {});
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
}

} // namespace
