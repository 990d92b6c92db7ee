"""A misbehaving desktop service on the session bus. Prints "ready" once it owns its
name, then serves until killed.

  watcher silent           owns the StatusNotifierWatcher's name and answers nothing
  watcher stuck [SECONDS]  claims a host but never answers a registration; with
                           SECONDS, says StatusNotifierHostRegistered that often
  watcher working          claims a host and takes every registration, printing
                           "registered TIME SERVICE" (time.monotonic()) for each
  watcher hostless         takes every registration as well, and says no host shows
                           the items
  notifications error      answers each Notify with a spawn error, and prints its title
                           and text
  notifications shown      shows each Notify, and prints its title, its text and its
                           "transient" hint
  notifications silent     never answers a Notify
  a11y silent              owns the accessibility bus' name and answers nothing
  a11y error               answers every call with an error
  a11y mute PATH           says accessibility is on and gives the address of a bus at
                           PATH that takes every connection and never says a word
"""

import socket
import sys
import time

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
NOTIFICATIONS = "org.freedesktop.Notifications"
A11Y = "org.a11y.Bus"
SERVICES = {
    WATCHER: ("/StatusNotifierWatcher", """<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""),
    NOTIFICATIONS: ("/org/freedesktop/Notifications", """<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
</interface></node>"""),
    A11Y: ("/org/a11y/bus", """<node><interface name="org.a11y.Bus">
  <method name="GetAddress"><arg type="s" direction="out"/></method>
</interface><interface name="org.a11y.Status">
  <property name="IsEnabled" type="b" access="readwrite"/>
  <property name="ScreenReaderEnabled" type="b" access="readwrite"/>
</interface></node>"""),
}

kind, mode = sys.argv[1], sys.argv[2]
name = {"watcher": WATCHER, "notifications": NOTIFICATIONS, "a11y": A11Y}[kind]
path, xml = SERVICES[name]
items = []
unanswered = []  # kept so that they are never answered, not even with an error
if kind == "a11y" and mode == "mute":
    mute_bus = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    mute_bus.bind(sys.argv[3])
    mute_bus.listen(64)  # the kernel accepts; nobody ever reads


def on_call(connection, sender, object_path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem" and mode in ("working", "hostless"):
        service = parameters.unpack()[0]
        items.append(service)
        print(f"registered {time.monotonic():.6f} {service}", flush=True)
        invocation.return_value(None)
    elif method == "Notify" and mode == "error":
        print("notify", *parameters.unpack()[3:5], sep="\t", flush=True)
        invocation.return_dbus_error("org.freedesktop.DBus.Error.Spawn.ChildSignaled",
                                     "Process org.freedesktop.Notifications received signal 11")
    elif method == "Notify" and mode == "shown":
        title, text, _, hints = parameters.unpack()[3:7]
        print("notify", title, text, f"transient={hints.get('transient')}", sep="\t", flush=True)
        invocation.return_value(GLib.Variant("(u)", (1,)))
    elif method == "GetAddress":
        invocation.return_value(GLib.Variant("(s)", (f"unix:path={sys.argv[3]}",)))
    elif method in ("GetCapabilities",):
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method in ("RegisterStatusNotifierHost", "CloseNotification"):
        invocation.return_value(None)
    else:
        unanswered.append(invocation)


def on_get(connection, sender, object_path, interface, prop):
    if kind == "a11y":
        return GLib.Variant("b", True)
    return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
            "IsStatusNotifierHostRegistered": GLib.Variant("b", mode != "hostless"),
            "ProtocolVersion": GLib.Variant("i", 0)}[prop]


def drop_calls(connection, message, incoming):
    # Nothing of ours answers, not even the introspection GLib does by itself.
    if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
        return None
    return message


def fail_calls(connection, message, incoming):
    # Every call, the properties' too, gets an error.
    if incoming and message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
        connection.send_message(message.new_method_error_literal("org.freedesktop.DBus.Error.Failed", "failed"),
                                Gio.DBusSendMessageFlags.NONE)
        return None
    return message


bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
if mode == "silent" and kind in ("watcher", "a11y"):
    bus.add_filter(drop_calls)
elif kind == "a11y" and mode == "error":
    bus.add_filter(fail_calls)
else:
    for interface in Gio.DBusNodeInfo.new_for_xml(xml).interfaces:
        bus.register_object(path, interface, on_call, on_get, None)
loop = GLib.MainLoop()


def on_name(connection, owned_name):
    print("ready", flush=True)
    if kind == "watcher" and mode == "stuck" and len(sys.argv) > 3:
        def announce():
            bus.emit_signal(None, path, WATCHER, "StatusNotifierHostRegistered", None)
            return True
        GLib.timeout_add(int(float(sys.argv[3]) * 1000), announce)


Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.DO_NOT_QUEUE, on_name, lambda *a: loop.quit())
loop.run()
