// Prints the texts of the controls in the visible top-level windows of the running
// processes of one program, as the system holds them, where Wine's X side shows only
// the windows' titles:
//   window_texts.exe PROGRAM.exe
// One line per control, in UTF-8. Exits 1 when no such process runs.
#include "process_windows.h"
#include "utf8.h"

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    const bool found = forEachWindowOf(argv[1], [](HWND window) {
        if (!IsWindowVisible(window))
            return;
        EnumChildWindows(
            window,
            [](HWND control, LPARAM) {
                wchar_t text[512] = {};
                GetWindowTextW(control, text, 512);
                std::printf("%s\n", utf8(text).c_str());
                return TRUE;
            },
            0);
    });
    return found ? 0 : 1;
}
