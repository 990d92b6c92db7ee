"""The tray icon and its menu on a real XEmbed tray: opening the menu at the pointer,
quick copies, opening, closing and quitting, a tray host that comes back and one that
does not; and "열기" under a window manager that keeps each new window iconic until it
has framed it."""

import time

from harness import Session, ZinpodTestCase, wait_for
from tray_menu import keys_to

# A tray host that goes may come back: the window shows once none has taken the icon
# back within a second, and a busy machine may add to that.
TRAY_RETURN_WAIT = 1.5
BUSY = 1.0


class TrayTest(ZinpodTestCase):
    def setUp(self):
        self.s = self.session()
        self.s.start_zinpod()

    def test_left_and_right_press_open_the_menu_at_the_pointer_and_a_click_outside_closes_it(self):
        s = self.s
        for button in (1, 3):
            with self.subTest(button=button):
                x, y = s.icon_centre()
                left, top, width, _ = s.geometry(s.open_tray_menu(button)[0])
                self.assertLessEqual(abs(top - y), 2, "at the pointer's height")
                self.assertTrue(left <= x <= left + width, "over the pointer")
                s.click_at(300, 400)
                wait_for(lambda: not s.menu_windows(), what="the menu closed")
        self.assertIsNone(s.main_window())

    def test_a_middle_press_does_nothing_and_a_double_click_runs_no_item(self):
        s = self.s
        x, y = s.icon_centre()
        s.xdotool("mousemove", str(x), str(y))
        s.xdotool("click", "2")
        time.sleep(0.5)
        self.assertEqual(s.menu_windows(), [], "no menu")
        s.xdotool("click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(0.5)
        self.assertIsNone(s.main_window())
        s.key("Escape")

    def test_keyboard_walk_to_a_special_symbol_copies_it(self):
        s = self.s
        s.open_tray_menu()
        s.key(*keys_to("특수 기호", "Θ"), "Return")
        s.wait_clipboard("\u03b8")
        self.assertIsNone(s.main_window(), "a quick copy leaves the window hidden")

    def test_open_close_and_quit(self):
        s = self.s
        window = s.choose_open()
        s.click_in_main(443, 168)  # the accent row's ç
        s.wait_clipboard("\u00e7")
        s.key("alt+F4")
        wait_for(lambda: not s.main_window(), what="the window hidden")
        self.assertIsNone(s.zinpod.poll(), "closing only hides")
        self.assertEqual(s.choose_open(), window, "the same window comes back")
        s.wait_clipboard("\u00e7")

        s.open_tray_menu()
        s.key(*keys_to("끝내기"), "Return")
        self.assertEqual(s.zinpod.wait(timeout=5), 0)
        wait_for(lambda: not s.docked_icons(), what="the icon gone")

    def test_the_icon_comes_back_each_time_the_tray_host_does_and_the_window_stays_hidden(self):
        s = self.s
        for restarts in (1, 20):
            with self.subTest(restarts=restarts):
                for _ in range(restarts):
                    s.stop_tray()
                    s.start_tray()
                    wait_for(lambda: len(s.docked_icons()) == 1, what="the icon docked again")
                time.sleep(TRAY_RETURN_WAIT)
                self.assertIsNone(s.main_window(), "a tray that came back leads to the window")
        self.assertIsNone(s.zinpod.poll())
        s.open_tray_menu()  # the icon of the last dock takes the clicks
        s.key("Escape")

    def test_a_tray_host_that_stays_away_shows_the_window(self):
        s = self.s
        s.stop_tray()
        started = time.monotonic()
        wait_for(s.main_window, interval=0.01, what="the main window")
        waited = time.monotonic() - started
        self.assertLess(waited, TRAY_RETURN_WAIT + BUSY / 2, f"{waited:.2f} s to the window")
        self.assertIsNone(s.zinpod.poll())


class FramingSession(Session):
    """Xvfb and trayer as in Session, with framing_wm.py for the window manager."""

    def _start_window_manager(self):
        self.start_helper("framing_wm.py")

    def start_tray(self):
        super().start_tray()
        wait_for(lambda: any(self.is_viewable(t) for t in self.tray_windows()), what="trayer framed")


class IconicUntilFramedTest(ZinpodTestCase):
    """A window manager holds each window iconic for a moment after it asks to be
    mapped, as mutter 48 does while its frame is made: no one has seen the window, so
    it is no minimise of the user's. Minimising the window once it shows still is."""

    def setUp(self):
        self.s = FramingSession().__enter__()
        self.addCleanup(self.s.__exit__, None, None, None)
        self.s.start_zinpod()

    def choose_open(self):
        s = self.s
        s.open_tray_menu()
        s.key(*keys_to("열기"), "Return")
        window = wait_for(s.main_window, what="the main window framed and shown")
        self.assertIn("Normal", s.x("xprop", "-id", str(window), "WM_STATE"))
        wait_for(lambda: s.x("xdotool", "getwindowfocus", "-f").strip() == str(window),
                 what="the keyboard focus in the window")
        return window

    def test_열기_shows_the_window_and_a_minimise_sends_it_to_the_tray(self):
        s = self.s
        window = self.choose_open()
        s.type_text("keep")
        s.wait_clipboard("keep")
        s.xdotool("windowminimize", str(window))
        wait_for(lambda: not s.main_window() and "Iconic" not in s.x("xprop", "-id", str(window), "WM_STATE"),
                 what="the window hidden, not left minimised")
        self.assertIsNone(s.zinpod.poll())
        self.assertEqual(self.choose_open(), window)
        s.type_text("!")
        s.wait_clipboard("keep!")


if __name__ == "__main__":
    import unittest
    unittest.main()
