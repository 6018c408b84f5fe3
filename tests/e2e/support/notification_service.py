#!/usr/bin/python3
"""A desktop notification service for tests, on the session bus of its environment.

  notification_service.py RECORD

Owns org.freedesktop.Notifications and appends one JSON object per line to RECORD: {"call":
"ready"} once it owns the name, {"call": "Notify", ...the arguments..., "id"} for each
notification and {"call": "CloseNotification", "id"} for each withdrawal. SIGUSR1 clicks the
last notification (the signal ActionInvoked with its id and "default"), as a person's click on
it does.
"""
import json
import signal
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""
PATH = "/org/freedesktop/Notifications"
NAME = "org.freedesktop.Notifications"


class Service:
    def __init__(self, record):
        self.record = open(record, "a", encoding="utf-8")
        self.last_id = 0
        self.connection = None

    def write(self, entry):
        self.record.write(json.dumps(entry) + "\n")
        self.record.flush()

    def emit(self, name, values):
        self.connection.emit_signal(None, PATH, NAME, name, values)

    def on_call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "Notify":
            app_name, replaces_id, app_icon, summary, body, actions, hints, timeout = \
                parameters.unpack()
            self.last_id = replaces_id or self.last_id + 1
            self.write({"call": "Notify", "app_name": app_name, "app_icon": app_icon,
                        "summary": summary, "body": body, "actions": actions,
                        "hints": {key: value for key, value in hints.items()
                                  if isinstance(value, str)},
                        "id": self.last_id})
            invocation.return_value(GLib.Variant("(u)", (self.last_id,)))
        elif method == "CloseNotification":
            (notification,) = parameters.unpack()
            self.write({"call": "CloseNotification", "id": notification})
            invocation.return_value(None)
            self.emit("NotificationClosed", GLib.Variant("(uu)", (notification, 3)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
        else:
            invocation.return_value(
                GLib.Variant("(ssss)", ("quarnel-tests", "quarnel", "1", "1.2")))

    def click_last(self):
        if self.connection is not None and self.last_id:
            self.emit("ActionInvoked", GLib.Variant("(us)", (self.last_id, "default")))
        return GLib.SOURCE_CONTINUE


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    service = Service(sys.argv[1])
    loop = GLib.MainLoop()
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]

    def on_bus(connection, _name):
        service.connection = connection
        connection.register_object(PATH, info, service.on_call, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus,
                     lambda *_: service.write({"call": "ready"}), lambda *_: loop.quit())
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, service.click_last)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
