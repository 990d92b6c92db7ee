#include "platform/desktop/case_mapping.h"

#include <gtest/gtest.h>

TEST(CaseMapping, OneUnitToOneUnit)
{
    EXPECT_EQ(toUpperUnits(u"\u00E7\u00E3o"), u"\u00C7\u00C3O");
    EXPECT_EQ(toUpperUnits(u"\u03B8"), u"\u0398");
    EXPECT_EQ(toLowerUnits(u"\u00C0\u00DC"), u"\u00E0\u00FC");
    // No single-unit capital: stays, so the length never changes.
    EXPECT_EQ(toUpperUnits(u"\u00DF\u2605"), u"\u00DF\u2605");
    const std::u16string pair = u"\U00010428"; // Deseret small letter; its capital is outside too
    EXPECT_EQ(toUpperUnits(pair), pair);
}
