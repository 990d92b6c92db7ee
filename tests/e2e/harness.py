"""A private X session for driving the real Zinpod: Xvfb on a free display, the
openbox window manager, optionally an XEmbed tray host, and the program itself.
Every process is started and stopped by its own id, and every wait is bounded."""

import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from tray_menu import keys_to

# The build the tests run where ctest does not say: build/, or the directory that
# ZINPOD_BUILD_DIR names (relative to the work tree), as in a root of another release.
BUILD_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../..",
                         os.environ.get("ZINPOD_BUILD_DIR", "build"))
BINARY = os.environ.get("ZINPOD_BINARY", os.path.join(BUILD_DIR, "zinpod"))
MAIN_TITLE = "Zinpod ::: Easy way for Unicode and Emoticons"

# The session bus of a test without one: an address where nothing listens. Unset, the
# address would let libdbus and GLib start a bus of their own for the test's display
# where dbus-x11 is installed, as on any desktop, and that bus would start the
# machine's notification service.
NO_BUS = "unix:path=/nonexistent/zinpod-no-bus"
# What a desktop session sets and a test session must not inherit: its display and
# bus, its accessibility bus, its session manager (which the program would register
# with), the user's configuration, the names by which Qt tells the desktop (and picks
# its platform theme), and the choices of platform, theme, scale and input method that
# change what the program shows.
DESKTOP_VARIABLES = (
    "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
    "DESKTOP_SESSION", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
    "XDG_DATA_HOME", "XDG_STATE_HOME", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
    "QT_FONT_DPI", "QT_IM_MODULE", "GTK_IM_MODULE", "XMODIFIERS", "QT_ACCESSIBILITY",
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
    "GNOME_DESKTOP_SESSION_ID", "AT_SPI_BUS_ADDRESS")


# XEmbed tray hosts by their X class, each as a dock along the top edge, 24 px high, at
# the right, as wide as its icons. The session's is trayer where the release has it,
# else stalonetray (Debian testing has no trayer).
TRAY_HOSTS = {
    "trayer": ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
               "--SetDockType", "true", "--expand", "true"],
    "stalonetray": ["stalonetray", "--geometry", "1x1-0+0", "--grow-gravity", "NE", "--icon-size", "24",
                    "--window-type", "dock", "--window-strut", "top"],
}
TRAY_HOST = next((name for name in TRAY_HOSTS if shutil.which(name)), "trayer")


def session_environment(**values):
    """This process' environment without the desktop session's part, on no bus, with `values`."""
    env = {key: value for key, value in os.environ.items() if key not in DESKTOP_VARIABLES}
    env["DBUS_SESSION_BUS_ADDRESS"] = NO_BUS
    env.update(values)
    return env


def has_bus(env):
    """Whether a session's environment points at a bus."""
    return env.get("DBUS_SESSION_BUS_ADDRESS", NO_BUS) != NO_BUS


def wait_for(predicate, timeout=10.0, interval=0.02, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def end_process(process, timeout=5):
    """Asks a process of ours to end, then kills it if it does not within `timeout`."""
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=timeout)


def catches_sigterm(pid):
    """True once the process has its own handler for SIGTERM."""
    try:
        with open(f"/proc/{pid}/status") as status:
            mask = next(line for line in status if line.startswith("SigCgt:")).split()[1]
    except FileNotFoundError:
        return False
    return int(mask, 16) >> (signal.SIGTERM - 1) & 1


def start_xvfb(size):
    """An Xvfb of `size` ("WIDTHxHEIGHT") on a free display: the process and the display's name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        end_process(xvfb)
        raise AssertionError("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


class Session:
    """One X display with its own runtime directory and session id."""

    ICON_CLASS = r'\("zinpod" "Zinpod"\)'  # WM_CLASS of the docked icon's window

    def __init__(self, tray=True, size="1024x768"):
        self.tray = tray
        self.size = size
        self.processes = []
        self.zinpod = None
        self.fake_trays = []

    # -- set-up and tear-down -------------------------------------------------
    def __enter__(self):
        self.runtime_dir = tempfile.mkdtemp(prefix="zinpod-e2e-")
        os.chmod(self.runtime_dir, 0o700)
        self._start_display()
        home = os.path.join(self.runtime_dir, "home")
        os.mkdir(home)
        self.env = session_environment(DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_dir, HOME=home,
                                       XDG_SESSION_ID="e2e" + self.display.lstrip(":"))
        self._start_window_manager()
        if self.tray:
            self.start_tray()
        return self

    def _start_window_manager(self):
        self._spawn(["openbox", "--sm-disable"])
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x("xprop", "-root"), what="openbox")

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.kill()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def _start_display(self):
        xvfb, self.display = start_xvfb(self.size)
        self.processes.append(xvfb)

    def _spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=self.env, stderr=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    # -- X helpers -----------------------------------------------------------
    def x(self, *argv, check=False, timeout=10, stdin=None):
        # A window that goes away while a query walks the window tree makes the tool fail
        # half-way (xdotool search, xwininfo -tree): that is no answer, so ask again.
        query = argv[0] == "xwininfo" or tuple(argv[:2]) == ("xdotool", "search")
        for _ in range(20 if query else 1):
            result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                    timeout=timeout, input=stdin)
            if "BadWindow" not in result.stderr:
                break
        if check and result.returncode != 0:
            raise AssertionError(f"{argv} failed: {result.stderr}")
        return result.stdout

    def xdotool(self, *argv):
        return self.x("xdotool", *argv, check=True)

    def key(self, *keys):
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(0.05)

    def type_text(self, text):
        self.xdotool("type", "--delay", "20", text)

    def click_at(self, x, y, button=1):
        # No --sync: it waits forever when the pointer already stands there.
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.05)
        self.xdotool("click", str(button))

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=5)
        return result.stdout.decode("utf-8", "surrogatepass") if result.returncode == 0 else None

    def wait_clipboard(self, expected, timeout=5):
        wait_for(lambda: self.clipboard() == expected, timeout=timeout,
                 what=f"clipboard {expected!r} (holds {self.clipboard()!r})")

    def set_clipboard(self, text):
        owner = self._spawn(["xclip", "-quiet", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_for(lambda: self.clipboard() == text, what="xclip owning the clipboard")
        return owner

    def set_silent_clipboard_owner(self):
        """A clipboard owner that never answers; ended with the session."""
        return self.start_helper("silent_owner.py")

    def set_wrong_clipboard_owner(self, behaviour):
        """A clipboard owner that answers as wrong_owner.py's `behaviour` says; it ends
        when another client takes the clipboard, or with the session."""
        return self.start_helper("wrong_owner.py", behaviour)

    def start_helper(self, script, *argv):
        """One of the tests' X clients, once it says it is ready (it ends at once when it
        cannot do its part); ended with the session."""
        # Debian's own interpreter, which python3-xlib serves.
        helper = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), script), *argv],
                                  env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(helper)
        told = select.select([helper.stdout], [], [], 10)[0] and helper.stdout.readline()
        helper.stdout.close()
        if (told or "").strip() != "ready":
            raise AssertionError(f"{script} did not start")
        return helper

    def windows(self, name=None, cls=None, visible=True):
        argv = ["xdotool", "search"]
        if visible:
            argv.append("--onlyvisible")
        argv += ["--name", re.escape(name)] if name else ["--class", cls]
        return [int(w) for w in self.x(*argv).split()]

    def geometry(self, window):
        info = self.x("xwininfo", "-id", str(window))
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def is_viewable(self, window):
        return "IsViewable" in self.x("xwininfo", "-id", str(window))

    # -- the tray host -------------------------------------------------------
    def start_tray(self):
        self.tray_host = self._spawn(TRAY_HOSTS[TRAY_HOST])
        wait_for(lambda: self.tray_window(), what=TRAY_HOST)

    def stop_tray(self):
        self.tray_host.kill()
        self.tray_host.wait(timeout=5)

    def tray_windows(self):
        return [int(w) for w in self.x("xdotool", "search", "--class", TRAY_HOST).split()] + self.fake_trays

    def start_fake_tray(self, seconds):
        """An XEmbed tray of the tests' own that embeds each icon `seconds` after it asks,
        or "never" (fake_xembed_tray.py); its panel counts as a tray window."""
        tray = self._spawn(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "fake_xembed_tray.py"),
                            str(seconds)], stdout=subprocess.PIPE, text=True)
        said = tray.stdout.readline().split()
        tray.stdout.close()
        if said[:1] != ["ready"]:
            raise AssertionError("fake_xembed_tray.py did not start")
        self.fake_trays.append(int(said[1]))
        return tray

    def tray_window(self):
        return next(iter(self.tray_windows()), None)

    def docked_icons(self):
        """Zinpod's windows that are embedded in the tray host."""
        icons = []
        for tray in self.tray_windows():
            tree = self.x("xwininfo", "-tree", "-id", str(tray))
            icons += [int(m, 16) for m in re.findall(r"(0x[0-9a-f]+) [^\n]*" + self.ICON_CLASS, tree)]
        return icons

    def icon_centre(self):
        icon = wait_for(lambda: self.docked_icons(), what="the docked icon")[0]
        x, y, w, h = self.geometry(icon)
        return x + w // 2, y + h // 2

    # -- Zinpod ------------------------------------------------------------------
    def start_zinpod(self, wait_docked=True):
        self.zinpod = self._spawn([BINARY])
        if wait_docked and self.tray:
            wait_for(lambda: self.docked_icons(), what="the icon docked")
        return self.zinpod

    def run_zinpod(self, timeout=5):
        """Starts another instance and waits for it to end; returns its exit code."""
        process = self._spawn([BINARY])
        return process.wait(timeout=timeout)

    def main_window(self, visible=True):
        found = self.windows(name=MAIN_TITLE, visible=visible)
        return found[0] if found else None

    def open_tray_menu(self, button=1):
        self.click_at(*self.icon_centre(), button=button)
        return wait_for(lambda: self.menu_windows(), what="the tray menu")

    def menu_windows(self):
        return [w for w in self.windows(cls="zinpod") if w != self.main_window() and
                w not in self.docked_icons() and self.geometry(w)[3] > 100]

    def choose_open(self):
        """Opens the main window through the tray menu's "열기"."""
        self.open_tray_menu()
        self.key(*keys_to("열기"), "Return")
        window = wait_for(lambda: self.main_window(), what="the main window mapped")
        wait_for(lambda: "_NET_ACTIVE_WINDOW(WINDOW): window id # " + hex(window) in self.x("xprop", "-root"),
                 what="the main window active")
        return window

    def click_in_main(self, x, y, button=1):
        """Clicks at client coordinates of the main window."""
        left, top, _, _ = self.geometry(self.main_window())
        self.click_at(left + x, top + y, button)

    def terminate(self, sig=signal.SIGTERM, timeout=5):
        self.zinpod.send_signal(sig)
        return self.zinpod.wait(timeout=timeout)


class ZinpodTestCase(unittest.TestCase):
    def session(self, **kwargs):
        session = Session(**kwargs).__enter__()
        self.addCleanup(session.__exit__, None, None, None)
        return session


def window_icon_sizes(session, window):
    """The sizes of the pictures in a window's _NET_WM_ICON."""
    return set(re.findall(r"Icon \((\d+ x \d+)\)",
                          session.x("xprop", "-len", "1000000", "-id", str(window), "_NET_WM_ICON")))


def close_window(session, window):
    """A close request through the window manager, as Alt+F4 on the active window."""
    session.xdotool("windowactivate", str(window))
    wait_for(lambda: "window id # " + hex(window) in session.x("xprop", "-root", "_NET_ACTIVE_WINDOW"),
             what="the window active")
    # The keyboard focus follows the activation a moment later.
    wait_for(lambda: session.x("xdotool", "getwindowfocus", "-f").strip() == str(window),
             what="the keyboard focus in the window")
    session.key("alt+F4")


class MapNotices:
    """The X server's notices of one window being mapped and unmapped, from its making
    on: they show a window that went off the screen and came back, however quickly.
    With `children`, the notices of the window's children instead, and which they were;
    no window stands for the root window."""

    def __init__(self, session, window, children=False):
        from Xlib import X, display  # Debian's python3-xlib, which the tests' interpreter has

        self._kinds = {X.MapNotify: "mapped", X.UnmapNotify: "unmapped"}
        self._connection = display.Display(session.display)
        watched = (self._connection.screen().root if window is None
                   else self._connection.create_resource_object("window", window))
        watched.change_attributes(event_mask=X.SubstructureNotifyMask if children else X.StructureNotifyMask)
        self._connection.sync()
        self.seen = []
        self.mapped_windows = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self._connection.close()
        return False

    def read(self):
        while self._connection.pending_events():
            event = self._connection.next_event()
            kind = self._kinds.get(event.type)
            if kind:
                self.seen.append(kind)
                if kind == "mapped":
                    self.mapped_windows.append(event.window.id)
        return self.seen


def wait_pointer_free(session):
    """Waits until no client holds the pointer grabbed (a window manager's animation
    does): a click meanwhile would go to the grab's owner, not where it points."""
    from Xlib import X, display

    connection = display.Display(session.display)
    root = connection.screen().root

    def free():
        status = root.grab_pointer(False, 0, X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE, X.CurrentTime)
        if status != X.GrabSuccess:
            return False
        connection.ungrab_pointer(X.CurrentTime)
        connection.sync()
        return True

    try:
        wait_for(free, what="the pointer free of grabs")
    finally:
        connection.close()


Session.window_icon_sizes = window_icon_sizes
Session.close_window = close_window
Session.wait_pointer_free = wait_pointer_free
Session.map_notices = lambda session, window, children=False: MapNotices(session, window, children)


# -- a private session bus --------------------------------------------------------
# Nothing starts on it by activation but the services a test names: what runs there,
# the test chose, and not whichever of the machine's services (notification daemons,
# gvfs) is installed.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>{listen}</listen>
  <auth>EXTERNAL</auth>{more}
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


SERVICES = "/usr/share/dbus-1/services"
# For clients in a user namespace of their own: libdbus tells the uid it has there,
# which is not the one the bus sees.
ANONYMOUS = "\n  <auth>ANONYMOUS</auth>\n  <allow_anonymous/>"


def start_bus(directory, env, timeout=10, services=(), anonymous=False, own_services=None, listen=None):
    """A private session bus listening in `directory` (or on `listen`, a server address):
    its dbus-daemon and its address. It starts by activation only the machine's
    `services` (the names of their files) and the test's `own_services` (name: the
    service file's text), and lets `anonymous` clients in."""
    config = os.path.join(directory, "bus.conf")
    more = ANONYMOUS if anonymous else ""
    if services or own_services:
        service_dir = os.path.join(directory, "services")
        os.mkdir(service_dir)
        for name in services:
            shutil.copy(os.path.join(SERVICES, name + ".service"), service_dir)
        for name, text in (own_services or {}).items():
            with open(os.path.join(service_dir, name + ".service"), "w") as f:
                f.write(text)
        more += f"\n  <servicedir>{service_dir}</servicedir>"
    with open(config, "w") as f:
        f.write(BUS_CONFIG.format(listen=listen or f"unix:dir={directory}", more=more))
    read_end, write_end = os.pipe()
    with open(os.path.join(directory, "bus.log"), "w+") as log:
        daemon = subprocess.Popen(["dbus-daemon", "--config-file", config, "--nofork", "--print-address",
                                   str(write_end)], pass_fds=[write_end], env=env, stdout=subprocess.DEVNULL,
                                  stderr=log)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            # The daemon writes its address in one line once it listens.
            address = pipe.readline().strip() if select.select([pipe], [], [], timeout)[0] else ""
        if not address:
            end_process(daemon)
            log.seek(0)
            raise AssertionError(f"dbus-daemon did not start: {log.read().strip()}")
    return daemon, address


# -- StatusNotifierItem desktops: XFCE's panel and dunst on a private session bus ---
# One panel along the top edge holding only the tray plugin (StatusNotifierItems and
# XEmbed icons alike); a panel without a configuration would ask how to set itself up.
XFCE_PANEL_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
"""

XFCONFD = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd"
WATCHER = "org.kde.StatusNotifierWatcher"


class XfceSession(Session):
    """Xvfb and openbox as in Session, with a private session bus on which nothing
    starts by activation, xfconfd, dunst for the notifications and, when asked,
    XFCE's panel with its tray plugin; a home and configuration of their own.
    The panel's plugin runs in a child of the panel: each is started in a process
    group of its own, and the group is ended by the leader's id."""

    def __init__(self, panel=True, notifications=True, size="1024x768"):
        super().__init__(tray=False, size=size)
        self.panel = panel
        self.with_notifications = notifications
        self.groups = []
        self.monitor_log = None

    def __enter__(self):
        super().__enter__()
        try:
            self._start_desktop()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_desktop(self):
        home = os.path.join(self.runtime_dir, "home")
        config = os.path.join(home, ".config")
        channel_dir = os.path.join(config, "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(channel_dir)
        with open(os.path.join(channel_dir, "xfce4-panel.xml"), "w") as f:
            f.write(XFCE_PANEL_CONFIG)
        self.env.update(HOME=home, XDG_CONFIG_HOME=config, XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        self._start_bus()
        self.monitor_log = os.path.join(self.runtime_dir, "notifications.log")
        with open(self.monitor_log, "w") as log:
            self.processes.append(subprocess.Popen(
                ["dbus-monitor", "--address", self.bus_address,
                 "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"],
                env=self.env, stdout=log, stderr=subprocess.DEVNULL))
        self._spawn([XFCONFD])
        wait_for(lambda: self.bus_has("org.xfce.Xfconf"), what="xfconfd")
        if self.with_notifications:
            self._spawn(["dunst"])
            wait_for(lambda: self.bus_has("org.freedesktop.Notifications"), what="dunst")
        if self.panel:
            self.start_panel()

    def __exit__(self, *exc):
        for group in self.groups:
            self._end_group(group)
        return super().__exit__(*exc)

    def _start_bus(self):
        daemon, self.bus_address = start_bus(self.runtime_dir, self.env)
        self.processes.append(daemon)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address

    # -- the bus ---------------------------------------------------------------
    def bus_call(self, destination, path, method, *args):
        return self.x("dbus-send", "--session", "--print-reply", "--dest=" + destination, path, method, *args)

    def bus_has(self, name):
        return f'string "{name}"' in self.bus_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus.ListNames")

    def bus_property(self, destination, path, interface, name):
        return self.bus_call(destination, path, "org.freedesktop.DBus.Properties.Get",
                             "string:" + interface, "string:" + name)

    def registered_items(self):
        """The StatusNotifierItems the panel's watcher knows."""
        if not self.bus_has(WATCHER):
            return []
        reply = self.bus_property(WATCHER, "/StatusNotifierWatcher", WATCHER, "RegisteredStatusNotifierItems")
        return re.findall(r'string "([^"]+)"', reply)

    def zinpod_item(self):
        pid = self.zinpod.pid if self.zinpod else None
        return next((i for i in self.registered_items() if i.startswith(f"org.kde.StatusNotifierItem-{pid}-")),
                    None)

    def item_property(self, name):
        service = self.zinpod_item().split("/")[0]
        return self.bus_property(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", name)

    def notifications(self):
        """Every Notify call seen on the bus, as its list of printed arguments."""
        with open(self.monitor_log, encoding="utf-8", errors="replace") as f:
            calls = f.read().split("method call ")[1:]
        return [re.findall(r'^   (?:string "(.*)"|uint32 (\d+)|int32 (-?\d+))$', call, re.M) for call in calls]

    # -- the panel ---------------------------------------------------------------
    def start_panel(self):
        panel = subprocess.Popen(["xfce4-panel", "--disable-wm-check"], env=self.env, start_new_session=True,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.groups.append(panel)
        self.xfce_panel = panel
        wait_for(lambda: self.bus_has(WATCHER) and "true" in self.bus_property(
            WATCHER, "/StatusNotifierWatcher", WATCHER, "IsStatusNotifierHostRegistered"),
            timeout=20, what="the panel's tray hosting items")

    def stop_panel(self):
        self._end_group(self.xfce_panel)
        self.groups.remove(self.xfce_panel)
        wait_for(lambda: not self.bus_has(WATCHER), what="the panel's watcher gone")

    @staticmethod
    def _end_group(leader):
        try:
            os.killpg(leader.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        try:
            leader.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass

    def panel_window(self):
        found = [int(w) for w in self.x("xdotool", "search", "--onlyvisible", "--class", "xfce4-panel").split()]
        return max(found, key=lambda w: self.geometry(w)[2], default=None)

    def tray_windows(self):
        """The panel, in which an XEmbed icon would dock."""
        panel = self.panel_window()
        return [panel] if panel else []

    def tray_plugin_area(self):
        """The tray plugin's window inside the panel: the items stand in it."""
        tree = self.x("xwininfo", "-tree", "-id", str(self.panel_window()))
        plug = re.search(r"(0x[0-9a-f]+) \"wrapper-2.0\"", tree)
        return self.geometry(int(plug.group(1), 16)) if plug else None

    def item_centre(self):
        """The centre of the first (here the only) item in the panel's tray."""
        wait_for(lambda: self.zinpod_item(), what="Zinpod's item registered")
        self.item_property("Id")  # answered once its event loop runs, after the start
        x, y, _, h = wait_for(lambda: self.tray_plugin_area(), what="the tray plugin")
        return x + h // 2, y + h // 2

    def host_menu_windows(self):
        """Menus the panel's tray draws (from the item's menu on the bus)."""
        return [w for w in self.windows(cls="wrapper-2.0") if self.geometry(w)[3] > 100]
