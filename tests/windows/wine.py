"""The Windows build under Wine on the harness's private X session: a private
WINEPREFIX per session, made without network and without dialogs, a Korean font
made available to Wine, and every Wine process of that prefix ended with it."""

import codecs
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import MAIN_TITLE, Session, wait_for  # noqa: E402,F401
from tray_menu import keys_to  # noqa: E402,F401

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINDOWS_DIR = os.environ.get("ZINPOD_WINDOWS_DIR", os.path.join(ROOT, "build-windows", "Zinpod"))
PROGRAM = os.path.join(WINDOWS_DIR, "zinpod.exe")
TOOLS = os.path.join(ROOT, "build-windows", "tests")
TRAY_NOTIFY = os.environ.get("ZINPOD_TRAY_NOTIFY", os.path.join(TOOLS, "tray_notify.exe"))
WINDOW_STYLES = os.environ.get("ZINPOD_WINDOW_STYLES", os.path.join(TOOLS, "window_styles.exe"))
WINDOW_TEXTS = os.environ.get("ZINPOD_WINDOW_TEXTS", os.path.join(TOOLS, "window_texts.exe"))
CLIPBOARD_TEXT = os.environ.get("ZINPOD_CLIPBOARD_TEXT", os.path.join(TOOLS, "clipboard_text.exe"))
# No Mono or Gecko to offer, no host menu entries or browsers started from inside.
DLL_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d"
KOREAN_FONTS = ["/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"]


class WineSession(Session):
    # Tray icons are X windows of Wine's explorer.exe, whichever program owns them.
    ICON_CLASS = r'\("explorer\.exe" "explorer\.exe"\)'

    def __enter__(self):
        super().__enter__()
        try:
            self.prefix = tempfile.mkdtemp(prefix="zinpod-wine-")
            self.env.update(WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all",
                            WINEDLLOVERRIDES=DLL_OVERRIDES, LANG="ko_KR.UTF-8", LC_ALL="ko_KR.UTF-8")
            # The prefix's Windows keeps running from one command to the next, as a
            # real one does: a wineserver that starts anew boots the prefix, and a
            # boot carries out what waits for the next restart. The boot's services,
            # which live as long, get no pipe of ours to hold open.
            for boot in (["wineserver", "--persistent"], ["wineboot", "--init"]):
                subprocess.run(boot, env=self.env, timeout=120, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.set_windows_version("win10")
            self._add_fonts()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if getattr(self, "prefix", None):
            # Ends the wineserver of this prefix and every Windows process in it.
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        result = super().__exit__(*exc)
        if getattr(self, "prefix", None):
            shutil.rmtree(self.prefix, ignore_errors=True)
        return result

    def wine(self, *argv, timeout=60, check=False):
        # Wine speaks the Korean code page (949) on its console.
        result = subprocess.run(argv, env=self.env, timeout=timeout, capture_output=True, text=True,
                                errors="replace")
        if check and result.returncode != 0:
            raise AssertionError(f"{argv} failed ({result.returncode}): {result.stderr}")
        return result

    def set_windows_version(self, version):
        """The Windows version the prefix reports: win10, win81, win7..."""
        self.wine("winecfg", "/v", version, check=True)

    def _add_fonts(self):
        fonts = os.path.join(self.prefix, "drive_c", "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        for font in KOREAN_FONTS:
            if os.path.exists(font):
                os.symlink(font, os.path.join(fonts, os.path.basename(font)))

    def c_path(self, windows_path):
        """The host path of a path on the prefix's drive C:."""
        return os.path.join(self.prefix, "drive_c", *windows_path.split("\\")[1:])

    def host_file_as_windows_path(self, path):
        return "Z:" + path.replace("/", "\\")

    def multi_string(self, key, name):
        """A REG_MULTI_SZ value as Windows holds it, every NUL of it, or None; the key
        as regedit spells it (HKEY_LOCAL_MACHINE\\...). `reg query` cannot tell an
        empty string in it from the list's end."""
        exported = os.path.join(self.prefix, "exported.reg")
        self.wine("wine", "regedit", "/e", self.host_file_as_windows_path(exported), key, check=True)
        with open(exported, encoding="utf-16") as f:
            sections = f.read().replace("\\\n", "").split("\n\n")
        section = next((text for text in sections if text.startswith(f"[{key}]\n")), "")
        found = re.search(rf'^"{re.escape(name)}"=hex\(7\):\s*([0-9a-f, ]*)$', section, re.M)
        if not found:
            return None
        return bytes.fromhex(found.group(1).replace(",", "").replace(" ", "")).decode("utf-16-le")

    def set_multi_string(self, key, name, value):
        data = ",".join(f"{b:02x}" for b in value.encode("utf-16-le"))
        imported = os.path.join(self.prefix, "imported.reg")
        with open(imported, "w", encoding="utf-16") as f:
            f.write(f'Windows Registry Editor Version 5.00\n\n[{key}]\n"{name}"=hex(7):{data}\n')
        self.wine("wine", "regedit", "/s", self.host_file_as_windows_path(imported), check=True)

    # -- the program ---------------------------------------------------------------
    def start_zinpod(self, wait_docked=True, program=PROGRAM):
        self.zinpod = self._spawn(["wine", program])
        if wait_docked:
            wait_for(lambda: self.docked_icons(), timeout=60, what="the icon docked")
        return self.zinpod

    def run_zinpod(self, timeout=15, program=PROGRAM):
        return self._spawn(["wine", program]).wait(timeout=timeout)

    def open_tray_menu(self, button=1):
        """The shell's notice of a click on the icon, with the pointer on the icon.

        Wine's X tray drops many real clicks: it hands a press to the Windows window
        under the pointer, and the stand-in window that Wine makes for the tray's
        socket often stands there above the icon. So the notice that Wine's tray
        would send after a click is posted to the program instead."""
        x, y = self.icon_centre()
        self.xdotool("mousemove", str(x), str(y))
        side = "left" if button == 1 else "right"
        self.wine("wine", TRAY_NOTIFY, side, str(x), str(y), check=True)
        return wait_for(lambda: self.menu_windows(), what="the tray menu")

    def open_main_window(self):
        self.open_tray_menu()
        self.key(*keys_to("열기"), "Return")
        window = wait_for(lambda: self.main_window(), what="the main window")
        time.sleep(0.5)  # clicks sent right after the window maps can be lost
        return window

    def windows(self, name=None, cls=None, visible=True):
        if name is None:
            return super().windows(cls=cls, visible=visible)
        # Wine writes a title into WM_NAME in the host locale's encoding; the UTF-8
        # title is in _NET_WM_NAME.
        return [w for w in super().windows(cls="zinpod", visible=visible) if self.title(w) == name]

    def title(self, window):
        value = self.x("xprop", "-id", str(window), "-notype", "_NET_WM_NAME").partition(" = ")[2].strip()
        if not value.startswith('"'):
            return None
        return codecs.escape_decode(value[1:-1].encode())[0].decode("utf-8", "replace")

    def window_styles(self, title):
        """(style, extended style) of zinpod.exe's top-level window of that title, as
        Windows holds them (GWL_STYLE, GWL_EXSTYLE)."""
        listing = subprocess.run(["wine", WINDOW_STYLES, "zinpod.exe"], env=self.env, timeout=60,
                                 capture_output=True, check=True).stdout.decode("utf-8")
        for line in listing.splitlines():
            style, extended, _, name = line.rstrip("\r").split(" ", 3)
            if name == title:
                return int(style, 16), int(extended, 16)
        raise AssertionError(f"no window {title!r} among:\n{listing}")

    def window_texts(self, program):
        """The texts of the controls in the program's visible windows, as Windows holds them."""
        listing = subprocess.run(["wine", WINDOW_TEXTS, program], env=self.env, timeout=60,
                                 capture_output=True, check=True).stdout.decode("utf-8")
        return [line.rstrip("\r") for line in listing.splitlines()]

    def windows_clipboard(self):
        """The UTF-16 code units of the Windows clipboard's CF_UNICODETEXT, or None."""
        result = self.wine("wine", CLIPBOARD_TEXT, timeout=30)
        return [int(unit, 16) for unit in result.stdout.split()] if result.returncode == 0 else None

    def wait_windows_clipboard(self, expected, timeout=5):
        units = list(struct.unpack(f"<{len(expected.encode('utf-16-le')) // 2}H", expected.encode("utf-16-le")))
        wait_for(lambda: self.windows_clipboard() == units, timeout=timeout,
                 what=f"CF_UNICODETEXT {expected!r} (holds {self.windows_clipboard()!r})")

    def grey_levels(self, x, y, width, height):
        """The grey level (0 black to 255 white) of each pixel of a part of the screen."""
        return subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                               "-colorspace", "gray", "-depth", "8", "gray:-"],
                              env=self.env, timeout=10, capture_output=True, check=True).stdout

    def balloons(self):
        return [w for w in self.windows(cls="explorer") if w not in self.docked_icons()]


class WineTestCase(unittest.TestCase):
    def session(self, **kwargs):
        session = WineSession(**kwargs).__enter__()
        self.addCleanup(session.__exit__, None, None, None)
        return session
