/*
 * Checks the rules of menu_call for a menu whose root has id 0 and whose items are numbered from
 * 1. The tests cover turning ids into indexes, bounding the size of a group request, choosing the
 * properties an item reports, and mapping properties to their protocol names and back.
 */
#include "core/menu_call.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using menu_call::Property;

TEST(MenuCall, AnIdNamesAnItemOfTheMenuOrNone)
{
    struct IdCase
    {
        std::int32_t id;
        std::size_t items;
        std::optional<std::size_t> index;
    };
    // The index is the id less one, so 6 of 6 gives 5 while 7 is out of range. The extreme ids
    // check that neither the subtraction nor the comparison of signed with unsigned goes wrong.
    const IdCase cases[] = {
        {1, 6, 0},
        {6, 6, 5},
        {7, 6, std::nullopt},
        {0, 6, std::nullopt},
        {-1, 6, std::nullopt},
        {INT_MIN, 6, std::nullopt},
        {INT_MAX, 6, std::nullopt},
        {1, 0, std::nullopt},
        {INT_MAX, std::size_t(INT_MAX), std::size_t(INT_MAX) - 1},
    };
    for (const IdCase& c : cases)
        EXPECT_EQ(menu_call::itemIndex(c.id, c.items), c.index) << c.id << " of " << c.items;
    EXPECT_TRUE(menu_call::namesRoot(0));
    EXPECT_FALSE(menu_call::namesRoot(1));
}

TEST(MenuCall, AGroupNamesEachItemAndTheRootAtMostOnce)
{
    // The most a group may name is the item count plus one for the root: 7 for six items, 1 for an
    // empty menu.
    EXPECT_TRUE(menu_call::groupFits(7, 6));
    EXPECT_FALSE(menu_call::groupFits(8, 6));
    EXPECT_TRUE(menu_call::groupFits(1, 0));
    EXPECT_FALSE(menu_call::groupFits(2, 0));
    EXPECT_FALSE(menu_call::groupFits(SIZE_MAX, 6));
}

TEST(MenuCall, AnItemHasItsLabelAndWhatDiffersFromTheDefaults)
{
    struct FactsCase
    {
        const char* what;
        menu_call::ItemFacts item;
        std::vector<Property> properties;
    };
    // The flags stand for separator, enabled, visible and submenu, in that order; enabled and
    // visible default to true. A separator reports its type alone, even though its other three
    // flags differ from the defaults too.
    const FactsCase cases[] = {
        {"an item", {}, {Property::Label}},
        {"a separator", {true, false, false, true}, {Property::Type}},
        {"disabled", {false, false, true, false}, {Property::Label, Property::Enabled}},
        {"hidden", {false, true, false, false}, {Property::Label, Property::Visible}},
        {"a submenu", {false, true, true, true}, {Property::Label, Property::ChildrenDisplay}},
    };
    // Vectors compare element by element, so the order of the properties is checked as well.
    for (const FactsCase& c : cases)
        EXPECT_EQ(menu_call::propertiesOf(c.item), c.properties) << c.what;
    EXPECT_EQ(menu_call::rootProperties(), std::vector{Property::ChildrenDisplay});
}

TEST(MenuCall, PropertiesGoByTheProtocolsNames)
{
    for (const Property property : {Property::Type, Property::Label, Property::Enabled,
                                    Property::Visible, Property::ChildrenDisplay})
        EXPECT_EQ(menu_call::propertyNamed(menu_call::nameOf(property)), property);
    EXPECT_EQ(menu_call::nameOf(Property::ChildrenDisplay), "children-display");
    // Lookup is exact: a capital letter or a trailing space already makes a name unknown.
    for (const char* unknown : {"", "Label", "label ", "nonexistent-prop", "icon-name"})
        EXPECT_EQ(menu_call::propertyNamed(unknown), std::nullopt) << unknown;
}

} // namespace
