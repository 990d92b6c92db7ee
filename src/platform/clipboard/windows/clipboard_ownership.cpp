#include "platform/clipboard/clipboard_ownership.h"

// Windows writes the clipboard at once, without any wait to save.
void rememberClipboardOwner() {}

bool renewClipboardOwnership()
{
    return false;
}
