"""Zinpod on a Wayland desktop: sway with XWayland, waybar's tray and dunst. The
program runs through XWayland; what it copies must reach the Wayland program that
has the focus (foot), the way a user pastes there."""

import time
import unittest

from harness import wait_for
from paste_client import PasteClient
from sway_session import HEIGHT, WIDTH, SwaySession, missing_programs

SUMMARY = "진포드 V2.0"


class SwayTestCase(unittest.TestCase):
    def start_session(self):
        missing = missing_programs()
        if missing:
            self.skipTest("not installed: " + ", ".join(missing))
        self.s = SwaySession().__enter__()
        self.addCleanup(self.s.__exit__, None, None, None)

    def start_zinpod(self):
        before = self.s.tray_icons()
        self.s.start_zinpod()
        self.icon = self.s.wait_tray_icon(before)


class SwayDesktop(SwayTestCase):
    def setUp(self):
        self.start_session()
        self.s.start_foot()
        self.start_zinpod()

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

    def test_either_button_opens_the_bars_menu_at_the_icon_and_a_click_elsewhere_closes_it(self):
        x, y, w, h = self.icon
        for button in (1, 3):
            with self.subTest(button=button):
                left, top, width, height = self.open_menu(button)
                self.assertLessEqual(abs(left + width - (x + w)), 40, f"menu at {(left, top, width, height)}")
                self.assertLessEqual(top, y + h + 10, "the menu opens at the bar, not further down")
                self.assertEqual(self.s.zinpod_menus(), [], "a menu of Zinpod's own, which takes no keys here")
                self.s.click_at(WIDTH // 2, HEIGHT // 2)  # on foot, a Wayland window
                wait_for(lambda: self.s.menu_box(self.s.menu_closed) is None, what="the menu closed")
                self.assertEqual(self.s.focused(), "foot")

    def test_a_click_call_is_refused_so_that_the_host_draws_the_menu(self):
        # Plasma calls Activate first and draws the exported menu only when that fails;
        # a menu of Zinpod's own would be an XWayland window that takes no keys here.
        self.assertEqual(self.s.activate_item(self.s.zinpod.pid), "", "Activate answered as handled")
        time.sleep(1)
        self.assertEqual(self.s.zinpod_menus(), [])

    def test_a_quick_copy_reaches_the_focused_wayland_program(self):
        self.s.set_wayland_clipboard("before")
        self.s.quick_copy_star(self.icon)
        self.s.wait_wayland_clipboard("★")
        # sway 1.7 gives the focus back to foot once the bar's menu closes; 1.10 leaves
        # it on the workspace, with no window, and the user clicks back into foot.
        if self.s.focused() is None:
            self.s.click_at(WIDTH // 2, HEIGHT // 2)
            wait_for(lambda: self.s.focused() is not None, what="a window focused by the click")
        self.assertEqual(self.s.focused(), "foot")
        self.assertEqual(self.s.wayland_clipboard(), "★")
        # Another program's copy takes over; ours gives way.
        self.s.set_wayland_clipboard("after")
        self.s.quick_copy_star(self.icon)
        self.s.wait_wayland_clipboard("★")

    def focus(self, criteria, name):
        self.s.swaymsg(criteria, "focus")
        wait_for(lambda: self.s.focused() == name, what=name + " focused")

    def test_the_box_copies_and_pastes_with_wayland_programs(self):
        self.open_main_window()
        self.s.type_text("a")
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


# Where the focus is when a copy is made, and how it is made; after each copy a
# Wayland and an X program paste it. The copies: a quick copy of 특수 기호's item
# (its text), typing into the box (its auto-copy of the whole text), the
# box's own copy (Ctrl+C, and its menu's 복사), and another program's copy
# (Ctrl+C in its entry).
WAYLAND, X = "paste-wayland", "paste-x11"
STAR, PHONE, SECTION = "★", "☎", "§"
FOCUS_ORDERS = {
    "Wayland, X, Wayland": [(WAYLAND, "quick", STAR), (X, "quick", PHONE), (WAYLAND, "quick", SECTION)],
    "X, Wayland, X": [(X, "quick", STAR), (WAYLAND, "quick", PHONE), (X, "quick", SECTION)],
    "Zinpod's own window between": [(WAYLAND, "quick", STAR), ("Zinpod", "type", "a"), (X, "quick", PHONE),
                                    ("Zinpod", "type", "b"), (WAYLAND, "quick", SECTION),
                                    ("Zinpod", "box copy", None), (WAYLAND, "quick", PHONE),
                                    ("Zinpod", "box menu copy", None), (X, "quick", STAR)],
    "another program's copy between": [(WAYLAND, "quick", STAR), (X, "program", "from X"), (X, "quick", PHONE),
                                       (WAYLAND, "program", "from Wayland"), (X, "quick", SECTION),
                                       (X, "program", "X again"), (WAYLAND, "quick", STAR)],
}


class SwayFocusOrders(SwayTestCase):
    """Each copy is what the next paste gives, in a GTK window on Wayland and one
    through XWayland, whatever had the focus."""

    def setUp(self):
        self.start_session()
        self.clients = {}
        for backend, name in (("wayland", WAYLAND), ("x11", X)):
            self.clients[name] = PasteClient(backend, name, self.s.env)
            self.addCleanup(self.clients[name].close)
        wait_for(lambda: {WAYLAND, X} <= set(self.s.window_names()), what="both windows")
        # Left of where the bar's menus open, which are found by what they change on the screen.
        for criteria, top in ((f"[app_id=^{WAYLAND}$]", 60), (f"[class=^{X}$]", 200)):
            self.s.swaymsg(criteria, f"move position 20 {top}")
        self.box_text = ""
        self.start_zinpod()
        # The balloon would cover the menu.
        wait_for(lambda: self.s.notifications(), what="the balloon at dunst")

    def focus(self, name):
        criteria = f"[class=^{name}$]" if name in (X, "Zinpod") else f"[app_id=^{name}$]"
        self.s.swaymsg(criteria, "focus")
        wait_for(lambda: self.s.focused() == name, what=name + " focused")

    def copy(self, how, what):
        """Makes the copy; gives the text it copies."""
        if how == "quick":
            self.s.choose(self.icon, "특수 기호", what)
            return what
        if how == "type":
            self.s.type_text(what)
            return self.box_text + what
        if how == "box copy":
            self.s.key("ctrl+c")
            return self.box_text
        if how == "box menu copy":
            # The box's own menu, an X window of ours that closes as the copy is made.
            self.s.click_in_main(100, 80, button=3)
            wait_for(self.s.zinpod_menus, what="the box's menu")
            self.s.key("Down", "Return")  # 복사
            return self.box_text
        # Typed into the program's entry, then copied there.
        client = self.clients[self.s.focused()]
        client.clear()
        self.s.type_text(what)
        wait_for(lambda: client.entry() == what, what=f"{what!r} typed into {client.name}")
        if client.name == WAYLAND:
            return client.copy()  # see pasted()
        self.s.key("ctrl+a", "ctrl+c")
        return what

    def pasted(self, name):
        """What the window `name` pastes once it has the focus: a real Ctrl+V into
        the X window's entry; GTK on Wayland takes no Ctrl keys from a virtual
        keyboard (wtype), so that window asks the clipboard itself."""
        self.focus(name)
        client = self.clients[name]
        if name == WAYLAND:
            return client.clipboard()
        client.clear()
        self.s.key("ctrl+v")
        return wait_for(client.entry, timeout=3, what=f"a paste into {name}")

    def test_every_copy_is_what_the_next_paste_gives(self):
        for order, steps in FOCUS_ORDERS.items():
            with self.subTest(order):
                for step, (focus, how, what) in enumerate(steps):
                    if focus == "Zinpod" and not self.s.x_windows("Zinpod"):
                        self.s.open_main_window(self.icon)
                    self.focus(focus)
                    expected = self.copy(how, what)
                    if how == "type":
                        self.box_text = expected
                    # The copy has been made once the seat holds it.
                    self.s.wait_wayland_clipboard(expected)
                    for name in (WAYLAND, X):
                        self.assertEqual(self.pasted(name), expected, f"{order}, step {step + 1}, {name}")

if __name__ == "__main__":
    unittest.main()
