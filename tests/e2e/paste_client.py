"""A small GTK 3 window to paste into, the way a user's program does: one
Gtk.Entry, native on Wayland (GDK_BACKEND=wayland) or through XWayland
(GDK_BACKEND=x11). Run as a script it takes commands on stdin, one a line, and
answers each with one JSON line on stdout:

    focused     whether the window has the keyboard focus
    clipboard   the clipboard's text as this window sees it (null: none)
    entry       the entry's text
    clear       empties the entry
    copy        copies the entry's whole text, as Ctrl+C there does

`PasteClient` starts it and asks it; every answer is awaited with a bound."""

import json
import os
import select
import subprocess
import sys

HERE = os.path.abspath(__file__)


class PasteClient:
    """One paste window, `backend` "wayland" or "x11". Its app_id (Wayland) or
    X class is `name`; focusing it is the session's business."""

    def __init__(self, backend, name, env, python="/usr/bin/python3"):
        self.name = name
        self.process = subprocess.Popen(
            [python, HERE, name], env=dict(env, GDK_BACKEND=backend, NO_AT_BRIDGE="1"),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if self._answer(10) != "ready":
            self.close()
            raise AssertionError(f"the {backend} paste window did not start")

    def _answer(self, timeout):
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            raise AssertionError(f"{self.name} did not answer within {timeout} s")
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError(f"{self.name} has ended")
        return json.loads(line)

    def ask(self, command, timeout=3):
        self.process.stdin.write(command.encode() + b"\n")
        self.process.stdin.flush()
        return self._answer(timeout)

    def focused(self):
        return self.ask("focused")

    def clipboard(self, timeout=3):
        return self.ask("clipboard", timeout)

    def entry(self):
        return self.ask("entry")

    def clear(self):
        return self.ask("clear")

    def copy(self):
        return self.ask("copy")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=5)
        for stream in (self.process.stdin, self.process.stdout):
            stream.close()


def main(name):
    import gi
    gi.require_version("Gdk", "3.0")
    gi.require_version("Gtk", "3.0")
    from gi.repository import Gdk, GLib, Gtk

    GLib.set_prgname(name)
    Gdk.set_program_class(name)
    # A still caret keeps the screen still for the tests that read it.
    Gtk.Settings.get_default().set_property("gtk-cursor-blink", False)
    window = Gtk.Window(title=name)
    window.set_default_size(320, 80)
    window.set_resizable(False)  # a compositor floats it at this size
    entry = Gtk.Entry()
    window.add(entry)
    window.connect("destroy", Gtk.main_quit)
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)

    def answer(value):
        sys.stdout.write(json.dumps(value) + "\n")
        sys.stdout.flush()

    def copy(_):
        entry.select_region(0, -1)
        entry.copy_clipboard()
        answer(entry.get_text())

    commands = {
        "focused": lambda _: answer(window.is_active()),
        "clipboard": lambda _: clipboard.request_text(lambda _, text: answer(text)),
        "entry": lambda _: answer(entry.get_text()),
        "clear": lambda _: (entry.set_text(""), answer("")),
        "copy": copy,
    }

    def on_command(stream, _condition):
        line = stream.readline()
        if not line:
            Gtk.main_quit()
            return False
        command, _, argument = line.rstrip("\n").partition(" ")
        commands[command](argument)
        return True

    sys.stdin.reconfigure(encoding="utf-8")
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_command)
    window.show_all()
    answer("ready")
    Gtk.main()


if __name__ == "__main__":
    main(sys.argv[1])
