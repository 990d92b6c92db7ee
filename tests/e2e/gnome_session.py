"""A private GNOME desktop (43 on Debian 12, 48 on Debian 13) for driving the real
Zinpod: gnome-shell on mutter's headless backend with XWayland, a session bus and a
system bus of its own, and a home whose dconf enables the AppIndicator extension, or
not. Keys and clicks go through mutter's remote-desktop interface, the way a user's
devices reach the compositor. gnome-shell runs as a mapped unprivileged id in a user
namespace, in a mount namespace with its own /tmp/.X11-unix (mutter wants that
directory world-writable); X clients outside reach XWayland at its abstract socket."""

import functools
import json
import os
import re
import subprocess
import sys
import time

from gi.repository import Gio, GLib

from harness import wait_for
from session_bus import end_process
from wayland_session import PROGRAMS as WAYLAND_PROGRAMS, WaylandSession, child_pids, missing

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAMS = WAYLAND_PROGRAMS + ("gnome-shell", "gjs", "gsettings")
# What the desktop starts on its session bus by activation: dconf, which keeps the
# settings, and the shell's notification service.
SERVICES = ("ca.desrt.dconf", "org.gnome.Shell.Notifications")
# mutter wants /tmp/.X11-unix world-writable: the shell gets one of its own, in a
# mount namespace of its own.
OWN_X11_SOCKETS = ["unshare", "--user", "--map-root-user", "--mount", "sh", "-c",
                   'mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec "$@"', "sh"]
APPINDICATOR = "ubuntu-appindicators@ubuntu.com"
WATCHER = "org.kde.StatusNotifierWatcher"
WIDTH, HEIGHT = 1024, 768
# The shell's own inspection (Eval) is open only in its unsafe mode; this extension
# of the test's home turns that on. GNOME 45 and later load an extension as an ES
# module whose default export is its class, GNOME 43 as a script of functions.
INSPECTION = "zinpod-inspection@tests"
INSPECTION_METHODS = ("enable() { global.context.unsafe_mode = true; }\n",
                      "disable() { global.context.unsafe_mode = false; }\n")


def inspection_files(shell_version):
    if shell_version >= 45:
        entry = ("import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';\n"
                 "export default class extends Extension {\n" + "".join(INSPECTION_METHODS) + "}\n")
    else:
        entry = "function init() {}\n" + "".join("function " + method for method in INSPECTION_METHODS)
    metadata = {"uuid": INSPECTION, "name": "Inspection for tests", "shell-version": [str(shell_version)],
                "description": "Opens the shell to the tests' inspection"}
    return {"metadata.json": json.dumps(metadata), "extension.js": entry}


@functools.cache
def shell_version():
    """The major version of the installed gnome-shell ("GNOME Shell 48.7" gives 48)."""
    told = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True, timeout=10).stdout
    return int(re.search(r"(\d+)\.", told).group(1))


SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>
"""
KEYSYMS = {"Up": 0xff52, "Down": 0xff54, "Left": 0xff51, "Right": 0xff53, "Return": 0xff0d, "Escape": 0xff1b,
           "F4": 0xffc1, "shift": 0xffe1, "ctrl": 0xffe3, "alt": 0xffe9, "a": 0x61, "v": 0x76}
BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # BTN_LEFT, BTN_MIDDLE, BTN_RIGHT


def missing_programs():
    extension = os.path.isdir(os.path.join("/usr/share/gnome-shell/extensions", APPINDICATOR))
    return missing(PROGRAMS) + ([] if extension else [APPINDICATOR])


class GnomeSession(WaylandSession):
    """gnome-shell, its XWayland display, GNOME's notification service and, when
    asked, the AppIndicator extension that hosts StatusNotifierItems in the top bar."""

    PREFIX = "zinpod-gnome-"

    def __init__(self, appindicator=True):
        super().__init__()
        self.appindicator = appindicator
        self.remote = None
        self.desktop_from = 0  # where in `processes` the desktop's own programs begin

    # -- set-up and tear-down -------------------------------------------------
    def _start(self):
        self.env["XDG_CURRENT_DESKTOP"] = "GNOME"
        self._start_bus(services=SERVICES)
        self._start_system_bus()
        self._configure()
        self.desktop_from = len(self.processes)
        manager = self._spawn([sys.executable, os.path.join(HERE, "session_manager_stub.py"),
                               self.env["DBUS_SESSION_BUS_ADDRESS"]], stdout=subprocess.PIPE, text=True)
        if manager.stdout.readline().strip() != "ready":
            raise AssertionError("the session manager's stand-in did not start")
        self._start_shell(manager.stdout)
        self.remote = RemoteDesktop(self.bus)

    def _start_system_bus(self):
        path = os.path.join(self.runtime_dir, "system_bus")
        config = os.path.join(self.runtime_dir, "system_bus.conf")
        with open(config, "w") as f:
            f.write(SYSTEM_BUS_CONFIG.format(path=path))
        self._spawn(["dbus-daemon", "--config-file=" + config, "--nofork"])
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + path
        wait_for(lambda: os.path.exists(path), what="the system bus")

    def _configure(self):
        extensions = os.path.join(self.env["XDG_DATA_HOME"], "gnome-shell", "extensions", INSPECTION)
        os.makedirs(extensions)
        for name, text in inspection_files(shell_version()).items():
            with open(os.path.join(extensions, name), "w") as f:
                f.write(text)
        enabled = [INSPECTION] + ([APPINDICATOR] if self.appindicator else [])
        for schema, key, value in (("org.gnome.shell", "enabled-extensions", repr(enabled)),
                                   ("org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"),
                                   ("org.gnome.desktop.interface", "enable-animations", "false")):
            self.run("gsettings", "set", schema, key, value)

    def _start_shell(self, announcements):
        os.set_blocking(announcements.fileno(), False)
        told = {}

        def displays():
            for line in iter(announcements.readline, ""):
                name, _, value = line.strip().partition("=")
                told[name] = value
            return all(name in told for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"))

        self._start_compositor("gnome-shell", ["gnome-shell", "--headless", "--wayland",
                                               f"--virtual-monitor={WIDTH}x{HEIGHT}"],
                               self.env, displays, timeout=30, outer=OWN_X11_SOCKETS)
        self.env.update({name: told[name] for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")})
        wait_for(lambda: self.eval("!Main.layoutManager._startingUp") is True, timeout=30,
                 what="gnome-shell started")
        self.eval("Main.overview.hide()")
        wait_for(lambda: self.eval("Main.overview.visible") is False, what="the overview hidden")
        if self.appindicator:
            wait_for(lambda: self.watcher_property("IsStatusNotifierHostRegistered"), timeout=15,
                     what="the extension hosting items")
        wait_for(self.notification_service, timeout=15, what="GNOME's notification service")

    def _end_desktop(self):
        if self.remote:
            self.remote.close()
        activated = self.bus_clients()
        desktop = [pid for process in self.processes[self.desktop_from:] for pid in descendants(process.pid)]
        for process in reversed(self.processes[self.desktop_from:]):
            self._end(process)
        for pid in sorted(set(desktop) | activated | self.bus_clients()):
            end_process(pid)
        del self.processes[self.desktop_from:]

    # -- the bus -----------------------------------------------------------------
    def bus_clients(self):
        """The ids of the processes on the session bus that the bus or the desktop started."""
        if not self.bus or self.bus.is_closed():
            return set()
        names = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames")[0]
        pids = {self.owner_pid(name) for name in names if name.startswith(":")}
        return pids - {None, os.getpid()} - {p.pid for p in self.processes}

    def eval(self, code):
        """The value of a JavaScript expression in the shell, or None where it fails."""
        try:
            ok, value = self.call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                                  GLib.Variant("(s)", (code,)))
        except GLib.Error:
            return None
        return json.loads(value) if ok and value else None

    def watcher_property(self, name):
        try:
            return self.call(WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
                             GLib.Variant("(ss)", (WATCHER, name)))[0]
        except GLib.Error:
            return None

    def notification_service(self):
        """The id of GNOME's notification service, once it owns the desktop's name."""
        pid = self.owner_pid("org.freedesktop.Notifications")
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                return pid if b"org.gnome.Shell.Notifications" in f.read() else None
        except (OSError, TypeError):
            return None

    # -- what the shell shows ------------------------------------------------------
    def indicators(self):
        """The AppIndicator extension's icons in the top bar: id, geometry, shown."""
        return self.eval("""Object.entries(Main.panel.statusArea)
            .filter(([key, actor]) => key.startsWith('appindicator-') && actor)
            .map(([key, actor]) => {
                const [x, y] = actor.get_transformed_position();
                const [width, height] = actor.get_transformed_size();
                return {id: actor._indicator.id, x, y, width, height, shown: actor.visible && actor.mapped,
                        items: actor.menu.numMenuItems};
            })""") or []

    def zinpod_indicator(self):
        return next((i for i in self.indicators() if i["id"] == "Zinpod" and i["shown"]), None)

    def open_menu(self):
        """The top bar's open menu: its items' labels (separators empty) and geometry, or None."""
        return self.eval("""(() => {
            const menu = Main.panel.menuManager.activeMenu;
            if (!menu || !menu.isOpen) return null;
            const items = menu._getMenuItems().filter(i => i.visible);
            const [x, y] = menu.actor.get_transformed_position();
            const [width, height] = menu.actor.get_transformed_size();
            return {items: items.map(i => i.label ? i.label.text : ''), x, y, width, height};
        })()""")

    def focus_label(self):
        """The label of the menu item that has the key focus, submenus included."""
        return self.eval("""(() => {
            let actor = global.stage.key_focus;
            while (actor && !actor._delegate) actor = actor.get_parent();
            const item = actor ? actor._delegate : null;
            return item && item.label ? item.label.text : null;
        })()""")

    def choose(self, *labels):
        """Opens each label's item of the open menu with the keyboard: Down until it has
        the highlight, then Right into a submenu or Return on the last."""
        for number, label in enumerate(labels):
            for _ in range(50):
                if self.focus_label() == label:
                    break
                self.key("Down")
            else:
                raise AssertionError(f"no highlight reaches {label!r}; it stays on {self.focus_label()!r}")
            self.key("Return" if number == len(labels) - 1 else "Right")

    def notifications(self):
        """Title and body of every notification the shell's message tray holds (GNOME 48
        names the body `body`, 43 `bannerBodyText`)."""
        return self.eval("Main.messageTray.getSources().flatMap(source => source.notifications"
                         ".map(n => [n.title, n.body ?? n.bannerBodyText]))") or []

    def focused_window(self):
        """The title of the window that has the focus, and whether it is an X client."""
        return self.eval("""(() => {
            const w = global.display.focus_window;
            return w ? [w.get_title(), w.get_client_type() === 1] : null;
        })()""")

    def x_windows(self, wm_class):
        """Title and geometry of the shown windows of X clients of that class, menus included."""
        return self.eval(f"""global.get_window_actors().map(a => a.meta_window)
            .filter(w => w.get_client_type() === 1 && (w.get_wm_class() || "").toLowerCase() === {json.dumps(wm_class.lower())} && w.showing_on_its_workspace())
            .map(w => {{ const r = w.get_frame_rect(); return [w.get_title(), r.x, r.y, r.width, r.height]; }})""") or []

    def click_in_box(self, title):
        """A click into the input box of Zinpod's main window, which gives it the focus."""
        _, x, y, width, _ = next(w for w in self.x_windows("zinpod") if w[0] == title)
        self.click_at(x + width // 2, y + 60)
        self.wait_focused(title)

    def pointer(self):
        x, y, _ = self.eval("global.get_pointer()")
        return x, y

    # -- input, as a user's devices give it ----------------------------------------
    def move_to(self, x, y):
        for _ in range(5):
            at = self.pointer()
            if at == (x, y):
                return
            self.remote.motion(x - at[0], y - at[1])
            wait_for(lambda: self.pointer() != at, timeout=2, what="the pointer moving")
        raise AssertionError(f"the pointer does not reach {(x, y)}: it is at {self.pointer()}")

    def click_at(self, x, y, button=1, clicks=1):
        self.move_to(x, y)
        for _ in range(clicks):
            self.remote.button(BUTTONS[button])

    def key(self, *keys):
        """Keys, "ctrl+v" for a key with Control held."""
        for key in keys:
            parts = key.split("+")
            for part in parts:
                self.remote.keysym(KEYSYMS[part], True)
                time.sleep(0.02)
            for part in reversed(parts):
                self.remote.keysym(KEYSYMS[part], False)
                time.sleep(0.02)
            time.sleep(0.05)

    # -- programs in the session ---------------------------------------------------
    def start_paste_client(self, backend, name):
        """A GTK entry window (GDK_BACKEND wayland or x11), focused."""
        client = super().start_paste_client(backend, name)
        self.wait_focused(name)
        return client

    def wait_focused(self, title, timeout=10):
        _, x_client = wait_for(lambda: (self.focused_window() or [None])[0] == title and self.focused_window(),
                               timeout=timeout, what=title + " focused")
        if x_client:
            # The first key that mutter's virtual keyboard sends to an X window after the
            # focus came to it is lost (in GTK's X windows as in Zinpod's): a lone Shift
            # goes first.
            self.key("shift")

    def activate(self, title):
        """Gives the window of that title the focus, as a click on it would."""
        self.eval(f"global.get_window_actors().map(a => a.meta_window)"
                  f".find(w => w.get_title() === {json.dumps(title)}).activate(global.get_current_time())")
        self.wait_focused(title)

    def paste_into(self, client):
        """What a Ctrl+V into the client's emptied entry gives."""
        client.clear()
        self.key("ctrl+v")
        return wait_for(client.entry, timeout=3, what=f"a paste into {client.name}")


def descendants(pid):
    found = []
    for child in child_pids(pid):
        found += [child] + descendants(child)
    return found


class RemoteDesktop:
    """A session of mutter's remote-desktop interface: virtual keyboard and pointer."""

    SERVICE = "org.gnome.Mutter.RemoteDesktop"

    def __init__(self, bus):
        self.bus = bus
        self.path = self._call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                               "CreateSession")[0]
        self._session("Start")

    def _call(self, path, interface, method, args=None):
        return self.bus.call_sync(self.SERVICE, path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                                  3000, None).unpack()

    def _session(self, method, args=None):
        return self._call(self.path, "org.gnome.Mutter.RemoteDesktop.Session", method, args)

    def close(self):
        try:
            self._session("Stop")
        except GLib.Error:
            pass

    def keysym(self, keysym, pressed):
        self._session("NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))

    def motion(self, dx, dy):
        self._session("NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)))

    def button(self, code):
        for pressed in (True, False):
            self._session("NotifyPointerButton", GLib.Variant("(ib)", (code, pressed)))
            time.sleep(0.05)
