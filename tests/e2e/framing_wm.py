"""A window manager that frames a new window slowly, as mutter 48 does: a window that
asks to be mapped is kept iconic (WM_STATE Iconic, not mapped) for a moment while its
frame is made, then mapped and made normal. A client's request to iconify a window
(WM_CHANGE_STATE, as a user's minimise) unmaps it and makes it iconic; a window its
client withdraws is left alone. It draws no frames and offers nothing of the EWMH.
Prints "ready" once it manages the screen."""

import select
import sys
import time

from Xlib import X, display, error

FRAMING = 0.3  # seconds a new window stays iconic
NORMAL, ICONIC = 1, 3
CONFIGURABLE = {"x": X.CWX, "y": X.CWY, "width": X.CWWidth, "height": X.CWHeight,
                "border_width": X.CWBorderWidth, "stack_mode": X.CWStackMode}

connection = display.Display()
root = connection.screen().root
WM_STATE = connection.intern_atom("WM_STATE")
WM_CHANGE_STATE = connection.intern_atom("WM_CHANGE_STATE")


def set_state(window, state):
    window.change_property(WM_STATE, WM_STATE, 32, [state, X.NONE])


def main():
    refused = error.CatchError(error.BadAccess)
    root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask, onerror=refused)
    connection.sync()
    if refused.get_error():
        sys.exit("framing_wm: another window manager runs")
    # A window may be gone before its frame is made.
    connection.set_error_handler(lambda *_: None)
    print("ready", flush=True)
    framing = {}  # window id: (window, when its frame is made)
    iconified = set()  # ids of the windows this manager unmapped
    while True:
        due = min((when for _, when in framing.values()), default=None)
        if not connection.pending_events():
            select.select([connection], [], [], None if due is None else max(0.0, due - time.monotonic()))
        for wid, (window, when) in list(framing.items()):
            if when <= time.monotonic():
                del framing[wid]
                window.map()
                set_state(window, NORMAL)
        while connection.pending_events():
            event = connection.next_event()
            if event.type == X.MapRequest:
                set_state(event.window, ICONIC)
                framing[event.window.id] = (event.window, time.monotonic() + FRAMING)
            elif event.type == X.ConfigureRequest:
                event.window.configure(**{name: getattr(event, name) for name, bit in CONFIGURABLE.items()
                                          if event.value_mask & bit})
            elif event.type == X.ClientMessage and event.client_type == WM_CHANGE_STATE:
                if event.data[1][0] == ICONIC:
                    iconified.add(event.window.id)
                    event.window.unmap()
                    set_state(event.window, ICONIC)
            elif event.type == X.UnmapNotify:
                if event.window.id in iconified and not event.send_event:
                    iconified.discard(event.window.id)
                else:  # withdrawn by its client
                    framing.pop(event.window.id, None)
                    event.window.delete_property(WM_STATE)
        connection.flush()


if __name__ == "__main__":
    main()
