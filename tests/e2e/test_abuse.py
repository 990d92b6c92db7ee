"""The real program under abuse: a crowd of simultaneous starts, floods of text,
a storm of clicks during a flash, storms of signals, a frozen display, silent,
slow and wrong clipboard owners, buses, services and trays that misbehave, and what
it touches while it runs."""

import ctypes
import os
import re
import select
import signal
import socket
import struct
import subprocess
import tempfile
import time

from gi.repository import Gio, GLib

from harness import BINARY, ZinpodTestCase, catches_sigterm, start_bus, wait_for
from tray_menu import keys_to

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
        s.key(*keys_to("끝내기"), "Return")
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


MULTIPLE_REQUESTOR = os.path.join(os.path.dirname(__file__), "multiple_requestor.py")
# A refusal takes one look at the request's list.
AT_ONCE = 0.5


class MultipleRequestTest(ZinpodTestCase):
    """Other clients ask for several targets of the clipboard at once (MULTIPLE) with
    lists that are malformed, too long, or many at a time: each is refused at once, and
    the program serves the clipboard and answers the user meanwhile. A well-formed list
    is answered. stage 2 runs these against the sanitizer build too."""

    # multiple_requestor.py's list, how many requests at once, and the text each answer
    # holds (None: a refusal).
    CASES = [("well-formed", 1, "ab"), ("odd", 1, None), ("many", 1, None), ("many-text", 1, None),
             ("many", 20, None)]

    def test_each_malformed_or_long_request_is_refused_at_once_and_the_program_answers_meanwhile(self):
        s = self.session()
        s.start_zinpod()
        s.choose_open()
        s.type_text("ab")
        s.wait_clipboard("ab")
        for pairs, requests, text in self.CASES:
            with self.subTest(pairs=pairs, requests=requests):
                self.assertIsNone(s.zinpod.poll(), "the program has ended")
                requestor = subprocess.Popen(["/usr/bin/python3", MULTIPLE_REQUESTOR, pairs, str(requests)],
                                             env=s.env, stdout=subprocess.PIPE, text=True)
                s.processes.append(requestor)
                self.assertEqual(requestor.stdout.readline().strip(), "sent")
                started = time.monotonic()
                try:
                    s.open_tray_menu()
                finally:
                    self.assertIsNone(s.zinpod.poll(), "the program has ended")
                opened = time.monotonic() - started
                s.key("Escape")
                said = requestor.communicate(timeout=60)[0].splitlines()
                answers = [line.split() for line in said if line[0].isdigit()]
                self.assertEqual(len(answers), requests, said)
                last = max(float(seconds) for seconds, _ in answers)
                self.assertLess(last, AT_ONCE, f"{last:.3f} s to the last answer")
                self.assertEqual([property == "None" for _, property in answers], [text is None] * requests)
                if text is not None:
                    self.assertIn(f"text {text}", said)
                self.assertLess(opened, SECOND, f"{opened:.2f} s to the tray menu")
                wait_for(lambda: not s.menu_windows(), what="the menu closed")
                self.assertEqual(s.clipboard(), "ab")


# -- a session bus, or a service on it, that misbehaves ---------------------------------
FAKE_SERVICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_bus_service.py")
# Where a part of the start waits for the bus, it waits a second at most; the icon or the
# window then comes as on a desktop without that service.
SHOWN = 2.0
# The start's questions on a bus that stops answering share that second: the icon docks,
# or without a tray the window shows, within a second and a half. Half of BUSY for a
# loaded machine still tells that from a start that waited one second twice.
DOCKED = 1.5
# A notification service that the bus starts on demand, and that crashes as it starts.
CRASHING_SERVICE = "[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/sh -c 'kill -SEGV $$'\n"


class FakeBus:
    """A private session bus for `session`, on which the fakes of fake_bus_service.py run;
    `crashing_notifications` lets the bus start a notification service that crashes;
    `listen` is the server address it listens on (ANONYMOUS clients allowed, as TCP has
    no other way in without the user's keyring). Ends with the session."""

    def __init__(self, session, crashing_notifications=False, listen=None):
        self.session = session
        session.pipes = getattr(session, "pipes", [])
        own = {"org.freedesktop.Notifications": CRASHING_SERVICE} if crashing_notifications else None
        directory = tempfile.mkdtemp(dir=session.runtime_dir)
        self.daemon, self.address = start_bus(directory, session.env, own_services=own, listen=listen,
                                              anonymous=listen is not None)
        session.env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        session.processes.append(self.daemon)

    def start(self, *argv):
        """A fake service; returns its process once it owns its name."""
        service = subprocess.Popen(["/usr/bin/python3", FAKE_SERVICE, *argv], env=self.session.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.session.processes.append(service)
        self.session.pipes.append(service.stdout)
        if service.stdout.readline().strip() != "ready":
            raise AssertionError(f"the fake {argv} did not start")
        return service

    def socket_path(self):
        return re.search(r"unix:path=([^,;]+)", self.address).group(1)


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


def silent_tcp_bus(session):
    """The same on TCP."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    session.pipes = getattr(session, "pipes", []) + [listener]
    session.env["DBUS_SESSION_BUS_ADDRESS"] = f"tcp:host=127.0.0.1,port={listener.getsockname()[1]}"


STALLING_BUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stalling_bus.py")


def stalling_bus(count, open_clients=0):
    """A real bus behind a relay that passes on the greeting and the first `count`
    messages to each client (1: the answer to Hello) but the first `open_clients`,
    then nothing."""
    def prepare(session):
        bus = FakeBus(session)
        path = os.path.join(session.runtime_dir, f"stalling-bus-{count}")
        relay = subprocess.Popen(["/usr/bin/python3", STALLING_BUS, bus.socket_path(), path, str(count),
                                  str(open_clients)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        session.processes.append(relay)
        session.pipes.append(relay.stdout)
        if relay.stdout.readline().strip() != "ready":
            raise AssertionError("the stalling bus did not start")
        session.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={path}"
        return f"unix:path={path}"
    return prepare


def silent_a11y_bus_on_the_root_window(session):
    """A working session bus, and on the X server the address of an accessibility bus
    that never answers, as a desktop's accessibility service publishes it."""
    FakeBus(session)
    session.x("xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
              silent_socket(session, "silent-a11y-bus"))


def user_named_a11y_bus(session_bus):
    """The accessibility bus named by the user, taking every connection and never saying
    a word, on a working session bus or on none."""
    def prepare(session):
        if session_bus:
            FakeBus(session)
        session.env["AT_SPI_BUS_ADDRESS"] = silent_socket(session, "silent-a11y-bus")
    return prepare


def bus_names(session):
    return session.x("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                     "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames")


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

    def assert_answers(self, s, tray):
        """The program answers at once: the tray menu opens, or a click in the window copies."""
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

    def assert_sigterm_ends_it(self, s):
        s.zinpod.send_signal(signal.SIGTERM)
        self.assertLess(seconds_to_end(s.zinpod, timeout=20), SECOND + BUSY)
        self.assertEqual(s.zinpod.returncode, 0)

    def test_the_icon_or_the_window_comes_and_sigterm_ends_it_whatever_the_bus_does(self):
        cases = {"a bus that accepts and never answers": silent_bus,
                 "the same on TCP": silent_tcp_bus,
                 "a bus that greets and says nothing more": stalling_bus(0),
                 "a bus that answers Hello and stalls": stalling_bus(1),
                 "a bus that answers Hello, says the name is ours and stalls": stalling_bus(2),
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
                 "no service, a bus named on the X server that never answers": silent_a11y_bus_on_the_root_window,
                 "a bus the user names that never answers": user_named_a11y_bus(session_bus=True),
                 "the same, without a session bus": user_named_a11y_bus(session_bus=False)}
        for case, prepare in cases.items():
            for tray in (True, False):
                with self.subTest(case=case, tray=tray):
                    s, waited = self.start_shown(tray, prepare)
                    self.assertLess(waited, SHOWN + BUSY, f"{waited:.2f} s to the {'icon' if tray else 'window'}")
                    self.assert_answers(s, tray)
                    self.assert_sigterm_ends_it(s)

    def test_a_bus_that_stops_part_way_or_a_watcher_that_never_shows_the_item_costs_a_second_at_most(self):
        # The buses of the test above stop within the start's probe, and count as none; these
        # pass it and stop at each later question of the start, on either toolkit version.
        cases = {f"{count} messages, then nothing": stalling_bus(count) for count in range(3, 9)}
        cases.update({"the first connection answered in full, later ones two messages": stalling_bus(2, 1),
                      "a watcher without a host, which never shows the item": fake("watcher", "hostless")})
        for case, prepare in cases.items():
            for tray in (True, False):
                with self.subTest(case=case, tray=tray):
                    s, waited = self.start_shown(tray, prepare)
                    self.assertLess(waited, DOCKED + BUSY / 2,
                                    f"{waited:.2f} s to the {'icon' if tray else 'window'}")
                    if tray:
                        self.assertIsNone(s.main_window(), "the icon alone")
                    self.assert_answers(s, tray)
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
        wait_for(lambda: item in bus_names(s), what="the item on the bus")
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


    def test_the_balloon_is_a_greeting_that_no_service_keeps(self):
        s = self.session()
        service = FakeBus(s).start("notifications", "shown")
        s.start_zinpod()
        self.assertTrue(select.select([service.stdout], [], [], 10)[0], "no notification")
        self.assertEqual(service.stdout.readline().rstrip("\n").split("\t"),
                         ["notify", "진포드 V2.0", "유니코드 문자와 이모티콘 입력을 도와드립니다.", "transient=True"])
        self.assertEqual(len(s.windows(cls="zinpod")), 1, "the icon alone, no balloon of Qt's own")

    def test_a_bus_that_goes_away_leaves_the_icon_in_the_tray_or_the_window_shown(self):
        for tray in (True, False):
            with self.subTest(tray=tray):
                s = self.session(tray=tray)
                bus = FakeBus(s)
                watcher = bus.start("watcher", "working")
                s.start_zinpod(wait_docked=False)
                self.assertTrue(select.select([watcher.stdout], [], [], 10)[0], "no registration")
                time.sleep(0.5)  # the start's balloon asked for, and answered
                self.assertEqual((s.docked_icons(), s.main_window()), ([], None), "the item alone")
                bus.daemon.kill()
                started = time.monotonic()
                wait_for(s.docked_icons if tray else s.main_window, timeout=20, interval=0.01,
                         what="the icon" if tray else "the main window")
                waited = time.monotonic() - started
                self.assertLess(waited, SECOND + BUSY, f"{waited:.2f} s to the {'icon' if tray else 'window'}")
                if tray:
                    time.sleep(SECOND + BUSY / 2)  # past the wait for a tray to take the icon back
                    self.assertIsNone(s.main_window(), "the icon alone")
                self.assertEqual(s.run_zinpod(), 0)  # a second start leaves this one
                self.assert_sigterm_ends_it(s)

    def test_the_first_entry_of_the_address_that_answers_is_the_bus(self):
        def listening(listen):
            return lambda s, bus: bus.address, listen

        def before(entry):
            return lambda s, bus: entry(s) + ";" + bus.address, None

        cases = {
            "a socket that is not there, then the bus": before(lambda s: "unix:path=/nonexistent/bus"),
            "a socket that never answers, then the bus": before(lambda s: silent_socket(s, "silent")),
            "a bus that answers Hello and stalls, then the bus": before(stalling_bus(1)),
            "autolaunch, then the bus": before(lambda s: "autolaunch:"),
            "a program, then the bus": before(lambda s: "unixexec:path=/bin/false"),
            "a server's address, then the bus": before(lambda s: "unix:runtime=yes"),
            "an abstract socket": listening(f"unix:abstract=/tmp/zinpod-e2e-abstract-{os.getpid()}"),
            "TCP, by number": listening("tcp:host=127.0.0.1,port=0"),
            "TCP, by host name": listening("tcp:host=localhost,port=0,family=ipv4"),
            "TCP with a nonce": listening("nonce-tcp:host=127.0.0.1,port=0"),
        }
        for case, (address, listen) in cases.items():
            with self.subTest(case=case):
                s = self.session()
                bus = FakeBus(s, listen=listen)
                watcher = bus.start("watcher", "working")
                s.env["DBUS_SESSION_BUS_ADDRESS"] = address(s, bus)
                started = time.monotonic()
                s.start_zinpod(wait_docked=False)
                registered = select.select([watcher.stdout], [], [], 10)[0]
                self.assertTrue(registered, f"the item never registered on {bus.address}")
                waited = float(watcher.stdout.readline().split()[1]) - started
                self.assertLess(waited, SHOWN + BUSY, f"{waited:.2f} s to the registration")
                time.sleep(0.5)
                self.assertEqual(s.docked_icons(), [], "the item alone while a host shows it")
                self.assert_sigterm_ends_it(s)


    def test_on_the_offscreen_platform_with_a_bus_the_start_goes_on_to_the_item(self):
        s = self.session(tray=False)
        FakeBus(s)
        s.env["QT_QPA_PLATFORM"] = "offscreen"
        zinpod = s.start_zinpod(wait_docked=False)
        item = f"org.kde.StatusNotifierItem-{zinpod.pid}-1"
        wait_for(lambda: item in bus_names(s) or zinpod.poll() is not None, what="the item on the bus")
        self.assertIsNone(zinpod.poll(), f"ended with {zinpod.returncode}")
        self.assert_sigterm_ends_it(s)


def menu_call(bus, service, method, arguments, timeout_ms=2000):
    """A call on the item's exported menu: its value, or the name of the error that
    answered it."""
    try:
        return bus.call_sync(service, "/MenuBar", "com.canonical.dbusmenu", method, arguments, None,
                             Gio.DBusCallFlags.NONE, timeout_ms, None).unpack()
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error) or error.message


def entries(layout):
    """The entries of a menu's layout, (ia{sv}av), its root included."""
    return 1 + sum(entries(child) for child in layout[2])


def event_group_message(service, events):
    """EventGroup with `events` clicks on the first item, marshalled here: GLib would
    take minutes to build a million of them as values."""
    fields = [(1, "o", "/MenuBar"), (2, "s", "com.canonical.dbusmenu"), (3, "s", "EventGroup"),
              (6, "s", service), (8, "g", "a(isvu)")]
    header = b""
    for code, kind, value in fields:
        header += b"\0" * (-len(header) % 8) + bytes([code, 1, ord(kind), 0])
        header += (bytes([len(value)]) if kind == "g" else struct.pack("<I", len(value))) + value.encode() + b"\0"
    # (isvu): 1, "clicked", <int32 0>, 0, each after the last on an 8-byte boundary.
    event = struct.pack("<iI", 1, 7) + b"clicked\0" + b"\1i\0\0" + struct.pack("<iI", 0, 0)
    array = (event + b"\0" * (-len(event) % 8)) * (events - 1) + event
    body = struct.pack("<I", len(array)) + b"\0" * 4 + array
    start = b"l\1\0\1" + struct.pack("<III", len(body), 1, len(header))
    return start + header + b"\0" * (-len(header) % 8) + body


class ExportedMenuCallTest(ZinpodTestCase):
    """Any program on the bus may call the item's menu: every call is answered, and a
    group of a million events costs no more than the message that carries it."""

    # What each GetProperty is answered with: a value, or an error.
    PROPERTIES = [((12, "nonexistent-prop"), "org.freedesktop.DBus.Error.InvalidArgs"),
                  ((99999, "label"), "org.freedesktop.DBus.Error.InvalidArgs"),
                  ((0, "children-display"), ("submenu",)),
                  ((1, "label"), ("진포드 V2.0",))]

    def test_every_call_is_answered_and_a_huge_group_refused_for_the_price_of_its_message(self):
        s = self.session()
        FakeBus(s)
        with open(os.path.join(s.runtime_dir, "zinpod.log"), "w+") as log:
            zinpod = subprocess.Popen([BINARY], env=s.env, stdout=subprocess.DEVNULL, stderr=log)
            s.processes.append(zinpod)
            wait_for(s.docked_icons, what="the icon")
            service = f"org.kde.StatusNotifierItem-{zinpod.pid}-1"
            bus = Gio.DBusConnection.new_for_address_sync(
                s.env["DBUS_SESSION_BUS_ADDRESS"],
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
                None, None)
            self.addCleanup(bus.close_sync, None)
            for (item, name), answer in self.PROPERTIES:
                with self.subTest(item=item, name=name):
                    started = time.monotonic()
                    self.assertEqual(menu_call(bus, service, "GetProperty", GLib.Variant("(is)", (item, name))),
                                     answer)
                    self.assertLess(time.monotonic() - started, SECOND)

            # A group naming every item of the menu once is handled.
            layout = menu_call(bus, service, "GetLayout", GLib.Variant("(iias)", (0, -1, [])))
            ids = list(range(entries(layout[1])))
            hovers = [(item, "hovered", GLib.Variant("i", 0), 0) for item in ids]
            self.assertEqual(menu_call(bus, service, "EventGroup", GLib.Variant("(a(isvu))", (hovers,))), ([],))

            events = 1_000_000
            message = event_group_message(service, events)
            peak = peak_rss_mib(zinpod.pid)
            reply = bus.send_message_with_reply_sync(
                Gio.DBusMessage.new_from_blob(message, Gio.DBusCapabilityFlags.NONE),
                Gio.DBusSendMessageFlags.NONE, 60_000, None)[0]
            self.assertEqual(reply.get_error_name(), "org.freedesktop.DBus.Error.LimitsExceeded")
            grown = peak_rss_mib(zinpod.pid) - peak
            # libdbus reads the message in and keeps it; nothing of the group is unpacked.
            self.assertLess(grown, 3 * len(message) / 2**20,
                            f"{events} events in {len(message) / 2**20:.1f} MiB grew the peak by {grown:.1f} MiB")
            self.assertEqual(menu_call(bus, service, "GetProperty", GLib.Variant("(is)", (1, "label"))),
                             ("진포드 V2.0",), "still answering")
            log.seek(0)
            self.assertNotIn("QDBusMarshaller", log.read())


class MisbehavingTrayTest(ZinpodTestCase):
    def test_a_tray_that_never_embeds_the_icon_holds_nothing_the_window_shows_and_closing_ends_it(self):
        s = self.session(tray=False)
        s.start_fake_tray("never")
        started = time.monotonic()
        s.start_zinpod(wait_docked=False)
        window = wait_for(s.main_window, timeout=20, interval=0.01, what="the main window")
        waited = time.monotonic() - started
        self.assertLess(waited, DOCKED + BUSY / 2, f"{waited:.2f} s to the window")
        self.assertEqual(s.docked_icons(), [])
        s.close_window(window)
        self.assertEqual(s.zinpod.wait(timeout=5), 0, "with no tray holding the icon, closing ends it")


if __name__ == "__main__":
    import unittest
    unittest.main()
