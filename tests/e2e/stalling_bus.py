"""A session bus that greets and then goes silent: a relay in front of a real
dbus-daemon that passes on the authentication and the first COUNT messages the
daemon sends each client, and nothing after them; the first OPEN clients get all.
Prints "ready" once it listens, then relays until killed.

  stalling_bus.py DAEMON_SOCKET LISTEN_PATH COUNT [OPEN]
"""

import itertools
import socket
import struct
import sys
import threading

daemon_path, listen_path, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
open_clients = int(sys.argv[4]) if len(sys.argv) > 4 else 0


def message_length(header):
    """The length of the message whose first 16 bytes are `header`."""
    order = "<" if header[:1] == b"l" else ">"
    body, _, fields = struct.unpack(order + "III", header[4:16])
    return (16 + fields + 7) // 8 * 8 + body


def relay(client, count):
    daemon = socket.socket(socket.AF_UNIX)
    daemon.connect(daemon_path)
    begun = threading.Event()

    def to_daemon():
        seen = b""
        while data := client.recv(65536):
            if not begun.is_set():
                seen = seen[-8:] + data
                if b"BEGIN\r\n" in seen:
                    begun.set()
            daemon.sendall(data)

    threading.Thread(target=to_daemon, daemon=True).start()
    pending, passed = b"", 0
    while data := daemon.recv(65536):
        if not begun.is_set():
            client.sendall(data)  # the daemon's lines of the authentication
            continue
        pending += data
        while len(pending) >= 16 and len(pending) >= message_length(pending[:16]):
            length = message_length(pending[:16])
            if count is None or passed < count:
                client.sendall(pending[:length])
                passed += 1
            pending = pending[length:]


listener = socket.socket(socket.AF_UNIX)
listener.bind(listen_path)
listener.listen(64)
print("ready", flush=True)
for accepted in itertools.count(1):
    connection, _ = listener.accept()
    passed_on = None if accepted <= open_clients else count
    threading.Thread(target=relay, args=(connection, passed_on), daemon=True).start()
