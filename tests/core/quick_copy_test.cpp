#include "core/quick_copy.h"

#include <gtest/gtest.h>

TEST(QuickCopy, SubmenusInMenuOrderWithTheirPrefixes)
{
    const std::size_t prefixLengths[] = {16, 16, 17, 15, 8, 9, 9};
    for (std::size_t i = 0; i < quick_copy::kSubmenus.size(); ++i)
        EXPECT_EQ(quick_copy::kSubmenus[i].itemPrefix.size(), prefixLengths[i]) << i;
    EXPECT_EQ(quick_copy::kSubmenus[6].caption, u"\uD2B9\uC218 \uAE30\uD638");
}

TEST(QuickCopy, NamesCarryTheirIndex)
{
    EXPECT_EQ(quick_copy::itemName("pmSpecial", 12), "pmSpecial12");
    EXPECT_EQ(quick_copy::itemIndex("pmSpecial12", 9), 12u);
    // The arrows' items share their prefix with the submenu itself.
    EXPECT_EQ(quick_copy::itemIndex("pmArrows1", 8), 1u);
    EXPECT_EQ(quick_copy::itemIndex("pmNumbers38", 9), 38u);
    for (const char* bad : {"pmArrows", "pmArrowsX", "pmArrows1x", "pmArrows-1", "pm"})
        EXPECT_FALSE(quick_copy::itemIndex(bad, 8)) << bad;
}

TEST(QuickCopy, EachSubmenuTakesItsTextsFromTheCatalogue)
{
    const std::size_t counts[] = {15, 15, 27, 41, 12, 38, 30};
    for (std::size_t i = 0; i < quick_copy::kSubmenus.size(); ++i)
        EXPECT_EQ(quick_copy::itemTexts(quick_copy::kSubmenus[i]).size(), counts[i]) << i;
    const auto latin = quick_copy::itemTexts(quick_copy::kSubmenus[0]);
    EXPECT_EQ(latin.front(), u"\u00E0");
    EXPECT_EQ(latin.back(), u"\u00E7\u00F5es");
    // Item i of a list-based submenu is entry i of its list: the header is left out.
    EXPECT_EQ(quick_copy::itemTexts(quick_copy::kSubmenus[4]).front(), u"\u2190");
    EXPECT_EQ(quick_copy::itemTexts(quick_copy::kSubmenus[5]).back(), u"\u00B3");
}
