/*
 * Feeds sequences of window states to a rule that tells whether the user has just minimised the
 * window. The program announces with shown() that it has put the window up; each later report then
 * gives true or false. For a true, the window must have been seen on screen since shown(), and
 * must now be both minimised and off the screen.
 */
#include "core/user_minimise.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One report of the window system: the window minimised, and on screen.
struct Report
{
    bool minimised;
    bool onScreen;
};

constexpr Report kNormal{false, true};
constexpr Report kUnmapped{false, false};
constexpr Report kIconic{true, false};
constexpr Report kIconicMapped{true, true};

struct MinimiseCase
{
    const char* what;
    std::vector<Report> reports; // after the program showed the window
    std::vector<bool> counted;   // what each report gives
};

TEST(UserMinimise, OnlyAMinimiseThatTakesASeenWindowOffTheScreenCounts)
{
    // In the first row the unmapped report gives false because the window is not yet minimised;
    // the iconic report after it counts, although the window had already left the screen.
    const MinimiseCase cases[] = {
        {"openbox: unmapped, then iconic", {kNormal, kUnmapped, kIconic}, {false, false, true}},
        {"iconic and unmapped at once", {kNormal, kIconic}, {false, true}},
        {"mutter 48: iconic before the frame, mapped, then normal",
         {kIconic, kIconicMapped, kNormal},
         {false, false, false}},
        {"iconic while still on screen, then normal again",
         {kNormal, kIconicMapped, kNormal},
         {false, false, false}},
        {"iconic while on screen, then unmapped",
         {kNormal, kIconicMapped, kIconic},
         {false, false, true}},
        {"counted once, however often it is told",
         {kNormal, kIconic, kIconic},
         {false, true, false}},
        {"put back on screen and minimised again",
         {kNormal, kIconic, kUnmapped, kNormal, kIconic},
         {false, true, false, false, true}},
        {"never on screen", {kUnmapped, kIconic}, {false, false}},
    };
    for (const MinimiseCase& c : cases) {
        user_minimise::Rule rule;
        rule.shown();
        std::vector<bool> counted;
        for (const Report& report : c.reports)
            counted.push_back(rule.report(report.minimised, report.onScreen));
        EXPECT_EQ(counted, c.counted) << c.what;
    }
}

TEST(UserMinimise, AWindowShownAgainMustBeSeenAgain)
{
    user_minimise::Rule rule;
    rule.shown();
    EXPECT_FALSE(rule.report(false, true));
    // Hidden by the program, shown again, and held iconic by the window manager.
    EXPECT_FALSE(rule.report(false, false));
    // shown() forgets that the window was seen. Without that, the iconic report below would count
    // on the strength of the sighting before the window was hidden.
    rule.shown();
    EXPECT_FALSE(rule.report(true, false));
    EXPECT_FALSE(rule.report(false, true));
    EXPECT_TRUE(rule.report(true, false));
}

} // namespace
