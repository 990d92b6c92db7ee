// The fixed texts users pick from: character pages, drop-down lists, greeting
// templates and the letter tables behind the accent row and the tray menu.
// Every text is an exact UTF-16 sequence; nothing here is ever normalised.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace catalogue {

struct CharButton
{
    std::string_view name; // the control's name, e.g. "SpeedButton6"
    int x;                 // relative to the page's client area
    int y;
    std::u16string_view caption;
    std::u16string_view hint; // empty: the button shows no tooltip
};

struct RowLabel
{
    std::string_view name;
    int x;
    int y;
    int width;
    int height;
    std::u16string_view text;
};

struct Separator
{
    std::string_view name;
    int x;
    int y;
    int width;
    int height;
};

struct DropDownList
{
    std::string_view name; // e.g. "cbSimpleEmoticons"
    int x;                 // relative to the window's client area
    int y;
    int width;
    std::span<const std::u16string_view> entries; // entry 0 is the header
};

struct Greeting
{
    std::string_view name; // e.g. "SpeedButton128"
    int x;                 // relative to the page's client area
    int y;
    std::u16string_view caption;
    std::span<const std::u16string_view> lines; // without line breaks
};

inline constexpr int kCharButtonSize = 28;
inline constexpr int kGreetingWidth = 215;
inline constexpr int kGreetingHeight = 28;

// Page "일반" (TabSheet1): 5 rows of 14, in row order, left to right.
extern const std::array<CharButton, 70> kGeneralPage;
// Page "얼굴" (TabSheet2): 4 rows of 13 in row order, then the four buttons at x = 460.
extern const std::array<CharButton, 56> kFacePage;
extern const std::array<RowLabel, 4> kFacePageLabels;
extern const std::array<Separator, 3> kFacePageSeparators;

// The entries of the lists and the lines of the greetings below, in catalogue.cpp.
namespace texts {
extern const std::array<std::u16string_view, 28> kSimpleEmoticons;
extern const std::array<std::u16string_view, 42> kDescEmoticons;
extern const std::array<std::u16string_view, 39> kNumbers;
extern const std::array<std::u16string_view, 45> kMath;
extern const std::array<std::u16string_view, 7> kMusical;
extern const std::array<std::u16string_view, 13> kArrows;
extern const std::array<std::u16string_view, 34> kLines;
extern const std::array<std::u16string_view, 51> kShapes;
extern const std::array<std::u16string_view, 5> kSpeedButton128Lines;
extern const std::array<std::u16string_view, 5> kSpeedButton131Lines;
extern const std::array<std::u16string_view, 4> kSpeedButton130Lines;
extern const std::array<std::u16string_view, 5> kSpeedButton137Lines;
extern const std::array<std::u16string_view, 5> kSpeedButton13212Lines;
extern const std::array<std::u16string_view, 5> kSpeedButton129Lines;
extern const std::array<std::u16string_view, 5> kSpeedButton134Lines;
extern const std::array<std::u16string_view, 5> kSpeedButton133Lines;
extern const std::array<std::u16string_view, 5> kSpeedButton135Lines;
extern const std::array<std::u16string_view, 5> kSpeedButton136Lines;
} // namespace texts

// In the order the window sets them up.
inline constexpr std::array<DropDownList, 8> kDropDownLists{{
    {"cbSimpleEmoticons", 13, 403, 216, texts::kSimpleEmoticons},
    {"cbDescEmoticons", 264, 403, 216, texts::kDescEmoticons},
    {"cbNumbers", 92, 438, 73, texts::kNumbers},
    {"cbMath", 171, 438, 73, texts::kMath},
    {"cbMusical", 13, 438, 73, texts::kMusical},
    {"cbArrows", 250, 438, 73, texts::kArrows},
    {"cbLines", 329, 438, 73, texts::kLines},
    {"cbShapes", 408, 438, 73, texts::kShapes},
}};

const DropDownList& dropDownList(std::string_view name); // throws std::out_of_range

// The controls the Tab key visits, in its order; no other control takes the focus.
inline constexpr std::array<std::string_view, 10> kTabOrder{
    "Memo1",    "cbSimpleEmoticons", "cbNumbers", "cbMath",       "cbMusical",
    "cbArrows", "cbLines",           "cbShapes",  "PageControl1", "cbDescEmoticons",
};

// Page "미리문자" (TabSheet3), left column top to bottom, then the right column.
// Captions as in catalogue.cpp: Hangul as \u escapes, the glyphs in the comments.
inline constexpr std::array<Greeting, 10> kGreetings{{
    // Merry X-Mas 새해도 복많이
    {"SpeedButton128", 15, 12, u"Merry X-Mas \uC0C8\uD574\uB3C4 \uBCF5\uB9CE\uC774",
     texts::kSpeedButton128Lines},
    {"SpeedButton131", 15, 42, u"Nice Day", texts::kSpeedButton131Lines},
    // 더위야 물럿거라
    {"SpeedButton130", 15, 73, u"\uB354\uC704\uC57C \uBB3C\uB7FF\uAC70\uB77C",
     texts::kSpeedButton130Lines},
    // 최고예요
    {"SpeedButton137", 15, 104, u"\uCD5C\uACE0\uC608\uC694", texts::kSpeedButton137Lines},
    // 당신을 위해 기도합니다
    {"SpeedButton13212", 15, 135, u"\uB2F9\uC2E0\uC744 \uC704\uD574 \uAE30\uB3C4\uD569\uB2C8\uB2E4",
     texts::kSpeedButton13212Lines},
    // 생일 축하해요
    {"SpeedButton129", 236, 12, u"\uC0DD\uC77C \uCD95\uD558\uD574\uC694",
     texts::kSpeedButton129Lines},
    // 합격 축하
    {"SpeedButton134", 236, 43, u"\uD569\uACA9 \uCD95\uD558", texts::kSpeedButton134Lines},
    // 결혼 축하합니다
    {"SpeedButton133", 236, 73, u"\uACB0\uD63C \uCD95\uD558\uD569\uB2C8\uB2E4",
     texts::kSpeedButton133Lines},
    // 고맙습니다
    {"SpeedButton135", 236, 104, u"\uACE0\uB9D9\uC2B5\uB2C8\uB2E4", texts::kSpeedButton135Lines},
    // 미안 미안해
    {"SpeedButton136", 236, 135, u"\uBBF8\uC548 \uBBF8\uC548\uD574", texts::kSpeedButton136Lines},
}};

// The accent row's small letters, left to right (one code unit each).
extern const std::array<std::u16string_view, 13> kAccentLetters;
// The two Portuguese word endings that follow the letters in the Latin quick-copy menus.
extern const std::array<std::u16string_view, 2> kLatinWordEndings;
// The "특수 기호" quick-copy texts, item 1 first.
extern const std::array<std::u16string_view, 30> kSpecialSymbols;

} // namespace catalogue
