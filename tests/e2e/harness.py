"""A private X session for driving the real Zinpod: Xvfb on a free display, the
openbox window manager, optionally the trayer tray host, and the program itself.
Every process is started and stopped by its own id, and every wait is bounded."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

BINARY = os.environ.get("ZINPOD_BINARY", os.path.join(os.path.dirname(__file__), "../../build/zinpod"))
MAIN_TITLE = "Zinpod ::: Easy way for Unicode and Emoticons"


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


class Session:
    """One X display with its own runtime directory and session id."""

    def __init__(self, tray=True, size="1024x768"):
        self.tray = tray
        self.size = size
        self.processes = []
        self.zinpod = None

    # -- set-up and tear-down -------------------------------------------------
    def __enter__(self):
        self.runtime_dir = tempfile.mkdtemp(prefix="zinpod-e2e-")
        os.chmod(self.runtime_dir, 0o700)
        self._start_display()
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_dir,
                        XDG_SESSION_ID="e2e" + self.display.lstrip(":"))
        for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(variable, None)
        self._spawn(["openbox", "--sm-disable"])
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x("xprop", "-root"), what="openbox")
        if self.tray:
            self.start_tray()
        return self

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
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size + "x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def _spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    # -- X helpers -----------------------------------------------------------
    def x(self, *argv, check=False, timeout=10, stdin=None):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout,
                                input=stdin)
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
        # Debian's own interpreter, which python3-xlib serves.
        owner = subprocess.Popen(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "silent_owner.py")],
                                 env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.processes.append(owner)
        ready = owner.stdout.readline().strip() == "ready"  # it ends at once when it cannot own it
        owner.stdout.close()
        if not ready:
            raise AssertionError("the silent owner did not get the clipboard")
        return owner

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
        self.trayer = self._spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                   "--height", "24", "--SetDockType", "true", "--expand", "true"])
        wait_for(lambda: self.tray_window(), what="trayer")

    def stop_tray(self):
        self.trayer.kill()
        self.trayer.wait(timeout=5)

    def tray_windows(self):
        return [int(w) for w in self.x("xdotool", "search", "--class", "trayer").split()]

    def tray_window(self):
        return next(iter(self.tray_windows()), None)

    def docked_icons(self):
        """Zinpod's windows that are embedded in the tray host."""
        icons = []
        for tray in self.tray_windows():
            tree = self.x("xwininfo", "-tree", "-id", str(tray))
            icons += [int(m, 16) for m in re.findall(r"(0x[0-9a-f]+) [^\n]*\(\"zinpod\" \"Zinpod\"\)", tree)]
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
        self.key("Up", "Up", "Return")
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
