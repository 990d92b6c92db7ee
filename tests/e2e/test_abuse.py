"""The real program under abuse: a crowd of simultaneous starts, floods of text,
a storm of clicks during a flash, storms of signals, a frozen display, silent,
slow and wrong clipboard owners, and what it touches while it runs."""

import ctypes
import os
import re
import signal
import socket
import subprocess
import time

from harness import BINARY, ZinpodTestCase, catches_sigterm, start_bus, wait_for

STORM = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def storm(process, count=3000):
    for i in range(count):
        try:
            os.kill(process.pid, STORM[i % len(STORM)])
        except ProcessLookupError:
            return


# The program ends within a second of being able to run, and a paste waits a second
# for a silent owner; a busy machine may add to either.
SECOND = 1.0
BUSY = 1.0


def peak_rss_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(next(line for line in status if line.startswith("VmHWM:")).split()[1]) / 1024


def x_connects(display):
    """Whether an X program reaches `display` so spelled: libxcb 1.17 no longer takes
    "unix:N", which earlier ones read as ":N"."""
    xcb = ctypes.CDLL("libxcb.so.1")
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    connection = xcb.xcb_connect(display.encode(), None)
    try:
        return xcb.xcb_connection_has_error(connection) == 0
    finally:
        xcb.xcb_disconnect(connection)


def seconds_to_end(process, timeout=5):
    started = time.monotonic()
    process.wait(timeout=timeout)
    return time.monotonic() - started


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

    def test_one_instance_on_a_display_however_the_environment_spells_it(self):
        s = self.session()
        number = s.display.lstrip(":")
        # The first start finds no runtime directory; the toolkit makes it later.
        base = dict(s.env, XDG_RUNTIME_DIR=f"{s.runtime_dir}/not-yet")
        spellings = [{}, {"DISPLAY": f":{number}.0"}, {"DISPLAY": f"unix/:{number}.0"},
                     {"XDG_SESSION_ID": "another"}, {"XDG_SESSION_ID": None}]
        if x_connects(f"unix:{number}"):
            spellings.append({"DISPLAY": f"unix:{number}"})
        starts = []
        for spelling in spellings:
            env = {k: v for k, v in dict(base, **spelling).items() if v is not None}
            starts.append(subprocess.Popen([BINARY], env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
            s.processes.append(starts[-1])
            if len(starts) == 1:
                wait_for(lambda: s.docked_icons(), what="the first icon")
        wait_for(lambda: all(p.poll() is not None for p in starts[1:]), what="the later starts to end")
        self.assertEqual([p.returncode for p in starts[1:]], [0] * (len(starts) - 1))
        self.assertIsNone(starts[0].poll())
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

    def test_a_storm_of_signals_at_any_moment_of_the_start_ends_with_code_0(self):
        s = self.session()
        for delay in (0, 0.01, 0.05, 0.2, 1.0):
            with self.subTest(delay=delay):
                zinpod = s._spawn([BINARY])
                wait_for(lambda: catches_sigterm(zinpod.pid), interval=0.0005, what="the handlers")
                time.sleep(delay)
                storm(zinpod)
                self.assertLess(seconds_to_end(zinpod), SECOND + BUSY)
                self.assertEqual(zinpod.returncode, 0)
                wait_for(lambda: not s.docked_icons(), what="no icon left")

    def test_a_start_stuck_on_a_frozen_display_ends_on_a_signal(self):
        s = self.session()
        xvfb = s.processes[0]
        xvfb.send_signal(signal.SIGSTOP)
        self.addCleanup(xvfb.send_signal, signal.SIGCONT)
        for sig in STORM:
            with self.subTest(signal=sig.name):
                zinpod = s._spawn([BINARY])
                wait_for(lambda: catches_sigterm(zinpod.pid), what="the handlers")
                time.sleep(0.5)  # now waiting for the server's answer
                self.assertIsNone(zinpod.poll())
                zinpod.send_signal(sig)
                self.assertLess(seconds_to_end(zinpod), SECOND + BUSY)
                self.assertEqual(zinpod.returncode, 0)

    def test_a_storm_of_signals_during_a_paste_from_a_silent_owner_ends_the_program(self):
        s = self.session()
        s.start_zinpod()
        s.choose_open()
        s.set_silent_clipboard_owner()
        s.key("ctrl+v")
        time.sleep(0.2)  # the paste waits for the owner
        storm(s.zinpod)
        self.assertLess(seconds_to_end(s.zinpod), 2 * SECOND + BUSY)
        self.assertEqual(s.zinpod.returncode, 0)

    def test_each_paste_from_a_silent_clipboard_owner_fails_within_a_second(self):
        s = self.session()
        s.start_zinpod()
        s.choose_open()
        s.type_text("ab")
        s.wait_clipboard("ab")
        s.set_silent_clipboard_owner()

        def open_the_box_menu():
            s.click_in_main(100, 80, button=3)
            wait_for(lambda: s.menu_windows(), what="the box's menu")

        error_boxes = lambda: s.x("xdotool", "search", "--onlyvisible", "--name", "^Zinpod$").split()
        nothing = lambda: None
        # Each way to paste: what comes before it, and the paste itself.
        pastes = {"Ctrl+V": (nothing, lambda: s.key("ctrl+v")),
                  "Shift+Insert": (nothing, lambda: s.key("shift+Insert")),
                  "붙여넣기": (open_the_box_menu, lambda: s.key("Up", "Return")),  # the last item
                  "middle click": (nothing, lambda: s.click_in_main(100, 80, button=2))}
        for name, (prepare, paste) in pastes.items():
            with self.subTest(paste=name):
                prepare()
                started = time.monotonic()
                paste()
                wait_for(error_boxes, timeout=20, what="the error box")
                waited = time.monotonic() - started
                self.assertLess(waited, SECOND + BUSY, f"{waited:.1f} s to the error box")
                s.key("Return")
                wait_for(lambda: not error_boxes(), what="the error box closed")

        started = time.monotonic()
        s.open_tray_menu()
        self.assertLess(time.monotonic() - started, 1.0)
        s.key("Escape")
        s.click_in_main(100, 80)
        s.key("End")
        s.type_text("c")
        s.wait_clipboard("abc")  # nothing was inserted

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


ASSETS = os.path.join(os.path.dirname(__file__), "../../assets")


class WrongClipboardOwnerTest(ZinpodTestCase):
    """Owners that trickle, never stop, flood, or answer with what is not text: each
    paste ends within about a second, gathers no more than the box can take, and
    inserts text only."""

    # wrong_owner.py's behaviour, and what a paste behind "ab" inserts (None: the
    # clipboard error instead).
    CASES = [("trickle", None), ("endless", "e" * 2046), ("flood", "f" * 2046),
             ("atom", ""), ("format16", ""), ("format32", ""), ("image", ""),
             ("nul", "ok"), ("latin1", "\u00e9t\u00e9"), ("mime-utf8", "\u2605")]

    def start_owner(self, s, behaviour):
        if behaviour != "xclip image/png":
            return s.set_wrong_clipboard_owner(behaviour)
        # xclip serves its bytes for any target but the list of targets.
        owner = s._spawn(["xclip", "-quiet", "-i", "-selection", "clipboard", "-t", "image/png",
                          os.path.join(ASSETS, "zinpod.png")])
        wait_for(lambda: "image/png" in s.x("xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"),
                 what="xclip owning the clipboard")
        return owner

    def test_each_paste_ends_within_a_second_and_inserts_text_only(self):
        s = self.session()
        s.start_zinpod()
        s.choose_open()
        error_boxes = lambda: s.x("xdotool", "search", "--onlyvisible", "--name", "^Zinpod$").split()
        for behaviour, pasted in self.CASES + [("xclip image/png", "")]:
            with self.subTest(owner=behaviour):
                s.click_in_main(100, 80)
                s.key("ctrl+a", "Delete")
                s.type_text("ab")
                s.wait_clipboard("ab")
                owner = self.start_owner(s, behaviour)
                peak = peak_rss_mib(s.zinpod.pid)
                started = time.monotonic()
                s.key("ctrl+v")
                # The paste ends in the error box, or in the box's copy, which takes the
                # clipboard from the owner, and it ends.
                wait_for(lambda: error_boxes() or owner.poll() is not None, timeout=30, what="the paste's end")
                waited = time.monotonic() - started
                self.assertLess(waited, SECOND + BUSY, f"{waited:.1f} s to the paste's end")
                self.assertLess(peak_rss_mib(s.zinpod.pid) - peak, 50)
                if pasted is None:
                    self.assertTrue(error_boxes())
                    s.key("Return")
                    wait_for(lambda: not error_boxes(), what="the error box closed")
                else:
                    self.assertFalse(error_boxes())
                    s.wait_clipboard("ab" + pasted)


class DragSourceTest(ZinpodTestCase):
    """A drop from another program is read as a paste is, within about a second,
    whether its source hands its text over or never answers."""

    CASES = [("answering", "\u2605drop"), ("silent", "")]

    def test_a_drop_ends_within_a_second_whatever_its_source_does(self):
        s = self.session()
        s.start_zinpod()
        window = s.choose_open()
        left, top, _, _ = s.geometry(window)
        for behaviour, dropped in self.CASES:
            with self.subTest(source=behaviour):
                s.click_in_main(100, 80)
                s.key("ctrl+a", "Delete")
                s.type_text("ab")
                s.wait_clipboard("ab")
                source = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "drag_source.py"),
                                           behaviour, str(window), str(left + 100), str(top + 80)],
                                          env=s.env, stdout=subprocess.PIPE, text=True)
                s.processes.append(source)
                said = dict(line.split() for line in source.communicate(timeout=60)[0].splitlines())
                self.assertEqual(source.returncode, 0)
                self.assertLess(float(said["finished"]), SECOND + BUSY, said)
                s.type_text("c")  # behind the drop, at the end of the box
                s.wait_clipboard("ab" + dropped + "c")


# -- a session bus, or a service on it, that misbehaves ---------------------------------
FAKE_SERVICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_bus_service.py")
# Where a part of the start waits for the bus, it waits a second at most; the icon or the
# window then comes as on a desktop without that service.
SHOWN = 2.0
# A notification service that the bus starts on demand, and that crashes as it starts.
CRASHING_SERVICE = "[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/sh -c 'kill -SEGV $$'\n"


class FakeBus:
    """A private session bus for `session`, on which the fakes of fake_bus_service.py run;
    `crashing_notifications` lets the bus start a notification service that crashes.
    Ends with the session."""

    def __init__(self, session, crashing_notifications=False):
        self.session = session
        session.pipes = getattr(session, "pipes", [])
        own = {"org.freedesktop.Notifications": CRASHING_SERVICE} if crashing_notifications else None
        daemon, session.env["DBUS_SESSION_BUS_ADDRESS"] = start_bus(session.runtime_dir, session.env,
                                                                    own_services=own)
        session.processes.append(daemon)

    def start(self, *argv):
        """A fake service; returns its process once it owns its name."""
        service = subprocess.Popen(["/usr/bin/python3", FAKE_SERVICE, *argv], env=self.session.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.session.processes.append(service)
        self.session.pipes.append(service.stdout)
        if service.stdout.readline().strip() != "ready":
            raise AssertionError(f"the fake {argv} did not start")
        return service


def silent_socket(session, name):
    """A socket that takes every connection and never says a word, as a bus address."""
    path = os.path.join(session.runtime_dir, name)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(64)  # the kernel accepts; nobody ever reads
    session.pipes = getattr(session, "pipes", []) + [listener]
    return f"unix:path={path}"


def silent_bus(session):
    """A session bus that takes every connection and never says a word."""
    session.env["DBUS_SESSION_BUS_ADDRESS"] = silent_socket(session, "silent-bus")


def silent_a11y_bus_on_the_root_window(session):
    """A working session bus, and on the X server the address of an accessibility bus
    that never answers, as a desktop's accessibility service publishes it."""
    FakeBus(session)
    session.x("xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
              silent_socket(session, "silent-a11y-bus"))


def fake(*argv):
    return lambda session: FakeBus(session).start(*argv)


def fake_a11y(mode, always_on=False):
    """The accessibility bus' service misbehaving on a private bus; `always_on` has the
    toolkit expose the program without asking whether a screen reader runs."""
    def prepare(session):
        if always_on:
            session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        bus_path = [os.path.join(session.runtime_dir, "a11y-bus")] if mode == "mute" else []
        return FakeBus(session).start("a11y", mode, *bus_path)
    return prepare


class MisbehavingBusTest(ZinpodTestCase):
    def session(self, **kwargs):
        s = super().session(**kwargs)
        self.addCleanup(lambda: [pipe.close() for pipe in getattr(s, "pipes", [])])
        return s

    def start_shown(self, tray, prepare):
        """Starts the program on a session that `prepare` has given its bus; returns the
        session and the seconds until the icon docked, or without a tray the window showed."""
        s = self.session(tray=tray)
        prepare(s)
        started = time.monotonic()
        s.start_zinpod(wait_docked=False)
        wait_for(s.docked_icons if tray else s.main_window, timeout=20, interval=0.01,
                 what="the icon" if tray else "the main window")
        return s, time.monotonic() - started

    def assert_sigterm_ends_it(self, s):
        s.zinpod.send_signal(signal.SIGTERM)
        self.assertLess(seconds_to_end(s.zinpod, timeout=20), SECOND + BUSY)
        self.assertEqual(s.zinpod.returncode, 0)

    def test_the_icon_or_the_window_comes_and_sigterm_ends_it_whatever_the_bus_does(self):
        cases = {"a bus that accepts and never answers": silent_bus,
                 "a watcher that answers nothing": fake("watcher", "silent"),
                 "a watcher with a host that never answers a registration": fake("watcher", "stuck"),
                 "the same, saying a host came every 0.5 s": fake("watcher", "stuck", "0.5")}
        for case, prepare in cases.items():
            for tray in (True, False):
                with self.subTest(case=case, tray=tray):
                    s, waited = self.start_shown(tray, prepare)
                    self.assertLess(waited, SHOWN + BUSY, f"{waited:.2f} s to the {'icon' if tray else 'window'}")
                    if tray:
                        self.assertIsNone(s.main_window(), "the icon alone")
                    self.assert_sigterm_ends_it(s)

    def test_an_accessibility_service_that_misbehaves_never_holds_the_program_up(self):
        cases = {"answers nothing": fake_a11y("silent"),
                 "answers nothing, accessibility always on": fake_a11y("silent", always_on=True),
                 "names a bus that never answers": fake_a11y("mute"),
                 "names a bus that never answers, accessibility always on": fake_a11y("mute", always_on=True),
                 "answers every call with an error, accessibility always on": fake_a11y("error", always_on=True),
                 "no service, a bus named on the X server that never answers": silent_a11y_bus_on_the_root_window}
        for case, prepare in cases.items():
            for tray in (True, False):
                with self.subTest(case=case, tray=tray):
                    s, waited = self.start_shown(tray, prepare)
                    self.assertLess(waited, SHOWN + BUSY, f"{waited:.2f} s to the {'icon' if tray else 'window'}")
                    if not tray:  # placed by the window manager: a click then lands where meant
                        active = "_NET_ACTIVE_WINDOW(WINDOW): window id # " + hex(s.main_window())
                        wait_for(lambda: active in s.x("xprop", "-root"), what="the main window active")
                    started = time.monotonic()
                    if tray:
                        s.open_tray_menu()
                    else:
                        s.click_in_main(443, 168)  # the accent row's ç
                        s.wait_clipboard("\u00e7", timeout=SECOND + BUSY)
                    self.assertLess(time.monotonic() - started, SECOND + BUSY, "answering")
                    self.assert_sigterm_ends_it(s)

    def test_a_watcher_that_says_a_host_came_every_half_second_never_holds_the_program_up(self):
        s, _ = self.start_shown(True, fake("watcher", "stuck", "0.5"))
        for _ in range(3):
            time.sleep(0.5)
            started = time.monotonic()
            s.open_tray_menu()
            self.assertLess(time.monotonic() - started, SECOND)
            s.key("Escape")
            wait_for(lambda: not s.menu_windows(), what="the menu closed")
        self.assert_sigterm_ends_it(s)

    def test_while_any_tray_is_there_the_icon_is_in_it(self):
        s = self.session()
        bus = FakeBus(s)
        watcher = bus.start("watcher", "working")
        s.start_zinpod(wait_docked=False)
        item = f"org.kde.StatusNotifierItem-{s.zinpod.pid}-1"
        names = lambda: s.x("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames")
        wait_for(lambda: item in names(), what="the item on the bus")
        time.sleep(0.5)
        self.assertEqual(s.docked_icons(), [], "the item alone while a host shows it")
        watcher.kill()
        watcher.wait(timeout=5)
        started = time.monotonic()
        wait_for(s.docked_icons, timeout=20, interval=0.01, what="the icon in the XEmbed tray")
        self.assertLess(time.monotonic() - started, SECOND + BUSY)
        self.assert_sigterm_ends_it(s)

    def test_a_notification_service_that_fails_leaves_the_balloon_to_the_icon(self):
        cases = {"answers with an error": lambda s: FakeBus(s).start("notifications", "error"),
                 "never answers": lambda s: FakeBus(s).start("notifications", "silent"),
                 "crashes as the bus starts it": lambda s: FakeBus(s, crashing_notifications=True)}
        for case, prepare in cases.items():
            with self.subTest(case=case):
                s = self.session()
                service = prepare(s)
                started = time.monotonic()
                s.start_zinpod()
                icon_x, icon_y = s.icon_centre()
                balloon = wait_for(lambda: [w for w in s.windows(cls="zinpod") if w not in s.docked_icons()],
                                   timeout=20, interval=0.01, what="the balloon")
                waited = time.monotonic() - started
                self.assertLess(waited, SHOWN + BUSY, f"{waited:.2f} s to the balloon")
                left, top, width, _ = s.geometry(balloon[0])
                self.assertLess(abs(left + width - icon_x), 60, "at the icon")
                self.assertLess(top, icon_y + 40)
                if case == "answers with an error":
                    self.assertEqual(service.stdout.readline().rstrip("\n").split("\t"),
                                     ["notify", "진포드 V2.0", "유니코드 문자와 이모티콘 입력을 도와드립니다."])
                self.assert_sigterm_ends_it(s)


if __name__ == "__main__":
    import unittest
    unittest.main()
