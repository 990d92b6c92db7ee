"""What the private Wayland desktops of the tests share: a 0700 runtime directory
that is also their home, a compositor that refuses to run as root and so runs in a
user namespace as a mapped unprivileged id (the other programs connect to its
sockets from outside), a session bus of its own, the Wayland and X clipboards and
Zinpod itself. Each process is started and stopped by its own id, and every wait
is bounded."""

import os
import shutil
import signal
import subprocess
import tempfile

from Xlib import X, display

from harness import BINARY, NO_BUS, end_process, session_environment, wait_for

PROGRAMS = ("unshare", "Xwayland", "dbus-daemon", "wl-paste", "wl-copy", "xdotool")


class WaylandSession:
    """Subclasses start their compositor with `_start_compositor` and their desktop in `_start`."""

    PREFIX = "zinpod-wayland-"

    def __init__(self):
        self.processes = []
        self.zinpod = None

    # -- set-up and tear-down -------------------------------------------------
    def __enter__(self):
        self.runtime_dir = tempfile.mkdtemp(prefix=self.PREFIX)
        os.chmod(self.runtime_dir, 0o700)
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            end_process(process)
            for stream in (process.stdin, process.stdout):
                if stream:
                    stream.close()
        # XWayland is the compositor's child; it ends with its compositor, but never outlives the test.
        for pid in getattr(self, "compositor_children", []):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    def _start(self):
        raise NotImplementedError

    def _private_env(self, **variables):
        """The environment of the programs started from outside the namespace."""
        self.env = session_environment(XDG_RUNTIME_DIR=self.runtime_dir, XDG_SESSION_TYPE="wayland",
                                       HOME=self.runtime_dir, XDG_CONFIG_HOME=os.path.join(self.runtime_dir, "config"))
        self.env.pop("XAUTHORITY", None)  # the compositor's XWayland says its own
        self.env.update(variables)

    def _start_compositor(self, name, argv, env, env_file, timeout=15):
        """Starts `argv` in a user namespace as uid 1000; it writes its clients' environment
        to `env_file` once it is ready. Gives that environment."""
        env = dict({"DBUS_SESSION_BUS_ADDRESS": NO_BUS}, **env, PATH=os.environ.get("PATH", "/usr/bin:/bin"),
                   HOME=self.runtime_dir,
                   XDG_RUNTIME_DIR=self.runtime_dir, XDG_CONFIG_HOME=os.path.join(self.runtime_dir, "config"))
        with open(os.path.join(self.runtime_dir, name + ".log"), "w") as log:
            self.compositor = subprocess.Popen(["unshare", "--user", "--map-user=1000", "--map-group=1000", *argv],
                                               env=env, stdout=subprocess.DEVNULL, stderr=log)
        self.processes.append(self.compositor)
        wait_for(lambda: os.path.exists(env_file) or self.compositor.poll() is not None, timeout=timeout, what=name)
        if self.compositor.poll() is not None:
            raise AssertionError(f"{name} did not start: " + self.log(name + ".log"))
        with open(env_file) as f:
            values = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        self.compositor_children = self._children(self.compositor.pid)
        return values

    @staticmethod
    def _children(pid):
        children = []
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                children += [int(c) for c in f.read().split()]
        return children

    def _spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), **kwargs)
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

    # -- the clipboard and X windows -------------------------------------------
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

    def menus(self):
        """Geometries of Zinpod's open menus, the tray menu and its open submenus."""
        return [self.x_geometry(m) for m in self.x_windows("zinpod") if self.x_geometry(m)[3] > 100]

    # -- Zinpod ------------------------------------------------------------------
    def start_zinpod(self):
        self.zinpod = self._spawn([BINARY])
        return self.zinpod

    def terminate(self, sig=signal.SIGTERM, timeout=5):
        self.zinpod.send_signal(sig)
        return self.zinpod.wait(timeout=timeout)
