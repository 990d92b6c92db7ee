"""Zinpod on a Wayland desktop: sway with XWayland, waybar's tray and dunst. The
program runs through XWayland; what it copies must reach the Wayland program that
has the focus (foot), the way a user pastes there."""

import unittest

from harness import wait_for
from sway_session import SwaySession, missing_programs

SUMMARY = "진포드 V2.0"


class SwayDesktop(unittest.TestCase):
    def setUp(self):
        missing = missing_programs()
        if missing:
            self.skipTest("not installed: " + ", ".join(missing))
        self.s = SwaySession().__enter__()
        self.addCleanup(self.s.__exit__, None, None, None)
        self.s.start_foot()
        before = self.s.tray_icons()
        self.s.start_zinpod()
        self.icon = self.s.wait_tray_icon(before)

    def open_menu(self, button=1):
        return self.s.open_menu(self.icon, button)

    def open_main_window(self):
        self.s.open_main_window(self.icon)

    def test_the_icon_shows_on_the_bar_and_the_balloon_arrives_as_a_notification(self):
        x, y, w, h = self.icon
        self.assertTrue(16 <= w <= 24 and 16 <= h <= 24, self.icon)
        wait_for(lambda: any(summary == SUMMARY for summary, _ in self.s.notifications()),
                 what="the balloon at dunst")

    def test_a_left_click_opens_the_menu_next_to_the_icon(self):
        x, y, w, h = self.icon
        centre_x, centre_y = x + w // 2, y + h // 2
        left, top, width, height = self.open_menu()
        distance_x = max(left - centre_x, 0, centre_x - (left + width))
        distance_y = max(top - centre_y, 0, centre_y - (top + height))
        self.assertLessEqual(max(distance_x, distance_y), 40,
                             f"menu at {(left, top, width, height)}, icon at {self.icon}")

    def test_a_right_click_opens_the_menu_the_bar_draws_next_to_the_icon(self):
        # waybar draws the menu that Zinpod offers over the bus as a Wayland popup of
        # its own, out of sight of X: it shows as new pixels below the icon.
        x, y, w, h = self.icon
        below = (x + w - 150, y + h + 10, 150, 40)
        before = self.s.screenshot(*below)
        changed = lambda: sum(a != b for row, old in zip(self.s.screenshot(*below), before)
                              for a, b in zip(row, old)) / (150 * 40)
        self.s.click_at(x + w // 2, y + h // 2, button=3)
        wait_for(lambda: changed() > 0.5, what="a menu below the icon")

    def test_a_quick_copy_reaches_the_focused_wayland_program(self):
        self.s.set_wayland_clipboard("before")
        self.s.quick_copy_star(self.icon)
        self.s.wait_wayland_clipboard("★")
        self.assertEqual(self.s.focused(), "foot")
        # Another program's copy takes over; ours gives way.
        self.s.set_wayland_clipboard("after")
        self.s.quick_copy_star(self.icon)
        self.s.wait_wayland_clipboard("★")

    def focus(self, criteria, name):
        self.s.swaymsg(criteria, "focus")
        wait_for(lambda: self.s.focused() == name, what=name + " focused")

    def test_the_box_copies_and_pastes_with_wayland_programs(self):
        self.open_main_window()
        self.s.run("xdotool", "type", "--delay", "30", "a")
        self.s.wait_wayland_clipboard("a")
        self.focus("[app_id=foot]", "foot")
        self.assertEqual(self.s.wayland_clipboard(), "a")
        self.s.quick_copy_star(self.icon)
        self.s.wait_wayland_clipboard("★")
        # Pasted back into the box: a read through XWayland would wait for our own answer.
        self.focus("[class=Zinpod]", "Zinpod")
        self.s.key("ctrl+v")
        self.s.wait_wayland_clipboard("a★", timeout=3)
        # A Wayland program's copy, pasted into the box.
        self.s.set_wayland_clipboard("b")
        self.s.key("ctrl+v")
        self.s.wait_wayland_clipboard("a★b")

if __name__ == "__main__":
    unittest.main()
