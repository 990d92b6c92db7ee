"""The program a user pastes into: a GTK 3 window with one entry, a native Wayland
client or an X client as GDK_BACKEND says. It answers commands on its standard
input with one line of JSON: "clear" empties the entry, "text" gives its text."""

import json
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def say(line):
    print(line, flush=True)


def command(source, condition):
    line = sys.stdin.readline()
    if not line:
        Gtk.main_quit()
        return False
    if line.strip() == "clear":
        entry.set_text("")
    say(json.dumps(entry.get_text()))
    return True


window = Gtk.Window(title=sys.argv[1] if len(sys.argv) > 1 else "paste window")
window.set_default_size(300, 80)
entry = Gtk.Entry()
window.add(entry)
window.connect("destroy", Gtk.main_quit)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, command)
window.show_all()
Gtk.main()
