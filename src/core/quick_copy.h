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

// Captions are written as the catalogue's texts are: Hangul as \u escapes, the glyphs
// in the comments.

// The submenu "이모티콘 사이트", in menu order; the first item is its default, and a
// separator follows it.
struct SiteItem
{
    std::string_view name;
    std::u16string_view caption;
};
inline constexpr std::array<SiteItem, 5> kSiteItems{{
    // GIF 이모티콘 모음
    {"pmGIFEmoticons", u"GIF \uC774\uBAA8\uD2F0\uCF58 \uBAA8\uC74C"},
    // 판다독 이모티콘 (무료사용-상업적이용은안됨)
    {"pmPandadog", u"\uD310\uB2E4\uB3C5 \uC774\uBAA8\uD2F0\uCF58 "
                   u"(\uBB34\uB8CC\uC0AC\uC6A9-\uC0C1\uC5C5\uC801\uC774\uC6A9\uC740\uC548\uB428)"},
    // 양파 이모티콘 (저작권정보표시-상업적사용안됨)
    {"pmOnion",
     u"\uC591\uD30C \uC774\uBAA8\uD2F0\uCF58 "
     u"(\uC800\uC791\uAD8C\uC815\uBCF4\uD45C\uC2DC-\uC0C1\uC5C5\uC801\uC0AC\uC6A9\uC548\uB428)"},
    // 토끼 이모티콘 (저작권정보표시-상업적사용안됨)
    {"pmRabbit",
     u"\uD1A0\uB07C \uC774\uBAA8\uD2F0\uCF58 "
     u"(\uC800\uC791\uAD8C\uC815\uBCF4\uD45C\uC2DC-\uC0C1\uC5C5\uC801\uC0AC\uC6A9\uC548\uB428)"},
    // 요조 이모티콘 (저작권정보표시-무료사용)
    {"pmYojo", u"\uC694\uC870 \uC774\uBAA8\uD2F0\uCF58 "
               u"(\uC800\uC791\uAD8C\uC815\uBCF4\uD45C\uC2DC-\uBB34\uB8CC\uC0AC\uC6A9)"},
}};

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
inline constexpr std::array<Submenu, 7> kSubmenus{{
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
