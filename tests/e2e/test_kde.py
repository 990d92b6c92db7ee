"""Zinpod on KDE Plasma's Wayland session: KWin with XWayland and Plasma's tray. The
program runs through XWayland, as it chooses by itself there; its icon stands in
Plasma's tray, its balloon is a Plasma notification, either click opens a menu at
the icon that the keyboard drives (keys go through KWin, as a user's do), and what
it copies is what the next paste gives in a focused Wayland program and in a
focused X program."""

import unittest

from harness import MAIN_TITLE, wait_for
from kde_session import PANEL_HEIGHT, KdeSession, missing_programs
from tray_menu import items, keys_within

SUMMARY = "진포드 V2.0"
BODY = "유니코드 문자와 이모티콘 입력을 도와드립니다."


class KdeDesktop(unittest.TestCase):
    def setUp(self):
        missing = missing_programs()
        if missing:
            self.skipTest("not installed: " + ", ".join(missing))
        self.s = KdeSession().__enter__()
        self.addCleanup(self.s.__exit__, None, None, None)
        self.wayland_client = self.s.start_paste_client("wayland")
        before = self.s.tray_icons()
        self.s.start_zinpod()
        self.icon = self.s.wait_tray_icon(before)

    def icon_centre(self):
        x, y, w, h = self.icon
        return x + w // 2, y + h // 2

    def menu_probe(self):
        """A patch just below the icon, right of where its tooltip shows and above where
        notifications do: a menu opened at the icon covers it."""
        x, _ = self.icon_centre()
        return x + 60, PANEL_HEIGHT, 60, 30

    def open_menu(self, button=3):
        """Clicks the icon and waits for a menu at it that takes the keys: its first item
        highlighted by a Down key. Down goes again only when the menu did not take it."""
        probe = self.menu_probe()
        before = self.s.screenshot(*probe)
        self.s.click_at(*self.icon_centre(), button=button)
        try:
            wait_for(lambda: self.s.area_changed(probe, before, share=0.5), timeout=5, what="a menu")
        except AssertionError:
            self.fail(f"no menu at the icon {self.icon} after a click of button {button}; "
                      f"Zinpod's own windows: {[self.s.x_geometry(w) for w in self.s.x_windows('zinpod')]}")
        opened = self.s.settled_screenshot(probe)
        for _ in range(3):
            self.s.key("Down")
            try:
                wait_for(lambda: self.s.area_changed(probe, opened), timeout=2, what="the first item highlighted")
                return before
            except AssertionError:
                pass
        self.fail(f"the menu opened by button {button} takes no keys")

    def choose(self, text, button=3):
        self.open_menu(button)
        self.s.key(*keys_within(text), "Return")

    def quick_copy_star(self, button=3):
        """특수 기호's ★, with the keyboard. The menu that Plasma draws fetches a
        submenu's items as it opens it: the first is chosen when they came in time, none
        when not. Up goes round to the last item from either."""
        self.open_menu(button)
        x, _ = self.icon_centre()
        submenu = (x + 150, 450, 60, 200)  # right of the menu, below the notifications
        before = self.s.screenshot(*submenu)
        self.s.key(*keys_within("특수 기호"), "Right")
        wait_for(lambda: self.s.area_changed(submenu, before), what="the submenu 특수 기호 drawn")
        symbols = items("특수 기호")
        self.s.key(*["Up"] * (len(symbols) - symbols.index("★")), "Return")

    def test_the_icon_stands_in_plasmas_tray_and_the_balloon_is_a_plasma_notification(self):
        _, _, w, h = self.icon
        self.assertTrue(8 <= w <= 24 and 8 <= h <= 24, self.icon)
        self.assertEqual(self.s.item_property("Status").split()[-1], '"Active"')
        notifications = wait_for(self.s.notifications, what="the balloon on the bus")
        self.assertEqual(notifications[0][3][0], SUMMARY)
        self.assertEqual(notifications[0][4][0], BODY)
        self.assertEqual(notifications[0][-1], ("", "", "10000"))
        self.assertEqual(self.s.owner_pid("org.freedesktop.Notifications"), self.s.plasmashell.pid)

    def test_either_click_opens_a_menu_at_the_icon_that_the_keys_drive(self):
        # With a Wayland window focused, as a user's is: only a menu that the host draws
        # itself gets the keys there.
        for button in (1, 3):
            with self.subTest(button=button):
                before = self.open_menu(button)
                self.s.key("Escape")
                wait_for(lambda: not self.s.area_changed(self.menu_probe(), before, share=0.1), timeout=5,
                         what="the menu closed by Escape")

    def test_a_quick_copy_pastes_in_wayland_and_x_programs_whichever_has_the_focus(self):
        x_client = self.s.start_paste_client("x11")
        self.s.focus(self.wayland_client)
        self.quick_copy_star()
        self.s.wait_wayland_clipboard("★")
        for client in (self.wayland_client, x_client):
            self.s.focus(client)
            self.s.paste_into(client, "★")
        # Another program's copy, then ours again, made while the X program has the focus.
        self.s.set_wayland_clipboard("before")
        self.s.focus(x_client)
        self.quick_copy_star()
        self.s.wait_wayland_clipboard("★")
        for client in (x_client, self.wayland_client):
            self.s.focus(client)
            self.s.paste_into(client, "★")

    def test_the_box_copies_each_change_for_wayland_and_x_programs(self):
        x_client = self.s.start_paste_client("x11")
        self.choose("열기")
        window = wait_for(lambda: self.s.x_windows_named(MAIN_TITLE), what="the main window shown")[0]
        wait_for(lambda: self.s.run("xdotool", "getactivewindow", check=False).strip() == window,
                 what="the main window active")
        self.s.key("a")
        self.s.wait_wayland_clipboard("a")
        for client in (self.wayland_client, x_client):
            self.s.focus(client)
            self.s.paste_into(client, "a")

    def test_quit_from_the_menu_ends_with_code_0_and_the_icon_leaves(self):
        self.choose("끝내기")
        self.assertEqual(self.s.zinpod.wait(timeout=5), 0)
        wait_for(lambda: not self.s.zinpod_item(), what="the item gone from the watcher")


if __name__ == "__main__":
    unittest.main()
