/*
 * Checks where a balloon of 300 x 100 goes beside a tray icon and where its arrow points, from a
 * table of icons and screens. Each row is put through place, and the corner, the arrow's side and
 * its tip are compared. A second test takes a balloon larger than the screen.
 */
#include "core/balloon_place.h"

#include <gtest/gtest.h>

namespace {

using balloon_place::Point;
using balloon_place::Rect;

struct PlaceCase
{
    const char* what;
    Rect icon;
    Rect screen;
    Point topLeft;
    bool arrowOnTop;
    int tipX;
    bool arrowRightOfTip;
};

constexpr int kWidth = 300;
constexpr int kHeight = 100;
const Rect kScreen{0, 0, 1024, 768};
const Rect kSecondScreen{1024, 100, 800, 600};

TEST(BalloonPlace, BesideTheIconAndOnTheScreen)
{
    // On the screen the tip is at topLeft.x + tipX, the icon's middle except in the left-edge row.
    // In the first row 722 + 289 = 1011 = 1000 + 11, with the box held to end at 1022, two pixels
    // short of the edge.
    const PlaceCase cases[] = {
        {"a tray at the top right: below, to the left",
         {1000, 1, 22, 22},
         kScreen,
         {722, 23},
         true,
         289,
         false},
        {"a tray at the top left: below, to the right",
         {89, 1, 22, 22},
         kScreen,
         {82, 23},
         true,
         18,
         true},
        {"a tray at the bottom left: above",
         {89, 745, 22, 22},
         kScreen,
         {82, 645},
         false,
         18,
         true},
        {"at the left edge the tip moves along the box",
         {0, 1, 10, 22},
         kScreen,
         {2, 23},
         true,
         7,
         true},
        {"on the second screen", {1789, 100, 22, 22}, kSecondScreen, {1518, 122}, true, 282, false},
        {"at its bottom right", {1789, 676, 22, 22}, kSecondScreen, {1518, 576}, false, 282, false},
    };
    for (const PlaceCase& c : cases) {
        const balloon_place::Placement placed =
            balloon_place::place(c.icon, kWidth, kHeight, c.screen);
        EXPECT_EQ(placed.topLeft.x, c.topLeft.x) << c.what;
        EXPECT_EQ(placed.topLeft.y, c.topLeft.y) << c.what;
        EXPECT_EQ(placed.arrowOnTop, c.arrowOnTop) << c.what;
        EXPECT_EQ(placed.tipX, c.tipX) << c.what;
        EXPECT_EQ(placed.arrowRightOfTip, c.arrowRightOfTip) << c.what;
    }
}

TEST(BalloonPlace, ABalloonWiderThanTheScreenStartsAtItsEdge)
{
    // Neither side fits in 1024 x 768, so the margins of two pixels at the left and top win over
    // those at the right and bottom.
    const balloon_place::Placement placed =
        balloon_place::place({50, 10, 22, 22}, 2000, 900, {0, 0, 1024, 768});
    EXPECT_EQ(placed.topLeft.x, 2);
    EXPECT_EQ(placed.topLeft.y, 2);
}

} // namespace
