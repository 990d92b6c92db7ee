// Runs a command line as Windows runs an Add/Remove Programs entry's command, the
// line handed to CreateProcessW as it stands, and exits with the command's exit code:
//   run_command.exe "COMMAND LINE"
// Exits 255 when the command cannot be started or runs longer than two minutes.
#include <string>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 255;
    std::wstring line = argv[1];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 255;
    DWORD code = 255;
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
