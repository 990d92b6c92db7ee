"""A session bus that stops answering part-way: a proxy in front of a real dbus-daemon.
Each client's messages all reach the daemon; of the daemon's, the handshake's lines and
the first REPLIES messages (the answer to Hello, then NameAcquired, then whatever comes)
reach the client, and nothing after them. The first OPEN connections get everything.
Prints "ready" once it listens, then serves until killed.

  stalling_bus.py LISTEN_PATH DAEMON_PATH REPLIES [OPEN]
"""

import socket
import sys
import threading

listen_path, daemon_path, replies = sys.argv[1], sys.argv[2], int(sys.argv[3])
open_connections = int(sys.argv[4]) if len(sys.argv) > 4 else 0


def relay_all(source, target):
    try:
        while data := source.recv(65536):
            target.sendall(data)
    except OSError:
        pass
    for end in (source, target):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def message_length(data):
    """The length of the whole message at the start of `data`, once its fixed header is there."""
    if len(data) < 16:
        return None
    order = "little" if data[0:1] == b"l" else "big"
    body, fields = int.from_bytes(data[4:8], order), int.from_bytes(data[12:16], order)
    return 16 + (fields + 7) // 8 * 8 + body


def relay_some(daemon, client, allowed):
    """The handshake's lines and `allowed` messages from the daemon, then nothing more."""
    pending = b""
    try:
        while data := daemon.recv(65536):
            pending += data
            while pending:
                if allowed is not None and allowed <= 0:
                    pending = b""  # dropped, and the connection kept open
                    break
                if pending[:1] not in (b"l", b"B"):  # a line of the handshake
                    end = pending.find(b"\r\n")
                    if end < 0:
                        break
                    client.sendall(pending[:end + 2])
                    pending = pending[end + 2:]
                    continue
                length = message_length(pending)
                if length is None or len(pending) < length:
                    break
                client.sendall(pending[:length])
                pending = pending[length:]
                if allowed is not None:
                    allowed -= 1
    except OSError:
        pass


listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(listen_path)
listener.listen(64)
print("ready", flush=True)
accepted = 0
while True:
    client, _ = listener.accept()
    daemon = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    daemon.connect(daemon_path)
    accepted += 1
    allowed = None if accepted <= open_connections else replies
    threading.Thread(target=relay_all, args=(client, daemon), daemon=True).start()
    threading.Thread(target=relay_some, args=(daemon, client, allowed), daemon=True).start()
