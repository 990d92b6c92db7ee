// Prints the clipboard's Unicode text (CF_UNICODETEXT) as the system holds it, one
// UTF-16 code unit after the other in hexadecimal, so line breaks and surrogates
// show as they are:
//   clipboard_text.exe
// Exits 1 when the clipboard holds no Unicode text or stays held by another program.
#include <cstdio>
#include <windows.h>

namespace {

// Another program may hold the clipboard open for a moment; wait at most a second.
bool openClipboard()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

} // namespace

int main()
{
    if (!openClipboard())
        return 1;
    int result = 1;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const SIZE_T units = GlobalSize(data) / sizeof(wchar_t);
            for (SIZE_T i = 0; i < units && text[i]; ++i)
                std::printf("%04X ", static_cast<unsigned>(text[i]));
            std::printf("\n");
            GlobalUnlock(data);
            result = 0;
        }
    }
    CloseClipboard();
    return result;
}
