#include "platform/desktop/desktop_open.h"

#include <windows.h>

// The address goes to the shell exactly as stored; a URL object would re-encode it.
void openWithDesktop(const QString& address)
{
    ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(address.utf16()), nullptr,
                  nullptr, SW_SHOWNORMAL);
}
