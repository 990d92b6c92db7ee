"""The program a user pastes into: a small GTK3 window with one entry, titled by its
first argument, native on Wayland or an X client as GDK_BACKEND says. It prints one
line for each thing the tests wait on: "focus" when the window gets the keyboard
focus, "text " and the entry's text (a JSON string) at every
change. A line "clear"
on its standard input empties the entry, and "cleared" follows."""

import json
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def say(*words):
    print(*words, flush=True)


def main():
    window = Gtk.Window(title=sys.argv[1])
    window.set_default_size(320, 80)
    entry = Gtk.Entry()
    window.add(entry)
    window.connect("destroy", Gtk.main_quit)
    window.connect("focus-in-event", lambda *_: say("focus"))
    entry.connect("changed", lambda *_: say("text", json.dumps(entry.get_text())))

    def command(channel, _condition):
        line = channel.readline()
        if not line:
            Gtk.main_quit()
            return False
        if line.strip() == "clear":
            entry.set_text("")
            say("cleared")
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, command)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
