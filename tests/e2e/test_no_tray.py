"""No tray at all: the main window shows at start and closing it ends the program; a
tray that comes later gets the icon, and closing hides again."""

import time

from harness import MAIN_TITLE, XfceSession, ZinpodTestCase, wait_for
from tray_menu import keys_to


class NoTrayTest(ZinpodTestCase):
    def start_without_tray(self, s):
        s.start_zinpod(wait_docked=False)
        return wait_for(lambda: s.main_window(), timeout=8, what="the main window shown at start")

    def assert_closing_hides(self, s, window):
        s.close_window(window)
        wait_for(lambda: not s.main_window(), what="the window hidden")
        self.assertIsNone(s.zinpod.poll(), "closing only hides")

    def test_the_window_shows_and_closing_it_ends_the_program(self):
        s = self.session(tray=False)
        window = self.start_without_tray(s)
        self.assertEqual(s.window_icon_sizes(window), {"48 x 48", "256 x 256"})
        self.assertEqual(s.run_zinpod(), 0, "a second start ends at once")
        self.assertEqual(s.windows(name=MAIN_TITLE), [window], "and shows nothing")
        s.click_in_main(443, 168)  # the accent row's ç
        s.wait_clipboard("\u00e7")
        s.close_window(window)
        self.assertEqual(s.zinpod.wait(timeout=5), 0)

    def test_minimised_without_a_tray_it_comes_straight_back(self):
        s = self.session(tray=False)
        window = self.start_without_tray(s)
        with s.map_notices(window) as notices:
            s.xdotool("windowminimize", str(window))
            wait_for(lambda: notices.read()[-2:] == ["unmapped", "mapped"], what="the window minimised and back")
        self.assertTrue(s.is_viewable(window))
        self.assertIn("Normal", s.x("xprop", "-id", str(window), "WM_STATE"))
        self.assertIsNone(s.zinpod.poll())

    def test_a_tray_started_later_docks_the_icon_and_closing_then_hides(self):
        s = self.session(tray=False)
        window = self.start_without_tray(s)
        s.start_tray()
        wait_for(lambda: s.docked_icons(), what="the icon docked in the late tray")
        self.assert_closing_hides(s, window)
        s.open_tray_menu()
        s.key(*keys_to("끝내기"), "Return")
        self.assertEqual(s.zinpod.wait(timeout=5), 0)

    def test_a_panel_started_later_hosts_the_item_and_closing_then_hides(self):
        s = XfceSession(panel=False)
        s.__enter__()
        self.addCleanup(s.__exit__, None, None, None)
        window = self.start_without_tray(s)
        s.start_panel()
        wait_for(lambda: s.zinpod_item(), what="the item registered with the late panel")
        time.sleep(0.5)
        self.assertEqual(s.docked_icons(), [], "the item alone, no XEmbed icon beside it")
        self.assert_closing_hides(s, window)
        s.click_at(*s.item_centre())
        wait_for(lambda: s.menu_windows(), what="the menu from the panel's item")
        s.key("Escape")


if __name__ == "__main__":
    import unittest
    unittest.main()
