"""An X client that asks the CLIPBOARD's owner for several targets at once (MULTIPLE,
ICCCM 2.6.2) with the list of pairs its first argument names in LISTS, sent as many
times as its second argument says, all at once. Prints "sent" once they are on their
way, then one line per answer, "<seconds since the first request> <property or
None>", then for a list that asked for UTF8_STRING the text it got ("text <text>"),
and ends; "owner gone" when the clipboard lost its owner meanwhile, "timeout" when
the answers did not all come within 30 s."""

import select
import sys
import time

from Xlib import X, Xatom, display

connection = display.Display()
atom = connection.intern_atom
utf8, targets = atom("UTF8_STRING"), atom("TARGETS")
into = [atom(f"ZINPOD_INTO_{i}") for i in range(2)]

# The ATOM_PAIR property of each list, as 32-bit atoms: target, property, target, ...
LISTS = {
    "well-formed": [utf8, into[0], targets, into[1]],
    "odd": [utf8, into[0], targets],
    "many": [targets, into[0]] * 20_000,
    # Qt looks up the name of each text target but UTF8_STRING's on the server.
    "many-text": [atom("text/plain"), into[0]] * 20_000,
}
pairs, requests = LISTS[sys.argv[1]], int(sys.argv[2])

window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard, multiple, atom_pair = atom("CLIPBOARD"), atom("MULTIPLE"), atom("ATOM_PAIR")
lists = [atom(f"ZINPOD_MULTIPLE_{i}") for i in range(requests)]
for name in lists:
    window.change_property(name, atom_pair, 32, pairs)
connection.sync()
started = time.monotonic()
for name in lists:
    window.convert_selection(clipboard, multiple, name, X.CurrentTime)
connection.flush()
print("sent", flush=True)

deadline = started + 30
answered = 0
while answered < requests:
    if not connection.pending_events():
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit(print("timeout", flush=True))
        if not select.select([connection.fileno()], [], [], min(left, 0.2))[0] and \
                connection.get_selection_owner(clipboard) == X.NONE:
            sys.exit(print("owner gone", flush=True))
        continue
    e = connection.next_event()
    if e.type == X.SelectionNotify:
        answered += 1
        print(f"{time.monotonic() - started:.3f} {'None' if e.property == X.NONE else e.property}", flush=True)
if utf8 in pairs[0::2]:
    text = window.get_full_property(into[0], X.AnyPropertyType)
    print("text", text.value.decode() if text else "", flush=True)
