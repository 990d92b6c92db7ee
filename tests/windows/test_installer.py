"""The Windows installer under Wine: a silent install into Program Files with a
Start-menu shortcut and an Add/Remove Programs entry, the installed program docks
its icon, the entry's uninstall command refuses while Zinpod runs and reports what
it did, an upgrade goes where the installed copy is, another folder moves the copy
there, an install before the restart keeps its files from what an uninstall left
for that restart, each refusal and failure has its own exit code, the pages show
Zinpod's name and version, and Windows older than 10 is refused."""

import filecmp
import os
import re
import shutil
import unittest

from wine import WINDOWS_DIR, WineTestCase, keys_to, wait_for

INSTALLER = os.environ.get("ZINPOD_INSTALLER", "")
RUN_COMMAND = os.environ.get("ZINPOD_RUN_COMMAND", "")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zinpod"
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Zinpod.lnk"
INSTALL_DIR = r"C:\Program Files\Zinpod"
SESSION_MANAGER = r"HKLM\System\CurrentControlSet\Control\Session Manager"
PENDING_RENAMES = (r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager",
                   "PendingFileRenameOperations")
# What Wine itself writes while it runs.
SCRATCH = ("windows/logs/", "windows/system.reg", "windows/user.reg", "windows/userdef.reg")
# The caption of the installer's message boxes; its pages' window adds a space.
MESSAGE_BOX_TITLE = "Zinpod 2.0.0.20 설치"
PAGES_TITLE = MESSAGE_BOX_TITLE + " "
# The exit codes of the installer and of the uninstaller.
DONE, CANCELLED, FILE_ERROR, REFUSED_OLD_WINDOWS, REFUSED_WHILE_RUNNING, OLD_COPY_KEPT = 0, 1, 2, 3, 4, 5


def multi_string(*strings):
    """A REG_MULTI_SZ of these strings, ended as Windows ends the list."""
    return "".join(string + "\0" for string in strings) + "\0"


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        found.update(os.path.relpath(os.path.join(folder, name), root).lower() for name in names)
    return {f for f in found if not f.startswith(SCRATCH)}


class InstallerTest(WineTestCase):
    def setUp(self):
        self.assertTrue(os.path.exists(INSTALLER), INSTALLER)
        self.s = self.session()
        self.drive_c = self.s.c_path("C:\\")
        self.before = files_under(self.drive_c)

    def install(self, *arguments):
        """Installs silently; the command line as Windows hands it on, so that a /D= with
        a space stays unquoted, as NSIS wants it. No pipe of ours goes to what the
        installer starts, which may outlive it."""
        line = " ".join([f'"{self.s.host_file_as_windows_path(INSTALLER)}"', "/S", *arguments])
        return self.s._spawn(["wine", RUN_COMMAND, line]).wait(timeout=150)

    def entry(self):
        return self.s.wine("wine", "reg", "query", UNINSTALL_KEY, check=True).stdout

    def entry_value(self, name):
        found = re.search(rf"^\s+{name}\s+REG_\w+\s+(.*?)\s*$", self.entry(), re.M)
        return found and found.group(1)

    def run_entry_command(self, name):
        """Runs the entry's command line as Windows runs it, and returns its exit code."""
        return self.s.wine("wine", RUN_COMMAND, self.entry_value(name), timeout=150).returncode

    def test_silent_install_run_and_the_entry_uninstall_reporting_what_it_did(self):
        s = self.s
        installed = s.c_path(INSTALL_DIR)
        self.assertEqual(self.install(), DONE)
        for name in ("zinpod.exe", "Qt6Widgets.dll", "platforms/qwindows.dll", "uninstall.exe"):
            self.assertTrue(os.path.exists(os.path.join(installed, name)), name)
        self.assertTrue(os.path.exists(s.c_path(SHORTCUT)))
        for name, value in (("DisplayName", "Zinpod"), ("DisplayVersion", "2.0.0.20"),
                            ("Publisher", "Sorvelan"), ("InstallLocation", INSTALL_DIR)):
            self.assertEqual(self.entry_value(name), value)
        shipped = sum(os.path.getsize(os.path.join(folder, name))
                      for folder, _, names in os.walk(WINDOWS_DIR) for name in names)
        self.assertEqual(int(self.entry_value("EstimatedSize"), 16), (shipped + 1023) // 1024)

        s.start_zinpod(program=os.path.join(installed, "zinpod.exe"))
        self.assertEqual(len(s.docked_icons()), 1)
        installed_files = files_under(self.drive_c)
        self.assertEqual(self.run_entry_command("QuietUninstallString"), REFUSED_WHILE_RUNNING,
                            "a running Zinpod keeps the uninstaller out, and it says so")
        self.assertEqual(files_under(self.drive_c), installed_files, "nothing removed, nothing left in %TEMP%")
        s.open_tray_menu()
        s.key(*keys_to("끝내기"), "Return")
        self.assertEqual(s.zinpod.wait(timeout=15), 0)

        # The uninstaller has finished when it returns: only its own file, which a
        # running program cannot delete, waits for the next restart, with the folder.
        self.assertEqual(self.run_entry_command("QuietUninstallString"), DONE)
        self.assertEqual(files_under(self.drive_c) - self.before, {"program files/zinpod/uninstall.exe"})
        self.assertFalse(os.path.exists(s.c_path(SHORTCUT)))
        self.assertNotEqual(s.wine("wine", "reg", "query", UNINSTALL_KEY).returncode, 0)
        pending = s.wine("wine", "reg", "query", SESSION_MANAGER, "/v", "PendingFileRenameOperations").stdout
        self.assertIn(INSTALL_DIR + r"\uninstall.exe", pending)
        self.assertEqual(s.wine("wineboot", "--restart", timeout=120).returncode, 0)
        self.assertFalse(os.path.exists(installed))
        self.assertEqual(files_under(self.drive_c) - self.before, set())

    def test_an_install_before_the_restart_keeps_its_files_from_what_an_uninstall_left_for_it(self):
        s = self.s
        self.assertEqual(self.install(), DONE)
        self.assertEqual(self.run_entry_command("QuietUninstallString"), DONE)
        nt_folder = "\\??\\" + INSTALL_DIR + "\\"
        ours = [nt_folder + "uninstall.exe", "", nt_folder, ""]
        self.assertEqual(s.multi_string(*PENDING_RENAMES), multi_string(*ours))
        # Other programs' deletions and a rename around those, one of them in a
        # folder whose name begins as Zinpod's.
        others = {r"C:\Other\old.dll": b"old", r"C:\Other\new.dll": b"new", r"C:\Other\cur.dll": b"cur",
                  r"C:\Program Files\Zinpod2\uninstall.exe": b"another program's"}
        for path, content in others.items():
            os.makedirs(os.path.dirname(s.c_path(path)), exist_ok=True)
            with open(s.c_path(path), "wb") as f:
                f.write(content)
        before = [r"\??\C:\Other\old.dll", "", r"\??\C:\Other\new.dll", r"!\??\C:\Other\cur.dll"]
        after = [r"\??\C:\Program Files\Zinpod2\uninstall.exe", ""]
        s.set_multi_string(*PENDING_RENAMES, multi_string(*before, *ours, *after))

        self.assertEqual(self.install(), DONE)
        self.assertEqual(s.multi_string(*PENDING_RENAMES), multi_string(*before, *after))
        self.assertEqual(s.wine("wineboot", "--restart", timeout=120).returncode, 0)
        self.assertTrue(os.path.exists(s.c_path(INSTALL_DIR + r"\uninstall.exe")))
        self.assertEqual(self.run_entry_command("QuietUninstallString"), DONE, "the entry removes Zinpod")
        self.assertFalse(os.path.exists(s.c_path(INSTALL_DIR + r"\zinpod.exe")))
        # What the other programs asked for was done at the restart.
        self.assertFalse(os.path.exists(s.c_path(r"C:\Other\old.dll")))
        with open(s.c_path(r"C:\Other\cur.dll"), "rb") as f:
            self.assertEqual(f.read(), b"new")
        self.assertFalse(os.path.exists(s.c_path(r"C:\Program Files\Zinpod2\uninstall.exe")))

    def test_an_upgrade_goes_where_the_installed_copy_is_and_waits_for_zinpod_to_end(self):
        s = self.s
        elsewhere = r"C:\Apps\Zinpod"
        self.assertEqual(self.install(r"/D=" + elsewhere), DONE)
        program = s.c_path(elsewhere + r"\zinpod.exe")
        s.start_zinpod(program=program)
        self.assertEqual(self.install(), REFUSED_WHILE_RUNNING)
        s.open_tray_menu()
        s.key(*keys_to("끝내기"), "Return")
        self.assertEqual(s.zinpod.wait(timeout=15), 0)

        with open(program, "wb") as old:
            old.write(b"an older zinpod.exe")
        self.assertEqual(self.install(), DONE)
        self.assertTrue(filecmp.cmp(program, os.path.join(WINDOWS_DIR, "zinpod.exe"), shallow=False),
                        "the upgrade replaced the program")
        self.assertFalse(os.path.exists(s.c_path(INSTALL_DIR)), "no second copy in the default folder")
        entries = s.wine("wine", "reg", "query", UNINSTALL_KEY.rpartition("\\")[0]).stdout
        self.assertEqual(len(re.findall(r"\\Zinpod\s*$", entries, re.M)), 1)
        self.assertEqual(self.entry_value("InstallLocation"), elsewhere)

    def test_an_install_into_another_folder_moves_the_installed_copy_there(self):
        s = self.s
        elsewhere = r"C:\Apps\Zinpod"
        self.assertEqual(self.install(r"/D=" + elsewhere), DONE)
        self.assertEqual(self.install(r"/D=" + INSTALL_DIR), DONE)
        # The old copy's own uninstaller removed it: only that file waits for the restart.
        self.assertEqual(files_under(s.c_path(elsewhere)), {"uninstall.exe"})
        self.assertTrue(filecmp.cmp(s.c_path(INSTALL_DIR + r"\zinpod.exe"), os.path.join(WINDOWS_DIR, "zinpod.exe"),
                                    shallow=False))
        self.assertEqual(self.entry_value("InstallLocation"), INSTALL_DIR)
        self.assertTrue(os.path.exists(s.c_path(SHORTCUT)))
        self.assertEqual(self.run_entry_command("QuietUninstallString"), DONE)
        self.assertEqual(s.wine("wineboot", "--restart", timeout=120).returncode, 0)
        self.assertEqual(files_under(self.drive_c) - self.before, set(), "neither copy is left")

    def test_an_old_copy_stays_when_its_uninstaller_fails_or_never_ends_and_a_gone_one_is_no_hindrance(self):
        s = self.s
        elsewhere = r"C:\Apps\Zinpod"
        self.assertEqual(self.install(r"/D=" + elsewhere), DONE)
        uninstaller = s.c_path(elsewhere + r"\uninstall.exe")
        # Stand-ins: run_command.exe ends at once with 255 on these arguments;
        # Notepad stays open on the file it does not find.
        for fake in (RUN_COMMAND, s.c_path(r"C:\windows\system32\notepad.exe")):
            with self.subTest(os.path.basename(fake)):
                shutil.copyfile(fake, uninstaller)
                installed = files_under(self.drive_c)
                self.assertEqual(self.install(r"/D=" + INSTALL_DIR), OLD_COPY_KEPT)
                self.assertEqual(files_under(self.drive_c), installed, "nothing removed, nothing new, nothing in %TEMP%")
                self.assertEqual(self.entry_value("InstallLocation"), elsewhere)
        shutil.rmtree(s.c_path(elsewhere))
        self.assertEqual(self.install(r"/D=" + INSTALL_DIR), DONE)
        self.assertEqual(self.entry_value("InstallLocation"), INSTALL_DIR)

    def test_while_zinpod_runs_the_installer_offers_to_try_again_or_to_cancel(self):
        s = self.s
        s.start_zinpod()
        installer = s._spawn(["wine", INSTALLER])
        self.answer_message_box("Escape")  # 취소
        self.assertEqual(installer.wait(timeout=30), REFUSED_WHILE_RUNNING)
        self.assertFalse(os.path.exists(s.c_path(INSTALL_DIR)))

        installer = s._spawn(["wine", INSTALLER])
        box = self.answer_message_box(None)
        s.open_tray_menu()
        s.key(*keys_to("끝내기"), "Return")
        self.assertEqual(s.zinpod.wait(timeout=15), 0)
        s.xdotool("windowactivate", "--sync", str(box))
        s.key("Return")  # 다시 시도
        # The installer goes on: its folder page ("설치"), then its last page ("마침").
        wait_for(lambda: s.windows(name=PAGES_TITLE), timeout=30, what="the installer's pages")
        wait_for(lambda: s.key("Return") or installer.poll() is not None, timeout=60, what="the installer done")
        self.assertEqual(installer.returncode, DONE)
        self.assertTrue(os.path.exists(s.c_path(INSTALL_DIR + r"\zinpod.exe")))

    def answer_message_box(self, key):
        box = wait_for(lambda: self.s.windows(name=MESSAGE_BOX_TITLE), timeout=60, what="the message box")[0]
        if key:
            self.s.xdotool("windowactivate", "--sync", str(box))
            self.s.key(key)
        return box

    def test_a_file_that_cannot_be_written_aborts_with_nsis_own_code_not_that_of_a_running_zinpod(self):
        os.makedirs(self.s.c_path(INSTALL_DIR + r"\zinpod.exe"))  # a folder where the program goes
        self.assertEqual(self.install(), FILE_ERROR)

    def test_the_pages_show_zinpods_name_and_version_where_nsis_would_show_its_own(self):
        s = self.s
        installer = s._spawn(["wine", INSTALLER])
        pages = wait_for(lambda: s.windows(name=PAGES_TITLE), timeout=60, what="the installer's pages")[0]
        texts = s.window_texts(os.path.basename(INSTALLER))
        self.assertIn("Zinpod 2.0.0.20", texts)
        self.assertEqual([text for text in texts if "Nullsoft" in text], [])
        s.xdotool("windowactivate", "--sync", str(pages))
        s.key("Escape")  # 취소
        self.assertEqual(installer.wait(timeout=30), CANCELLED)

    def test_windows_older_than_10_is_refused(self):
        self.s.set_windows_version("win81")
        self.assertEqual(self.install(), REFUSED_OLD_WINDOWS)
        self.assertEqual(files_under(self.drive_c) - self.before, set())


class InstallerFileTest(unittest.TestCase):
    def test_the_installer_is_dpi_aware(self):
        with open(INSTALLER, "rb") as installer:
            manifest = re.search(rb"<assembly .*?</assembly>", installer.read(), re.S).group(0).decode()
        self.assertRegex(manifest, r"<dpiAware[^>]*>true</dpiAware>")


if __name__ == "__main__":
    unittest.main()
