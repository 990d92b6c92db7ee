#include "core/version_data.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <random>

using version_data::Node;

namespace {

const version_data::Description kRelease{0x0412,
                                         0x03B5,
                                         {2, 0, 0, 20},
                                         {1, 0, 0, 0},
                                         {{u"FileDescription", u"Zinpod"},
                                          {u"FileVersion", u"2.0.0.20"},
                                          {u"ProductName", u"Zinpod"},
                                          {u"ProductVersion", u"1.0.0.0"}}};

std::vector<std::uint8_t> utf16Bytes(std::u16string_view text)
{
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::vector<std::uint8_t> terminated(std::u16string_view text)
{
    return utf16Bytes(std::u16string(text) + u'\0');
}

Node entry(std::u16string key, std::vector<std::uint8_t> value)
{
    return {std::move(key), true, std::move(value), {}};
}

Node table(std::u16string name, std::vector<Node> entries)
{
    return {std::move(name), true, {}, std::move(entries)};
}

Node translations(std::vector<std::uint8_t> value)
{
    return {u"VarFileInfo", true, {}, {{u"Translation", false, std::move(value), {}}}};
}

std::vector<std::uint8_t> translation(std::uint16_t language, std::uint16_t codePage)
{
    return {static_cast<std::uint8_t>(language), static_cast<std::uint8_t>(language >> 8),
            static_cast<std::uint8_t>(codePage), static_cast<std::uint8_t>(codePage >> 8)};
}

std::vector<std::uint8_t> versionInfo(std::vector<Node> tables, std::vector<Node> rest)
{
    Node root{u"VS_VERSION_INFO", false, std::vector<std::uint8_t>(52, 0), {}};
    root.children.push_back({u"StringFileInfo", true, {}, std::move(tables)});
    for (Node& node : rest)
        root.children.push_back(std::move(node));
    return version_data::encode(root);
}

bool contains(std::span<const std::uint8_t> haystack, std::span<const std::uint8_t> needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

// The offset of the node whose key is `key`, found by its UTF-16 key.
std::size_t nodeOffset(std::span<const std::uint8_t> block, std::u16string_view key)
{
    const std::vector<std::uint8_t> needle = terminated(key);
    const auto found = std::search(block.begin(), block.end(), needle.begin(), needle.end());
    return static_cast<std::size_t>(found - block.begin()) - 6;
}

void putWord(std::vector<std::uint8_t>& block, std::size_t offset, std::uint16_t word)
{
    block.at(offset) = static_cast<std::uint8_t>(word);
    block.at(offset + 1) = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t wordAt(std::span<const std::uint8_t> block, std::size_t offset)
{
    return static_cast<std::uint16_t>(block[offset] | block[offset + 1] << 8);
}

// What holds for any input: the text read is stored in the block, and every value
// found lies inside it.
void expectReadsStayInside(std::span<const std::uint8_t> block)
{
    const std::u16string text = version_data::fileVersionText(block);
    EXPECT_TRUE(text.empty() || contains(block, utf16Bytes(text)));
    for (const std::u16string_view path :
         {u"\\", u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\041203B5\\FileVersion"}) {
        const auto value = version_data::queryValue(block, path);
        if (value) {
            EXPECT_GE(value->data(), block.data());
            EXPECT_LE(value->data() + value->size(), block.data() + block.size());
        }
    }
}

TEST(VersionDataLayout, MatchesAHandLaidBlock)
{
    const version_data::Description description{
        0x0412, 0x03B5, {1, 2, 3, 4}, {5, 6, 7, 8}, {{u"FileVersion", u"1.2"}}};
    std::vector<std::uint8_t> expected;
    const auto words = [&](std::initializer_list<std::uint16_t> list) {
        for (const std::uint16_t word : list)
            expected.insert(expected.end(), {static_cast<std::uint8_t>(word),
                                             static_cast<std::uint8_t>(word >> 8)});
    };
    const auto text = [&](std::u16string_view key) {
        const std::vector<std::uint8_t> bytes = terminated(key);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    };
    words({260, 52, 0});
    text(u"VS_VERSION_INFO");
    words({0});
    words({0x04BD, 0xFEEF, 0x0000, 0x0001, 2,      1, 4, 3, 6, 5, 8, 7, 0x3F,
           0,      0,      0,      0x0004, 0x0004, 1, 0, 0, 0, 0, 0, 0, 0});
    words({100, 0, 1});
    text(u"StringFileInfo");
    words({64, 0, 1});
    text(u"041203B5");
    words({40, 4, 1});
    text(u"FileVersion");
    words({0});
    text(u"1.2");
    words({68, 0, 1});
    text(u"VarFileInfo");
    words({0});
    words({36, 4, 0});
    text(u"Translation");
    words({0, 0x0412, 0x03B5});
    ASSERT_EQ(expected.size(), 260u);

    EXPECT_EQ(version_data::buildBlock(description), expected);
    EXPECT_EQ(version_data::fileVersionText(expected), u"1.2");
}

TEST(VersionDataLayout, RejectsWhatTheFormatCannotHold)
{
    EXPECT_THROW(version_data::encode({std::u16string(u"Key\0Rest", 8), true, {}, {}}),
                 std::invalid_argument);
    EXPECT_THROW(version_data::encode({u"Key", true, {1, 2, 3}, {}}), std::invalid_argument);
    EXPECT_THROW(version_data::encode({u"Key", false, std::vector<std::uint8_t>(0x10000), {}}),
                 std::length_error);
}

TEST(VersionDataRelease, ReadsItsFileVersion)
{
    const std::vector<std::uint8_t> block = version_data::buildBlock(kRelease);
    EXPECT_EQ(version_data::fileVersionText(block), u"2.0.0.20");

    const auto fixed = version_data::queryValue(block, u"\\");
    ASSERT_TRUE(fixed);
    ASSERT_EQ(fixed->size(), 52u);
    const std::vector<std::uint8_t> fixedStart(fixed->begin(), fixed->begin() + 24);
    EXPECT_EQ(fixedStart,
              (std::vector<std::uint8_t>{0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0, 0, 0, 2, 0,
                                         20,   0,    0,    0,    0, 0, 1, 0, 0, 0, 0, 0}));

    const auto translation = version_data::queryValue(block, u"\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    EXPECT_EQ(std::vector(translation->begin(), translation->end()),
              (std::vector<std::uint8_t>{0x12, 0x04, 0xB5, 0x03}));

    const auto product =
        version_data::queryValue(block, u"\\stringfileinfo\\041203b5\\PRODUCTVERSION");
    ASSERT_TRUE(product);
    EXPECT_EQ(std::vector(product->begin(), product->end()), terminated(u"1.0.0.0"));
}

TEST(VersionDataRelease, ReadsABufferLargerThanTheBlock)
{
    std::vector<std::uint8_t> buffer = version_data::buildBlock(kRelease);
    buffer.resize(buffer.size() * 2, 0xCD);
    EXPECT_EQ(version_data::fileVersionText(buffer), u"2.0.0.20");
}

struct TranslationNameCase
{
    std::uint16_t language;
    std::uint16_t codePage;
    std::u16string_view tableName;
};

TEST(VersionDataTranslation, NamesTheTableWithFourUpperCaseDigitsEach)
{
    for (const TranslationNameCase& c : {TranslationNameCase{0x0412, 0x03B5, u"041203B5"},
                                         TranslationNameCase{0x0009, 0x04E4, u"000904E4"},
                                         TranslationNameCase{0x0C0A, 0xFDE9, u"0C0AFDE9"},
                                         TranslationNameCase{0x0000, 0x0000, u"00000000"}}) {
        SCOPED_TRACE(std::string(c.tableName.begin(), c.tableName.end()));
        const std::vector<std::uint8_t> block = versionInfo(
            {table(std::u16string(c.tableName), {entry(u"FileVersion", terminated(u"3.1.4.1"))})},
            {translations(translation(c.language, c.codePage))});
        EXPECT_EQ(version_data::fileVersionText(block), u"3.1.4.1");

        const std::vector<std::uint8_t> built = version_data::buildBlock(
            {c.language, c.codePage, {3, 1, 4, 1}, {1, 0, 0, 0}, {{u"FileVersion", u"3.1.4.1"}}});
        EXPECT_TRUE(contains(built, terminated(c.tableName)));
        EXPECT_EQ(version_data::fileVersionText(built), u"3.1.4.1");
    }
}

struct BlockCase
{
    const char* name;
    std::vector<std::uint8_t> block;
    std::u16string_view expected;
};

TEST(VersionDataFileVersion, TakesTheFirstTranslationsValueAsStored)
{
    const auto korean = translation(0x0412, 0x03B5);
    const auto english = translation(0x0409, 0x04B0);
    auto both = korean;
    both.insert(both.end(), english.begin(), english.end());
    const auto version = [](std::vector<std::uint8_t> value) {
        return entry(u"FileVersion", std::move(value));
    };
    const Node productOnly = entry(u"ProductVersion", terminated(u"1.0.0.0"));

    const BlockCase cases[] = {
        {"spaces and letters unchanged",
         versionInfo({table(u"041203B5", {version(terminated(u" 2.0 beta "))})},
                     {translations(korean)}),
         u" 2.0 beta "},
        {"text ends at the first NUL",
         versionInfo({table(u"041203B5", {version(terminated(std::u16string(u"2.0\0junk", 8)))})},
                     {translations(korean)}),
         u"2.0"},
        {"first of two translations",
         versionInfo({table(u"040904B0", {version(terminated(u"9.9"))}),
                      table(u"041203B5", {productOnly, version(terminated(u"2.0.0.20"))})},
                     {translations(both)}),
         u"2.0.0.20"},
        {"second translation never tried",
         versionInfo({table(u"041203B5", {productOnly}),
                      table(u"040904B0", {version(terminated(u"2.0.0.20"))})},
                     {translations(both)}),
         u""},
        {"no FileVersion", versionInfo({table(u"041203B5", {productOnly})}, {translations(korean)}),
         u""},
        {"no table for the translation",
         versionInfo({table(u"040904B0", {version(terminated(u"2.0.0.20"))})},
                     {translations(korean)}),
         u""},
        {"no translation",
         versionInfo({table(u"041203B5", {version(terminated(u"2.0.0.20"))})}, {}), u""},
        {"no Translation in VarFileInfo",
         versionInfo({table(u"041203B5", {version(terminated(u"2.0.0.20"))})},
                     {{u"VarFileInfo", true, {}, {}}}),
         u""},
        {"translation of three bytes",
         versionInfo({table(u"041203B5", {version(terminated(u"2.0.0.20"))})},
                     {translations({0x12, 0x04, 0xB5})}),
         u""},
        {"translation of no bytes",
         versionInfo({table(u"041203B5", {version(terminated(u"2.0.0.20"))})}, {translations({})}),
         u""},
        // The padding after the value is zero: a NUL outside the stated length.
        {"value without its NUL",
         versionInfo({table(u"041203B5", {version(utf16Bytes(u"2.0.0.20"))})},
                     {translations(korean)}),
         u""},
        {"empty value", versionInfo({table(u"041203B5", {version({})})}, {translations(korean)}),
         u""},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(version_data::fileVersionText(c.block), c.expected);
    }
}

struct DamageCase
{
    const char* name;
    std::u16string_view path; // on the way to the damaged node or at it
    std::function<void(std::vector<std::uint8_t>&)> damage;
};

TEST(VersionDataMalformed, AnyBadLengthOnThePathGivesNoValue)
{
    const std::vector<std::uint8_t> good = version_data::buildBlock(kRelease);
    const std::size_t fileVersion = nodeOffset(good, u"FileVersion");
    const std::size_t firstString = nodeOffset(good, u"FileDescription");
    const std::size_t stringTable = nodeOffset(good, u"041203B5");
    const std::size_t varFileInfo = nodeOffset(good, u"VarFileInfo");
    const std::size_t var = nodeOffset(good, u"Translation");
    constexpr std::u16string_view versionPath = u"\\StringFileInfo\\041203B5\\FileVersion";

    const DamageCase cases[] = {
        {"root longer than the buffer", u"\\",
         [&](auto& b) { putWord(b, 0, static_cast<std::uint16_t>(b.size() + 1)); }},
        {"root shorter than a header", u"\\", [](auto& b) { putWord(b, 0, 4); }},
        {"root under another key", u"\\", [](auto& b) { b[6] = 'W'; }},
        {"string longer than its table", versionPath,
         [&](auto& b) {
             putWord(b, fileVersion, static_cast<std::uint16_t>(wordAt(b, stringTable) + 2));
         }},
        {"string value past its node", versionPath,
         [&](auto& b) {
             putWord(b, fileVersion + 2, static_cast<std::uint16_t>(wordAt(b, fileVersion) / 2));
         }},
        {"earlier string of length 0", versionPath, [&](auto& b) { putWord(b, firstString, 0); }},
        {"earlier string past its table", versionPath,
         [&](auto& b) { putWord(b, firstString, 0xFFFF); }},
        {"table ending inside its key", u"\\StringFileInfo\\041203B5",
         [&](auto& b) { putWord(b, stringTable, 10); }},
        {"node ending inside its key", u"\\VarFileInfo",
         [&](auto& b) { putWord(b, varFileInfo, 8); }},
        {"translation value past its node", u"\\VarFileInfo\\Translation",
         [&](auto& b) { putWord(b, var + 2, 40); }},
    };
    ASSERT_EQ(version_data::fileVersionText(good), u"2.0.0.20");
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(version_data::queryValue(good, c.path));
        std::vector<std::uint8_t> block = good;
        c.damage(block);
        EXPECT_FALSE(version_data::queryValue(block, c.path));
        EXPECT_EQ(version_data::fileVersionText(block), u"");
        expectReadsStayInside(block);
    }
}

TEST(VersionDataMalformed, ANodeMayEndRightAfterItsKey)
{
    // 38 bytes: the root's header and key, no padding, no value.
    std::vector<std::uint8_t> block = {38, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> key = terminated(u"VS_VERSION_INFO");
    block.insert(block.end(), key.begin(), key.end());
    ASSERT_EQ(block.size(), 38u);

    const auto value = version_data::queryValue(block, u"\\");
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->empty());
    expectReadsStayInside(block);
}

TEST(VersionDataMalformed, EveryTruncationGivesNothing)
{
    const std::vector<std::uint8_t> good = version_data::buildBlock(kRelease);
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        // A buffer of exactly that size, so that a read past it is caught.
        const std::vector<std::uint8_t> prefix(good.begin(), good.begin() + length);
        EXPECT_EQ(version_data::fileVersionText(prefix), u"");
        EXPECT_FALSE(version_data::queryValue(prefix, u"\\"));
    }
}

TEST(VersionDataMalformed, GarbageAndBitFlipsStayInside)
{
    std::mt19937 random(20120316);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::vector<std::uint8_t> good = version_data::buildBlock(kRelease);

    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> garbage(random() % 600);
        std::generate(garbage.begin(), garbage.end(), [&] { return byte(random); });
        // Half the rounds get a real root header, so parsing goes past it.
        if (round % 2 == 0 && garbage.size() >= 40) {
            std::copy(good.begin(), good.begin() + 40, garbage.begin());
            putWord(garbage, 0, static_cast<std::uint16_t>(garbage.size()));
        }
        expectReadsStayInside(garbage);
    }
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::uint8_t> flipped = good;
        for (int flip = 0, flips = 1 + round % 4; flip < flips; ++flip)
            flipped[random() % flipped.size()] ^= static_cast<std::uint8_t>(1u << random() % 8);
        expectReadsStayInside(flipped);
    }
}

TEST(VersionDataFile, ReadsThroughTheOperations)
{
    const std::vector<std::uint8_t> good = version_data::buildBlock(kRelease);
    std::vector<std::string> calls;
    const auto size = [&](std::size_t result) {
        return [&calls, result](const std::string& path) {
            calls.push_back("size " + path);
            return result;
        };
    };
    const auto read = [&](bool result) {
        return [&, result](const std::string& path, std::span<std::uint8_t> buffer) {
            calls.push_back("read " + path + " " + std::to_string(buffer.size()));
            std::copy(good.begin(), good.end(), buffer.begin());
            return result;
        };
    };

    EXPECT_EQ(version_data::fileVersionText("/zinpod", {size(0), read(true)}), u"");
    EXPECT_EQ(calls, std::vector<std::string>{"size /zinpod"});

    calls.clear();
    EXPECT_EQ(version_data::fileVersionText("/zinpod", {size(good.size()), read(false)}), u"");
    EXPECT_EQ(calls.size(), 2u);

    calls.clear();
    EXPECT_EQ(version_data::fileVersionText("/zinpod", {size(good.size() + 8), read(true)}),
              u"2.0.0.20");
    EXPECT_EQ(calls, (std::vector<std::string>{"size /zinpod",
                                               "read /zinpod " + std::to_string(good.size() + 8)}));
}

} // namespace
