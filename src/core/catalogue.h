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
    int tabOrder;                                 // the window's, in which the input box is 0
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

// In the order the window sets them up: cbSimpleEmoticons, cbDescEmoticons, cbNumbers,
// cbMath, cbMusical, cbArrows, cbLines, cbShapes.
extern const std::array<DropDownList, 8> kDropDownLists;
const DropDownList& dropDownList(std::string_view name); // throws std::out_of_range

// Page "미리문자" (TabSheet3), left column top to bottom, then the right column.
extern const std::array<Greeting, 10> kGreetings;

// The accent row's small letters, left to right (one code unit each).
extern const std::array<std::u16string_view, 13> kAccentLetters;
// The two Portuguese word endings that follow the letters in the Latin quick-copy menus.
extern const std::array<std::u16string_view, 2> kLatinWordEndings;
// The "특수 기호" quick-copy texts, item 1 first.
extern const std::array<std::u16string_view, 30> kSpecialSymbols;

} // namespace catalogue
