#include "core/quick_copy.h"

#include "core/catalogue.h"

#include <algorithm>
#include <charconv>

namespace quick_copy {

constexpr bool eachListSubmenuNamesAList()
{
    return std::ranges::all_of(kSubmenus, [](const Submenu& submenu) {
        return submenu.source != Source::DropDownList ||
               std::ranges::count(catalogue::kDropDownLists, submenu.listName,
                                  &catalogue::DropDownList::name) == 1;
    });
}
static_assert(eachListSubmenuNamesAList(), "a submenu of a list must name a list of the catalogue");

std::vector<std::u16string_view> itemTexts(const Submenu& submenu)
{
    std::vector<std::u16string_view> texts;
    switch (submenu.source) {
    case Source::LatinLower:
    case Source::LatinUpper:
        texts.assign(catalogue::kAccentLetters.begin(), catalogue::kAccentLetters.end());
        texts.insert(texts.end(), catalogue::kLatinWordEndings.begin(),
                     catalogue::kLatinWordEndings.end());
        break;
    case Source::SpecialSymbols:
        texts.assign(catalogue::kSpecialSymbols.begin(), catalogue::kSpecialSymbols.end());
        break;
    case Source::DropDownList: {
        const auto entries = catalogue::dropDownList(submenu.listName).entries;
        if (!entries.empty())
            texts.assign(entries.begin() + 1, entries.end());
        break;
    }
    }
    return texts;
}

std::string itemName(std::string_view prefix, std::size_t index)
{
    return std::string(prefix) + std::to_string(index);
}

std::optional<std::size_t> itemIndex(std::string_view name, std::size_t prefixLength)
{
    if (name.size() <= prefixLength)
        return std::nullopt;
    const std::string_view digits = name.substr(prefixLength);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return index;
}

} // namespace quick_copy
