"""The about window on a real X server under openbox: where it appears, what it blocks,
and that only its OK button closes it."""

import time

from harness import ZinpodTestCase, wait_for
from tray_menu import keys_to

ABOUT_TITLE = "진포드는..."
OK_BUTTON = (110 + 37, 340 + 12)  # its client coordinates


class AboutTest(ZinpodTestCase):
    def setUp(self):
        self.s = self.session()
        self.s.start_zinpod()

    def open_about(self):
        s = self.s
        s.open_tray_menu()
        s.key(*keys_to("진포드 V2.0"), "Return")
        return wait_for(lambda: s.windows(name=ABOUT_TITLE), what="the about window")[0]

    def wait_active(self, window):
        wait_for(lambda: "window id # " + hex(window) in self.s.x("xprop", "-root", "_NET_ACTIVE_WINDOW"),
                 what="the about window active")

    def click_ok(self, about):
        self.s.xdotool("windowactivate", str(about))  # it may stand behind the main window
        self.wait_active(about)
        left, top, _, _ = self.s.geometry(about)
        self.s.click_at(left + OK_BUTTON[0], top + OK_BUTTON[1])
        wait_for(lambda: not self.s.windows(name=ABOUT_TITLE), what="the about window closed")

    def test_centred_at_first_then_where_it_was_left(self):
        s = self.s
        about = self.open_about()
        x, y, width, height = s.geometry(about)
        # The screen less trayer's 24 px at the top; the title bar shifts it a little.
        self.assertLess(abs(x + width // 2 - 1024 // 2), 20)
        self.assertLess(abs(y + height // 2 - (24 + 744 // 2)), 40)
        s.xdotool("windowmove", str(about), "60", "80")
        moved = wait_for(lambda: s.geometry(about)[:2] if s.geometry(about)[:2] != (x, y) else None,
                         what="the about window moved")
        self.click_ok(about)
        about = self.open_about()
        self.assertEqual(s.geometry(about)[:2], moved)

    def test_esc_and_the_window_managers_close_leave_it_open(self):
        s = self.s
        about = self.open_about()
        self.wait_active(about)
        s.key("Escape")
        s.key("alt+F4")
        time.sleep(0.5)
        self.assertTrue(s.windows(name=ABOUT_TITLE))
        s.key("Return")  # OK is the default button
        wait_for(lambda: not s.windows(name=ABOUT_TITLE), what="the about window closed")
        self.assertIsNone(s.zinpod.poll())

    def test_blocks_the_main_window_shown_before_it(self):
        s = self.s
        s.choose_open()
        about = self.open_about()
        s.set_clipboard("before")
        s.click_in_main(110, 168)  # à on the accent row
        time.sleep(0.5)
        self.assertEqual(s.clipboard(), "before")
        s.open_tray_menu()  # the tray still answers
        s.key(*keys_to("특수 기호", "Θ"), "Return")
        s.wait_clipboard("\u03b8")
        self.click_ok(about)
        s.click_in_main(110, 168)
        s.wait_clipboard("\u00e0")

    # openbox offers minimising whatever the hints say; a minimised window would still
    # count as shown, out of reach of the tray's item.
    def test_minimised_anyway_it_comes_straight_back(self):
        s = self.s
        for main_window_shown in (False, True):
            with self.subTest(main_window_shown=main_window_shown):
                if main_window_shown:
                    s.choose_open()
                about = self.open_about()
                with s.map_notices(about) as notices:
                    s.xdotool("windowminimize", str(about))
                    wait_for(lambda: notices.read()[-2:] == ["unmapped", "mapped"],
                             what="the about window minimised and back")
                self.assertTrue(s.is_viewable(about))
                self.assertIn("Normal", s.x("xprop", "-id", str(about), "WM_STATE"))
                self.assertNotIn("_NET_WM_STATE_HIDDEN", s.x("xprop", "-id", str(about), "_NET_WM_STATE"))
                self.click_ok(about)
                self.assertIsNone(s.zinpod.poll())
        # openbox minimised the main window with it, which went to the tray as its own
        # minimising does; it comes back and answers.
        s.choose_open()
        s.click_in_main(110, 168)  # à on the accent row
        s.wait_clipboard("\u00e0")

    def test_the_trays_item_brings_the_open_window_to_the_front(self):
        s = self.s
        about = self.open_about()
        window = s.choose_open()  # now in front of the about window, and active
        self.assertEqual(self.open_about(), about, "no second about window")
        self.wait_active(about)
        stacking = s.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")  # bottom to top
        self.assertGreater(stacking.index(hex(about)), stacking.index(hex(window)), stacking)
        self.click_ok(about)

    def test_a_main_window_opened_afterwards_answers(self):
        s = self.s
        about = self.open_about()
        s.choose_open()  # the tray still answers
        s.click_in_main(110, 168)
        s.wait_clipboard("\u00e0")
        self.assertTrue(s.windows(name=ABOUT_TITLE))
        self.click_ok(about)


if __name__ == "__main__":
    import unittest
    unittest.main()
