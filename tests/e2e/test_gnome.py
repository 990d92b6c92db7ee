"""Zinpod on GNOME (Wayland; 43 on Debian 12, 48 on Debian 13), in a private session of
its own: with the AppIndicator extension, which hosts the item in the top bar and
draws its menu, and without it, where there is no tray at all. Zinpod runs through
XWayland; what it copies must reach a focused native Wayland program and a focused X
program, as a user pastes there with Ctrl+V. Keys and clicks reach the compositor as
a user's devices do (mutter's remote-desktop input)."""

import time
import unittest

from gnome_session import GnomeSession, missing_programs
from harness import MAIN_TITLE, wait_for
from tray_menu import SEPARATOR, TOP_LEVEL

SUMMARY = "진포드 V2.0"
BODY = "유니코드 문자와 이모티콘 입력을 도와드립니다."
# The shell's menu labels its separators with nothing.
SHOWN_TOP_LEVEL = ["" if text is SEPARATOR else text for text in TOP_LEVEL]


class GnomeTestCase(unittest.TestCase):
    appindicator = True

    def setUp(self):
        missing = missing_programs()
        if missing:
            self.skipTest("not installed: " + ", ".join(missing))
        self.s = GnomeSession(appindicator=self.appindicator).__enter__()
        self.addCleanup(self.s.__exit__, None, None, None)
        # The X program first, so that the Wayland one has the focus when Zinpod starts.
        self.x_window = self.s.start_paste_client("x11", "X entry")
        self.wayland_window = self.s.start_paste_client("wayland", "Wayland entry")

    def assert_pastes(self, expected, windows):
        for window in windows:
            self.s.activate(window.name)
            self.assertEqual(self.s.paste_into(window), expected, f"Ctrl+V into {window.name}")


class GnomeWithAppIndicator(GnomeTestCase):
    def setUp(self):
        super().setUp()
        self.s.start_zinpod()
        self.icon = wait_for(lambda: (self.s.zinpod_indicator() or {}).get("items") and self.s.zinpod_indicator(),
                             timeout=15, what="Zinpod's icon in the top bar with its menu")

    def click_icon(self, button=1, clicks=1):
        self.s.click_at(int(self.icon["x"] + self.icon["width"] / 2), int(self.icon["y"] + self.icon["height"] / 2),
                        button=button, clicks=clicks)

    def open_menu(self, button=1):
        self.click_icon(button)
        # Just opened, the menu may not be placed yet: its geometry reads as null.
        return wait_for(lambda: (menu := self.s.open_menu()) and None not in menu.values() and menu,
                        what="the menu the shell draws, placed")

    def quick_copy(self, button, *labels):
        self.open_menu(button)
        self.s.choose(*labels)
        wait_for(lambda: not self.s.open_menu(), what="the menu closed")

    def test_the_item_is_hosted_in_the_top_bar_and_the_balloon_is_a_notification(self):
        items = self.s.watcher_property("RegisteredStatusNotifierItems")
        self.assertTrue(any(i.startswith(f"org.kde.StatusNotifierItem-{self.s.zinpod.pid}-") for i in items), items)
        self.assertEqual(self.icon["y"], 0, self.icon)
        self.assertTrue(16 <= self.icon["height"] <= 48, self.icon)
        self.assertIsNotNone(self.s.notification_service(), "GNOME's own notification service")
        wait_for(lambda: [SUMMARY, BODY] in self.s.notifications(), what="the balloon in the message tray")
        self.assertEqual(self.s.x_windows("zinpod"), [], "no window and no menu of Zinpod's own")

    def test_either_button_opens_the_menu_the_shell_draws_below_the_icon(self):
        for button in (1, 3):
            with self.subTest(button=button):
                menu = self.open_menu(button)
                self.assertEqual(menu["items"], SHOWN_TOP_LEVEL)
                self.assertEqual(menu["y"], self.icon["y"] + self.icon["height"], menu)
                self.assertLess(menu["x"], self.icon["x"] + self.icon["width"], menu)
                self.assertGreater(menu["x"] + menu["width"], self.icon["x"], menu)
                self.assertEqual(self.s.x_windows("zinpod"), [], "no menu of Zinpod's own beside it")
                # A click anywhere else closes it, and runs nothing.
                self.s.click_at(self.icon["x"] - 300, 400)
                wait_for(lambda: not self.s.open_menu(), what="the menu closed by a click elsewhere")
                self.assertEqual(self.s.focused_window()[0], "Wayland entry")

    def test_a_double_click_opens_no_menu_the_keyboard_cannot_reach(self):
        self.click_icon(clicks=2)
        # The extension asks the item to activate; whatever Zinpod then opens shows well within this.
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            self.assertEqual(self.s.x_windows("zinpod"), [], "an XWayland menu of Zinpod's own, which no key reaches")
        self.assertIsNone(self.s.zinpod.poll())

    def test_the_keyboard_drives_the_menu(self):
        self.open_menu()
        self.s.key("Down")
        wait_for(lambda: self.s.focus_label() == "진포드 V2.0", what="the first item highlighted")
        self.s.key("Down")  # over the separator
        wait_for(lambda: self.s.focus_label() == "이모티콘 사이트", what="the next item highlighted")
        self.s.key("Up")
        wait_for(lambda: self.s.focus_label() == "진포드 V2.0", what="back up")
        self.s.key("Escape")
        wait_for(lambda: not self.s.open_menu(), what="Escape closing the menu")
        self.assertEqual(self.s.focused_window()[0], "Wayland entry", "the focus back where it was")
        self.assertEqual(self.s.x_windows("zinpod"), [], "and nothing opened")

    def test_a_quick_copy_pastes_into_wayland_and_x_programs(self):
        # (button, item path, what it copies, the window focused when copying)
        cases = [(1, ("특수 기호", "★"), "★", self.wayland_window),
                 (3, ("라틴어 대문자", "ÇÃO"), "ÇÃO", self.x_window),
                 (1, ("라틴어 소문자", "ções"), "ções", self.x_window),
                 (3, ("특수 기호", "【 "), "【 ", self.wayland_window)]
        for button, labels, expected, focused in cases:
            with self.subTest(labels=labels, focused=focused.name):
                self.s.activate(focused.name)
                self.quick_copy(button, *labels)
                self.assertEqual(self.s.focused_window()[0], focused.name, "the focus stays where it was")
                self.assert_pastes(expected, [focused, self.x_window, self.wayland_window])

    def test_the_box_copies_every_change_for_wayland_and_x_programs(self):
        self.open_menu()
        self.s.choose("열기")
        self.s.wait_focused(MAIN_TITLE)
        self.s.key("a")
        self.assert_pastes("a", [self.wayland_window, self.x_window])
        # A quick copy in between, then the next change copies the whole box again.
        self.quick_copy(1, "특수 기호", "★")
        self.assert_pastes("★", [self.wayland_window])
        self.s.click_in_box(MAIN_TITLE)
        self.s.key("a")
        self.assert_pastes("aa", [self.x_window, self.wayland_window])

    def test_열기_shows_the_window_again_where_it_was_after_closing(self):
        # mutter 48 holds each newly mapped window iconic until its frame is made.
        places = []
        for box_text in ("a", "aa"):
            self.open_menu()
            self.s.choose("열기")
            self.s.wait_focused(MAIN_TITLE)
            places += self.s.x_windows("zinpod")
            self.s.key("a")
            self.assert_pastes(box_text, [self.wayland_window])
            self.s.activate(MAIN_TITLE)
            self.s.key("alt+F4")
            wait_for(lambda: not self.s.x_windows("zinpod"), what="the window hidden")
        self.assertEqual(places[0], places[1])
        self.assertIsNone(self.s.zinpod.poll())

    def test_끝내기_ends_the_program_with_code_0(self):
        self.open_menu(3)
        self.s.choose("끝내기")
        self.assertEqual(self.s.zinpod.wait(timeout=5), 0)
        wait_for(lambda: not self.s.zinpod_indicator(), what="the icon gone from the top bar")


class GnomeWithoutTray(GnomeTestCase):
    appindicator = False

    def test_the_window_shows_at_start_and_closing_it_ends_the_program(self):
        self.assertIsNone(self.s.watcher_property("IsStatusNotifierHostRegistered"), "no tray at all")
        self.s.start_zinpod()
        self.s.wait_focused(MAIN_TITLE, timeout=3)  # shown at start
        self.assertEqual([w[0] for w in self.s.x_windows("zinpod")], [MAIN_TITLE])
        self.s.key("a")
        self.assert_pastes("a", [self.wayland_window, self.x_window])
        self.s.activate(MAIN_TITLE)
        self.s.key("alt+F4")
        self.assertEqual(self.s.zinpod.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
