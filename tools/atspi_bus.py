"""What the AT-SPI walks share: finding the program on the accessibility
bus, walking what it shows, and sending keys to the desktop."""
import subprocess
import sys
import time

import pyatspi

KEY = sys.argv[sys.argv.index("--key") + 1] if "--key" in sys.argv else "xdotool key"


def say(*parts):
    print(*parts, flush=True)


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name and "uillmere" in a.name:
            return a
    raise SystemExit("the program is not on the accessibility bus")


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    try:
        if not node.getState().contains(pyatspi.STATE_SHOWING) and depth > 1:
            return
    except Exception:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def find(role, name, within=None, tries=30, prefix=False):
    """The first showing element of `role` named `name` (or starting with
    it), looked for again for a while as the program settles."""
    for _ in range(tries):
        for n in walk(within or app()):
            if n.getRoleName() == role and (n.name.startswith(name) if prefix else n.name == name):
                return n
        time.sleep(0.2)
    raise SystemExit(f"no {role} named {name!r}")


def press(node):
    """Does the element's press (or toggle) action; returns its name."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "Toggle", "toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return wanted
    raise SystemExit(f"{node.name!r} has no press action: {names}")
