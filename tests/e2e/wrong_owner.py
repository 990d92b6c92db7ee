"""An X client that takes the CLIPBOARD and answers for it slowly, endlessly or with
the wrong kind of data, as its one argument, a behaviour of BEHAVIOURS, says.
Prints "ready" once it owns the clipboard, and ends when another client takes it,
as xclip does."""

import select
import sys
import time

from Xlib import X, Xatom, display, error
from Xlib.protocol import event

PNG = open(sys.argv[2], "rb").read() if len(sys.argv) > 2 else b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 4

# How each target is answered: (type, format, data) or ("INCR", piece, pieces, delay):
# pieces of `piece` bytes every `delay` seconds, `pieces` of them (None: never ends).
BEHAVIOURS = {
    "trickle": {"UTF8_STRING": ("INCR", b"t" * 100, 40, 0.9)},
    "endless": {"UTF8_STRING": ("INCR", b"e" * 1000, None, 0)},
    "flood": {"UTF8_STRING": ("INCR", b"f" * 192 * 1024, None, 0)},
    "atom": {"UTF8_STRING": ("ATOM", 32, [Xatom.PRIMARY, Xatom.STRING])},
    "format16": {"UTF8_STRING": ("UTF8_STRING", 16, [0x61, 0x62, 0xFFFD])},
    "format32": {"UTF8_STRING": ("UTF8_STRING", 32, [0x61, 0x62])},
    "nul": {"UTF8_STRING": ("UTF8_STRING", 8, b"ok\0tail")},
    "latin1": {"STRING": ("STRING", 8, "\u00e9t\u00e9".encode("latin-1"))},
    "mime-utf8": {"text/plain;charset=utf-8": ("text/plain;charset=utf-8", 8, "\u2605".encode())},
    # Its bytes for whatever is asked, the list of targets included.
    "image": {None: ("image/png", 8, PNG)},
}

connection = display.Display()
behaviour = BEHAVIOURS[sys.argv[1]]
atom = connection.intern_atom
window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard, targets, incremental = atom("CLIPBOARD"), atom("TARGETS"), atom("INCR")
answers = {(atom(name) if name else None): answer for name, answer in behaviour.items()}

transfers = {}  # (requestor, property) -> [piece, pieces left, delay, when the next is due]
gone = set()


def forget_gone_requestors(failure, request):
    if isinstance(failure, error.BadWindow):
        gone.add(failure.resource_id)


def notify(request, property):
    request.requestor.send_event(event.SelectionNotify(
        time=request.time, requestor=request.requestor.id, selection=request.selection, target=request.target,
        property=property), onerror=forget_gone_requestors)


def answer(request):
    property = request.property or request.target
    if request.target == targets and None not in answers:
        request.requestor.change_property(property, Xatom.ATOM, 32, [targets] + [a for a in answers],
                                          onerror=forget_gone_requestors)
        return notify(request, property)
    reply = answers.get(request.target, answers.get(None))
    if reply is None:
        return notify(request, X.NONE)
    if reply[0] == "INCR":
        _, piece, pieces, delay = reply
        request.requestor.change_attributes(event_mask=X.PropertyChangeMask, onerror=forget_gone_requestors)
        request.requestor.change_property(property, incremental, 32, [len(piece)], onerror=forget_gone_requestors)
        transfers[(request.requestor.id, property)] = [request.target, piece, pieces, delay, None]
    else:
        kind, size, data = reply
        request.requestor.change_property(property, atom(kind), size, data, onerror=forget_gone_requestors)
    notify(request, property)


def send_due_pieces():
    now = time.monotonic()
    for key, transfer in list(transfers.items()):
        target, piece, pieces, delay, due = transfer
        requestor_id, property = key
        if requestor_id in gone:
            del transfers[key]
        elif due is not None and due <= now:
            requestor = connection.create_resource_object("window", requestor_id)
            last = pieces == 0
            requestor.change_property(property, target, 8, b"" if last else piece, onerror=forget_gone_requestors)
            transfer[2] = None if pieces is None else pieces - 1
            transfer[4] = None
            if last:
                del transfers[key]


window.set_selection_owner(clipboard, X.CurrentTime)
connection.sync()
if connection.get_selection_owner(clipboard) != window:
    sys.exit("wrong_owner: did not get the clipboard")
print("ready", flush=True)
while True:
    send_due_pieces()
    connection.flush()
    dues = [t[4] for t in transfers.values() if t[4] is not None]
    if not connection.pending_events():
        wait = max(0, min(dues) - time.monotonic()) if dues else None
        select.select([connection.fileno()], [], [], wait)
    while connection.pending_events():
        e = connection.next_event()
        if e.type == X.SelectionRequest:
            answer(e)
        elif e.type == X.SelectionClear:
            sys.exit(0)
        elif e.type == X.PropertyNotify and e.state == X.PropertyDelete:
            transfer = transfers.get((e.window.id, e.atom))
            if transfer is not None and transfer[4] is None:
                transfer[4] = time.monotonic() + transfer[3]
