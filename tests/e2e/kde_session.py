"""A private KDE Plasma Wayland desktop, Plasma 5 or 6 (whichever is installed), for
driving the real Zinpod: KWin with XWayland, drawing its one output into a window
of a private Xvfb, where the tests read what it shows; then Plasma's shell with one
panel that holds only the system tray, which hosts StatusNotifierItems; Plasma's
own notification service; keys and clicks through KWin's fake-input protocol. KWin
and the programs started from outside its user namespace share a private bus, which
lets KWin in anonymously: the namespace's uid 1000 is not the uid the bus sees."""

import functools
import json
import os
import re
import select
import shutil
import subprocess

from Xlib import X, display

from harness import XfceSession, start_xvfb, wait_for
from wayland_session import AS_UNPRIVILEGED, DataControlSession, environment_file, missing

HERE = os.path.dirname(os.path.abspath(__file__))
KWIN_INPUT = os.path.join(HERE, "kwin_input.py")
KACTIVITYMANAGERD = "/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"
# Plasma 6's kded, or Plasma 5's.
KDEDS = ("kded6", "kded5")
PROGRAMS = DataControlSession.PROGRAMS + ("kwin_wayland", "plasmashell", KACTIVITYMANAGERD, "Xvfb",
                                          "dbus-monitor", "dbus-send", "nsenter")
WIDTH, HEIGHT, PANEL_HEIGHT = 1280, 720, 36
WATCHER = "org.kde.StatusNotifierWatcher"
ICON_GAP = 4
# The default layout's panel, replaced by one that holds the tray alone, at the top.
PANEL_SCRIPT = """
panels().forEach(function (panel) { panel.remove(); });
var panel = new Panel;
panel.location = "top";
panel.floating = false;
panel.height = %d;
panel.addWidget("org.kde.plasma.systemtray");
""" % PANEL_HEIGHT
# Puts the window titled %(title)s at a place of the tests' choosing, and gives it the
# focus, in the words of KWin's scripting API of the version that runs.
PLACE_SCRIPT = """
workspace.%(windows)s().forEach(function (window) {
    if (window.caption === %(title)s) {
        window.frameGeometry = {x: %(x)d, y: %(y)d, width: %(width)d, height: %(height)d};
        workspace.%(active)s = window;
    }
});
"""
# The words of each KWin version: Plasma 6 speaks of windows, Plasma 5 of clients.
KWIN_SCRIPT_WORDS = {5: {"windows": "clientList", "active": "activeClient"},
                     6: {"windows": "windowList", "active": "activeWindow"}}
# Where each paste client stands, (left, top, width, height) of its frame: below
# Zinpod's main window, which shows in the middle of the screen.
PASTE_CLIENT_PLACES = {"wayland": (300, 580, 320, 120), "x11": (700, 580, 320, 120)}
ENTRY_BACKGROUND = (255, 255, 255)


def missing_programs():
    kded = [] if kded_program() else [" or ".join(KDEDS)]
    return missing(PROGRAMS) + kded


def kded_program():
    return next((kded for kded in KDEDS if shutil.which(kded)), None)


@functools.cache
def kwin_major_version():
    """KWin's major version, as it tells it in a user namespace, where the tests run it
    (outside one, the file capability Debian gives kwin_wayland may keep it from starting)."""
    told = subprocess.run([*AS_UNPRIVILEGED, "kwin_wayland", "--version"], capture_output=True, text=True,
                          timeout=10).stdout
    return int(re.search(r"(\d+)\.\d+", told).group(1))


class KdeSession(DataControlSession):
    """An Xvfb, KWin in a window of it, KWin's XWayland display, a session bus,
    kactivitymanagerd, kded with the StatusNotifierWatcher, and plasmashell."""

    PREFIX = "zinpod-kde-"
    host_connection = None  # to the Xvfb that KWin draws into

    def _end_desktop(self):
        if self.host_connection:
            self.host_connection.close()

    def _start(self):
        # What Plasma's session start tells every program: Qt programs take KDE's platform
        # theme and Breeze from it. (Under Qt's Fusion, Plasma 6's tray opens no submenu: it
        # fills a submenu only as it starts to show, and Qt 6.8 shows no empty Fusion menu.)
        self.env.update(XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true",
                        KDE_SESSION_VERSION=str(kwin_major_version()))
        # KWin in its namespace is one of the bus' anonymous clients.
        self._start_bus(anonymous=True)
        values = self._start_kwin()
        self.env.update(DISPLAY=values["DISPLAY"], WAYLAND_DISPLAY=values["WAYLAND_DISPLAY"],
                        XAUTHORITY=values.get("XAUTHORITY", ""))
        self._start_input()
        self._start_notification_monitor()
        self._start_plasma()

    def _start_kwin(self):
        env_file = os.path.join(self.runtime_dir, "kwin.env")
        script = os.path.join(self.runtime_dir, "ready.sh")
        with open(script, "w") as f:
            f.write(f"#!/bin/sh\nenv > {env_file}.part && mv {env_file}.part {env_file}\n")
        os.chmod(script, 0o755)
        # KWin 6's virtual backend draws with OpenGL only on a DRM device, and without
        # OpenGL KWin takes no screenshots: KWin draws into a window that fills an Xvfb's
        # screen instead, on every version, and the tests read the screen there.
        xvfb, host_display = start_xvfb(f"{WIDTH}x{HEIGHT}")
        self.processes.append(xvfb)
        self.host_connection = display.Display(host_display)
        self.host_screen = self.host_connection.screen().root
        # Without the check, programs outside the namespace (whose executables KWin cannot
        # read) may use the fake-input interface.
        return self._start_compositor(
            "kwin", ["kwin_wayland", "--x11-display", host_display, "--xwayland", "--no-lockscreen", "--width",
                     str(WIDTH), "--height", str(HEIGHT), script],
            {"DBUS_SESSION_BUS_ADDRESS": self.env["DBUS_SESSION_BUS_ADDRESS"], "XDG_SESSION_TYPE": "wayland",
             "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1"},
            environment_file(env_file), timeout=30)

    def _start_input(self):
        self.input = self._spawn(["nsenter", "--user", "--target", str(self.compositor.pid), "--setuid", "1000",
                                  "--setgid", "1000", "/usr/bin/python3", KWIN_INPUT],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self._answer("the fake-input device", "ready")

    def _answer(self, what, expected="ok", timeout=5):
        ready, _, _ = select.select([self.input.stdout], [], [], timeout)
        line = self.input.stdout.readline().decode().strip() if ready else "no answer"
        if line != expected:
            raise AssertionError(f"{what}: {line}")

    def _send_input(self, *command):
        self.input.stdin.write((" ".join(map(str, command)) + "\n").encode())
        self.input.stdin.flush()
        self._answer(" ".join(map(str, command)))

    def _start_notification_monitor(self):
        self.monitor_log = os.path.join(self.runtime_dir, "notifications.log")
        with open(self.monitor_log, "w") as log:
            self._spawn(["dbus-monitor", "--address", self.env["DBUS_SESSION_BUS_ADDRESS"],
                         "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"],
                        stdout=log)

    def _start_plasma(self):
        qt_wayland = dict(self.env, QT_QPA_PLATFORM="wayland")
        self._spawn([KACTIVITYMANAGERD], env=qt_wayland)
        wait_for(lambda: self.bus_has("org.kde.ActivityManager"), what="kactivitymanagerd")
        # kded loads the watcher when asked; a desktop session's start would ask for it.
        kded = kded_program()
        self._spawn([kded], env=qt_wayland)
        wait_for(lambda: self.bus_has("org.kde." + kded), what=kded)
        self.bus_call("org.kde." + kded, "/kded", f"org.kde.{kded}.loadModule", "string:statusnotifierwatcher")
        wait_for(lambda: self.bus_has(WATCHER), what="the StatusNotifierWatcher")
        self.plasmashell = self._spawn(["plasmashell", "--no-respawn"], env=qt_wayland)
        wait_for(lambda: self.bus_has("org.kde.plasmashell"), timeout=30, what="plasmashell")
        wait_for(lambda: "true" in self.bus_property(WATCHER, "/StatusNotifierWatcher", WATCHER,
                                                     "IsStatusNotifierHostRegistered"),
                 timeout=30, what="Plasma's tray hosting items")
        self.bus_call("org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript",
                      "string:" + PANEL_SCRIPT)
        self.settled_tray(lambda icons: icons, "the tray drawn on the panel")

    # -- the bus ---------------------------------------------------------------
    def x(self, *argv, timeout=10):
        return self.run(*argv, timeout=timeout, check=False)

    # The XFCE session's bus queries: they need only `x`, `env`, `zinpod` and `monitor_log`.
    bus_call = XfceSession.bus_call
    bus_has = XfceSession.bus_has
    bus_property = XfceSession.bus_property
    registered_items = XfceSession.registered_items
    zinpod_item = XfceSession.zinpod_item
    item_property = XfceSession.item_property
    notifications = XfceSession.notifications

    # -- input through KWin --------------------------------------------------------
    def move_to(self, x, y):
        self._send_input("move", x, y)

    def click_at(self, x, y, button=1):
        self._send_input("click", x, y, button)

    def key(self, *keys):
        """Keys pressed and released one after the other; "ctrl+v" holds Ctrl for V."""
        self._send_input("key", *keys)

    # -- the screen --------------------------------------------------------------
    def screenshot(self, x=0, y=0, width=WIDTH, height=HEIGHT):
        """Pixel rows of RGB triples of what KWin shows in the area: what it drew into
        its window on the Xvfb."""
        image = self.host_screen.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data, stride = image.data, len(image.data) // height
        return [[(data[row + 4 * i + 2], data[row + 4 * i + 1], data[row + 4 * i]) for i in range(width)]
                for row in range(0, stride * height, stride)]

    def panel(self):
        return self.screenshot(0, 0, WIDTH, PANEL_HEIGHT)

    def tray_icons(self):
        """What is drawn on the panel, left to right: (left, top, width, height) and the
        shape of each, which stays the same wherever the tray moves it."""
        rows = self.panel()
        # The panel lets the wallpaper through a little: a pixel is drawn where it stands
        # out from the panel's background, which the row's right end shows.
        drawn = [[max(abs(a - b) for a, b in zip(pixel, row[-1])) > 24 for pixel in row] for row in rows]
        columns = [x for x in range(WIDTH) if any(row[x] for row in drawn)]
        spans = []
        for x in columns:
            # An icon's light parts hardly stand out: a narrow gap does not end it.
            if spans and x <= spans[-1][1] + ICON_GAP:
                spans[-1][1] = x
            else:
                spans.append([x, x])
        icons = []
        for left, right in spans:
            ys = [y for y, row in enumerate(drawn) if any(row[left:right + 1])]
            top, bottom = ys[0], ys[-1]
            icons.append(((left, top, right - left + 1, bottom - top + 1),
                          tuple(tuple(row[left:right + 1]) for row in drawn[top:bottom + 1])))
        return icons

    def settled_tray(self, found, what):
        """What `found` finds in the tray once two looks in a row agree: Plasma fades
        icons in and moves them aside as others come."""
        last = None

        def settled():
            nonlocal last
            previous, last = last, self.tray_icons()
            return found(last) if last == previous else None

        return wait_for(settled, timeout=15, interval=0.2, what=what)

    def wait_tray_icon(self, before):
        """The icon drawn on the panel whose shape was not there before Zinpod started."""
        shapes = [shape for _, shape in before]
        wait_for(self.zinpod_item, what="Zinpod's item registered")
        return self.settled_tray(lambda icons: [box for box, shape in icons if shape not in shapes],
                                 "Zinpod's icon on the panel")[0]

    def settled_screenshot(self, area):
        """The area once two looks in a row agree: KWin fades popups in."""
        last = None

        def settled():
            nonlocal last
            previous, last = last, self.screenshot(*area)
            return last if last == previous else None

        return wait_for(settled, timeout=5, interval=0.05, what=f"the area {area} settled")

    def area_changed(self, area, before, share=0.3):
        """Whether at least `share` of the area's pixels differ from `before`."""
        now = self.screenshot(*area)
        return sum(a != b for row, old in zip(now, before) for a, b in zip(row, old)) >= share * area[2] * area[3]

    # -- windows -----------------------------------------------------------------
    def place(self, title, frame):
        """Moves a window and gives it the focus through a KWin script."""
        self.scripts = getattr(self, "scripts", 0) + 1
        path = os.path.join(self.runtime_dir, f"place-{self.scripts}.js")
        with open(path, "w") as f:
            x, y, width, height = frame
            words = KWIN_SCRIPT_WORDS[min(kwin_major_version(), max(KWIN_SCRIPT_WORDS))]
            f.write(PLACE_SCRIPT % dict(words, title=json.dumps(title), x=x, y=y, width=width, height=height))
        # Each script gets a name of its own; starting runs those loaded and not yet running.
        self.bus_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.loadScript", "string:" + path,
                      f"string:zinpod-e2e-{self.scripts}")
        self.bus_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.start")

    def x_windows_named(self, title):
        return self.run("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(title) + "$",
                        check=False).split()

    def start_paste_client(self, backend, name=None):
        """A GTK window with an entry, native on Wayland ("wayland") or through XWayland
        ("x11"), at its own place on the screen, focused."""
        client = super().start_paste_client(backend, name or "paste-" + backend)
        wait_for(client.focused, what=client.name + " focused")
        left, top, width, height = PASTE_CLIENT_PLACES[backend]
        client.centre = left + width // 2, top + height // 2
        self.place(client.name, PASTE_CLIENT_PLACES[backend])
        wait_for(lambda: self.screenshot(*client.centre, 1, 1)[0][0] == ENTRY_BACKGROUND,
                 what=client.name + " in place")
        return client

    def focus(self, client):
        """A click into the client's entry. (GTK may tell of the focus only at the next
        key, after a popup of Plasma's had the keyboard.)"""
        self.click_at(*client.centre)

    def paste_into(self, client, expected):
        """Empties the client's entry, pastes with Ctrl+V, and waits for `expected` in it."""
        client.clear()
        self.key("ctrl+v")
        wait_for(lambda: client.entry() == expected, interval=0.1,
                 what=f"{expected!r} pasted into {client.name} (it holds {client.entry()!r})")
