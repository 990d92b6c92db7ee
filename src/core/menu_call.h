// What a client of the menu exported on the session bus (com.canonical.dbusmenu) may
// name in its calls, checked before anything is done with it: the ids of the items,
// the names of their properties, the length of a group of ids or events. Any program
// on the bus may call, so every argument is taken for what it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace menu_call {

// The root is 0; the items below it are numbered from 1 in a walk of the tree, depth
// first. The place in that walk of the item `id` names; none for the root and for
// an id that names no item of a menu of `items` items.
std::optional<std::size_t> itemIndex(std::int32_t id, std::size_t items);
bool namesRoot(std::int32_t id);

// A group names each item at most once, the root included: a longer one is refused.
bool groupFits(std::size_t entries, std::size_t items);

// A group is read no further than this, whatever the menu: more entries than any menu
// here has items, few enough that reading them costs little.
inline constexpr std::size_t kLongestGroupRead = 4096;

// The protocol's properties that the menu's items have.
enum class Property
{
    Type,
    Label,
    Enabled,
    Visible,
    ChildrenDisplay,
};

struct ItemFacts
{
    bool separator = false;
    bool enabled = true;
    bool visible = true;
    bool submenu = false;
};

// The properties a host is told of an item: its label, and those that differ from
// the protocol's defaults; a separator has its type alone.
std::vector<Property> propertiesOf(const ItemFacts& item);
// The root's: it holds a submenu.
std::vector<Property> rootProperties();

std::string_view nameOf(Property property);
std::optional<Property> propertyNamed(std::string_view name);

} // namespace menu_call
