"""What the private Wayland desktops of the tests share: a 0700 runtime directory
holding a home of their own, a compositor that refuses to run as root and so runs in
a user namespace as a mapped unprivileged id (the other programs connect to its
sockets from outside), a session bus of its own, GTK windows to paste into and
Zinpod itself. Each process is started and stopped by its own id, and every wait
is bounded."""

import os
import shutil
import signal
import subprocess
import tempfile

from gi.repository import Gio, GLib

from harness import BINARY, NO_BUS, end_process, session_environment, start_bus, wait_for
from paste_client import PasteClient

AS_UNPRIVILEGED = ["unshare", "--user", "--map-user=1000", "--map-group=1000"]
PROGRAMS = ("unshare", "Xwayland", "dbus-daemon")


def missing(programs):
    return [p for p in programs if not shutil.which(p)]


def child_pids(pid):
    """The children of every thread of a process."""
    children = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                children += [int(c) for c in f.read().split()]
    except OSError:
        pass
    return children


def environment_file(path):
    """What `env` wrote to `path`, once it is there: how a compositor tells its
    clients' environment from a program it starts when ready."""
    def told():
        try:
            with open(path) as f:
                return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        except FileNotFoundError:
            return None
    return told


class WaylandSession:
    """Subclasses start their desktop in `_start`, their compositor with
    `_start_compositor`. What they add to `processes` ends last first; the ids in
    `strays` (the compositor's children, XWayland among them, which may outlive it)
    are killed after that."""

    PREFIX = "zinpod-wayland-"

    def __init__(self):
        self.processes = []
        self.strays = []
        self.paste_clients = []
        self.bus = None
        self.zinpod = None

    # -- set-up and tear-down -------------------------------------------------
    def __enter__(self):
        self.runtime_dir = tempfile.mkdtemp(prefix=self.PREFIX)
        os.chmod(self.runtime_dir, 0o700)
        self.home = os.path.join(self.runtime_dir, "home")
        self.env = session_environment(
            XDG_RUNTIME_DIR=self.runtime_dir, XDG_SESSION_TYPE="wayland", HOME=self.home,
            XDG_CONFIG_HOME=os.path.join(self.home, ".config"), XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
            XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        self.env.pop("XAUTHORITY", None)  # the compositor's XWayland tells its own
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.makedirs(self.env[variable])
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for client in self.paste_clients:
            client.close()
        self._end_desktop()
        if self.bus and not self.bus.is_closed():
            self.bus.close_sync(None)
        for process in reversed(self.processes):
            self._end(process)
        for pid in self.strays:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def _start(self):
        raise NotImplementedError

    def _end_desktop(self):
        """What a desktop ends before the processes the session started."""

    @staticmethod
    def _end(process):
        end_process(process)
        for stream in (process.stdin, process.stdout):
            if stream:
                stream.close()

    def _start_bus(self, **options):
        """The session bus (`options` as harness.start_bus takes them), and a connection to it."""
        daemon, address = start_bus(self.runtime_dir, self.env, **options)
        self.processes.append(daemon)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

    def _start_compositor(self, name, argv, env, ready, timeout=15, outer=()):
        """Starts `argv` as uid 1000 of a user namespace (within the namespaces `outer`
        makes, a command that runs the rest of its arguments), with the session's home,
        runtime directory and `env`, and its output in NAME.log. Gives what `ready`
        gives once it gives something."""
        env = dict({"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
                    "XDG_RUNTIME_DIR": self.runtime_dir, "XDG_CONFIG_HOME": self.env["XDG_CONFIG_HOME"],
                    "DBUS_SESSION_BUS_ADDRESS": NO_BUS}, **env)
        with open(os.path.join(self.runtime_dir, name + ".log"), "w") as log:
            self.compositor = self._spawn([*outer, *AS_UNPRIVILEGED, *argv], env=env, stdout=log, stderr=log)
        values = wait_for(lambda: ready() or self.compositor.poll() is not None, timeout=timeout, what=name)
        if self.compositor.poll() is not None:
            raise AssertionError(f"{name} did not start: " + self.log(name + ".log"))
        self.strays = child_pids(self.compositor.pid)
        return values

    def _spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        kwargs.setdefault("env", self.env)
        process = subprocess.Popen(argv, **kwargs)
        self.processes.append(process)
        return process

    def log(self, name):
        try:
            with open(os.path.join(self.runtime_dir, name), errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def run(self, *argv, timeout=10, check=True):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise AssertionError(f"{argv} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", "surrogatepass")

    # -- the bus -----------------------------------------------------------------
    def call(self, destination, path, interface, method, args=None):
        return self.bus.call_sync(destination, path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                                  3000, None).unpack()

    def owner_pid(self, name):
        """The id of the process that owns a name on the bus, or None."""
        try:
            return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)))[0]
        except GLib.Error:
            return None

    # -- programs in the session ---------------------------------------------------
    def start_paste_client(self, backend, name):
        """A GTK window to paste into, native on Wayland ("wayland") or through XWayland
        ("x11"), titled `name`; it ends with the session."""
        client = PasteClient(backend, name, self.env)
        self.paste_clients.append(client)
        return client

    def start_zinpod(self):
        self.zinpod = self._spawn([BINARY])
        return self.zinpod

    def terminate(self, sig=signal.SIGTERM, timeout=5):
        self.zinpod.send_signal(sig)
        return self.zinpod.wait(timeout=timeout)


class DataControlSession(WaylandSession):
    """A desktop whose compositor has the data-control protocol (wlroots', KWin), so
    that wl-paste and wl-copy reach the seat's clipboard from outside, and whose X
    windows xdotool finds on its XWayland display."""

    PROGRAMS = PROGRAMS + ("wl-paste", "wl-copy", "xdotool")

    def wayland_clipboard(self):
        try:
            result = subprocess.run(["wl-paste", "-n"], env=self.env, capture_output=True, timeout=5)
        except subprocess.TimeoutExpired:
            return None  # an owner that does not answer (seen on KWin before the first copy)
        return result.stdout.decode("utf-8", "surrogatepass") if result.returncode == 0 else None

    def wait_wayland_clipboard(self, expected, timeout=5):
        wait_for(lambda: self.wayland_clipboard() == expected, timeout=timeout,
                 what=f"wl-paste giving {expected!r} (gives {self.wayland_clipboard()!r})")

    def set_wayland_clipboard(self, text):
        subprocess.run(["wl-copy", "--", text], env=self.env, timeout=5, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_wayland_clipboard(text)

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
