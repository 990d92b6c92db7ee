// Prints the styles of every top-level window of the running processes of one
// program, as the system holds them:
//   window_styles.exe PROGRAM.exe
// One line per window: style and extended style in hexadecimal, 1 or 0 for visible,
// then the title in UTF-8. Exits 1 when no such process runs.
#include <cstdio>
#include <set>
#include <string>
#include <windows.h>
// after windows.h, which it builds on
#include <tlhelp32.h>

namespace {

std::set<DWORD> processesOf(const wchar_t* program)
{
    std::set<DWORD> found;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry))
        if (lstrcmpiW(entry.szExeFile, program) == 0)
            found.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}

std::string utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string converted(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    return converted;
}

BOOL CALLBACK printWindow(HWND window, LPARAM processes)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!reinterpret_cast<const std::set<DWORD>*>(processes)->count(process))
        return TRUE;
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    std::printf("%08lX %08lX %d %s\n",
                static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)),
                IsWindowVisible(window) ? 1 : 0, utf8(title).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    const std::set<DWORD> processes = processesOf(argv[1]);
    if (processes.empty())
        return 1;
    EnumWindows(printWindow, reinterpret_cast<LPARAM>(&processes));
    return 0;
}
