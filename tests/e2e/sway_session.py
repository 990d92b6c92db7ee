"""A private Wayland desktop for driving the real Zinpod: sway on its headless
backend with XWayland, waybar's tray (StatusNotifierItem) and dunst on a bus of
its own, on the ground that wayland_session lays."""

import json
import os
import re
import subprocess
import time

from Xlib import X, display

from harness import wait_for
from wayland_session import DataControlSession, environment_file, missing

HERE = os.path.dirname(os.path.abspath(__file__))
VIRTUAL_POINTER = os.environ.get("ZINPOD_VIRTUAL_POINTER",
                                 os.path.join(HERE, "../../build/tests/virtual_pointer"))
PROGRAMS = DataControlSession.PROGRAMS + ("sway", "swaymsg", "waybar", "dunst", "dunstctl", "foot", "grim")
WIDTH, HEIGHT, BAR_HEIGHT = 1280, 720, 30
BAR_BACKGROUND = (0x20, 0x20, 0x20)


def missing_programs():
    return missing(PROGRAMS) + ([] if os.access(VIRTUAL_POINTER, os.X_OK) else [VIRTUAL_POINTER])


def read_ppm(data):
    """Pixel rows of RGB triples of a binary PPM (P6, 8 bits)."""
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    return [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


class SwaySession(DataControlSession):
    """sway, its XWayland display, a session bus, waybar and dunst."""

    PREFIX = "zinpod-sway-"

    def __init__(self, bar=True, notifications=True):
        super().__init__()
        self.bar = bar
        self.with_notifications = notifications

    # -- set-up ----------------------------------------------------------------
    def _start(self):
        self._start_sway()
        self.env.update(self.sway_env)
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
        values = self._start_compositor(
            "sway", ["sway", "-c", config], {"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                                             "WLR_RENDERER": "pixman"}, environment_file(env_file))
        self.sway = self.compositor
        self.sway_env = {key: values[key] for key in ("WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK")}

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

    # -- keys, X windows and notifications ------------------------------------
    def key(self, *keys):
        """Keys through XWayland's own input (XTEST): they reach our X grabs and
        focused X window, never the Wayland program that has the focus."""
        for k in keys:
            self.run("xdotool", "key", k)
            time.sleep(0.05)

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
