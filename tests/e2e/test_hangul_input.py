"""Typing Korean into the box through a real input method with a Hangul engine in
the two-set layout: ibus on an X server and on sway through XWayland, and fcitx5 on
an X server; each with the program's own session bus."""

import re
import subprocess
import unittest

from Xlib import X, display

from clipboard_watch import ClipboardWatch
from harness import MAIN_TITLE, ZinpodTestCase, wait_for
from session_bus import SessionBus
from sway_session import SwaySession, missing_programs

BOX = (31, 41, 431, 86)  # the input box within the window's client area
HANGUL = "org.freedesktop.ibus.engine.hangul"
SETTINGS = [(HANGUL, "hangul-keyboard", "2"), (HANGUL, "initial-input-mode", "latin"),
            (HANGUL, "switch-keys", "Hangul")]


class HangulInput:
    """The checks, run for each input method on each desktop below: self.s (with
    key()), self.bus and self.window come from the desktop."""

    def start_watching(self):
        self.writes = ClipboardWatch(self.s.env["DISPLAY"])
        self.addCleanup(self.writes.close)

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.s.env,
                                capture_output=True, timeout=5)
        return result.stdout.decode("utf-8", "surrogatepass") if result.returncode == 0 else None

    def wait_clipboard(self, expected):
        wait_for(lambda: self.clipboard() == expected, timeout=5,
                 what=f"clipboard {expected!r} (holds {self.clipboard()!r})")

    def ink_width(self):
        """How far from the box's left edge anything but its white background reaches,
        in pixels: text, and composing text, which the input methods have drawn on a
        dark or a coloured ground."""
        connection = display.Display(self.s.env["DISPLAY"])
        try:
            pixels = connection.create_resource_object("window", self.window).get_image(
                *BOX, X.ZPixmap, 0xFFFFFFFF).data
        finally:
            connection.close()
        width = BOX[2]
        drawn = [i // 4 % width for i in range(0, len(pixels), 4) if min(pixels[i:i + 3]) < 192]
        return max(drawn, default=-1) + 1

    def test_composing_shows_and_each_commit_is_one_copy(self):
        self.start_watching()
        self.switch_to_hangul()
        self.s.key("d", "k", "s")  # ㅇ ㅏ ㄴ: 안 composing
        # More than the caret: a syllable is about as wide as the font is high.
        one_syllable = wait_for(lambda: self.ink_width() >= 8 and self.ink_width(),
                                what="the composing syllable in the box")
        self.assertEqual(self.writes.count(), 0, "a composing syllable was copied")
        self.assertIsNone(self.clipboard())

        self.s.key("s", "u", "d")  # ㄴ goes to the next syllable: 안 commits, 녕 composes
        self.wait_clipboard("\uc548")
        self.assertEqual(self.writes.count(), 1, "one commit, one copy")
        wait_for(lambda: self.ink_width() > one_syllable * 1.5, what="녕 composing beside 안")

        self.s.key("space")  # commits 녕, then the space goes in as typed
        self.wait_clipboard("\uc548\ub155 ")
        self.assertEqual(self.writes.count(), 3, "the commit and the space, one copy each")

    def test_the_limit_holds_for_commits(self):
        owner = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", "clipboard"], env=self.s.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(owner.wait, 5)
        self.addCleanup(owner.kill)
        owner.stdin.write(b"a" * 2047)
        owner.stdin.close()
        self.wait_clipboard("a" * 2047)
        self.start_watching()
        self.s.key("ctrl+v")
        wait_for(lambda: self.writes.count(settle=0) == 1, what="the box's own copy of the paste")

        self.switch_to_hangul()
        self.s.key("d", "k", "s", "s", "u", "d", "space")
        self.wait_clipboard("a" * 2047 + "\uc548")
        # 녕's commit and the space find no room: no change, so no copy.
        self.assertEqual(self.writes.count(settle=1.0), 2)
        self.assertEqual(self.clipboard(), "a" * 2047 + "\uc548")


# The input methods: how each starts and how the user switches it to Hangul.
class Ibus:
    def start_input_method(self):
        self.bus.start_ibus(SETTINGS)

    def switch_to_hangul(self):
        self.s.key("Hangul")


class Fcitx5:
    def start_input_method(self):
        self.bus.start_fcitx5()

    def switch_to_hangul(self):
        # The program makes the window's input context only once the window shows; a
        # Hangul key before fcitx5 has it goes to the box, which takes no text from it.
        for _ in range(10):
            self.s.key("Hangul")
            try:
                return wait_for(lambda: self.bus.fcitx5_state() == "2", timeout=1, what="Hangul at fcitx5")
            except AssertionError:
                pass
        self.fail("fcitx5 never switched to Hangul")


# The desktops: each ends with the input method running and the main window focused.
class X11(ZinpodTestCase):
    def setUp(self):
        self.s = self.session()
        self.bus = SessionBus(self.s)
        self.addCleanup(self.bus.close)
        self.start_input_method()
        self.s.start_zinpod()
        self.window = self.s.choose_open()


class XWayland(unittest.TestCase):
    def setUp(self):
        missing = missing_programs()
        if missing:
            self.skipTest("not installed: " + ", ".join(missing))
        # ibus takes no Hangul key from wtype, whose keymap is made anew for each run.
        self.s = SwaySession(notifications=False, xtest_keys=True).__enter__()
        self.addCleanup(self.s.__exit__, None, None, None)
        self.bus = SessionBus(self.s)
        self.addCleanup(self.bus.close)
        self.start_input_method()
        before = self.s.tray_icons()
        self.s.start_zinpod()
        self.s.open_main_window(self.s.wait_tray_icon(before))
        self.window = int(self.s.run("xdotool", "search", "--onlyvisible", "--name", re.escape(MAIN_TITLE)).split()[0])

    def wait_clipboard(self, expected):
        super().wait_clipboard(expected)
        self.s.wait_wayland_clipboard(expected)  # what a Wayland program pastes


class IbusOnX11(X11, Ibus, HangulInput):
    pass


class IbusOnXWayland(XWayland, Ibus, HangulInput):
    pass


class Fcitx5OnX11(X11, Fcitx5, HangulInput):
    pass
