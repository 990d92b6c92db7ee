"""The tray icon and its menu on a real XEmbed tray: opening the menu at the pointer,
quick copies, opening, closing and quitting, and a tray host that comes back."""

import time

from harness import ZinpodTestCase, wait_for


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
        s.key(*["Down"] * 9, "Right", *["Down"] * 15, "Return")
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
        s.key("Up", "Return")  # 끝내기
        self.assertEqual(s.zinpod.wait(timeout=5), 0)
        wait_for(lambda: not s.docked_icons(), what="the icon gone")

    def test_the_icon_comes_back_each_time_the_tray_host_does(self):
        s = self.s
        for _ in range(20):
            s.stop_tray()
            s.start_tray()
            wait_for(lambda: len(s.docked_icons()) == 1, what="the icon docked again")
        self.assertIsNone(s.zinpod.poll())
        s.open_tray_menu()  # the icon of the last dock takes the clicks
        s.key("Escape")


if __name__ == "__main__":
    import unittest
    unittest.main()
