"""zinpod.exe under Wine on an X session with a real tray: it starts hidden with its
icon docked and the balloon, one instance per session, the tray menu copies to the X
clipboard, "열기" shows the window, "끝내기" ends it."""

import os
import re
import struct
import subprocess
import time

from wine import MAIN_TITLE, WINDOWS_DIR, WineTestCase, keys_to, wait_for

# Window styles (GWL_STYLE, GWL_EXSTYLE) that make a title bar and a frame.
WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
WS_THICKFRAME = 0x00040000
WS_MINIMIZEBOX = 0x00020000
WS_MAXIMIZEBOX = 0x00010000
WS_EX_CONTEXTHELP = 0x00000400
# The compatibility identifier of Windows 10 and 11.
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
# Where Windows keeps whether programs are drawn light or dark.
PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
# The pages' client area within the main window, and the tab of "미리문자".
PAGE = (14, 221)
GREETINGS_TAB = (138, 208)


class ProgramTest(WineTestCase):
    def setUp(self):
        self.s = self.session()
        self.s.start_zinpod()

    def test_starts_hidden_with_the_balloon_and_a_second_start_leaves_it_alone(self):
        s = self.s
        self.assertEqual(len(s.docked_icons()), 1)
        self.assertIsNone(s.main_window())
        icon_x, icon_y = s.icon_centre()
        balloon = wait_for(lambda: s.balloons(), what="the balloon")
        left, top, width, height = s.geometry(balloon[0])
        self.assertLess(abs(left + width - icon_x), 80, "the balloon points at the icon")

        started = time.monotonic()
        self.assertEqual(s.run_zinpod(timeout=15), 0)
        self.assertLess(time.monotonic() - started, 10)
        time.sleep(0.5)
        self.assertEqual(len(s.docked_icons()), 1)
        self.assertIsNone(s.main_window())
        self.assertIsNone(s.zinpod.poll(), "the first instance runs on")

    def test_a_quick_copy_reaches_the_x_clipboard_byte_exact_and_the_about_window_opens(self):
        s = self.s
        s.open_tray_menu()
        s.key(*keys_to("특수 기호", "Θ"), "Return")
        s.wait_clipboard("\u03b8")
        self.assertIsNone(s.main_window(), "a quick copy leaves the window hidden")

        # The first item opens the about window; the version it shows comes from the
        # program's resource (read through the system in the platform tests).
        s.open_tray_menu()
        s.key(*keys_to("진포드 V2.0"), "Return")
        about = wait_for(lambda: s.windows(name="진포드는..."), what="the about window")[0]
        self.assertEqual(s.geometry(about)[2:], (294, 378))

    def test_open_shows_the_window_a_button_copies_and_quit_ends_with_0(self):
        s = self.s
        window = s.open_main_window()
        s.click_in_main(443, 168)  # ç on the accent row
        s.wait_clipboard("\u00e7")
        s.click_in_main(263, 274)  # ★ on "일반"
        s.wait_clipboard("\u00e7\u2605")

        s.key("alt+F4")
        wait_for(lambda: not s.main_window(), what="the window hidden")
        self.assertIsNone(s.zinpod.poll(), "closing only hides")

        s.open_tray_menu()
        s.key(*keys_to("끝내기"), "Return")
        self.assertEqual(s.zinpod.wait(timeout=15), 0)
        wait_for(lambda: not s.docked_icons(), what="the icon gone")
        self.assertIsNotNone(window)


    def test_the_end_of_the_session_is_consented_to_while_the_window_holds_text(self):
        s = self.s
        s.open_main_window()
        s.click_in_main(443, 168)
        s.wait_clipboard("\u00e7")
        # Asks every window whether the session may end and, when all agree, tells
        # them it does; a refusal would leave the program running.
        self.assertEqual(s.wine("wineboot", "--end-session", timeout=60).returncode, 0)
        self.assertEqual(s.zinpod.wait(timeout=15), 0)
        wait_for(lambda: not s.docked_icons(), what="the icon gone")


    def test_title_bars_and_frames_as_windows_holds_them(self):
        s = self.s
        s.open_main_window()
        style, extended = s.window_styles(MAIN_TITLE)
        self.assertEqual(style & WS_CAPTION, WS_CAPTION, f"{style:08X}: a title bar")
        self.assertTrue(style & WS_SYSMENU, f"{style:08X}: the system menu with its close button")
        self.assertFalse(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
                         f"{style:08X}: a fixed border, no minimise or maximise button")
        self.assertFalse(extended & WS_EX_CONTEXTHELP, f"{extended:08X}")

        s.open_tray_menu()
        s.key(*keys_to("진포드 V2.0"), "Return")
        wait_for(lambda: s.windows(name="진포드는..."), what="the about window")
        style, extended = s.window_styles("진포드는...")
        self.assertEqual(style & WS_CAPTION, WS_CAPTION, f"{style:08X}: a title bar")
        self.assertFalse(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
                         f"{style:08X}: a fixed border and no title-bar button at all")
        self.assertFalse(extended & WS_EX_CONTEXTHELP, f"{extended:08X}")

    def test_a_greeting_and_quick_copies_reach_the_windows_clipboard_unit_by_unit(self):
        # Wine drops the CR of CR LF when it hands the clipboard to X, so this reads it
        # where Windows programs read it.
        s = self.s
        s.open_main_window()
        s.click_in_main(*GREETINGS_TAB)
        s.click_in_main(PAGE[0] + 15 + 100 + 14, PAGE[1] + 104 + 14)  # 최고예요
        s.wait_windows_clipboard("  \u2606 \u250f\u2513\r\n\u250f\u2501\u253b\u252b\r\n"
                                 "\u2523\u2501   \u2503 \ucd5c\uace0\uc608\uc694!\r\n"
                                 "\u2523\u2501   \u2503\r\n\u2517\u2501\u2501\u251b\r\n")

        quick_copies = ((("특수 기호", "Θ"), "\u03b8"), (("이모티콘 1", "(⌒▽⌒)"), "(\u2312\u25bd\u2312)"))
        for path, text in quick_copies:
            s.open_tray_menu()
            s.key(*keys_to(*path), "Return")
            s.wait_windows_clipboard(text)


class DarkModeTest(WineTestCase):
    def test_on_windows_11_in_dark_mode_the_window_keeps_its_light_face(self):
        # Qt's windows11 style would follow dark mode: the name on the white header
        # band white on white, the face dark (and under Wine its menus take no keys).
        s = self.session()
        s.set_windows_version("win11")
        s.wine("wine", "reg", "add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD", "/d", "0",
               "/f", check=True)
        s.start_zinpod()
        window = s.open_main_window()
        left, top, _, _ = s.geometry(window)
        name = s.grey_levels(left + 18, top + 9, 43, 14)  # "진포드 " on the band
        self.assertGreater(sum(level < 100 for level in name), 20, "the name in dark ink")
        self.assertEqual(max(name), 255, "on the white band")
        status = s.grey_levels(left + 4, top + 474, 16, 8)  # the status bar left of its text
        self.assertGreater(min(status), 200, "a light face")


class LinkTest(WineTestCase):
    def test_update_hands_the_product_page_to_the_shell_and_nothing_else(self):
        s = self.session()
        # Wine's shell opens web addresses with winebrowser, which starts the host
        # programs named in its "Browsers" value: here one that writes the address down.
        opened = os.path.join(s.runtime_dir, "opened")
        browser = os.path.join(s.runtime_dir, "browser")
        with open(browser, "w") as script:
            script.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{opened}"\n')
        os.chmod(browser, 0o755)
        s.wine("wine", "reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", "Browsers", "/d", browser,
               "/f", check=True)
        s.env["WINEDLLOVERRIDES"] = s.env["WINEDLLOVERRIDES"].replace(",winebrowser.exe", "")
        s.start_zinpod()
        window = s.open_main_window()
        s.click_in_main(453, 15)  # "Update"
        wait_for(lambda: os.path.exists(opened), timeout=20, what="the shell to open the page")
        time.sleep(1)
        with open(opened) as record:
            self.assertEqual(record.read(), "https://sorvelan.com/zinpod/\n")
        self.assertEqual(s.main_window(), window, "the window stays as it was")
        self.assertIsNone(s.zinpod.poll())


class FolderTest(WineTestCase):
    def test_the_folder_holds_exactly_the_dlls_the_program_loads(self):
        s = self.session()
        system = {name.lower() for name in os.listdir(s.c_path("C:\\windows\\system32"))}
        # Windows matches DLL names without regard to case.
        shipped = {os.path.relpath(os.path.join(folder, name), WINDOWS_DIR).replace(os.sep, "/").lower():
                   os.path.join(folder, name)
                   for folder, _, names in os.walk(WINDOWS_DIR) for name in names if name.endswith(".dll")}
        shipped["zinpod.exe"] = os.path.join(WINDOWS_DIR, "zinpod.exe")
        # Qt loads its plugins by name; everything else is reached through imports.
        pending = ["zinpod.exe"] + sorted(d for d in shipped if "/" in d)
        reached = set()
        while pending:
            current = pending.pop()
            if current in reached:
                continue
            reached.add(current)
            for imported in imports(shipped[current]):
                if imported in shipped:
                    pending.append(imported)
                else:
                    # API sets are names the loader maps onto system DLLs.
                    self.assertTrue(imported in system or imported.startswith(("api-ms-", "ext-ms-")),
                                    f"{current} needs {imported}, which is missing")
        self.assertEqual(set(shipped) - reached, set(), "DLLs that nothing loads")


    def test_the_manifest_names_windows_10_and_11_only(self):
        with open(os.path.join(WINDOWS_DIR, "zinpod.exe"), "rb") as program:
            manifest = re.search(rb"<assembly .*?</assembly>", program.read(), re.S).group(0).decode()
        self.assertEqual(re.findall(r'supportedOS Id="([^"]+)"', manifest), [WINDOWS_10])

    def test_the_program_icon_holds_a_picture_for_each_size_windows_shows(self):
        with open(os.environ.get("ZINPOD_ICON", ""), "rb") as icon:
            data = icon.read()
        count = struct.unpack_from("<H", data, 4)[0]
        sizes = []
        for i in range(count):
            width, height, _, _, _, _, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
            picture = data[offset:offset + length]
            self.assertEqual(picture[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(struct.unpack(">II", picture[16:24]), (width or 256, height or 256))
            sizes.append(width or 256)
        self.assertEqual(sizes, [16, 20, 24, 32, 40, 48, 64, 256])


def imports(path):
    objdump = os.environ.get("ZINPOD_OBJDUMP", "x86_64-w64-mingw32-objdump")
    dump = subprocess.run([objdump, "-p", path], capture_output=True, text=True, check=True).stdout
    return [name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)]


if __name__ == "__main__":
    import unittest
    unittest.main()
