#include "platform/process/version_resource.h"

#include <QCoreApplication>
#include <algorithm>
#include <cwctype>
#include <windows.h>

namespace {

std::wstring widePath(const std::string& utf8)
{
    const int size = static_cast<int>(utf8.size());
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), units);
    return wide;
}

bool isStringValue(std::u16string_view subBlock)
{
    constexpr std::u16string_view kStrings = u"\\StringFileInfo\\";
    return subBlock.size() > kStrings.size() &&
           std::equal(kStrings.begin(), kStrings.end(), subBlock.begin(),
                      [](char16_t a, char16_t b) { return towlower(a) == towlower(b); });
}

// VerQueryValueW states a string's length in characters, with or without its NUL
// depending on the resource compiler, and anything else in bytes. A string is
// therefore handed on up to the end of the block, where the reader stops at its NUL.
std::optional<std::span<const std::uint8_t>> queryVersionValue(std::span<const std::uint8_t> block,
                                                               std::u16string_view subBlock)
{
    const std::wstring path(subBlock.begin(), subBlock.end());
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || !value)
        return std::nullopt;
    const auto* start = static_cast<const std::uint8_t*>(value);
    if (start < block.data() || start > block.data() + block.size())
        return std::nullopt;
    const auto offset = static_cast<std::size_t>(start - block.data());
    const std::size_t available = block.size() - offset;
    const std::size_t size =
        isStringValue(subBlock) ? available : std::min<std::size_t>(length, available);
    return block.subspan(offset, size);
}

} // namespace

std::string programFilePath()
{
    return QCoreApplication::applicationFilePath().toStdString();
}

std::size_t versionInfoSize(const std::string& path)
{
    const std::wstring wide = widePath(path);
    DWORD unused = 0;
    return wide.empty() ? 0 : GetFileVersionInfoSizeW(wide.c_str(), &unused);
}

bool readVersionInfo(const std::string& path, std::span<std::uint8_t> buffer)
{
    const std::wstring wide = widePath(path);
    DWORD unused = 0;
    const DWORD size = wide.empty() ? 0 : GetFileVersionInfoSizeW(wide.c_str(), &unused);
    // The call would truncate the data silently into a smaller buffer.
    return size != 0 && buffer.size() >= size &&
           GetFileVersionInfoW(wide.c_str(), 0, size, buffer.data()) != FALSE;
}

version_data::FileOperations programFileOperations()
{
    return {versionInfoSize, readVersionInfo, queryVersionValue};
}
