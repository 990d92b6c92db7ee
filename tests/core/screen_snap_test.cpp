#include "core/screen_snap.h"

#include <gtest/gtest.h>

namespace {

using geometry::Point;
using geometry::Rect;

struct SnapCase
{
    const char* what;
    Rect window;
    Point expected;
};

const Rect kWorkArea{0, 24, 1024, 744};

TEST(ScreenSnap, EdgesWithinTwentyPixelsLandOnTheWorkArea)
{
    const SnapCase cases[] = {
        {"far from every edge", {300, 200, 494, 520}, {300, 200}},
        {"left at 19", {19, 200, 494, 520}, {0, 200}},
        {"left at 20 stays", {20, 200, 494, 520}, {20, 200}},
        {"left past the edge", {-19, 200, 494, 520}, {0, 200}},
        {"top at 19 below the panel", {300, 43, 494, 520}, {300, 24}},
        {"right at 19", {1024 - 494 - 19, 200, 494, 520}, {530, 200}},
        {"right at 20 stays", {1024 - 494 - 20, 200, 494, 520}, {510, 200}},
        {"bottom at 19", {300, 768 - 520 - 19, 494, 520}, {300, 248}},
        {"corner", {5, 30, 494, 520}, {0, 24}},
        // Wider than the work area: both horizontal edges are near, the right one wins.
        {"left and right both near", {5, 200, 1030, 520}, {-6, 200}},
    };
    for (const SnapCase& c : cases) {
        const Point at = screen_snap::snappedPosition(c.window, kWorkArea);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

} // namespace
