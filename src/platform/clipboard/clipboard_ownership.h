// Taking the clipboard again for the data the toolkit already serves, where the
// system lets that be done without waiting for it: on X11 Qt's own takeover waits
// for the server's answer, and every keystroke in the box takes the clipboard anew.
#pragma once

// Remembers which of the toolkit's windows owns the clipboard, right after the
// toolkit took it.
void rememberClipboardOwner();

// Makes that window the clipboard's owner once more, as a new ownership that
// clipboard managers see; false where this cannot be done.
bool renewClipboardOwnership();
