"""A private D-Bus session bus for one X session, and the desktop services that live on
it: the accessibility bus that screen readers read, and the input methods ibus and
fcitx5 with their Hangul engines. Each
test gets its own bus, home and config directories, so nothing of the user's is read
or changed; every process is ended by its own id, and every wait is bounded."""

import os
import re
import signal
import subprocess
import time

from gi.repository import Gio, GLib

from harness import has_bus, start_bus, wait_for

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
DCONF_SERVICE = "/usr/libexec/dconf-service"
FCITX5_CONFIG = {
    "profile": "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=hangul\n"
               "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n"
               "[Groups/0/Items/1]\nName=hangul\nLayout=\n"
               "[GroupOrder]\n0=Default\n",
    "config": "[Hotkey/TriggerKeys]\n0=Hangul\n",
    "conf/hangul.conf": "Keyboard=Dubeolsik\n",
}


def child_pids(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as children:
            return [int(child) for child in children.read().split()]
    except OSError:
        return []


def end_process(pid, child=None, timeout=5):
    """SIGTERM, then SIGKILL when it does not go in time. `child` is the Popen when the
    process is ours to wait for; one that forked away is polled until its id is gone."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        try:
            if child:
                child.wait(timeout=timeout)
                return
            wait_for(lambda: not os.path.exists(f"/proc/{pid}") or _is_zombie(pid), timeout=timeout,
                     what=f"process {pid} to end")
            return
        except (subprocess.TimeoutExpired, AssertionError):
            pass


def _is_zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


class SessionBus:
    """The session bus of `session` (a harness Session, or a SwaySession, which brings
    its own bus): started here when the session has none. Points the session's
    environment, and so every program started after it, at the bus and at private home
    and config directories."""

    def __init__(self, session):
        self.session = session
        self.pids = []  # ended last first
        self.children = {}  # the Popen of those started here
        home = os.path.join(session.runtime_dir, "home")
        for part in ("config", "cache", "data"):
            os.makedirs(os.path.join(home, part), exist_ok=True)
        session.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                           XDG_CACHE_HOME=os.path.join(home, "cache"),
                           XDG_DATA_HOME=os.path.join(home, "data"))
        self.own_bus = not has_bus(session.env)
        if self.own_bus:
            daemon, address = start_bus(session.runtime_dir, session.env)
            self.pids.append(daemon.pid)
            self.children[daemon.pid] = daemon
            session.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def close(self):
        # What forked away (ibus-daemon and what it starts) is nobody's child: find it
        # among the bus' clients. It ends after all else, before our bus.
        first = 1 if self.own_bus else 0
        self.pids[first:first] = sorted(self.clients() - set(self.pids) - {p.pid for p in self.session.processes})
        while self.pids:
            pid = self.pids.pop()
            # What the process started goes after it, if it did not end its own.
            children = child_pids(pid)
            end_process(pid, self.children.pop(pid, None))
            self.pids += [child for child in children if child not in self.pids and os.path.exists(f"/proc/{child}")]

    def _spawn(self, argv, stdout=subprocess.DEVNULL):
        process = subprocess.Popen(argv, env=self.session.env, stdout=stdout, stderr=subprocess.DEVNULL)
        self.pids.append(process.pid)
        self.children[process.pid] = process
        return process

    def _ask_bus(self, questions):
        """`questions(call)` with call(method, *args) asking the bus itself; None when the
        bus does not answer."""
        try:
            bus = Gio.DBusConnection.new_for_address_sync(
                self.session.env["DBUS_SESSION_BUS_ADDRESS"],
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
                None, None)
        except GLib.Error:
            return None

        def call(method, *args):
            reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  method, GLib.Variant("(s)", args) if args else None, None,
                                  Gio.DBusCallFlags.NONE, 5000, None)
            return reply.unpack()[0]

        try:
            return questions(call)
        except GLib.Error:
            return None
        finally:
            bus.close_sync(None)

    def bus_names(self):
        return self._ask_bus(lambda call: call("ListNames")) or []

    def clients(self):
        """The process ids of the bus' clients, ours excepted."""
        def client_pids(call):
            pids = set()
            for name in call("ListNames"):
                if name.startswith(":"):
                    try:
                        pids.add(call("GetConnectionUnixProcessID", name))
                    except GLib.Error:
                        pass  # gone meanwhile
            return pids

        return (self._ask_bus(client_pids) or set()) - {os.getpid()}

    def run(self, *argv, timeout=10):
        result = subprocess.run(argv, env=self.session.env, capture_output=True, text=True,
                                timeout=timeout)
        if result.returncode != 0:
            raise AssertionError(f"{argv} failed: {result.stderr}")
        return result.stdout

    # -- accessibility -------------------------------------------------------------
    def start_accessibility(self):
        """The accessibility bus, as a desktop session starts it, and the program asked to
        expose its controls on it."""
        self._spawn([AT_SPI_BUS_LAUNCHER, "--launch-immediately", "--a11y=1"])
        wait_for(lambda: "AT_SPI_BUS(STRING)" in self.session.x("xprop", "-root", "AT_SPI_BUS"),
                 what="the accessibility bus")
        self.session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    # -- the input method ----------------------------------------------------------
    def start_ibus(self, settings=()):
        """ibus with its Hangul engine as the X session's input method. `settings` are
        (schema, key, value) triples for gsettings, kept in the private dconf."""
        self._spawn([DCONF_SERVICE])
        wait_for(lambda: "ca.desrt.dconf" in self.bus_names(), what="dconf on the bus")
        for schema, key, value in settings:
            self.run("gsettings", "set", schema, key, value)
        self.run("ibus-daemon", "-d", "-x", "--panel=disable")
        bus_dir = os.path.join(self.session.env["XDG_CONFIG_HOME"], "ibus", "bus")

        def daemon_pid():
            for name in os.listdir(bus_dir) if os.path.isdir(bus_dir) else ():
                with open(os.path.join(bus_dir, name)) as address_file:
                    found = re.search(r"^IBUS_DAEMON_PID=(\d+)$", address_file.read(), re.M)
                if found and os.path.exists(f"/proc/{found.group(1)}"):
                    return int(found.group(1))
            return None

        self.pids.append(wait_for(daemon_pid, what="ibus-daemon"))
        wait_for(lambda: "hangul" in self._ibus_quietly("list-engine"), what="ibus' engine list")
        self.run("ibus", "engine", "hangul")
        self.session.env.update(QT_IM_MODULE="ibus", XMODIFIERS="@im=ibus")

    def _ibus_quietly(self, *argv):
        result = subprocess.run(["ibus", *argv], env=self.session.env, capture_output=True,
                                text=True, timeout=10)
        return result.stdout if result.returncode == 0 else ""

    def start_fcitx5(self):
        """fcitx5 as the X session's input method: the US layout, and its Hangul engine
        (two-set) behind the Hangul key. Its own clipboard and panels stay off, so that
        only the program writes the clipboard and only the program shows the text."""
        config = os.path.join(self.session.env["XDG_CONFIG_HOME"], "fcitx5")
        os.makedirs(os.path.join(config, "conf"), exist_ok=True)
        for name, text in FCITX5_CONFIG.items():
            with open(os.path.join(config, name), "w") as config_file:
                config_file.write(text)
        self._spawn(["fcitx5", "--disable=clipboard,kimpanel,notificationitem,wayland,waylandim,"
                     "ibusfrontend,fcitx4frontend,xim"])
        wait_for(lambda: subprocess.run(["fcitx5-remote"], env=self.session.env, capture_output=True,
                                        timeout=10).returncode == 0, what="fcitx5 on the bus")
        self.session.env.update(QT_IM_MODULE="fcitx", XMODIFIERS="@im=fcitx")

    def fcitx5_state(self):
        """1 while the focused input context types Latin, 2 while it types Hangul."""
        return subprocess.run(["fcitx5-remote"], env=self.session.env, capture_output=True, text=True,
                              timeout=10).stdout.strip()
