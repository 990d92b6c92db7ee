"""Reads one program's accessibility tree over AT-SPI, as a screen reader does.
Runs as its own process, since AT-SPI binds a process to the first session bus it
meets and each test has its own:

    atspi_tree.py PID                      prints the tree as JSON, one node a line
    atspi_tree.py PID ROLE NAME ACTION     performs ACTION on the first node of that
                                           role and name

A role is the number of its Atspi.Role: its name changes between releases (AT-SPI
2.56 calls a push button "button")."""

import json
import sys
import warnings

import gi

# get_action_name has no replacement in this version's bindings yet.
warnings.filterwarnings("ignore", category=DeprecationWarning)

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        candidate = desktop.get_child_at_index(index)
        if candidate is not None and candidate.get_process_id() == pid:
            return candidate
    return None


def walk(accessible, depth=0):
    yield depth, accessible
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield from walk(child, depth + 1)


def actions(accessible):
    if "Action" not in accessible.get_interfaces():
        return []
    return [Atspi.Action.get_action_name(accessible, i) for i in range(Atspi.Action.get_n_actions(accessible))]


def text(accessible):
    if "Text" not in accessible.get_interfaces():
        return None
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def describe(depth, accessible):
    states = accessible.get_state_set()
    return {"depth": depth, "role": int(accessible.get_role()), "name": accessible.get_name(),
            "description": accessible.get_description(), "actions": actions(accessible),
            "text": text(accessible),
            "focusable": states.contains(Atspi.StateType.FOCUSABLE),
            "showing": states.contains(Atspi.StateType.SHOWING)}


def main(argv):
    root = application(int(argv[1]))
    if root is None:
        return 2
    if len(argv) == 2:
        for depth, accessible in walk(root):
            print(json.dumps(describe(depth, accessible), ensure_ascii=False))
        return 0
    role, name, wanted = argv[2:5]
    for _, accessible in walk(root):
        if accessible.get_role() == int(role) and accessible.get_name() == name:
            names = actions(accessible)
            return 0 if wanted in names and Atspi.Action.do_action(accessible, names.index(wanted)) else 3
    return 4


if __name__ == "__main__":
    sys.exit(main(sys.argv))
