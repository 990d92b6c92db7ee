// The installer's plugin (NSIS's plugin interface):
//   pending_renames::forget PATH... /END
// takes out of PendingFileRenameOperations the pairs that name one of the PATHs, the
// files and folders that the install has just written, so that the next restart
// does not delete them for an earlier uninstall of the same folder. Paths compare as
// Windows compares file names. Without the rights to the value it changes nothing.
#include "pending_renames.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>
// after windows.h, which it builds on
#include <nsis/pluginapi.h>

namespace {

constexpr wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kPendingRenames[] = L"PendingFileRenameOperations";

// The path as Windows writes it into the value (relative parts and '/' resolved),
// comparable; empty when the system cannot make it whole.
std::u16string comparableFullPath(const wchar_t* path)
{
    const DWORD size = GetFullPathNameW(path, 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path, size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    const std::u16string converted(full.begin(), full.end());
    return std::u16string(pending_renames::comparablePath(converted));
}

std::vector<std::u16string> poppedPaths()
{
    std::vector<std::u16string> paths;
    std::wstring item(g_stringsize, L'\0');
    while (popstring(item.data()) == 0 && lstrcmpW(item.c_str(), L"/END") != 0) {
        std::u16string path = comparableFullPath(item.c_str());
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

bool samePath(std::u16string_view a, std::u16string_view b)
{
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), int(a.size()),
                                reinterpret_cast<const wchar_t*>(b.data()), int(b.size()),
                                TRUE) == CSTR_EQUAL;
}

std::optional<std::u16string> readValue(HKEY key)
{
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, kPendingRenames, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ || bytes % 2 != 0)
        return std::nullopt;
    std::u16string value(bytes / 2, u'\0');
    if (RegQueryValueExW(key, kPendingRenames, nullptr, &type,
                         reinterpret_cast<BYTE*>(value.data()), &bytes) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ || bytes != value.size() * 2)
        return std::nullopt;
    return value;
}

void writeValue(HKEY key, const std::u16string& value)
{
    if (value.empty())
        RegDeleteValueW(key, kPendingRenames);
    else
        RegSetValueExW(key, kPendingRenames, 0, REG_MULTI_SZ,
                       reinterpret_cast<const BYTE*>(value.data()), DWORD(value.size() * 2));
}

} // namespace

extern "C" __declspec(dllexport) void forget(HWND, int string_size, wchar_t* variables,
                                             stack_t** stacktop, extra_parameters*)
{
    EXDLL_INIT();
    const std::vector<std::u16string> paths = poppedPaths();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &key) != ERROR_SUCCESS)
        return;
    if (const std::optional<std::u16string> value = readValue(key)) {
        const auto names = [&](std::u16string_view path) {
            return std::ranges::any_of(paths,
                                       [&](const auto& ours) { return samePath(path, ours); });
        };
        const std::optional<std::u16string> kept = pending_renames::without(*value, names);
        if (kept && *kept != *value)
            writeValue(key, *kept);
    }
    RegCloseKey(key);
}
