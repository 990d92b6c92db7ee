#include "core/quick_copy.h"

#include <charconv>

namespace quick_copy {

const std::array<Submenu, 7> kSubmenus{{
    {"pmLatinLower", u"\uB77C\uD2F4\uC5B4 \uC18C\uBB38\uC790", "pmLatinLowercase",
     Source::LatinLower, ""}, // 라틴어 소문자
    {"pmLatinUpper", u"\uB77C\uD2F4\uC5B4 \uB300\uBB38\uC790", "pmLatinUppercase",
     Source::LatinUpper, ""}, // 라틴어 대문자
    {"pmEmoticonsOne", u"\uC774\uBAA8\uD2F0\uCF58 1", "pmSimpleEmoticons", Source::DropDownList,
     "cbSimpleEmoticons"}, // 이모티콘 1
    {"pmEmoticonsTwo", u"\uC774\uBAA8\uD2F0\uCF58 2", "pmDescEmoticons", Source::DropDownList,
     "cbDescEmoticons"}, // 이모티콘 2
    {"pmArrows", u"\uD654\uC0B4\uD45C", "pmArrows", Source::DropDownList, "cbArrows"}, // 화살표
    {"pmNumbers", u"\uC22B\uC790", "pmNumbers", Source::DropDownList, "cbNumbers"},    // 숫자
    {"pmSpecial", u"\uD2B9\uC218 \uAE30\uD638", "pmSpecial", Source::SpecialSymbols,
     ""}, // 특수 기호
}};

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
