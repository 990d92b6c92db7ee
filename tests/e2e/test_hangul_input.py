"""Typing Korean into the box through a real input method: ibus with its Hangul
engine (two-set layout) on the program's own X session and session bus."""

from Xlib import X, display

from clipboard_watch import ClipboardWatch
from harness import ZinpodTestCase, wait_for
from session_bus import SessionBus

BOX = (31, 41, 431, 86)  # the input box within the window's client area
HANGUL = "org.freedesktop.ibus.engine.hangul"


class HangulInputTest(ZinpodTestCase):
    def setUp(self):
        self.s = self.session()
        bus = SessionBus(self.s)
        self.addCleanup(bus.close)
        bus.start_ibus(settings=[(HANGUL, "hangul-keyboard", "2"), (HANGUL, "initial-input-mode", "latin"),
                                 (HANGUL, "switch-keys", "Hangul")])
        self.s.start_zinpod()
        self.window = self.s.choose_open()
        self.writes = ClipboardWatch(self.s.display)
        self.addCleanup(self.writes.close)

    def ink_width(self):
        """How far from the box's left edge its text reaches, in pixels, composing text
        (drawn highlighted) included."""
        connection = display.Display(self.s.display)
        try:
            pixels = connection.create_resource_object("window", self.window).get_image(
                *BOX, X.ZPixmap, 0xFFFFFFFF).data
        finally:
            connection.close()
        width = BOX[2]
        dark = [i // 4 % width for i in range(0, len(pixels), 4) if max(pixels[i:i + 3]) < 128]
        return max(dark, default=-1) + 1

    def test_composing_shows_and_each_commit_is_one_copy(self):
        s = self.s
        s.key("Hangul", "d", "k", "s")  # ㅇ ㅏ ㄴ: 안 composing
        # More than the caret: a syllable is about as wide as the font is high.
        one_syllable = wait_for(lambda: self.ink_width() >= 8 and self.ink_width(),
                                what="the composing syllable in the box")
        self.assertEqual(self.writes.count(), 0, "a composing syllable was copied")
        self.assertIsNone(s.clipboard())

        s.key("s", "u", "d")  # ㄴ goes to the next syllable: 안 commits, 녕 composes
        s.wait_clipboard("\uc548")
        self.assertEqual(self.writes.count(), 1, "one commit, one copy")
        wait_for(lambda: self.ink_width() > one_syllable * 1.5, what="녕 composing beside 안")

        s.key("space")  # commits 녕, then the space goes in as typed
        s.wait_clipboard("\uc548\ub155 ")
        self.assertEqual(self.writes.count(), 3, "the commit and the space, one copy each")

    def test_the_limit_holds_for_commits(self):
        s = self.s
        s.set_clipboard("a" * 2047)
        s.key("ctrl+v")
        s.wait_clipboard("a" * 2047)  # now the box's own copy
        before = self.writes.count()

        s.key("Hangul", "d", "k", "s", "s", "u", "d", "space")
        s.wait_clipboard("a" * 2047 + "\uc548")
        # 녕's commit and the space find no room: no change, so no copy.
        self.assertEqual(self.writes.count(settle=1.0) - before, 1)
        self.assertEqual(s.clipboard(), "a" * 2047 + "\uc548")
