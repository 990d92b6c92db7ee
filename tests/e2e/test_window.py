"""What a user does in the main window, on a real X server with the real clipboard:
buttons, typing, lists, greetings, the box's menu and keys, the window options."""

import re
import subprocess

from clipboard_watch import ClipboardWatch
from harness import BINARY, ZinpodTestCase, wait_for

PAGE = (14, 221)  # the pages' client area within the window
TABS = {"얼굴": (80, 208), "미리문자": (138, 208)}


def on_page(x, y):
    return PAGE[0] + x + 14, PAGE[1] + y + 14


class WindowTest(ZinpodTestCase):
    def setUp(self):
        self.s = self.session()
        self.s.start_zinpod()
        self.window = self.s.choose_open()

    def test_buttons_and_typing_reach_the_clipboard(self):
        s = self.s
        s.click_in_main(443, 168)  # ç on the accent row
        s.wait_clipboard("\u00e7")
        s.type_text("ab")
        s.wait_clipboard("\u00e7ab")
        s.click_in_main(*on_page(235, 39))  # ★ on "일반"
        s.wait_clipboard("\u00e7ab\u2605")
        s.click_in_main(*TABS["얼굴"])
        s.click_in_main(*on_page(234, 51))  # ω on "얼굴"
        s.wait_clipboard("\u00e7ab\u2605\u03c9")

    def test_each_change_is_a_new_ownership_and_the_box_pastes_the_newest(self):
        s = self.s
        writes = ClipboardWatch(s.display)
        self.addCleanup(writes.close)
        s.type_text("abc")
        s.wait_clipboard("abc")
        self.assertEqual(writes.count(), 3, "clipboard managers see every keystroke's copy")
        s.key("shift+Insert")  # the toolkit's own paste key
        s.wait_clipboard("abcabc")
        self.assertEqual(writes.count(), 4)

    def test_a_list_entry_chosen_with_the_keyboard_goes_in(self):
        s = self.s
        s.key(*["Tab"] * 5, "Down")  # to cbArrows, then its first entry
        s.wait_clipboard("\u2190")
        s.type_text("x")  # the focus went back to the box
        s.wait_clipboard("\u2190x")

    def test_a_greeting_leaves_the_whole_template(self):
        s = self.s
        s.type_text("gone")
        s.click_in_main(*TABS["미리문자"])
        s.click_in_main(*on_page(15 + 100, 104))  # 최고예요
        s.wait_clipboard("  \u2606 \u250f\u2513\r\n\u250f\u2501\u253b\u252b\r\n"
                         "\u2523\u2501   \u2503 \ucd5c\uace0\uc608\uc694!\r\n"
                         "\u2523\u2501   \u2503\r\n\u2517\u2501\u2501\u251b\r\n")

    def test_box_menu_and_paste_keys(self):
        s = self.s
        s.click_in_main(100, 80, button=3)
        menu = wait_for(lambda: s.menu_windows(), what="the box's menu")
        s.key("Escape")
        wait_for(lambda: not s.menu_windows(), what="the menu closed")
        self.assertTrue(menu)

        s.type_text("a")
        s.set_clipboard("\ubd99\uc5ec")
        s.click_in_main(300, 60)
        s.key("ctrl+v")
        s.wait_clipboard("a\ubd99\uc5ec")

    def window_state(self):
        return self.s.x("xprop", "-id", str(self.window), "_NET_WM_STATE")

    def switch_always_on_top(self):
        self.s.click_in_main(100, 80, button=3)
        wait_for(lambda: self.s.menu_windows(), what="the box's menu")
        self.s.key("Down", "Down", "Down", "Down", "Return")  # 맨 위로

    def test_always_on_top_switches_the_same_window(self):
        s = self.s
        state = self.window_state
        self.assertNotIn("_NET_WM_STATE_ABOVE", state())
        self.switch_always_on_top()
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in state(), what="the window above the others")
        self.assertEqual(s.main_window(), self.window)

        s.key("alt+F4")
        wait_for(lambda: not s.main_window(), what="the window hidden")
        self.assertEqual(s.choose_open(), self.window)
        wait_for(lambda: "_NET_WM_STATE_ABOVE" in state(), what="still above after hiding")

        self.switch_always_on_top()
        wait_for(lambda: "_NET_WM_STATE_ABOVE" not in state(), what="a normal window again")
        self.assertEqual(s.main_window(), self.window)

    def test_the_clipboard_error_stands_above_the_window_it_blocks(self):
        s = self.s
        s.set_silent_clipboard_owner()
        error_boxes = lambda: [int(w) for w in s.x("xdotool", "search", "--onlyvisible", "--name", "^Zinpod$").split()]
        stacking = lambda: [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", s.x(
            "xprop", "-root", "_NET_CLIENT_LIST_STACKING"))]  # bottom to top
        for on_top in (False, True):
            with self.subTest(on_top=on_top):
                if on_top:
                    self.switch_always_on_top()
                    wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.window_state(), what="the window on top")
                s.key("ctrl+v")  # fails after a second: the owner never answers
                box = wait_for(error_boxes, what="the error box")[0]
                try:
                    order = wait_for(lambda: box in stacking() and stacking(), what="the error box stacked")
                    self.assertGreater(order.index(box), order.index(self.window), order)
                    self.assertIn(hex(self.window), s.x("xprop", "-id", str(box), "WM_TRANSIENT_FOR"))
                finally:
                    s.key("Return")
                    wait_for(lambda: not error_boxes(), what="the error box closed")


def motif_hints(session, window):
    """(functions, decorations) of the window's _MOTIF_WM_HINTS."""
    values = session.x("xprop", "-id", str(window), "_MOTIF_WM_HINTS").split("=")[1].split(",")
    return int(values[1], 16), int(values[2], 16)


def wm_state(session, window):
    return session.x("xprop", "-id", str(window), "WM_STATE", "_NET_WM_STATE")


class TitleBarTest(ZinpodTestCase):
    def test_the_window_asks_for_move_and_close_only(self):
        s = self.session()
        s.start_zinpod()
        functions, decorations = motif_hints(s, s.choose_open())
        self.assertEqual(functions, 0x04 | 0x20)  # move, close
        self.assertEqual(decorations, 0x02 | 0x08 | 0x10)  # border, title, menu

    # openbox offers minimising whatever the hints say.
    def test_minimised_anyway_it_goes_to_the_tray_and_comes_back_normal(self):
        s = self.session()
        s.start_zinpod()
        window = s.choose_open()
        s.type_text("keep")
        s.wait_clipboard("keep")
        s.xdotool("windowminimize", str(window))
        wait_for(lambda: not s.main_window() and "Iconic" not in wm_state(s, window),
                 what="the window hidden, not left minimised")
        # openbox is done with it (its iconify animation grabs the pointer meanwhile).
        wait_for(lambda: hex(window) not in s.x("xprop", "-root", "_NET_CLIENT_LIST"),
                 what="the window no longer managed")
        s.wait_pointer_free()
        self.assertIsNone(s.zinpod.poll())
        self.assertEqual(s.choose_open(), window)
        self.assertIn("Normal", wm_state(s, window))
        self.assertNotIn("_NET_WM_STATE_HIDDEN", wm_state(s, window))
        s.type_text("!")
        s.wait_clipboard("keep!")


class ListPopupTest(ZinpodTestCase):
    def test_the_longest_list_shows_all_its_entries_on_an_800_px_screen(self):
        s = self.session(size="1024x800")
        s.start_zinpod()
        s.choose_open()
        s.click_in_main(408 + 36, 438 + 11)  # cbShapes
        popup = wait_for(lambda: s.menu_windows(), what="the opened list")[0]
        # All 51 rows at once, within the screen less trayer's 24 px: a list that needed
        # more would be cut to the whole screen's height and scroll.
        _, y, _, height = s.geometry(popup)
        self.assertGreaterEqual(height, 51 * 14)
        self.assertGreaterEqual(y, 24)
        self.assertLessEqual(y + height, 800)
        s.key("End", "Return")
        s.wait_clipboard("\u00b0")


class VersionDataTest(ZinpodTestCase):
    def test_the_program_file_carries_its_version(self):
        dump = subprocess.run(["objcopy", "-O", "binary", "--only-section=.zinpod_version", BINARY,
                               "/dev/stdout"], capture_output=True, timeout=10).stdout
        self.assertIn("2.0.0.20\0".encode("utf-16-le"), dump)
        self.assertIn("041203B5".encode("utf-16-le"), dump)


if __name__ == "__main__":
    import unittest
    unittest.main()
