"""Keys and pointer input sent through KWin, the way a user's devices reach it: a
Wayland client of KWin's fake-input protocol (org_kde_kwin_fake_input), written on
the wire protocol itself, so that nothing needs building. KWin routes what it
sends like any other device's input: to the focused Wayland window, or through
XWayland to the focused X window.

KWin offers the protocol only to clients whose program file it can read, so this
runs as a process of its own in KWin's user namespace. It reads one command a line
from its standard input ("move X Y", "click X Y BUTTON", "key KEY..."), and answers
"ok" once KWin has handled it; "ready" first, once bound."""

import os
import socket
import struct
import sys


# evdev codes (linux/input-event-codes.h) of the keys and buttons the tests use
KEYS = {"Escape": 1, "Return": 28, "ctrl": 29, "a": 30, "v": 47, "Up": 103, "Left": 105, "Right": 106, "Down": 108}
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}

# Request opcodes, in the order the protocols declare them.
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
REGISTRY_BIND = 0
FAKE_AUTHENTICATE, FAKE_BUTTON, FAKE_POINTER_ABSOLUTE, FAKE_KEY = 0, 2, 9, 10
FAKE_INPUT = "org_kde_kwin_fake_input"


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def _fixed(value):
    return struct.pack("=i", round(value * 256))


class FakeInput:
    """One connection to the compositor with the fake-input device bound."""

    def __init__(self, timeout=5):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.settimeout(timeout)
        self.socket.connect(path)
        self.buffer = b""
        self.next_id = 2  # 1 is the display
        self.registry = self._new_id()
        self._send(1, DISPLAY_GET_REGISTRY, struct.pack("=I", self.registry))
        globals_ = {}
        self.roundtrip(lambda sender, opcode, body: sender == self.registry and opcode == 0 and
                       globals_.update([self._global(body)]))
        if FAKE_INPUT not in globals_:
            raise AssertionError("the compositor offers no " + FAKE_INPUT)
        name, version = globals_[FAKE_INPUT]
        self.device = self._new_id()
        self._send(self.registry, REGISTRY_BIND,
                   struct.pack("=I", name) + _string(FAKE_INPUT) + struct.pack("=II", min(version, 4), self.device))
        self._send(self.device, FAKE_AUTHENTICATE, _string("zinpod-e2e") + _string("end-to-end tests"))
        self.roundtrip()

    # -- the wire --------------------------------------------------------------
    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _send(self, sender, opcode, body=b""):
        self.socket.sendall(struct.pack("=II", sender, (8 + len(body)) << 16 | opcode) + body)

    @staticmethod
    def _global(body):
        name, length = struct.unpack_from("=II", body)
        interface = body[8:8 + length - 1].decode()
        version, = struct.unpack_from("=I", body, 8 + length + (-length % 4))
        return interface, (name, version)

    def roundtrip(self, on_event=lambda sender, opcode, body: None):
        """Waits until the compositor has handled every request sent so far."""
        callback = self._new_id()
        self._send(1, DISPLAY_SYNC, struct.pack("=I", callback))
        while True:
            while len(self.buffer) < 8 or len(self.buffer) < struct.unpack_from("=I", self.buffer, 4)[0] >> 16:
                data = self.socket.recv(65536)
                if not data:
                    raise AssertionError("the compositor closed the fake-input connection")
                self.buffer += data
            sender, word = struct.unpack_from("=II", self.buffer)
            size = word >> 16
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if sender == 1 and word & 0xFFFF == 0:
                raise AssertionError("the compositor refused a fake-input request")
            if sender == callback:
                return
            on_event(sender, word & 0xFFFF, body)

    # -- input -----------------------------------------------------------------
    def move(self, x, y):
        self._send(self.device, FAKE_POINTER_ABSOLUTE, _fixed(x) + _fixed(y))
        self.roundtrip()

    def click(self, x, y, button=1):
        self.move(x, y)
        for state in (1, 0):
            self._send(self.device, FAKE_BUTTON, struct.pack("=II", BUTTONS[button], state))
            self.roundtrip()

    def key(self, *keys):
        """Each key pressed and released; "ctrl+v" holds the first while it presses the second."""
        for combination in keys:
            codes = [KEYS[part] for part in combination.split("+")]
            for code in codes:
                self._send(self.device, FAKE_KEY, struct.pack("=II", code, 1))
            for code in reversed(codes):
                self._send(self.device, FAKE_KEY, struct.pack("=II", code, 0))
            self.roundtrip()


def main():
    device = FakeInput()
    commands = {"move": lambda x, y: device.move(float(x), float(y)),
                "click": lambda x, y, button: device.click(float(x), float(y), int(button)),
                "key": device.key}
    print("ready", flush=True)
    for line in sys.stdin:
        command, *args = line.split()
        commands[command](*args)
        print("ok", flush=True)


if __name__ == "__main__":
    main()
