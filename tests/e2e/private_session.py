"""What the private Wayland desktops of the end-to-end tests share: a runtime
directory of their own (also their home), a session bus of their own, processes
started and ended by their own ids, and the way a compositor that refuses to run
as root is started: in a user namespace, as a mapped unprivileged id."""

import os
import shutil
import signal
import subprocess
import tempfile

from harness import end_process, wait_for

AS_UNPRIVILEGED = ["unshare", "--user", "--map-user=1000", "--map-group=1000"]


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


class PrivateSession:
    """Subclasses start their desktop in `_start`; what they add to `processes` ends
    last first, and the ids in `strays` (children that may outlive their parent) are
    killed after that."""

    prefix = "zinpod-session-"

    def __init__(self):
        self.processes = []
        self.strays = []
        self.zinpod = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        raise NotImplementedError

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            self._end(process)
        for pid in self.strays:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if hasattr(self, "runtime_dir"):
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
        return False

    @staticmethod
    def _end(process):
        end_process(process)
        for stream in (process.stdin, process.stdout):
            if stream:
                stream.close()

    def _make_runtime_dir(self):
        self.runtime_dir = tempfile.mkdtemp(prefix=self.prefix)
        os.chmod(self.runtime_dir, 0o700)

    def _start_bus(self):
        address = "unix:path=" + os.path.join(self.runtime_dir, "bus")
        self._spawn(["dbus-daemon", "--session", "--nofork", "--address=" + address])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        wait_for(lambda: os.path.exists(os.path.join(self.runtime_dir, "bus")), what="the session bus")

    def _spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        kwargs.setdefault("env", self.env)
        process = subprocess.Popen(argv, **kwargs)
        self.processes.append(process)
        return process

    def log(self, name):
        try:
            with open(os.path.join(self.runtime_dir, name)) as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def run(self, *argv, timeout=10, check=True):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise AssertionError(f"{argv} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", "surrogatepass")
