"""A drag source of another program that drops its text on a window through XDND.
Arguments: "silent" (never answers the request for its data) or "answering", the
target window, and the drop's root coordinates. Prints "status <seconds>" when the
target answers the drag's position, and "finished <seconds>" when it has taken the
drop, each counted from the drag's start; ends then."""

import select
import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

TEXT = "\u2605drop"
behaviour, target_id, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])

connection = display.Display()
atom = connection.intern_atom
source = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent,
                                                event_mask=X.PropertyChangeMask)
target = connection.create_resource_object("window", target_id)
utf8, mime = atom("UTF8_STRING"), atom("text/plain;charset=utf-8")

# A timestamp of the server's, from a change of our own property.
source.change_property(atom("ZINPOD_DRAG_TIME"), Xatom.STRING, 8, b"")
while (e := connection.next_event()).type != X.PropertyNotify:
    pass
now = e.time
source.set_selection_owner(atom("XdndSelection"), now)


def send(message, *data):
    target.send_event(event.ClientMessage(window=target, client_type=atom(message),
                                          data=(32, list(data) + [0] * (5 - len(data)))))
    connection.flush()


started = time.monotonic()
send("XdndEnter", source.id, 5 << 24, utf8, mime)
send("XdndPosition", source.id, 0, (x << 16) | y, now, atom("XdndActionCopy"))
deadline = started + 60
while time.monotonic() < deadline:
    if not connection.pending_events():
        select.select([connection.fileno()], [], [], max(0, deadline - time.monotonic()))
        continue
    e = connection.next_event()
    if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
        print(f"status {time.monotonic() - started:.2f}", flush=True)
        send("XdndDrop", source.id, 0, now)
    elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
        print(f"finished {time.monotonic() - started:.2f}", flush=True)
        sys.exit(0)
    elif e.type == X.SelectionRequest and behaviour == "answering":
        reply = e.target in (utf8, mime)
        if reply:
            e.requestor.change_property(e.property, e.target, 8, TEXT.encode())
        e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor.id, selection=e.selection,
                                                     target=e.target, property=e.property if reply else X.NONE))
        connection.flush()
sys.exit("drag_source: the target did not finish the drop")
