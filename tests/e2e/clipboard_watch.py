"""Counts writes to the X clipboard as they happen: every write makes its writer the
selection's owner again, and the XFIXES extension reports each such change, also
when the owner stays the same. Reading the clipboard shows only the last write."""

import time

from Xlib import X, display, ext
from Xlib.ext import xfixes

# The library sets up every extension the server has, and its RANDR set-up fails on
# XWayland; XFIXES is the one needed.
ext.__extensions__ = [extension for extension in ext.__extensions__ if extension[0] == "XFIXES"]


class ClipboardWatch:
    def __init__(self, display_name):
        self.connection = display.Display(display_name)
        self.connection.xfixes_query_version()
        self.clipboard = self.connection.intern_atom("CLIPBOARD")
        self.connection.xfixes_select_selection_input(self.connection.screen().root, self.clipboard,
                                                      xfixes.XFixesSetSelectionOwnerNotifyMask)
        self.connection.sync()
        self.owner_change = self.connection.extension_event.SetSelectionOwnerNotify
        self.writes = 0

    def close(self):
        self.connection.close()

    def count(self, settle=0.3):
        """The writes seen so far, after `settle` seconds in which no new one came."""
        self._drain()
        quiet_since = time.monotonic()
        deadline = quiet_since + 10
        while time.monotonic() - quiet_since < settle and time.monotonic() < deadline:
            time.sleep(0.02)
            if self._drain():
                quiet_since = time.monotonic()
        return self.writes

    def _drain(self):
        seen = False
        while self.connection.pending_events():
            event = self.connection.next_event()
            # By code: the library builds its own copy of the extension's event classes.
            if (event.type, getattr(event, "sub_code", None)) == self.owner_change and \
                    event.selection == self.clipboard and event.owner != X.NONE:
                self.writes += 1
                seen = True
        return seen
