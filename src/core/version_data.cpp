#include "core/version_data.h"

#include <algorithm>
#include <stdexcept>

namespace version_data {
namespace {

constexpr std::size_t kHeaderSize = 6; // wLength, wValueLength, wType
constexpr std::uint16_t kTextType = 1;
constexpr std::u16string_view kRootKey = u"VS_VERSION_INFO";
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedFileInfoVersion = 0x00010000;
constexpr std::uint32_t kFileFlagsMask = 0x3F;
constexpr std::uint32_t kFileOsNtWindows32 = 0x00040004;
constexpr std::uint32_t kFileTypeApp = 1;

// Offsets are aligned from the block's start, as the format counts them.
std::size_t alignToDword(std::size_t offset)
{
    return (offset + 3) & ~std::size_t{3};
}

std::uint16_t readWord(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

void appendWord(std::vector<std::uint8_t>& out, std::uint16_t word)
{
    out.push_back(static_cast<std::uint8_t>(word));
    out.push_back(static_cast<std::uint8_t>(word >> 8));
}

void appendDword(std::vector<std::uint8_t>& out, std::uint32_t dword)
{
    appendWord(out, static_cast<std::uint16_t>(dword));
    appendWord(out, static_cast<std::uint16_t>(dword >> 16));
}

void appendTerminated(std::vector<std::uint8_t>& out, std::u16string_view text)
{
    for (const char16_t unit : text)
        appendWord(out, unit);
    appendWord(out, 0);
}

void padToDword(std::vector<std::uint8_t>& out)
{
    out.resize(alignToDword(out.size()), 0);
}

std::uint16_t checkedLength(std::size_t length)
{
    if (length > 0xFFFF)
        throw std::length_error("version data: a length exceeds 16 bits");
    return static_cast<std::uint16_t>(length);
}

void encodeInto(std::vector<std::uint8_t>& out, const Node& node)
{
    if (node.key.find(u'\0') != std::u16string::npos)
        throw std::invalid_argument("version data: a key holds a NUL");
    if (node.text && node.value.size() % 2 != 0)
        throw std::invalid_argument("version data: a text value of odd size");

    const std::size_t start = out.size();
    appendWord(out, 0); // wLength, known once the children are written
    appendWord(out, checkedLength(node.text ? node.value.size() / 2 : node.value.size()));
    appendWord(out, node.text ? kTextType : 0);
    appendTerminated(out, node.key);
    padToDword(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const Node& child : node.children) {
        padToDword(out);
        encodeInto(out, child);
    }
    const std::uint16_t length = checkedLength(out.size() - start);
    out[start] = static_cast<std::uint8_t>(length);
    out[start + 1] = static_cast<std::uint8_t>(length >> 8);
}

std::vector<std::uint8_t> terminatedText(std::u16string_view text)
{
    std::vector<std::uint8_t> bytes;
    appendTerminated(bytes, text);
    return bytes;
}

std::vector<std::uint8_t> fixedFileInfo(const Description& description)
{
    const auto high = [](const std::array<std::uint16_t, 4>& v) {
        return std::uint32_t{v[0]} << 16 | v[1];
    };
    const auto low = [](const std::array<std::uint16_t, 4>& v) {
        return std::uint32_t{v[2]} << 16 | v[3];
    };
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t field :
         {kFixedFileInfoSignature, kFixedFileInfoVersion, high(description.fileVersion),
          low(description.fileVersion), high(description.productVersion),
          low(description.productVersion), kFileFlagsMask, std::uint32_t{0}, kFileOsNtWindows32,
          kFileTypeApp, std::uint32_t{0}, std::uint32_t{0}, std::uint32_t{0}})
        appendDword(bytes, field);
    return bytes;
}

void appendHex4(std::u16string& out, std::uint16_t value)
{
    constexpr std::u16string_view digits = u"0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(digits[(value >> shift) & 0xF]);
}

std::u16string translationName(std::uint16_t language, std::uint16_t codePage)
{
    std::u16string name;
    appendHex4(name, language);
    appendHex4(name, codePage);
    return name;
}

// A node found in the block; every range lies within its parent and the block.
struct ParsedNode
{
    std::size_t keyOffset;
    std::size_t keyUnits;
    std::span<const std::uint8_t> value;
    std::size_t childrenOffset;
    std::size_t end;
};

std::optional<ParsedNode> parseNode(std::span<const std::uint8_t> block, std::size_t offset,
                                    std::size_t parentEnd)
{
    if (offset > parentEnd || parentEnd - offset < kHeaderSize)
        return std::nullopt;
    const std::size_t length = readWord(block, offset);
    if (length < kHeaderSize || length > parentEnd - offset)
        return std::nullopt;
    const std::size_t end = offset + length;

    const std::size_t keyOffset = offset + kHeaderSize;
    std::size_t keyEnd = keyOffset;
    for (;;) {
        if (end - keyEnd < 2)
            return std::nullopt;
        if (readWord(block, keyEnd) == 0)
            break;
        keyEnd += 2;
    }

    const std::size_t valueLength = readWord(block, offset + 2);
    const bool text = readWord(block, offset + 4) == kTextType;
    const std::size_t valueSize = text ? valueLength * 2 : valueLength;
    // An empty value may end the node before the padding after its key.
    const std::size_t valueOffset = std::min(alignToDword(keyEnd + 2), end);
    if (valueSize > end - valueOffset)
        return std::nullopt;
    const std::size_t childrenOffset = std::min(alignToDword(valueOffset + valueSize), end);
    return ParsedNode{keyOffset, (keyEnd - keyOffset) / 2, block.subspan(valueOffset, valueSize),
                      childrenOffset, end};
}

char16_t asciiLower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool keyMatches(std::span<const std::uint8_t> block, const ParsedNode& node,
                std::u16string_view name)
{
    if (node.keyUnits != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (asciiLower(readWord(block, node.keyOffset + 2 * i)) != asciiLower(name[i]))
            return false;
    }
    return true;
}

std::optional<ParsedNode> findChild(std::span<const std::uint8_t> block, const ParsedNode& parent,
                                    std::u16string_view name)
{
    for (std::size_t offset = parent.childrenOffset; offset < parent.end;) {
        const std::optional<ParsedNode> child = parseNode(block, offset, parent.end);
        if (!child)
            return std::nullopt;
        if (keyMatches(block, *child, name))
            return child;
        offset = alignToDword(child->end);
    }
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> encode(const Node& root)
{
    std::vector<std::uint8_t> out;
    encodeInto(out, root);
    return out;
}

Node versionTree(const Description& description)
{
    Node table{translationName(description.language, description.codePage), true, {}, {}};
    for (const auto& [key, value] : description.strings)
        table.children.push_back({key, true, terminatedText(value), {}});

    std::vector<std::uint8_t> translation;
    appendWord(translation, description.language);
    appendWord(translation, description.codePage);

    return {std::u16string(kRootKey),
            false,
            fixedFileInfo(description),
            {{u"StringFileInfo", true, {}, {std::move(table)}},
             {u"VarFileInfo", true, {}, {{u"Translation", false, std::move(translation), {}}}}}};
}

std::vector<std::uint8_t> buildBlock(const Description& description)
{
    return encode(versionTree(description));
}

std::optional<std::span<const std::uint8_t>> queryValue(std::span<const std::uint8_t> block,
                                                        std::u16string_view subBlock)
{
    std::optional<ParsedNode> node = parseNode(block, 0, block.size());
    if (!node || !keyMatches(block, *node, kRootKey))
        return std::nullopt;
    while (!subBlock.empty()) {
        const std::size_t separator = subBlock.find(u'\\');
        const std::u16string_view name = subBlock.substr(0, separator);
        subBlock = separator == std::u16string_view::npos ? std::u16string_view{}
                                                          : subBlock.substr(separator + 1);
        if (name.empty())
            continue;
        node = findChild(block, *node, name);
        if (!node)
            return std::nullopt;
    }
    return node->value;
}

std::u16string fileVersionText(std::span<const std::uint8_t> block, const QueryValue& query)
{
    const auto translation = query(block, u"\\VarFileInfo\\Translation");
    if (!translation || translation->size() < 4)
        return {};
    const std::u16string path =
        u"\\StringFileInfo\\" +
        translationName(readWord(*translation, 0), readWord(*translation, 2)) + u"\\FileVersion";
    const auto value = query(block, path);
    if (!value)
        return {};
    std::u16string text;
    for (std::size_t offset = 0; offset + 2 <= value->size(); offset += 2) {
        const char16_t unit = readWord(*value, offset);
        if (unit == 0)
            return text;
        text.push_back(unit);
    }
    return {}; // no NUL within the stated length: not a well-formed string
}

std::u16string fileVersionText(const std::string& path, const FileOperations& operations)
{
    const std::size_t size = operations.size(path);
    if (size == 0)
        return {};
    std::vector<std::uint8_t> buffer(size);
    if (!operations.read(path, buffer))
        return {};
    return fileVersionText(buffer, operations.query);
}

} // namespace version_data
