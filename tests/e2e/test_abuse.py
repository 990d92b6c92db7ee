"""The real program under abuse: a crowd of simultaneous starts, floods of text,
a storm of clicks during a flash, and what it touches while it runs."""

import re
import subprocess
import time

from harness import BINARY, ZinpodTestCase, wait_for


class AbuseTest(ZinpodTestCase):
    def test_fifty_simultaneous_starts_leave_exactly_one(self):
        s = self.session()
        crowd = [subprocess.Popen([BINARY], env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                 for _ in range(50)]
        s.processes.extend(crowd)
        wait_for(lambda: sum(p.poll() is not None for p in crowd) == 49, timeout=30, what="49 to end")
        self.assertEqual([p.returncode for p in crowd if p.poll() is not None], [0] * 49)
        wait_for(lambda: len(s.docked_icons()) == 1, what="one icon")
        time.sleep(0.5)
        self.assertEqual(len(s.docked_icons()), 1)

    def test_floods_of_text_keep_the_limit_and_the_program_responsive(self):
        s = self.session()
        s.start_zinpod()
        s.choose_open()
        s.type_text("keep")
        s.key("Home")

        s.set_clipboard("z" * 10_000_000)
        s.key("ctrl+v")  # the program's paste: inserted at the caret, before "keep"
        wait_for(lambda: (s.clipboard() or "").endswith("keep"), timeout=20, what="the pasted box copied")
        box = s.clipboard()
        self.assertEqual(len(box.encode("utf-16-le")) // 2, 2048)
        self.assertEqual(box, "z" * 2044 + "keep")

        started = time.monotonic()
        s.set_clipboard("\u00e7")
        s.click_in_main(100, 80)
        s.key("ctrl+a", "Delete")
        s.click_in_main(443, 168)
        s.wait_clipboard("\u00e7", timeout=1)
        self.assertLess(time.monotonic() - started, 3)

        s.set_clipboard("y" * 100_000)
        s.key("shift+Insert")  # the box's own paste key
        wait_for(lambda: (s.clipboard() or "").startswith("\u00e7yyy"), timeout=20, what="the burst copied")
        self.assertEqual(len(s.clipboard()), 2048)
        s.type_text("abc")  # typing at the limit adds nothing
        time.sleep(0.3)
        self.assertEqual(s.clipboard(), "\u00e7" + "y" * 2047)

    def test_a_storm_of_clicks_during_flashes_ends_on_the_normal_background(self):
        s = self.session()
        s.start_zinpod()
        window = s.choose_open()
        left, top, _, _ = s.geometry(window)
        pixel = lambda: s.x("import", "-window", "root", "-crop", f"1x1+{left + 440}+{top + 120}", "txt:-")
        normal = pixel()
        s.type_text("x")
        for _ in range(3):
            s.key("ctrl+c", "ctrl+v")
        s.xdotool("mousemove", str(left + 443), str(top + 168))
        s.xdotool("click", "--repeat", "300", "--delay", "3", "1")
        for _ in range(20):
            s.xdotool("key", "--delay", "0", "ctrl+c", "ctrl+v")
        wait_for(lambda: pixel() == normal, timeout=20, what="the normal background")
        self.assertIsNone(s.zinpod.poll())
        time.sleep(0.5)
        self.assertEqual(pixel(), normal)

    def test_writes_no_file_but_its_marker_and_connects_only_to_the_display(self):
        s = self.session()
        log = f"{s.runtime_dir}/strace.log"
        tracer = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=openat,connect", "-o", log, BINARY],
                                  env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        s.processes.append(tracer)
        wait_for(lambda: s.docked_icons(), timeout=20, what="the icon")
        s.choose_open()
        s.click_in_main(443, 168)
        s.wait_clipboard("\u00e7")
        s.open_tray_menu()
        s.key("Up", "Return")
        self.assertEqual(tracer.wait(timeout=10), 0)

        with open(log) as trace:
            calls = trace.read().splitlines()
        writes = [c for c in calls if "openat(" in c and re.search(r"O_(WRONLY|RDWR|CREAT)", c)
                  and "= -1" not in c and "/dev/" not in c]
        self.assertTrue(writes, "the marker is opened for writing")
        for call in writes:
            self.assertIn(f"{s.runtime_dir}/zinpodmutex-", call)
        for call in (c for c in calls if "connect(" in c and "= -1" not in c):
            self.assertRegex(call, r"AF_UNIX|AF_LOCAL", call)
            self.assertRegex(call, r"\.X11-unix|dbus|bus", call)


if __name__ == "__main__":
    import unittest
    unittest.main()
