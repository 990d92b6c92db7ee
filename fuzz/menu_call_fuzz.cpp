// Any id, menu size, group length, item and property name a client may send: the
// checks name only items of the menu, only the protocol's properties, and never let
// a group longer than the menu through.
#include "core/menu_call.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kFixed = 4 + 2 + 4 + 1;
    if (size < kFixed)
        return 0;
    std::int32_t id;
    std::uint16_t items;
    std::uint32_t entries;
    std::memcpy(&id, data, 4);
    std::memcpy(&items, data + 4, 2);
    std::memcpy(&entries, data + 6, 4);
    const std::uint8_t bits = data[10];
    const std::string_view name(reinterpret_cast<const char*>(data + kFixed), size - kFixed);

    if (const auto index = menu_call::itemIndex(id, items))
        if (*index >= items || std::int64_t(*index) + 1 != id || menu_call::namesRoot(id))
            std::abort();
    if (menu_call::groupFits(entries, items) !=
        (std::uint64_t(entries) <= std::uint64_t(items) + 1))
        std::abort();
    if (const auto property = menu_call::propertyNamed(name))
        if (menu_call::nameOf(*property) != name)
            std::abort();

    const menu_call::ItemFacts facts{bool(bits & 1), bool(bits & 2), bool(bits & 4),
                                     bool(bits & 8)};
    std::vector<menu_call::Property> properties = menu_call::propertiesOf(facts);
    std::ranges::sort(properties);
    if (std::ranges::adjacent_find(properties) != properties.end())
        std::abort();
    for (const menu_call::Property property : properties)
        if (menu_call::propertyNamed(menu_call::nameOf(property)) != property)
            std::abort();
    return 0;
}
