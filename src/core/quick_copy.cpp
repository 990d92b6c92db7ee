#include "core/quick_copy.h"

#include "core/catalogue.h"

#include <charconv>

namespace quick_copy {

const std::array<SiteItem, 5> kSiteItems{{
    {"pmGIFEmoticons", u"GIF 이모티콘 모음"},
    {"pmPandadog", u"판다독 이모티콘 (무료사용-상업적이용은안됨)"},
    {"pmOnion", u"양파 이모티콘 (저작권정보표시-상업적사용안됨)"},
    {"pmRabbit", u"토끼 이모티콘 (저작권정보표시-상업적사용안됨)"},
    {"pmYojo", u"요조 이모티콘 (저작권정보표시-무료사용)"},
}};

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
