"""The Windows installer under Wine: a silent install into Program Files with a
Start-menu shortcut and an Add/Remove Programs entry, the installed program docks
its icon, and a silent uninstall leaves nothing behind."""

import os

from wine import WineTestCase, wait_for

INSTALLER = os.environ.get("ZINPOD_INSTALLER", "")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zinpod"
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Zinpod.lnk"
INSTALL_DIR = r"C:\Program Files\Zinpod"
# What Wine and the uninstaller's own copy of itself may leave in these places.
SCRATCH = ("windows/temp/", "users/", "windows/logs/", "windows/system.reg", "windows/user.reg")


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        found.update(os.path.relpath(os.path.join(folder, name), root).lower() for name in names)
    return {f for f in found if not f.startswith(SCRATCH)}


class InstallerTest(WineTestCase):
    def test_silent_install_run_and_silent_uninstall(self):
        self.assertTrue(os.path.exists(INSTALLER), INSTALLER)
        s = self.session()
        drive_c = s.c_path("C:\\")
        before = files_under(drive_c)
        installed = s.c_path(INSTALL_DIR)

        self.assertEqual(s.wine("wine", INSTALLER, "/S", timeout=120).returncode, 0)
        for name in ("zinpod.exe", "Qt6Widgets.dll", "platforms/qwindows.dll", "uninstall.exe"):
            self.assertTrue(os.path.exists(os.path.join(installed, name)), name)
        self.assertTrue(os.path.exists(s.c_path(SHORTCUT)))
        entry = s.wine("wine", "reg", "query", UNINSTALL_KEY).stdout
        for name, value in (("DisplayName", "Zinpod"), ("DisplayVersion", "2.0.0.20"),
                            ("Publisher", "Sorvelan")):
            self.assertRegex(entry, rf"{name}\s+REG_SZ\s+{value}\s")

        s.start_zinpod(program=os.path.join(installed, "zinpod.exe"))
        self.assertEqual(len(s.docked_icons()), 1)
        uninstaller = os.path.join(installed, "uninstall.exe")
        # "_?=" keeps the uninstaller in place, so its exit code can be seen; it takes
        # the folder unquoted, so in its short form.
        refused = s.wine("wine", uninstaller, "/S", r"_?=C:\PROGRA~1\Zinpod", timeout=60)
        self.assertEqual(refused.returncode, 2, "a running Zinpod keeps the uninstaller out")
        self.assertTrue(os.path.exists(os.path.join(installed, "zinpod.exe")))
        s.open_tray_menu()
        s.key("Up", "Return")  # 끝내기
        self.assertEqual(s.zinpod.wait(timeout=15), 0)

        # The uninstaller runs on as a copy of itself in the temporary folder.
        self.assertEqual(s.wine("wine", uninstaller, "/S", timeout=60).returncode, 0)
        wait_for(lambda: not os.path.exists(installed), timeout=60, what="the program folder removed")
        self.assertFalse(os.path.exists(s.c_path(SHORTCUT)))
        self.assertNotEqual(s.wine("wine", "reg", "query", UNINSTALL_KEY).returncode, 0)
        self.assertEqual(files_under(drive_c) - before, set())


if __name__ == "__main__":
    import unittest
    unittest.main()
