// The tray menu's tables: the emoticon-site submenu, and the quick-copy submenus with
// where each takes its texts and the names of their items, from which a chosen
// item's index is read back.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quick_copy {

// The submenu "이모티콘 사이트", in menu order; the first item is its default, and a
// separator follows it.
struct SiteItem
{
    std::string_view name;
    std::u16string_view caption;
};
extern const std::array<SiteItem, 5> kSiteItems;

enum class Source
{
    LatinLower,     // the Latin table as it stands
    LatinUpper,     // the Latin table, upper-cased
    DropDownList,   // entries 1 … count − 1 of a list of the main window
    SpecialSymbols, // shown upper-cased, copied as stored
};

struct Submenu
{
    std::string_view name; // the top-level item, e.g. "pmSpecial"
    std::u16string_view caption;
    std::string_view itemPrefix; // item i is named itemPrefix + i
    Source source;
    std::string_view listName; // for Source::DropDownList
};

// In menu order.
extern const std::array<Submenu, 7> kSubmenus;

// The submenu's texts as the catalogue holds them, item 1 first, before any case change.
std::vector<std::u16string_view> itemTexts(const Submenu& submenu);

// Whether an item shows, and whether it copies, its source text upper-cased.
inline bool showsUpperCase(Source source)
{
    return source == Source::LatinUpper || source == Source::SpecialSymbols;
}
inline bool copiesUpperCase(Source source)
{
    return source == Source::LatinUpper;
}

std::string itemName(std::string_view prefix, std::size_t index);
// Drops the first prefixLength characters and reads the rest as a decimal index from 1.
std::optional<std::size_t> itemIndex(std::string_view name, std::size_t prefixLength);

} // namespace quick_copy
