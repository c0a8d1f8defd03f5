"""What the AT-SPI walks share: finding the program on the accessibility
bus, walking what it shows, and sending keys to the desktop."""
import subprocess
import sys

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
