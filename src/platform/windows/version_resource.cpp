#include "platform/version_resource.h"

#include <QCoreApplication>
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
    return {versionInfoSize, readVersionInfo};
}
