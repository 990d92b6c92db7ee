"""An X client that takes the CLIPBOARD and never answers a request for it.
Prints "ready" once it owns the selection, then sleeps until it is killed."""

import sys
import time

from Xlib import X, display

connection = display.Display()
window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard = connection.intern_atom("CLIPBOARD")
window.set_selection_owner(clipboard, X.CurrentTime)
connection.sync()
if connection.get_selection_owner(clipboard) != window:
    sys.exit("silent_owner: did not get the clipboard")
print("ready", flush=True)
while True:
    time.sleep(3600)
