#!/usr/bin/python3
"""Reads the programs on the accessibility bus as a screen reader does.

  atspi_probe.py address   prints the address of the session bus's accessibility bus
  atspi_probe.py tree      prints every application's accessible objects as JSON:
                           {"role", "name", "states", "children"}, menus' items included
"""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

STATES = {
    Atspi.StateType.FOCUSED: "focused",
    Atspi.StateType.SHOWING: "showing",
    Atspi.StateType.SELECTED: "selected",
    Atspi.StateType.ACTIVE: "active",
}
# Deep enough for a page's fields inside the window's widgets, small enough to end quickly.
MAX_DEPTH = 40


def address():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 20000, None)
    print(reply.unpack()[0])


def node(accessible, depth):
    try:
        state_set = accessible.get_state_set()
        out = {
            "role": accessible.get_role_name(),
            "name": accessible.get_name() or "",
            "states": [name for state, name in STATES.items() if state_set.contains(state)],
            "children": [],
        }
        if depth >= MAX_DEPTH:
            return out
        for index in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(index)
            if child is not None:
                out["children"].append(node(child, depth + 1))
        return out
    except GLib.Error as error:
        return {"role": "unreadable", "name": str(error), "states": [], "children": []}


def tree():
    Atspi.set_timeout(10000, 20000)
    desktop = Atspi.get_desktop(0)
    applications = []
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None:
            applications.append(node(application, 0))
    print(json.dumps(applications))


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "address":
        address()
    elif command == "tree":
        tree()
    else:
        sys.exit(__doc__)
