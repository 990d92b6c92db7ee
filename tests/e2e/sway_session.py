"""A private Wayland desktop for driving the real Zinpod: sway on its headless
backend with XWayland, waybar's tray (StatusNotifierItem) and dunst on a bus of
its own, on the ground that wayland_session lays."""

import json
import os
import re
import subprocess
import time

from harness import BUILD_DIR, wait_for
from tray_menu import items
from wayland_session import DataControlSession, environment_file, missing

VIRTUAL_POINTER = os.environ.get("ZINPOD_VIRTUAL_POINTER", os.path.join(BUILD_DIR, "tests/virtual_pointer"))
PROGRAMS = DataControlSession.PROGRAMS + ("sway", "swaymsg", "waybar", "dunst", "dunstctl", "foot", "wtype",
                                          "grim")
WIDTH, HEIGHT, BAR_HEIGHT = 1280, 720, 30
BAR_BACKGROUND = (0x20, 0x20, 0x20)
MENU_LIGHT = 0xE0  # the ground of the menus that the bar draws, in every channel


def missing_programs():
    return missing(PROGRAMS) + ([] if os.access(VIRTUAL_POINTER, os.X_OK) else [VIRTUAL_POINTER])


def read_ppm(data):
    """Pixel rows of RGB triples of a binary PPM (P6, 8 bits)."""
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    rows = (pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))
    return [list(zip(row[0::3], row[1::3], row[2::3])) for row in rows]


class SwaySession(DataControlSession):
    """sway, its XWayland display, a session bus, waybar and dunst."""

    PREFIX = "zinpod-sway-"

    def __init__(self, bar=True, notifications=True, xtest_keys=False):
        super().__init__()
        self.bar = bar
        self.with_notifications = notifications
        self.xtest_keys = xtest_keys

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

    @staticmethod
    def _name(node):
        return node.get("app_id") or (node.get("window_properties") or {}).get("class")

    def focused(self):
        """app_id (Wayland) or X class (XWayland) of the focused window."""
        for node in self.nodes():
            if node.get("focused"):
                return self._name(node)
        return None

    def window_names(self):
        """app_id or X class of every window."""
        return [self._name(node) for node in self.nodes() if node.get("pid")]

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
    # Each run of wtype is a new keyboard with a keymap of its own, and an X client
    # takes the first key after a change of keymap for the old one: a Shift goes first.
    WTYPE = ("wtype", "-k", "Shift_L", "-s", "50")

    def key(self, *keys):
        """Keys as a user's keyboard sends them: through the compositor (wtype's
        virtual keyboard) to whatever has the keyboard focus, in xdotool's spelling
        ("ctrl+v", "Return"). With `xtest_keys`, through XWayland's own input
        (XTEST) instead, which reaches only X clients."""
        for k in keys:
            if self.xtest_keys:
                self.run("xdotool", "key", k)
                continue
            *modifiers, name = k.split("+")
            argv = list(self.WTYPE)
            for modifier in modifiers:
                argv += ["-M", modifier]
            argv += ["-k", name]
            for modifier in reversed(modifiers):
                argv += ["-m", modifier]
            self.run(*argv)

    def type_text(self, text):
        self.run(*self.WTYPE, "-d", "30", "--", text)

    def activate_item(self, pid):
        """What a host does on a click when it draws no menu: the item's Activate.
        Gives the reply, empty when the call was refused."""
        return self.run("gdbus", "call", "--session", "--dest", f"org.kde.StatusNotifierItem-{pid}-1",
                 "--object-path", "/StatusNotifierItem", "--method", "org.kde.StatusNotifierItem.Activate",
                 "10", "15", check=False)

    def zinpod_menus(self):
        """Geometries of the menus Zinpod opens itself, as X windows."""
        return [g for g in map(self.x_geometry, self.x_windows("zinpod")) if g[3] > 60]

    def click_in_main(self, x, y, button=1):
        """Clicks at a point of Zinpod's main window, through the compositor."""
        left, top, _, _ = self.x_geometry(self.x_windows("Zinpod")[0])
        self.click_at(left + x, top + y, button)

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

    # -- the tray menu, which waybar draws: found and read on the screen -------
    def menu_box(self, before):
        """(left, top, width, height) of the light box that has come where `before`
        (a screenshot) was dark, or None: a menu the bar has opened over the bar or
        the desktop's ground. Windows that change (a window drawn unfocused) are
        light already; rows and columns with few changes do not count."""
        rows = self.screenshot()
        columns, lines = [0] * WIDTH, [0] * len(rows)
        for y, (row, old) in enumerate(zip(rows, before)):
            if row == old:
                continue
            for x in range(0, WIDTH, 2):
                if min(row[x]) >= MENU_LIGHT and max(old[x]) < MENU_LIGHT // 2:
                    columns[x] += 1
                    lines[y] += 1
        xs = [x for x, count in enumerate(columns) if count >= 30]
        ys = [y for y, count in enumerate(lines) if count >= 20]
        if not xs or not ys:
            return None
        return xs[0], ys[0], xs[-1] - xs[0] + 1, ys[-1] - ys[0] + 1

    def menu_items(self, box, ink=lambda pixel: max(pixel) < 140):
        """Centres (x, y) of the menu's items from top to bottom: the lines of its
        text, read down the box's middle columns; separators and borders are too
        light to count as text."""
        left, top, width, height = box
        rows = self.screenshot(left, top, width, height)
        inked = [any(ink(row[x]) for x in range(6, width - 6)) for row in rows]
        lines = []
        for y, on in enumerate(inked):
            if not on:
                continue
            if lines and y - lines[-1][1] <= 4:
                lines[-1][1] = y
            else:
                lines.append([y, y])
        return [(left + width // 2, top + (first + last) // 2) for first, last in lines]

    def open_menu(self, icon, button=1):
        """Clicks Zinpod's icon; gives the box of the menu the bar opens for it."""
        self.close_menu()
        self.menu_closed = self.screenshot()
        x, y, w, h = icon
        self.click_at(x + w // 2, y + h // 2, button=button)
        return self._drawn(lambda: self.menu_box(self.menu_closed), "the tray menu")

    @staticmethod
    def _drawn(find, what):
        """What `find` gives once it gives the same twice running: a menu drawn in full."""
        seen = [None]

        def settled():
            last, seen[0] = seen[0], find()
            return seen[0] if seen[0] and seen[0] == last else None
        return wait_for(settled, what=what)

    def close_menu(self):
        """A click on the screen's bottom left corner, away from any menu."""
        self.dunstctl("close-all")
        self.click_at(1, HEIGHT - 1)

    def choose(self, icon, *path):
        """Opens the menu and clicks through it: `path` holds the text of an item of the
        menu, then of an item of the submenu that opens at it. The bar draws the items
        in the menu's order, separators left out: each is found by its place there."""
        box = self.open_menu(icon)
        top = items()
        rows = wait_for(lambda: len(self.menu_items(box)) == len(top) and self.menu_items(box),
                        what="the menu's items")
        x, y = rows[top.index(path[0])]
        if len(path) == 1:
            return self.click_at(x, y)
        before = self.screenshot()
        self.click_at(x, y)
        # The submenu opens beside the menu: the new box, left of it where there is no room on the right.
        sub = self._drawn(lambda: self._submenu(box, before), "the submenu")
        # Its items are symbols, some of them in light grey; there are no separators.
        index = items(path[0]).index(path[1])
        sub_rows = wait_for(lambda: (lambda found: len(found) > index and found)(
            self.menu_items(sub, ink=lambda pixel: max(pixel) < 200)), what="the submenu's items")
        self.click_at(*sub_rows[index])

    def _submenu(self, menu, before):
        box = self.menu_box(before)
        if not box:
            return None
        left, top, width, height = box
        if left < menu[0]:
            return (left, top, menu[0] - left - 2, height) if menu[0] - left > 40 else None
        return None

    def quick_copy_star(self, icon):
        self.choose(icon, "특수 기호", "★")

    def open_main_window(self, icon):
        self.choose(icon, "열기")
        wait_for(lambda: self.focused() == "Zinpod", what="the main window focused")
