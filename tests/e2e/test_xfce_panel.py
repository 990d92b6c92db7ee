"""XFCE's panel: its tray hosts Zinpod as a StatusNotifierItem on a private session
bus and draws the menu the item exports, dunst shows the balloon."""

import re
import time

from gi.repository import Gio, GLib

from harness import MAIN_TITLE, XfceSession, ZinpodTestCase, wait_for
from tray_menu import SEPARATOR, SUBMENUS, TOP_LEVEL, keys_to, keys_within

BALLOON_TITLE = "진포드 V2.0"
BALLOON_TEXT = "유니코드 문자와 이모티콘 입력을 도와드립니다."


def exported_menu(s):
    """The item's menu as a tray reads it from the bus: each entry's label as it shows
    (the protocol marks an access key with "_", and writes "__" for the character) or
    SEPARATOR, with the entries of its submenu."""
    bus = Gio.DBusConnection.new_for_address_sync(
        s.bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    try:
        call = lambda path, interface, method, arguments: bus.call_sync(
            s.zinpod_item().split("/")[0], path, interface, method, arguments, None, Gio.DBusCallFlags.NONE,
            2000, None).unpack()
        path = call("/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                    GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")))[0]
        root = call(path, "com.canonical.dbusmenu", "GetLayout", GLib.Variant("(iias)", (0, -1, [])))[1]
    finally:
        bus.close_sync(None)

    def label(properties):
        if properties.get("type") == "separator":
            return SEPARATOR
        return re.sub(r"_(_?)", r"\1", properties["label"])

    def entries(node):
        return [(label(child[1]), entries(child)) for child in node[2]]
    return entries(root)


class XfcePanelTest(ZinpodTestCase):
    def setUp(self):
        self.s = self.session_of(XfceSession())
        self.s.start_zinpod(wait_docked=False)
        self.centre = self.s.item_centre()

    def session_of(self, session):
        session.__enter__()
        self.addCleanup(session.__exit__, None, None, None)
        return session

    def near_the_icon(self, window):
        x, y, _, _ = self.s.geometry(window)
        return abs(x - self.centre[0]) < 60 and abs(y - self.centre[1]) < 60

    def test_the_balloon_is_a_notification_and_the_icon_stays_zinpods(self):
        s = self.s
        notes = wait_for(lambda: s.notifications(), what="the balloon's notification")
        strings = [string for string, _, _ in notes[0] if string]
        self.assertEqual(strings[:4], ["Zinpod", "com.sorvelan.Zinpod", BALLOON_TITLE, BALLOON_TEXT])
        self.assertEqual(notes[0][-1][2], "10000", "ten seconds")
        self.assertEqual(len(notes), 1)
        # While the notification shows, the item keeps its own picture and status.
        self.assertIn('string "Active"', s.item_property("Status"))
        self.assertIn('string ""', s.item_property("AttentionIconName"))
        self.assertIn("int32 48", s.item_property("IconPixmap"))
        self.assertEqual(s.windows(name=MAIN_TITLE), [], "no window at start")

    def test_left_click_opens_the_menu_at_the_icon_and_a_quick_copy_reaches_the_clipboard(self):
        s = self.s
        s.click_at(*self.centre)
        menu = wait_for(lambda: s.menu_windows(), what="Zinpod's menu")[0]
        self.assertTrue(self.near_the_icon(menu), f"menu at {s.geometry(menu)}, icon at {self.centre}")
        s.key(*keys_to("특수 기호", "Θ"), "Return")
        s.wait_clipboard("\u03b8")
        self.assertIsNone(s.main_window(), "a quick copy leaves the window hidden")

    def test_right_click_shows_the_panels_own_menu_of_the_items_and_they_work(self):
        s = self.s
        s.click_at(*self.centre, button=3)
        menu = wait_for(lambda: s.host_menu_windows(), what="the panel's menu")[0]
        self.assertTrue(self.near_the_icon(menu), f"menu at {s.geometry(menu)}, icon at {self.centre}")
        s.key(*keys_to("특수 기호"), "Right")
        wait_for(lambda: len(s.host_menu_windows()) == 2, what="the submenu open beside the menu")
        s.key(*keys_within("특수 기호", "Θ"), "Return")
        s.wait_clipboard("\u03b8")
        s.click_at(*self.centre, button=3)
        wait_for(lambda: s.host_menu_windows(), what="the panel's menu again")
        s.key(*keys_to("열기"), "Return")
        window = wait_for(lambda: s.main_window(), what="the main window")
        self.assertEqual(s.window_icon_sizes(window), {"48 x 48", "256 x 256"})
        s.key("alt+F4")
        wait_for(lambda: not s.main_window(), what="the window hidden")
        self.assertIsNone(s.zinpod.poll(), "with a tray, closing only hides")

    def test_the_exported_menu_holds_the_items_the_tests_walk_in_their_order(self):
        top = exported_menu(self.s)
        self.assertEqual([label for label, _ in top], TOP_LEVEL)
        for text, items in SUBMENUS.items():
            with self.subTest(submenu=text):
                submenu = next(entries for label, entries in top if label == text)
                self.assertEqual([label for label, _ in submenu], items)

    def test_the_item_comes_back_when_the_panel_does(self):
        s = self.s
        s.stop_panel()
        s.start_panel()
        wait_for(lambda: s.zinpod_item(), what="the item registered again")
        time.sleep(0.5)
        self.assertEqual(len([i for i in s.registered_items() if "StatusNotifierItem" in i]), 1,
                         "one item, not one of ours and one of Qt's")
        self.assertEqual(s.docked_icons(), [], "and no XEmbed icon beside it")
        self.assertIsNone(s.zinpod.poll())


if __name__ == "__main__":
    import unittest
    unittest.main()
