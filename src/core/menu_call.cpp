/*
 * Checks the ids, group lengths and property names that arrive in menu calls, and picks the
 * properties an item reports.
 */
#include "core/menu_call.h"

#include <array>

namespace menu_call {

namespace {

// In the order of Property's enumerators: nameOf indexes by the enumerator's value, and
// propertyNamed casts the index found back to one.
constexpr std::array<std::string_view, 5> kNames{"type", "label", "enabled", "visible",
                                                 "children-display"};

} // namespace

std::optional<std::size_t> itemIndex(std::int32_t id, std::size_t items)
{
    // Id 0 must stop here, or the subtraction below would wrap. With 3 items, ids 1 to 3 give 0 to
    // 2.
    if (id < 1 || std::size_t(id) > items)
        return std::nullopt;
    return std::size_t(id) - 1;
}

bool namesRoot(std::int32_t id)
{
    return id == 0;
}

bool groupFits(std::size_t entries, std::size_t items)
{
    // The extra one is the root: 3 items allow 4 entries.
    return entries <= items + 1;
}

std::vector<Property> propertiesOf(const ItemFacts& item)
{
    if (item.separator)
        return {Property::Type};
    std::vector<Property> properties{Property::Label};
    if (!item.enabled)
        properties.push_back(Property::Enabled);
    if (!item.visible)
        properties.push_back(Property::Visible);
    if (item.submenu)
        properties.push_back(Property::ChildrenDisplay);
    return properties;
}

std::vector<Property> rootProperties()
{
    return {Property::ChildrenDisplay};
}

std::string_view nameOf(Property property)
{
    return kNames[std::size_t(property)];
}

std::optional<Property> propertyNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return Property(i);
    return std::nullopt;
}

} // namespace menu_call
