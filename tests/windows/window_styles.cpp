// Prints the styles of every top-level window of the running processes of one
// program, as the system holds them:
//   window_styles.exe PROGRAM.exe
// One line per window: style and extended style in hexadecimal, 1 or 0 for visible,
// then the title in UTF-8. Exits 1 when no such process runs.
#include "process_windows.h"
#include "utf8.h"

#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 2;
    const bool found = forEachWindowOf(argv[1], [](HWND window) {
        wchar_t title[512] = {};
        GetWindowTextW(window, title, 512);
        std::printf("%08lX %08lX %d %s\n",
                    static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
                    static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)),
                    IsWindowVisible(window) ? 1 : 0, utf8(title).c_str());
    });
    return found ? 0 : 1;
}
