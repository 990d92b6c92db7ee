// The program's version data in the VS_VERSIONINFO layout that Windows keeps as a
// version resource: built from a version description at build time, and read back
// the way VerQueryValueW reads it. Reading never trusts a length field: a malformed
// block gives no value rather than a read outside it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace version_data {

struct Description
{
    std::uint16_t language;
    std::uint16_t codePage;
    std::array<std::uint16_t, 4> fileVersion;
    std::array<std::uint16_t, 4> productVersion;
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};

// One node of the block: its key, its value bytes and its children. A text node
// (wType 1) states its value length in UTF-16 units, any other in bytes.
struct Node
{
    std::u16string key;
    bool text = false;
    std::vector<std::uint8_t> value;
    std::vector<Node> children;
};

// Throws std::invalid_argument for a key holding a NUL or a text value of odd size,
// std::length_error when a length does not fit its 16-bit field.
std::vector<std::uint8_t> encode(const Node& root);

// VS_VERSION_INFO > fixed file info, StringFileInfo > one string table,
// VarFileInfo > Translation with the description's one translation.
Node versionTree(const Description& description);
std::vector<std::uint8_t> buildBlock(const Description& description);

// The value of a sub-block such as "\\" (the fixed file info),
// "\\VarFileInfo\\Translation" or "\\StringFileInfo\\041203B5\\FileVersion".
// Keys compare case-insensitively (ASCII). The span lies within `block`.
std::optional<std::span<const std::uint8_t>> queryValue(std::span<const std::uint8_t> block,
                                                        std::u16string_view subBlock);

// Looks up a sub-block as queryValue does: the system's own call where it has one.
using QueryValue = std::function<std::optional<std::span<const std::uint8_t>>(
    std::span<const std::uint8_t> block, std::u16string_view subBlock)>;

// The FileVersion of the first translation, up to its NUL; empty when there is none.
std::u16string fileVersionText(std::span<const std::uint8_t> block,
                               const QueryValue& query = queryValue);

// The calls that fetch a file's version data (size 0 means it has none) and query it.
struct FileOperations
{
    std::function<std::size_t(const std::string& path)> size;
    std::function<bool(const std::string& path, std::span<std::uint8_t> buffer)> read;
    QueryValue query = queryValue;
};

std::u16string fileVersionText(const std::string& path, const FileOperations& operations);

} // namespace version_data
