"""Starting and ending the real program: one instance per session, hidden start
with one docked icon, clean ends on signals, a clear word without a display."""

import os
import signal
import subprocess
import time

from harness import BINARY, ZinpodTestCase, wait_for


class StartupTest(ZinpodTestCase):
    def test_starts_hidden_with_one_icon_and_a_second_start_leaves_it_alone(self):
        s = self.session()
        s.start_zinpod()
        self.assertEqual(len(s.docked_icons()), 1)
        self.assertIsNone(s.main_window())
        # The balloon stands at the icon (top right), not in a corner of the screen.
        icon_x, icon_y = s.icon_centre()
        balloon = wait_for(lambda: [w for w in s.windows(cls="zinpod") if w not in s.docked_icons()],
                           what="the balloon")
        self.assertEqual(len(balloon), 1)
        left, top, width, height = s.geometry(balloon[0])
        self.assertLess(abs(left + width - icon_x), 60)
        self.assertLess(top, icon_y + 40)

        started = time.monotonic()
        self.assertEqual(s.run_zinpod(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0)
        time.sleep(0.3)
        self.assertEqual(len(s.docked_icons()), 1)
        self.assertIsNone(s.main_window())
        self.assertIsNone(s.zinpod.poll(), "the first instance runs on")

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
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for display in (None, ":9999"):
            with self.subTest(display=display):
                if display:
                    env["DISPLAY"] = display
                result = subprocess.run([BINARY], env=env, capture_output=True, text=True, timeout=10)
                self.assertNotEqual(result.returncode, 0)
                lines = result.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn("display", lines[0])


if __name__ == "__main__":
    import unittest
    unittest.main()
