// The top-level windows of the running processes of one program, for the test
// programs that look at them from the Windows side.
#pragma once

#include <functional>
#include <set>
#include <windows.h>
// after windows.h, which it builds on
#include <tlhelp32.h>

inline std::set<DWORD> processesOf(const wchar_t* program)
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

// Calls `visit` with each top-level window of the program; false when none of its
// processes runs.
inline bool forEachWindowOf(const wchar_t* program, const std::function<void(HWND)>& visit)
{
    struct Search
    {
        std::set<DWORD> processes;
        const std::function<void(HWND)>& visit;
    } search{processesOf(program), visit};
    if (search.processes.empty())
        return false;
    EnumWindows(
        [](HWND window, LPARAM searched) {
            const auto& of = *reinterpret_cast<const Search*>(searched);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (of.processes.count(process))
                of.visit(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return true;
}
