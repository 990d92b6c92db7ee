// Sends the program's tray icon what the shell sends it after a click on the icon,
// for tests under Wine, whose X tray drops many real clicks:
//   tray_notify.exe left|right X Y
// The receiver is Qt's hidden tray window; its message carries the event in the
// low word of lParam and the anchor point in wParam (notify-icon version 4).
#include <cstdlib>
#include <cstring>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const HWND tray = FindWindowW(nullptr, L"QTrayIconMessageWindow");
    if (!tray)
        return 1;
    constexpr UINT kNotifyIcon = WM_APP + 101;
    const bool left = std::strcmp(argv[1], "left") == 0;
    const WPARAM anchor = MAKEWPARAM(std::atoi(argv[2]), std::atoi(argv[3]));
    const UINT events[] = {left ? UINT(WM_LBUTTONDOWN) : UINT(WM_RBUTTONDOWN),
                           left ? UINT(WM_LBUTTONUP) : UINT(WM_RBUTTONUP),
                           left ? UINT(NIN_SELECT) : UINT(WM_CONTEXTMENU)};
    for (const UINT event : events)
        PostMessageW(tray, kNotifyIcon, anchor, MAKELPARAM(event, 0));
    return 0;
}
