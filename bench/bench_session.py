"""What the start-up and footprint benchmarks share: the session bus each program
starts on (none, a private one on which nothing starts by activation, or that bus
with a StatusNotifierItem watcher), and the moment a program's icon docks, taken
from the X server's own notice of the docking instead of a poll."""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402

FAKE_SERVICE = os.path.join(HERE, "..", "tests", "e2e", "fake_bus_service.py")


class Bus:
    """One bus situation, for every run of every program in it."""

    def __init__(self, kind):
        self.kind = kind  # "none", "private" or "watcher"
        self.processes = []
        self.address = None
        self.watcher = None
        self.directory = tempfile.mkdtemp(prefix="zinpod-bench-bus-")

    def __enter__(self):
        if self.kind == "none":
            # A path where no bus can be: libdbus fails at once and starts none of its own.
            self.address = harness.NO_BUS
            return self
        daemon, self.address = harness.start_bus(self.directory, dict(os.environ))
        self.processes.append(daemon)
        if self.kind == "watcher":
            self.watcher = subprocess.Popen(["/usr/bin/python3", FAKE_SERVICE, "watcher", "working"],
                                            env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address),
                                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            self.processes.append(self.watcher)
            if read_line(self.watcher.stdout, "the watcher").strip() != "ready":
                raise RuntimeError("the StatusNotifierItem watcher did not start")
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            harness.end_process(process)
        shutil.rmtree(self.directory, ignore_errors=True)
        return False

    def registration(self, timeout):
        """The time at which the watcher got the next item's registration."""
        return float(read_line(self.watcher.stdout, "an item's registration", timeout).split()[1])


def read_line(stream, what, timeout=10):
    ready, _, _ = select.select([stream], [], [], timeout)
    line = stream.readline() if ready else ""
    if not line:
        raise RuntimeError(f"timed out waiting for {what}")
    return line


class DockWatch:
    """trayer reparents a docking icon's window out of the root into its panel: the
    root's ReparentNotify says when, to well under a millisecond."""

    def __init__(self, session, panel):
        self.display = display.Display(session.display)
        self.root = self.display.screen().root
        self.panel = panel
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()

    def close(self):
        self.display.close()

    def forget(self):
        """Drops the notices that came before the next program starts."""
        while self.display.pending_events():
            self.display.next_event()

    def docked(self, instance, timeout):
        """The time of the notice that put a window of WM_CLASS `instance` into the panel."""
        deadline = time.monotonic() + timeout
        while True:
            while self.display.pending_events():
                event = self.display.next_event()
                at = time.monotonic()
                if event.type == X.ReparentNotify and self._docking(event, instance):
                    return at
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"timed out waiting for {instance}'s icon to dock")
            select.select([self.display.fileno()], [], [], left)

    def _docking(self, event, instance):
        try:
            wm_class = event.window.get_wm_class()
            window = event.parent
            while window.id != self.root.id:
                if window.id == self.panel:
                    return bool(wm_class) and wm_class[0] == instance
                window = window.query_tree().parent
        except Exception:  # a window gone meanwhile docks nothing
            return False
        return False
