"""Stands in for gnome-session on a private bus: GNOME Shell tells the session
manager the displays it made (DISPLAY, WAYLAND_DISPLAY, XAUTHORITY) through
Setenv, and this prints each as NAME=VALUE, once it prints "ready"."""

import sys

from gi.repository import Gio, GLib

NAME = "org.gnome.SessionManager"
INTERFACE = f"""<node><interface name="{NAME}">
<method name="Setenv"><arg type="s" direction="in"/><arg type="s" direction="in"/></method>
</interface></node>"""


def answer(connection, sender, path, interface, method, parameters, invocation):
    if method == "Setenv":
        print("%s=%s" % parameters.unpack(), flush=True)
    invocation.return_value(None)


bus = Gio.DBusConnection.new_for_address_sync(
    sys.argv[1], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
    None, None)
bus.register_object("/org/gnome/SessionManager", Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0], answer)
reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                      GLib.Variant("(su)", (NAME, 4)), None, Gio.DBusCallFlags.NONE, 5000, None)
if reply.unpack()[0] != 1:
    sys.exit(1)
print("ready", flush=True)
GLib.MainLoop().run()
