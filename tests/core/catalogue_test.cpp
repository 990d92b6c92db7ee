#include "core/case_name.h"
#include "core/catalogue.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using catalogue::CharButton;
using catalogue::DropDownList;
using catalogue::Greeting;

// Expected texts are written as code-unit numbers, so that no look-alike glyph can slip into
// an expectation; every text of the catalogue is one code unit per code point (no surrogates).

namespace {

std::string codePoints(std::u16string_view text)
{
    std::string out;
    for (const char16_t unit : text) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(unit));
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}

const CharButton* findButton(std::string_view name)
{
    for (const CharButton& button : catalogue::kGeneralPage)
        if (button.name == name)
            return &button;
    for (const CharButton& button : catalogue::kFacePage)
        if (button.name == name)
            return &button;
    return nullptr;
}

const Greeting* findGreeting(std::string_view name)
{
    for (const Greeting& greeting : catalogue::kGreetings)
        if (greeting.name == name)
            return &greeting;
    return nullptr;
}

TEST(Catalogue, PagesHoldTheirButtons)
{
    EXPECT_EQ(catalogue::kGeneralPage.size(), 70u);
    EXPECT_EQ(catalogue::kFacePage.size(), 56u);
    EXPECT_EQ(catalogue::kFacePageLabels.size(), 4u);
    EXPECT_EQ(catalogue::kFacePageSeparators.size(), 3u);
}

TEST(Catalogue, ButtonNamesAreUniqueAcrossBothPages)
{
    std::set<std::string_view> names;
    for (const CharButton& button : catalogue::kGeneralPage)
        EXPECT_TRUE(names.insert(button.name).second) << button.name;
    for (const CharButton& button : catalogue::kFacePage)
        EXPECT_TRUE(names.insert(button.name).second) << button.name;
    EXPECT_EQ(names.size(), 126u);
}

TEST(Catalogue, SixteenHintsAllOnTheGeneralPage)
{
    const std::set<std::string_view> expected{
        "SpeedButton6",  "SpeedButton1",  "SpeedButton20", "SpeedButton28",
        "SpeedButton67", "SpeedButton64", "SpeedButton66", "SpeedButton68",
        "SpeedButton97", "SpeedButton89", "SpeedButton91", "SpeedButton69",
        "SpeedButton4",  "SpeedButton71", "SpeedButton87", "SpeedButton73"};
    std::set<std::string_view> withHint;
    for (const CharButton& button : catalogue::kGeneralPage)
        if (!button.hint.empty())
            withHint.insert(button.name);
    EXPECT_EQ(withHint, expected);
    for (const CharButton& button : catalogue::kFacePage)
        EXPECT_TRUE(button.hint.empty()) << button.name;
    // The last row has hints on every button but SpeedButton62 (script small l, U+2113).
    for (std::size_t i = 56; i < 70; ++i) {
        const CharButton& button = catalogue::kGeneralPage[i];
        EXPECT_EQ(button.hint.empty(), button.name == "SpeedButton62") << button.name;
    }
}

TEST(Catalogue, GeneralPageGeometry)
{
    constexpr int kColumns[14] = {11,  43,  75,  107, 139, 171, 203,
                                  235, 267, 299, 331, 363, 395, 428};
    constexpr int kRows[5] = {7, 39, 69, 100, 135};
    for (std::size_t i = 0; i < catalogue::kGeneralPage.size(); ++i) {
        const CharButton& button = catalogue::kGeneralPage[i];
        EXPECT_EQ(button.x, kColumns[i % 14]) << button.name;
        EXPECT_EQ(button.y, kRows[i / 14]) << button.name;
    }
    EXPECT_EQ(catalogue::kGeneralPage[13].x, 428); // the last step is 33 px, not 32
    EXPECT_EQ(catalogue::kGeneralPage.front().name, "SpeedButton6");
    EXPECT_EQ(catalogue::kGeneralPage.front().x, 11);
    EXPECT_EQ(catalogue::kGeneralPage.front().y, 7);
    EXPECT_EQ(catalogue::kGeneralPage.back().name, "SpeedButton73");
    EXPECT_EQ(catalogue::kGeneralPage.back().x, 428);
    EXPECT_EQ(catalogue::kGeneralPage.back().y, 135);
    EXPECT_EQ(catalogue::kCharButtonSize, 28);
}

TEST(Catalogue, FacePageGeometry)
{
    constexpr int kRows[4] = {10, 51, 93, 134};
    for (std::size_t i = 0; i < 52; ++i) {
        const CharButton& button = catalogue::kFacePage[i];
        EXPECT_EQ(button.x, 42 + 32 * static_cast<int>(i % 13)) << button.name;
        EXPECT_EQ(button.y, kRows[i / 13]) << button.name;
    }
    EXPECT_EQ(catalogue::kFacePage.front().name, "SpeedButton102");
    EXPECT_EQ(catalogue::kFacePage.front().x, 42);
    EXPECT_EQ(catalogue::kFacePage.front().y, 10);
    EXPECT_EQ(catalogue::kFacePage[51].name, "SpeedButton122");
    EXPECT_EQ(catalogue::kFacePage[51].x, 426);
    EXPECT_EQ(catalogue::kFacePage[51].y, 134);

    struct Outside
    {
        std::string_view name;
        int y;
    };
    constexpr Outside kOutside[4] = {
        {"SpeedButton60", 7}, {"SpeedButton5", 71}, {"SpeedButton17", 102}, {"SpeedButton76", 134}};
    for (std::size_t i = 0; i < 4; ++i) {
        const CharButton& button = catalogue::kFacePage[52 + i];
        EXPECT_EQ(button.name, kOutside[i].name);
        EXPECT_EQ(button.x, 460) << button.name;
        EXPECT_EQ(button.y, kOutside[i].y) << button.name;
    }
    EXPECT_EQ(catalogue::kFacePage.back().name, "SpeedButton76");
    EXPECT_EQ(catalogue::kFacePage.back().x, 460);
    EXPECT_EQ(catalogue::kFacePage.back().y, 134);
}

TEST(Catalogue, FacePageLabelsAndSeparators)
{
    struct Label
    {
        std::string_view name;
        int x, y, width, height;
        std::u16string text;
    };
    const std::vector<Label> labels{
        {"Label2", 21, 16, 12, 14, std::u16string{0xB208}},
        {"Label3", 21, 58, 12, 14, std::u16string{0xCF54}},
        {"Label4", 21, 99, 12, 14, std::u16string{0xC785}},
        {"Label7", 9, 141, 24, 14, std::u16string{0xAE30, 0xD0C0}},
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const catalogue::RowLabel& label = catalogue::kFacePageLabels[i];
        EXPECT_EQ(label.name, labels[i].name);
        EXPECT_EQ(label.x, labels[i].x) << label.name;
        EXPECT_EQ(label.y, labels[i].y) << label.name;
        EXPECT_EQ(label.width, labels[i].width) << label.name;
        EXPECT_EQ(label.height, labels[i].height) << label.name;
        EXPECT_EQ(label.x + label.width, 33) << label.name; // right-aligned at x = 33
        EXPECT_EQ(codePoints(label.text), codePoints(labels[i].text)) << label.name;
    }
    constexpr std::string_view kNames[3] = {"Bevel4", "Bevel5", "Bevel6"};
    constexpr int kTops[3] = {44, 85, 127};
    for (std::size_t i = 0; i < 3; ++i) {
        const catalogue::Separator& bevel = catalogue::kFacePageSeparators[i];
        EXPECT_EQ(bevel.name, kNames[i]);
        EXPECT_EQ(bevel.x, 42);
        EXPECT_EQ(bevel.y, kTops[i]);
        EXPECT_EQ(bevel.width, 414);
        EXPECT_EQ(bevel.height, 2);
    }
}

TEST(Catalogue, ListsInSetUpOrderWithGeometry)
{
    struct Expected
    {
        std::string_view name;
        int x, y, width;
    };
    constexpr Expected kLists[8] = {
        {"cbSimpleEmoticons", 13, 403, 216}, {"cbDescEmoticons", 264, 403, 216},
        {"cbNumbers", 92, 438, 73},          {"cbMath", 171, 438, 73},
        {"cbMusical", 13, 438, 73},          {"cbArrows", 250, 438, 73},
        {"cbLines", 329, 438, 73},           {"cbShapes", 408, 438, 73},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        const DropDownList& list = catalogue::kDropDownLists[i];
        EXPECT_EQ(list.name, kLists[i].name);
        EXPECT_EQ(list.x, kLists[i].x) << list.name;
        EXPECT_EQ(list.y, kLists[i].y) << list.name;
        EXPECT_EQ(list.width, kLists[i].width) << list.name;
    }
}

TEST(Catalogue, ListCountsAndHeadersByName)
{
    struct Expected
    {
        std::string_view name;
        std::size_t entriesAfterHeader;
        std::u16string header;
    };
    const std::vector<Expected> lists{
        {"cbSimpleEmoticons", 27, std::u16string{0xC774, 0xBAA8, 0xD2F0, 0xCF58, 0x0020, 0x0031}},
        {"cbDescEmoticons", 41, std::u16string{0xC774, 0xBAA8, 0xD2F0, 0xCF58, 0x0020, 0x0032}},
        {"cbNumbers", 38, std::u16string{0xC22B, 0xC790}},
        {"cbMath", 44, std::u16string{0xC218, 0xD559}},
        {"cbMusical", 6, std::u16string{0xC74C, 0xD45C}},
        {"cbArrows", 12, std::u16string{0xD654, 0xC0B4, 0xD45C}},
        {"cbLines", 33, std::u16string{0xC120}},
        {"cbShapes", 50, std::u16string{0xB3C4, 0xD615}},
    };
    for (const Expected& expected : lists) {
        const DropDownList& list = catalogue::dropDownList(expected.name);
        EXPECT_EQ(list.name, expected.name);
        ASSERT_FALSE(list.entries.empty()) << expected.name;
        EXPECT_EQ(list.entries.size() - 1, expected.entriesAfterHeader) << expected.name;
        EXPECT_EQ(codePoints(list.entries[0]), codePoints(expected.header)) << expected.name;
    }
}

TEST(Catalogue, DropDownListLookup)
{
    for (const DropDownList& list : catalogue::kDropDownLists)
        EXPECT_EQ(&catalogue::dropDownList(list.name), &list);
    EXPECT_THROW(catalogue::dropDownList("cbNothing"), std::out_of_range);
    EXPECT_THROW(catalogue::dropDownList(""), std::out_of_range);
    EXPECT_THROW(catalogue::dropDownList("cbmath"), std::out_of_range);
}

TEST(Catalogue, GreetingsLayoutAndLineCounts)
{
    struct Expected
    {
        std::string_view name;
        int x, y;
        std::size_t lines;
    };
    constexpr Expected kGreetings[10] = {
        {"SpeedButton128", 15, 12, 5},    {"SpeedButton131", 15, 42, 5},
        {"SpeedButton130", 15, 73, 4},    {"SpeedButton137", 15, 104, 5},
        {"SpeedButton13212", 15, 135, 5}, {"SpeedButton129", 236, 12, 5},
        {"SpeedButton134", 236, 43, 5},   {"SpeedButton133", 236, 73, 5},
        {"SpeedButton135", 236, 104, 5},  {"SpeedButton136", 236, 135, 5},
    };
    for (std::size_t i = 0; i < 10; ++i) {
        const Greeting& greeting = catalogue::kGreetings[i];
        EXPECT_EQ(greeting.name, kGreetings[i].name);
        EXPECT_EQ(greeting.x, kGreetings[i].x) << greeting.name;
        EXPECT_EQ(greeting.y, kGreetings[i].y) << greeting.name;
        EXPECT_EQ(greeting.lines.size(), kGreetings[i].lines) << greeting.name;
        EXPECT_FALSE(greeting.caption.empty()) << greeting.name;
        for (const std::u16string_view line : greeting.lines) {
            ASSERT_FALSE(line.empty()) << greeting.name;
            EXPECT_EQ(line.find_first_of(u"\r\n"), std::u16string_view::npos) << greeting.name;
            EXPECT_NE(line.back(), u' ') << greeting.name; // no line ends with a space
        }
    }
    EXPECT_EQ(catalogue::kGreetingWidth, 215);
    EXPECT_EQ(catalogue::kGreetingHeight, 28);
}

TEST(Catalogue, LetterTables)
{
    const std::u16string small{0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E9, 0x00EA, 0x00ED,
                               0x00F3, 0x00F4, 0x00F5, 0x00FA, 0x00FC, 0x00E7};
    for (std::size_t i = 0; i < 13; ++i) {
        ASSERT_EQ(catalogue::kAccentLetters[i].size(), 1u) << i;
        EXPECT_EQ(catalogue::kAccentLetters[i][0], small[i]) << i;
    }
    EXPECT_EQ(catalogue::kSpecialSymbols.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        const std::size_t expectedSize = (i == 24 || i == 25) ? 2 : 1; // items 25 and 26
        EXPECT_EQ(catalogue::kSpecialSymbols[i].size(), expectedSize) << "item " << i + 1;
    }
}

// One place in the catalogue. index: list entry (0 = header), greeting line (from 1), or
// item of kAccentLetters, kLatinWordEndings or kSpecialSymbols (from 1).
enum class Field
{
    Caption,
    Hint,
    ListEntry,
    GreetingCaption,
    GreetingLine,
    Special,
    Accent,
    Ending
};

struct Place
{
    Field field;
    std::string_view name;
    std::size_t index;
};

std::optional<std::u16string_view> textAt(const Place& place)
{
    switch (place.field) {
    case Field::Caption:
    case Field::Hint:
        if (const CharButton* button = findButton(place.name))
            return place.field == Field::Caption ? button->caption : button->hint;
        return std::nullopt;
    case Field::ListEntry: {
        const DropDownList& list = catalogue::dropDownList(place.name);
        if (place.index < list.entries.size())
            return list.entries[place.index];
        return std::nullopt;
    }
    case Field::GreetingCaption:
    case Field::GreetingLine:
        if (const Greeting* greeting = findGreeting(place.name)) {
            if (place.field == Field::GreetingCaption)
                return greeting->caption;
            if (place.index >= 1 && place.index <= greeting->lines.size())
                return greeting->lines[place.index - 1];
        }
        return std::nullopt;
    case Field::Special:
        if (place.index >= 1 && place.index <= catalogue::kSpecialSymbols.size())
            return catalogue::kSpecialSymbols[place.index - 1];
        return std::nullopt;
    case Field::Accent:
        if (place.index >= 1 && place.index <= catalogue::kAccentLetters.size())
            return catalogue::kAccentLetters[place.index - 1];
        return std::nullopt;
    case Field::Ending:
        if (place.index >= 1 && place.index <= catalogue::kLatinWordEndings.size())
            return catalogue::kLatinWordEndings[place.index - 1];
        return std::nullopt;
    }
    return std::nullopt;
}

struct TextCase
{
    const char* what;
    Place place;
    std::u16string expected;
};

// Where the text is and what it is, e.g. "cbMath 2: minus sign, not hyphen-minus".
std::string description(const TextCase& c)
{
    std::string words(c.place.name);
    if (!words.empty())
        words += ' ';
    return words + std::to_string(c.place.index) + ": " + c.what;
}

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << description(c);
}

class SlipProneText : public testing::TestWithParam<TextCase>
{};

TEST_P(SlipProneText, HoldsExactlyTheseCodePoints)
{
    const TextCase& c = GetParam();
    const std::optional<std::u16string_view> text = textAt(c.place);
    ASSERT_TRUE(text.has_value()) << c.place.name << ' ' << c.place.index;
    EXPECT_EQ(codePoints(*text), codePoints(c.expected))
        << c.place.name << ' ' << c.place.index << ": " << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, SlipProneText,
    testing::Values(
        TextCase{"ohm sign, not Greek capital omega U+03A9",
                 {Field::Caption, "SpeedButton64", 0},
                 std::u16string{0x2126}},
        TextCase{"angstrom sign, not U+00C5",
                 {Field::Caption, "SpeedButton101", 0},
                 std::u16string{0x212B}},
        TextCase{"micro sign, not Greek mu U+03BC",
                 {Field::Caption, "SpeedButton67", 0},
                 std::u16string{0x00B5}},
        TextCase{"increment, not Greek capital delta U+0394",
                 {Field::Caption, "SpeedButton14", 0},
                 std::u16string{0x2206}},
        TextCase{"n-ary product, not Greek capital pi U+03A0",
                 {Field::Caption, "SpeedButton108", 0},
                 std::u16string{0x220F}},
        TextCase{"Greek capital sigma, not n-ary summation U+2211",
                 {Field::Caption, "SpeedButton100", 0},
                 std::u16string{0x03A3}},
        TextCase{"Greek capital sigma on the face page too",
                 {Field::Caption, "SpeedButton86", 0},
                 std::u16string{0x03A3}},
        TextCase{"fullwidth yen sign, not U+00A5",
                 {Field::Caption, "SpeedButton71", 0},
                 std::u16string{0xFFE5}},
        TextCase{"Cyrillic small ze, not the digit 3",
                 {Field::Caption, "SpeedButton115", 0},
                 std::u16string{0x0437}},
        TextCase{"middle dot, not katakana middle dot U+30FB",
                 {Field::Caption, "SpeedButton26", 0},
                 std::u16string{0x00B7}},
        TextCase{"overline, not macron U+00AF",
                 {Field::Caption, "SpeedButton90", 0},
                 std::u16string{0x203E}},
        TextCase{"overline on the face page too",
                 {Field::Caption, "SpeedButton55", 0},
                 std::u16string{0x203E}},
        TextCase{"the one two-letter caption",
                 {Field::Caption, "SpeedButton83", 0},
                 std::u16string{0x00F2, 0x00F3}},
        TextCase{"combining caron below, alone",
                 {Field::Caption, "SpeedButton118", 0},
                 std::u16string{0x032C}},
        TextCase{
            "private-use character", {Field::Caption, "SpeedButton124", 0}, std::u16string{0xF005}},
        TextCase{"tooltip of the won sign",
                 {Field::Hint, "SpeedButton4", 0},
                 std::u16string{0xC6D0, 0x0020, 0x0028, 0x0057, 0x006F, 0x006E, 0x0029}},
        TextCase{"tooltip of the ohm sign",
                 {Field::Hint, "SpeedButton64", 0},
                 std::u16string{0xC624, 0xC634, 0x0020, 0x0028, 0x004F, 0x0068, 0x006D, 0x0029}},
        TextCase{
            "no tooltip on the copyright sign", {Field::Hint, "SpeedButton2", 0}, std::u16string{}},
        TextCase{
            "three leading spaces",
            {Field::ListEntry, "cbSimpleEmoticons", 10},
            std::u16string{0x0020, 0x0020, 0x0020, 0x2302, 0x0020, 0x0020, 0x005F, 0x2302, 0x0029}},
        TextCase{"same text as entry 18",
                 {Field::ListEntry, "cbSimpleEmoticons", 13},
                 std::u16string{0x0040, 0x0028, 0x30FB, 0x25CF, 0x30FB, 0x0029, 0x0040}},
        TextCase{"same text as entry 13",
                 {Field::ListEntry, "cbSimpleEmoticons", 18},
                 std::u16string{0x0040, 0x0028, 0x30FB, 0x25CF, 0x30FB, 0x0029, 0x0040}},
        TextCase{"begins with a quotation mark",
                 {Field::ListEntry, "cbDescEmoticons", 2},
                 std::u16string{0x0022, 0x0028, 0xFF40, 0x03B5, 0x00B4, 0x0029, 0x0020, 0x0020,
                                0xD765, 0x0021}},
        TextCase{"combining caron below after three spaces",
                 {Field::ListEntry, "cbDescEmoticons", 13},
                 std::u16string{0x2312, 0x0020, 0x0020, 0x0020, 0x032C, 0x2312, 0x0029, 0x4E43,
                                0x0020, 0x003A, 0x0020, 0x0020, 0xCD5C, 0xACE0, 0x007E}},
        TextCase{"quotation mark inside",
                 {Field::ListEntry, "cbDescEmoticons", 18},
                 std::u16string{0x00A1, 0x00A1, 0x0020, 0x0028, 0x007C, 0x007C, 0x0022, 0x0020,
                                0xFFE3, 0x3137, 0xFFE3, 0x0029, 0x00A1, 0x00A1, 0x0020, 0x0020,
                                0xD5C9, 0x007E, 0x0021}},
        TextCase{"quotation mark inside",
                 {Field::ListEntry, "cbDescEmoticons", 21},
                 std::u16string{0xFF3C, 0x0028, 0xFFE3, 0x3078, 0xFFE3, 0x0020, 0x0022, 0x0020,
                                0x0029, 0x007A, 0x0020, 0x0020, 0xD765, 0x007E, 0x0020, 0xC090,
                                0xB6A4, 0xC5B4, 0xC9C8, 0xD14C, 0xB2E4, 0x0021}},
        TextCase{"begins with the left-to-right mark",
                 {Field::ListEntry, "cbDescEmoticons", 23},
                 std::u16string{0x200E, 0x2513, 0x0028, 0x2312, 0x3160, 0x2312, 0x0029, 0x250F,
                                0x0020, 0x0020, 0xCFC4, 0xCFC4, 0x007E}},
        TextCase{"trailing space",
                 {Field::ListEntry, "cbDescEmoticons", 27},
                 std::u16string{0x0028, 0x2032, 0x3078, 0xFF40, 0x0020, 0x0020, 0x0029, 0x0020,
                                0x0020, 0x0020, 0xC5B4, 0xD751, 0x007E, 0x0020}},
        TextCase{"quotation mark inside",
                 {Field::ListEntry, "cbDescEmoticons", 35},
                 std::u16string{0xFF3F, 0x007C, 0xFFE3, 0x007C, 0x0028, 0x0020, 0x2022,
                                0x0020, 0x00B8, 0x2022, 0x0029, 0x0022, 0x0020, 0x002E,
                                0x002E, 0x002E, 0x0020, 0xBD88, 0xB800, 0xB2C8, 0x003F}},
        TextCase{"minus signs and a trailing space",
                 {Field::ListEntry, "cbDescEmoticons", 38},
                 std::u16string{0x0028, 0x005E, 0x005F, 0x2212, 0x0029, 0x2212, 0x2606, 0x0020,
                                0x0020, 0xC719, 0xD06C, 0x007E, 0x0020, 0x0028, 0x002A, 0x0027,
                                0x002D, 0x2312, 0x002A, 0x0029, 0x007E, 0x2661, 0x0020}},
        TextCase{"minus sign, not hyphen-minus",
                 {Field::ListEntry, "cbMath", 2},
                 std::u16string{0x2212}},
        TextCase{"U+2562, not U+2563", {Field::ListEntry, "cbLines", 30}, std::u16string{0x2562}},
        TextCase{"degree sign", {Field::ListEntry, "cbShapes", 50}, std::u16string{0x00B0}},
        TextCase{"quotation marks",
                 {Field::GreetingLine, "SpeedButton131", 1},
                 std::u16string{0x002E, 0x002A, 0x0022, 0x0022, 0x0022, 0x002A, 0x002E, 0x002E,
                                0x002A, 0x0022, 0x0022, 0x0022, 0x002A, 0x002E}},
        TextCase{"six leading spaces",
                 {Field::GreetingLine, "SpeedButton129", 1},
                 std::u16string{0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x0020, 0x2660, 0x2660,
                                0x2660, 0x2660}},
        TextCase{
            "quotation marks",
            {Field::GreetingLine, "SpeedButton129", 4},
            std::u16string{0x250F, 0x0022, 0x2605, 0xC0DD, 0x2661, 0xC77C, 0x2605, 0x0022, 0x2513}},
        TextCase{"caption spelled with U+B7FF",
                 {Field::GreetingCaption, "SpeedButton130", 0},
                 std::u16string{0xB354, 0xC704, 0xC57C, 0x0020, 0xBB3C, 0xB7FF, 0xAC70, 0xB77C}},
        TextCase{"third line spelled with U+B800",
                 {Field::GreetingLine, "SpeedButton130", 3},
                 std::u16string{0x0020, 0x0020, 0x0020, 0x25B2, 0x0020, 0x007E, 0x007E, 0x007E,
                                0x007E, 0x007E, 0xBB3C, 0xB800, 0xAC70, 0xB77C, 0x0021}},
        TextCase{"the praise template",
                 {Field::GreetingLine, "SpeedButton137", 1},
                 std::u16string{0x0020, 0x0020, 0x2606, 0x0020, 0x250F, 0x2513}},
        TextCase{"the praise template",
                 {Field::GreetingLine, "SpeedButton137", 2},
                 std::u16string{0x250F, 0x2501, 0x253B, 0x252B}},
        TextCase{"the praise template",
                 {Field::GreetingLine, "SpeedButton137", 3},
                 std::u16string{0x2523, 0x2501, 0x0020, 0x0020, 0x0020, 0x2503, 0x0020, 0xCD5C,
                                0xACE0, 0xC608, 0xC694, 0x0021}},
        TextCase{"the praise template",
                 {Field::GreetingLine, "SpeedButton137", 4},
                 std::u16string{0x2523, 0x2501, 0x0020, 0x0020, 0x0020, 0x2503}},
        TextCase{"the praise template",
                 {Field::GreetingLine, "SpeedButton137", 5},
                 std::u16string{0x2517, 0x2501, 0x2501, 0x251B}},
        TextCase{"theta, copied as stored", {Field::Special, "", 16}, std::u16string{0x03B8}},
        TextCase{"bracket, then a space", {Field::Special, "", 25}, std::u16string{0x3010, 0x0020}},
        TextCase{"space, then a bracket", {Field::Special, "", 26}, std::u16string{0x0020, 0x3011}},
        TextCase{"c with cedilla", {Field::Accent, "", 13}, std::u16string{0x00E7}},
        TextCase{"c-cedilla, a-tilde, o",
                 {Field::Ending, "", 1},
                 std::u16string{0x00E7, 0x00E3, 0x006F}},
        TextCase{"c-cedilla, o-tilde, e, s",
                 {Field::Ending, "", 2},
                 std::u16string{0x00E7, 0x00F5, 0x0065, 0x0073}}),
    [](const testing::TestParamInfo<TextCase>& test) { return caseName(description(test.param)); });

TEST(Catalogue, RepeatedAndSharedTexts)
{
    const DropDownList& simple = catalogue::dropDownList("cbSimpleEmoticons");
    EXPECT_EQ(simple.entries[13], simple.entries[18]);
    // Characters on both pages, and twice on the face page, are the same code point.
    const std::pair<std::string_view, std::string_view> kSame[] = {
        {"SpeedButton44", "SpeedButton82"},  {"SpeedButton53", "SpeedButton40"},
        {"SpeedButton72", "SpeedButton127"}, {"SpeedButton88", "SpeedButton102"},
        {"SpeedButton90", "SpeedButton55"},  {"SpeedButton92", "SpeedButton112"},
        {"SpeedButton100", "SpeedButton86"}, {"SpeedButton122", "SpeedButton60"},
        {"SpeedButton85", "SpeedButton5"}};
    for (const auto& [first, second] : kSame) {
        ASSERT_NE(findButton(first), nullptr) << first;
        ASSERT_NE(findButton(second), nullptr) << second;
        EXPECT_EQ(findButton(first)->caption, findButton(second)->caption)
            << first << ' ' << second;
    }
}

// Fingerprints of every text, taken once from the reviewed code-point lists:
// 32-bit FNV-1a over the texts in table order, each text fed as its code units followed by the
// value 0x10000 (which no code unit can take). A failing row names the table that changed.
std::uint32_t fingerprint(const std::vector<std::u16string_view>& texts)
{
    std::uint32_t hash = 0x811C9DC5u;
    const auto feed = [&hash](std::uint32_t value) {
        hash ^= value;
        hash *= 0x01000193u;
    };
    for (const std::u16string_view text : texts) {
        for (const char16_t unit : text)
            feed(unit);
        feed(0x10000u);
    }
    return hash;
}

template <typename Range> std::vector<std::u16string_view> textsOf(const Range& range)
{
    return {range.begin(), range.end()};
}

TEST(Catalogue, EveryTextMatchesTheDescription)
{
    struct Expected
    {
        std::string_view table;
        std::vector<std::u16string_view> texts;
        std::size_t count;
        std::size_t units;
        std::uint32_t hash;
    };
    std::vector<std::u16string_view> generalCaptions, generalHints, faceCaptions, labels,
        greetingCaptions;
    for (const CharButton& button : catalogue::kGeneralPage) {
        generalCaptions.push_back(button.caption);
        generalHints.push_back(button.hint);
    }
    for (const CharButton& button : catalogue::kFacePage)
        faceCaptions.push_back(button.caption);
    for (const catalogue::RowLabel& label : catalogue::kFacePageLabels)
        labels.push_back(label.text);
    for (const Greeting& greeting : catalogue::kGreetings)
        greetingCaptions.push_back(greeting.caption);
    const auto list = [](std::string_view name) {
        return textsOf(catalogue::dropDownList(name).entries);
    };
    const auto lines = [](std::string_view name) {
        const Greeting* greeting = findGreeting(name);
        return greeting ? textsOf(greeting->lines) : std::vector<std::u16string_view>{};
    };

    const std::vector<Expected> tables{
        {"kGeneralPage captions", generalCaptions, 70, 70, 0x7C14782Cu},
        {"kGeneralPage hints", generalHints, 70, 161, 0xA4E964A5u},
        {"kFacePage captions", faceCaptions, 56, 57, 0x7CDB3E46u},
        {"kFacePageLabels", labels, 4, 5, 0xFD5CCED4u},
        {"cbSimpleEmoticons", list("cbSimpleEmoticons"), 28, 251, 0x8F1AE59Au},
        {"cbDescEmoticons", list("cbDescEmoticons"), 42, 694, 0xCB54C3A2u},
        {"cbNumbers", list("cbNumbers"), 39, 40, 0x84DECC07u},
        {"cbMath", list("cbMath"), 45, 46, 0x36A9623Bu},
        {"cbMusical", list("cbMusical"), 7, 8, 0x3AEF1021u},
        {"cbArrows", list("cbArrows"), 13, 15, 0x99939E06u},
        {"cbLines", list("cbLines"), 34, 34, 0x7399A13Eu},
        {"cbShapes", list("cbShapes"), 51, 52, 0x3505D0E7u},
        {"kGreetings captions", greetingCaptions, 10, 82, 0xD4A0284Cu},
        {"SpeedButton128 lines", lines("SpeedButton128"), 5, 45, 0x5F221015u},
        {"SpeedButton131 lines", lines("SpeedButton131"), 5, 68, 0x8A53D9C5u},
        {"SpeedButton130 lines", lines("SpeedButton130"), 4, 50, 0x9BD3143Du},
        {"SpeedButton137 lines", lines("SpeedButton137"), 5, 32, 0xB0A22A9Au},
        {"SpeedButton13212 lines", lines("SpeedButton13212"), 5, 43, 0x8D4D220Eu},
        {"SpeedButton129 lines", lines("SpeedButton129"), 5, 51, 0x189DB3BFu},
        {"SpeedButton134 lines", lines("SpeedButton134"), 5, 56, 0x6A89413Fu},
        {"SpeedButton133 lines", lines("SpeedButton133"), 5, 78, 0x2A1F1326u},
        {"SpeedButton135 lines", lines("SpeedButton135"), 5, 57, 0xC30AAF6Du},
        {"SpeedButton136 lines", lines("SpeedButton136"), 5, 36, 0x2E6DCA79u},
        {"kAccentLetters", textsOf(catalogue::kAccentLetters), 13, 13, 0x240E4EE8u},
        {"kLatinWordEndings", textsOf(catalogue::kLatinWordEndings), 2, 7, 0xF6911E8Cu},
        {"kSpecialSymbols", textsOf(catalogue::kSpecialSymbols), 30, 32, 0xCAD2733Fu},
    };
    for (const Expected& expected : tables) {
        std::size_t units = 0;
        for (const std::u16string_view text : expected.texts)
            units += text.size();
        EXPECT_EQ(expected.texts.size(), expected.count) << expected.table;
        EXPECT_EQ(units, expected.units) << expected.table;
        EXPECT_EQ(fingerprint(expected.texts), expected.hash) << expected.table;
    }
}

} // namespace
