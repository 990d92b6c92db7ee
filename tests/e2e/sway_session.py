"""A private Wayland desktop for driving the real Zinpod: sway on its headless
backend with XWayland, waybar's tray (StatusNotifierItem) and dunst on a bus of
its own. sway refuses to run as root, so it runs in a user namespace as a mapped
unprivileged id; the other programs connect to its sockets from outside. Each
process is started and stopped by its own id, and every wait is bounded."""

import json
import os
import re
import shutil
import signal
import subprocess
import time

from Xlib import X, display

from harness import BINARY, wait_for
from private_session import AS_UNPRIVILEGED, PrivateSession, child_pids

HERE = os.path.dirname(os.path.abspath(__file__))
VIRTUAL_POINTER = os.environ.get("ZINPOD_VIRTUAL_POINTER",
                                 os.path.join(HERE, "../../build/tests/virtual_pointer"))
PROGRAMS = ("sway", "swaymsg", "unshare", "Xwayland", "waybar", "dunst", "dunstctl", "foot", "wl-paste",
            "wl-copy", "grim", "xdotool", "dbus-daemon")
WIDTH, HEIGHT, BAR_HEIGHT = 1280, 720, 30
BAR_BACKGROUND = (0x20, 0x20, 0x20)


def missing_programs():
    missing = [p for p in PROGRAMS if not shutil.which(p)]
    return missing + ([] if os.access(VIRTUAL_POINTER, os.X_OK) else [VIRTUAL_POINTER])


def read_ppm(data):
    """Pixel rows of RGB triples of a binary PPM (P6, 8 bits)."""
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    return [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


class SwaySession(PrivateSession):
    """sway, its XWayland display, a session bus, waybar and dunst."""

    prefix = "zinpod-sway-"

    def __init__(self, bar=True, notifications=True):
        super().__init__()
        self.bar = bar
        self.with_notifications = notifications

    # -- set-up ------------------------------------------------------------------
    def _start(self):
        self._make_runtime_dir()
        self._start_sway()
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime_dir, XDG_SESSION_TYPE="wayland", HOME=self.runtime_dir,
                        XDG_CONFIG_HOME=os.path.join(self.runtime_dir, "config"), **self.sway_env)
        self._start_bus()
        self.pointer = self._spawn([VIRTUAL_POINTER], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        wait_for(lambda: self.pointer.stdout.readline() == b"ready\n", timeout=10, what="the virtual pointer")
        if self.bar:
            self._start_waybar()
        if self.with_notifications:
            self._spawn(["dunst"])
            wait_for(lambda: self.dunstctl("count", "displayed").strip().isdigit(), what="dunst on the bus")

    def _start_sway(self):
        env_file = os.path.join(self.runtime_dir, "sway.env")
        config = os.path.join(self.runtime_dir, "sway.config")
        with open(config, "w") as f:
            f.write("xwayland enable\n"
                    f"output HEADLESS-1 mode {WIDTH}x{HEIGHT}\n"
                    "focus_follows_mouse no\n"
                    f"exec env > {env_file}.part && mv {env_file}.part {env_file}\n")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime_dir,
               "XDG_RUNTIME_DIR": self.runtime_dir, "XDG_CONFIG_HOME": os.path.join(self.runtime_dir, "config"),
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        with open(os.path.join(self.runtime_dir, "sway.log"), "w") as log:
            self.sway = subprocess.Popen(AS_UNPRIVILEGED + ["sway", "-c", config], env=env,
                                         stdout=subprocess.DEVNULL, stderr=log)
        self.processes.append(self.sway)
        wait_for(lambda: os.path.exists(env_file) or self.sway.poll() is not None, timeout=15, what="sway")
        if self.sway.poll() is not None:
            raise AssertionError("sway did not start: " + self.log("sway.log"))
        with open(env_file) as f:
            values = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        self.sway_env = {key: values[key] for key in ("WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK")}
        # XWayland is sway's child; it ends with its compositor, but never outlives the test.
        self.strays = child_pids(self.sway.pid)

    def _start_waybar(self):
        config = os.path.join(self.runtime_dir, "waybar.json")
        style = os.path.join(self.runtime_dir, "waybar.css")
        with open(config, "w") as f:
            json.dump({"layer": "top", "position": "top", "height": BAR_HEIGHT, "modules-right": ["tray"],
                       "tray": {"icon-size": 20, "spacing": 6}}, f)
        with open(style, "w") as f:
            f.write("* { font-family: sans-serif; font-size: 12px; }\n"
                    "window#waybar { background: #%02x%02x%02x; }\n" % BAR_BACKGROUND)
        self._spawn(["waybar", "-c", config, "-s", style])
        wait_for(self._bar_drawn, what="waybar")

    # -- sway ------------------------------------------------------------------
    def swaymsg(self, *argv):
        return self.run("swaymsg", *argv)

    def tree(self):
        return json.loads(self.swaymsg("-t", "get_tree", "-r"))

    def nodes(self):
        stack = [self.tree()]
        while stack:
            node = stack.pop()
            yield node
            stack += node.get("nodes", []) + node.get("floating_nodes", [])

    def focused(self):
        """app_id (Wayland) or X class (XWayland) of the focused window."""
        for node in self.nodes():
            if node.get("focused"):
                return node.get("app_id") or (node.get("window_properties") or {}).get("class")
        return None

    def start_foot(self):
        """A native Wayland terminal, focused."""
        self._spawn(["foot", "-o", "font=monospace:size=8"])
        wait_for(lambda: self.focused() == "foot", what="foot focused")

    # -- pointer and screen ----------------------------------------------------
    def click_at(self, x, y, button=1):
        self.swaymsg("seat", "seat0", "cursor", "set", str(x), str(y))
        time.sleep(0.1)
        self.swaymsg("seat", "seat0", "cursor", "press", f"button{button}")
        self.swaymsg("seat", "seat0", "cursor", "release", f"button{button}")

    def screenshot(self, x=0, y=0, width=WIDTH, height=HEIGHT):
        data = subprocess.run(["grim", "-t", "ppm", "-g", f"{x},{y} {width}x{height}", "-"], env=self.env,
                              capture_output=True, timeout=10, check=True).stdout
        return read_ppm(data)

    def _bar_drawn(self):
        rows = self.screenshot(0, 0, WIDTH, BAR_HEIGHT)
        return rows[BAR_HEIGHT // 2][WIDTH // 2] == BAR_BACKGROUND

    def tray_icons(self):
        """Bounding boxes (left, top, width, height) of what is drawn on the bar, left to right."""
        rows = self.screenshot(0, 0, WIDTH, BAR_HEIGHT)
        columns = [x for x in range(WIDTH) if any(row[x] != BAR_BACKGROUND for row in rows)]
        boxes = []
        for x in columns:
            if boxes and x == boxes[-1][1] + 1:
                boxes[-1][1] = x
            else:
                boxes.append([x, x])
        result = []
        for left, right in boxes:
            drawn = [y for y, row in enumerate(rows) if any(row[x] != BAR_BACKGROUND for x in range(left, right + 1))]
            result.append((left, drawn[0], right - left + 1, drawn[-1] - drawn[0] + 1))
        return result

    # -- the clipboard, X windows and notifications ---------------------------
    def wayland_clipboard(self):
        result = subprocess.run(["wl-paste", "-n"], env=self.env, capture_output=True, timeout=5)
        return result.stdout.decode("utf-8", "surrogatepass") if result.returncode == 0 else None

    def wait_wayland_clipboard(self, expected, timeout=5):
        wait_for(lambda: self.wayland_clipboard() == expected, timeout=timeout,
                 what=f"wl-paste giving {expected!r} (gives {self.wayland_clipboard()!r})")

    def set_wayland_clipboard(self, text):
        subprocess.run(["wl-copy", "--", text], env=self.env, timeout=5, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_wayland_clipboard(text)

    def key(self, *keys):
        """Keys through XWayland's own input (XTEST): they reach our X grabs and
        focused X window, never the Wayland program that has the focus."""
        for k in keys:
            self.run("xdotool", "key", k)
            time.sleep(0.05)

    def x_windows(self, cls):
        found = self.run("xdotool", "search", "--onlyvisible", "--class", cls, check=False)
        return [int(w) for w in found.split()]

    def x_geometry(self, window):
        """(x, y, width, height) of an X window; zeros once it is gone."""
        values = {"X": 0, "Y": 0, "WIDTH": 0, "HEIGHT": 0}
        for line in self.run("xdotool", "getwindowgeometry", "--shell", str(window), check=False).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def keyboard_grabbed(self):
        """Whether an X client holds the keyboard, as an open Qt menu does once it takes keys."""
        connection = display.Display(self.env["DISPLAY"])
        try:
            status = connection.screen().root.grab_keyboard(False, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime)
            if status == X.GrabSuccess:
                connection.ungrab_keyboard(X.CurrentTime)
            return status == X.AlreadyGrabbed
        finally:
            connection.close()

    def dunstctl(self, *argv):
        return self.run("dunstctl", *argv, check=False)

    def notifications(self):
        """Summary and body of every notification dunst has received."""
        self.dunstctl("close-all")
        history = json.loads(self.dunstctl("history") or '{"data": [[]]}')["data"][0]
        return [(n["summary"]["data"], n["body"]["data"]) for n in history]

    # -- Zinpod ------------------------------------------------------------------
    def start_zinpod(self):
        self.zinpod = self._spawn([BINARY])
        return self.zinpod

    def wait_tray_icon(self, before):
        """The icon that was not on the bar before Zinpod started."""
        return wait_for(lambda: [box for box in self.tray_icons() if box not in before], timeout=15,
                        what="Zinpod's icon on the bar")[0]

    def menus(self):
        """Geometries of Zinpod's open menus, the tray menu and its open submenus."""
        return [self.x_geometry(m) for m in self.x_windows("zinpod") if self.x_geometry(m)[3] > 100]

    def open_menu(self, icon, button=1):
        """Clicks Zinpod's icon; gives the geometry of the menu that opens."""
        x, y, w, h = icon
        self.click_at(x + w // 2, y + h // 2, button=button)
        menu = wait_for(self.menus, what="the tray menu")[0]
        wait_for(self.keyboard_grabbed, what="the menu taking the keys")
        # The menu opens under the pointer; off it, hovering picks no item the keys then start from.
        self.swaymsg("seat", "seat0", "cursor", "set", "0", str(HEIGHT - 1))
        return menu

    def quick_copy_star(self, icon):
        """특수 기호, item 5: ★."""
        self.open_menu(icon)
        self.key(*["Down"] * 9, "Right", *["Down"] * 4, "Return")

    def open_main_window(self, icon):
        self.open_menu(icon)
        self.key("Up", "Up", "Return")  # 열기
        wait_for(lambda: self.focused() == "Zinpod", what="the main window focused")

    def terminate(self, sig=signal.SIGTERM, timeout=5):
        self.zinpod.send_signal(sig)
        return self.zinpod.wait(timeout=timeout)
