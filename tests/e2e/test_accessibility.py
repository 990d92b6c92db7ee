"""What a screen reader finds in the main window: the accessibility tree read over
AT-SPI from the running program, on the program's own X session and session bus."""

import json
import os
import subprocess
import sys

import gi

from harness import MAIN_TITLE, ZinpodTestCase, wait_for
from session_bus import SessionBus
from tray_menu import keys_to

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

Role = Atspi.Role

READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_tree.py")
BROOM = "입력상자 비우기"
LINKS = ["소르벨란닷컴", "Update", "움직이는 GIF 애니메이션 모음 바로가기", "이모티콘 관련 링크"]
# Character buttons by caption, with the hint where the button has one.
CHARACTERS = [("★", ""), ("òó", ""), ("\u032c", ""), ("\uf005", ""), ("\u2126", "오옴 (Ohm)"),
              ("₩", "원 (Won)"), ("¶", "단락 (Pilcrow)"), ("à", "")]


class AccessibilityTest(ZinpodTestCase):
    def setUp(self):
        self.s = self.session()
        bus = SessionBus(self.s)
        self.addCleanup(bus.close)
        bus.start_accessibility()
        self.s.start_zinpod()
        self.s.choose_open()

    def reader(self, *argv):
        return subprocess.run([sys.executable, READER, str(self.s.zinpod.pid), *map(str, argv)],
                              env=self.s.env, capture_output=True, text=True, timeout=60)

    def tree(self, complete=lambda nodes: any(node["role"] == Role.PAGE_TAB_LIST for node in nodes)):
        nodes = [json.loads(line) for line in self.reader().stdout.splitlines()]
        return nodes if complete(nodes) else None

    def test_controls_have_names_roles_and_actions(self):
        nodes = wait_for(self.tree, timeout=20, what="the window's accessibility tree")
        find = lambda role, name: [node for node in nodes if node["role"] == role and node["name"] == name]

        self.assertEqual([(node["role"], node["name"]) for node in nodes if node["depth"] == 1],
                         [(Role.FRAME, MAIN_TITLE)])
        box = find(Role.TEXT, "입력상자")
        self.assertEqual(len(box), 1)
        self.assertTrue(box[0]["focusable"])
        brooms = find(Role.PUSH_BUTTON, BROOM)
        self.assertEqual(len(brooms), 3)
        self.assertTrue(all("Press" in broom["actions"] for broom in brooms))
        for name in LINKS:
            with self.subTest(link=name):
                link = find(Role.LINK, name)
                self.assertEqual(len(link), 1)
                self.assertIn("Press", link[0]["actions"])
        for caption, hint in CHARACTERS:
            with self.subTest(caption=caption):
                buttons = find(Role.PUSH_BUTTON, caption)
                self.assertTrue(buttons)
                self.assertEqual({button["description"] for button in buttons}, {hint})
        # Whatever a user can act on is named: 126 character buttons, the accent row
        # and its toggle, the brooms, links, tabs, lists and their entries.
        acting = [node for node in nodes
                  if set(node["actions"]) - {"SetFocus"} and node["role"] != Role.SCROLL_BAR]
        self.assertGreater(len(acting), 150)
        self.assertEqual([node for node in acting if not node["name"].strip()], [])

    def test_a_broom_pressed_by_the_screen_reader_empties_the_box(self):
        s = self.s
        s.type_text("abc")
        s.wait_clipboard("abc")
        box_text = lambda: next((node["text"] for node in self.tree() or [] if node["name"] == "입력상자"), None)
        wait_for(lambda: box_text() == "abc", what="the box's text over AT-SPI")

        self.assertEqual(self.reader(int(Role.PUSH_BUTTON), BROOM, "Press").returncode, 0)
        wait_for(lambda: box_text() == "", what="the box emptied")
        self.assertEqual(s.clipboard(), "abc")

    def test_the_about_window_is_a_dialog_with_named_controls(self):
        s = self.s
        s.open_tray_menu()
        s.key(*keys_to("진포드 V2.0"), "Return")
        nodes = wait_for(lambda: self.tree(lambda nodes: any(node["role"] == Role.DIALOG for node in nodes)),
                         timeout=20, what="the about window's accessibility tree")
        named = {(node["role"], node["name"]) for node in nodes}
        self.assertLessEqual({(Role.DIALOG, "진포드는..."), (Role.TEXT, "변경 내역"), (Role.PUSH_BUTTON, "OK")}, named)
