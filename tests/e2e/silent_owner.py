"""An X client that takes the CLIPBOARD and the PRIMARY selection and never answers
a request for them. Prints "ready" once it owns both, then sleeps until killed."""

import sys
import time

from Xlib import X, Xatom, display

connection = display.Display()
window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
selections = [connection.intern_atom("CLIPBOARD"), Xatom.PRIMARY]
for selection in selections:
    window.set_selection_owner(selection, X.CurrentTime)
connection.sync()
if any(connection.get_selection_owner(selection) != window for selection in selections):
    sys.exit("silent_owner: did not get the selections")
print("ready", flush=True)
while True:
    time.sleep(3600)
