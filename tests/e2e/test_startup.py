"""Starting and ending the real program: one instance per session, hidden start
with one docked icon, clean ends on signals, a clear word without a display."""

import glob
import os
import re
import signal
import socket
import subprocess
import tempfile
import time

from harness import BINARY, ZinpodTestCase, session_environment, wait_for


def centre(geometry):
    x, y, width, height = geometry
    return x + width // 2, y + height // 2


def assert_at_the_icon(test, s, balloon):
    """The balloon stands below the icon at the top right, its right edge near the icon."""
    icon_x, icon_y = s.icon_centre()
    left, top, width, _ = s.geometry(balloon)
    test.assertLess(abs(left + width - icon_x), 60, "beside the icon")
    test.assertLess(top, icon_y + 40, "below the icon")


class StartupTest(ZinpodTestCase):
    def test_starts_hidden_with_one_icon_and_a_second_start_leaves_it_alone(self):
        s = self.session()
        s.start_zinpod()
        self.assertEqual(len(s.docked_icons()), 1)
        self.assertIsNone(s.main_window())
        # The balloon stands at the icon (top right), not in a corner of the screen.
        balloon = wait_for(lambda: [w for w in s.windows(cls="zinpod") if w not in s.docked_icons()],
                           what="the balloon")
        self.assertEqual(len(balloon), 1)
        assert_at_the_icon(self, s, balloon[0])

        started = time.monotonic()
        self.assertEqual(s.run_zinpod(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0)
        time.sleep(0.3)
        self.assertEqual(len(s.docked_icons()), 1)
        self.assertIsNone(s.main_window())
        self.assertIsNone(s.zinpod.poll(), "the first instance runs on")

        s.click_at(*centre(s.geometry(balloon[0])))
        wait_for(lambda: not s.is_viewable(balloon[0]), what="the balloon closed by a click")
        self.assertEqual(len(s.docked_icons()), 1)

    def test_a_tray_that_embeds_late_gets_the_icon_unseen_until_then_and_the_balloon_after_it(self):
        s = self.session(tray=False)
        with s.map_notices(None, children=True) as on_the_root:
            s.start_fake_tray(1.5)
            s.start_zinpod(wait_docked=False)
            # No tray holds the icon within the bound: the window shows meanwhile.
            window = wait_for(lambda: s.main_window(), what="the main window")
            icon = wait_for(lambda: s.docked_icons(), timeout=10, what="the icon embedded late")[0]
            balloon = wait_for(lambda: [w for w in s.windows(cls="zinpod") if w not in (icon, window)],
                               what="the balloon once the icon is embedded")[0]
            on_the_root.read()
        self.assertNotIn(icon, on_the_root.mapped_windows, "the icon's window never stood on the desktop")
        clients = s.x("xprop", "-root", "_NET_CLIENT_LIST")
        self.assertNotIn(icon, [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", clients)], "no taskbar entry")
        assert_at_the_icon(self, s, balloon)

    def test_termination_signals_end_cleanly_and_take_the_icon_away(self):
        s = self.session()
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=sig.name):
                s.start_zinpod()
                self.assertEqual(s.terminate(sig), 0)
                wait_for(lambda: not s.docked_icons(), what="the icon gone")

    def test_a_killed_instance_leaves_no_stale_marker(self):
        s = self.session()
        s.start_zinpod()
        s.zinpod.kill()
        s.zinpod.wait(timeout=5)
        wait_for(lambda: not s.docked_icons(), what="the killed one's icon gone")  # not taken for the next
        s.start_zinpod()
        self.assertIsNone(s.zinpod.poll())
        self.assertEqual(len(s.docked_icons()), 1)

    def test_another_display_runs_its_own_instance_another_session_id_does_not(self):
        s = self.session()
        s.start_zinpod()
        self.assertEqual(subprocess.run([BINARY], env=dict(s.env, XDG_SESSION_ID="another"),
                                        timeout=5).returncode, 0)
        other = self.session()
        other.env["XDG_RUNTIME_DIR"] = s.runtime_dir
        other.start_zinpod()
        self.assertIsNone(other.zinpod.poll())
        self.assertEqual((len(s.docked_icons()), len(other.docked_icons())), (1, 1))

    def test_without_a_display_it_says_so_in_one_line(self):
        env = session_environment()
        for display in (None, ":9999"):
            with self.subTest(display=display):
                if display:
                    env["DISPLAY"] = display
                result = subprocess.run([BINARY], env=env, capture_output=True, text=True, timeout=10)
                self.assertNotEqual(result.returncode, 0)
                lines = result.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn("display", lines[0])

    def test_a_forced_platform_that_cannot_load_ends_or_falls_back_in_one_line(self):
        runtime_dir = tempfile.mkdtemp(prefix="zinpod-e2e-")
        self.addCleanup(subprocess.run, ["rm", "-rf", runtime_dir])
        os.chmod(runtime_dir, 0o700)
        compositor = socket.socket(socket.AF_UNIX)  # a Wayland socket that accepts
        compositor.bind(f"{runtime_dir}/wayland-1")
        compositor.listen()
        self.addCleanup(compositor.close)
        s = self.session()
        platforms = ["bogus"]
        # With Qt's Wayland plugin at hand the platform would load and wait on the socket.
        if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland*"):
            platforms.append("wayland")
        for platform in platforms:
            env = dict(s.env, QT_QPA_PLATFORM=platform, WAYLAND_DISPLAY="wayland-1",
                       XDG_RUNTIME_DIR=runtime_dir)
            with self.subTest(platform=platform, display=None):
                result = subprocess.run([BINARY], env={k: v for k, v in env.items() if k != "DISPLAY"},
                                        capture_output=True, text=True, timeout=10)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.splitlines(),
                                 [f'zinpod: cannot start: the Qt platform "{platform}" cannot be loaded.'])
            with self.subTest(platform=platform, display=s.display):
                zinpod = subprocess.Popen([BINARY], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                          text=True)
                s.processes.append(zinpod)
                wait_for(lambda: s.docked_icons(), what="the icon of the X11 fallback")
                zinpod.terminate()
                self.assertEqual(zinpod.wait(timeout=5), 0)
                self.assertEqual(zinpod.stderr.read().splitlines(),
                                 [f'zinpod: the Qt platform "{platform}" cannot be loaded; using "xcb".'])
                zinpod.stderr.close()
                wait_for(lambda: not s.docked_icons(), what="the icon gone")


# Fonts as a machine without fonts-noto-cjk has them: DejaVu's alone.
FONTS_WITHOUT_HANGUL = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""
NO_HANGUL = "zinpod: no installed font holds Hangul, so every Korean text shows as boxes; install fonts-noto-cjk."


class FontsTest(ZinpodTestCase):
    def test_without_a_font_for_hangul_the_start_says_so_once_naming_the_package(self):
        s = self.session()
        config = os.path.join(s.runtime_dir, "fonts.conf")
        with open(config, "w") as f:
            f.write(FONTS_WITHOUT_HANGUL.format(cache=os.path.join(s.runtime_dir, "fontconfig")))
        for fonts, said in ((None, []), (config, [NO_HANGUL])):
            with self.subTest(fonts=fonts or "the machine's"):
                env = dict(s.env, FONTCONFIG_FILE=fonts) if fonts else s.env
                s.zinpod = subprocess.Popen([BINARY], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                            text=True)
                s.processes.append(s.zinpod)
                wait_for(lambda: s.docked_icons(), what="the icon")
                s.choose_open()  # the window's texts laid out: nothing more to say
                self.assertEqual(s.terminate(), 0)
                self.assertEqual(s.zinpod.stderr.read().splitlines(), said)
                s.zinpod.stderr.close()
                wait_for(lambda: not s.docked_icons(), what="the icon gone")


class PlatformWithoutScreenTest(ZinpodTestCase):
    def test_a_forced_platform_that_loads_without_a_screen_ends_in_one_line(self):
        # linuxfb loads, finds no framebuffer here, and has no screen.
        if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqlinuxfb*"):
            self.skipTest("no linuxfb plugin")
        s = self.session()
        for display in (None, s.display):
            with self.subTest(display=display):
                env = {k: v for k, v in dict(s.env, QT_QPA_PLATFORM="linuxfb", DISPLAY=display).items()
                       if v is not None}
                result = subprocess.run([BINARY], env=env, capture_output=True, text=True, timeout=10)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.splitlines(),
                                 ['zinpod: cannot start: the Qt platform "linuxfb" has no screen.'])


if __name__ == "__main__":
    import unittest
    unittest.main()
