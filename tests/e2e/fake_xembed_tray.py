"""An XEmbed tray that is slow or never done: it owns _NET_SYSTEM_TRAY_S0 and tells the
root window so, as a tray does, takes every request to dock, and embeds the icon
(reparented into its panel, XEMBED_EMBEDDED_NOTIFY, mapped) SECONDS after the request,
or never. Its panel is a 24 px square at the screen's top right. Prints "ready PANEL"
once it owns the selection, then serves until killed.

  fake_xembed_tray.py SECONDS|never
"""

import select
import sys
import time

from Xlib import X, display
from Xlib.protocol import event

REQUEST_DOCK = 0
EMBEDDED_NOTIFY = 0

delay = None if sys.argv[1] == "never" else float(sys.argv[1])
connection = display.Display()
screen = connection.screen()
root = screen.root
atom = connection.intern_atom
panel = root.create_window(screen.width_in_pixels - 24, 0, 24, 24, 0, screen.root_depth,
                           background_pixel=screen.white_pixel, override_redirect=True)
panel.map()
selection = atom("_NET_SYSTEM_TRAY_S0")
panel.set_selection_owner(selection, X.CurrentTime)
root.send_event(event.ClientMessage(window=root, client_type=atom("MANAGER"),
                                    data=(32, [X.CurrentTime, selection, panel.id, 0, 0])),
                event_mask=X.StructureNotifyMask)
connection.sync()
print("ready", panel.id, flush=True)

due = []  # (when, icon)
while True:
    wait = max(0.0, min(when for when, _ in due) - time.monotonic()) if due else None
    if not connection.pending_events():
        select.select([connection.fileno()], [], [], wait)
    while connection.pending_events():
        request = connection.next_event()
        if (request.type == X.ClientMessage and request.client_type == atom("_NET_SYSTEM_TRAY_OPCODE")
                and request.data[1][1] == REQUEST_DOCK and delay is not None):
            due.append((time.monotonic() + delay, request.data[1][2]))
    for when, icon_id in [entry for entry in due if entry[0] <= time.monotonic()]:
        due.remove((when, icon_id))
        icon = connection.create_resource_object("window", icon_id)
        icon.reparent(panel, 1, 1)
        icon.send_event(event.ClientMessage(window=icon, client_type=atom("_XEMBED"),
                                            data=(32, [X.CurrentTime, EMBEDDED_NOTIFY, 0, panel.id, 0])))
        icon.map()
        connection.sync()
