#!/usr/bin/python3
"""Walks the running program over AT-SPI, as a screen reader would drive it:
begin a mode, begin now, pause, let go, add a task, move it up, open the
settings and list their headings. Each step is done through AT-SPI actions
(or keys sent to the focused control) and checked by reading the tree again.

Run in a desktop session with the accessibility bus (Debian's at-spi2-core
and python3-pyatspi), the program started there with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and --lang en:
    /usr/bin/python3 tools/atspi-walk.py [--key CMD]
--key names a command that sends one key to the desktop (default:
`xdotool key`)."""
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


def find(role, name, within=None, tries=30):
    for _ in range(tries):
        for n in walk(within or app()):
            if n.getRoleName() == role and n.name == name:
                return n
        time.sleep(0.2)
    raise SystemExit(f"no {role} named {name!r}")


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "Toggle", "toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return wanted
    raise SystemExit(f"{node.name!r} has no press action: {names}")


def key(k):
    subprocess.run(KEY.split() + [k], check=True)


def step(title, role, name):
    node = find(role, name)
    how = press(node)
    say(f"{title}: {role} {name!r} -> {how}")
    time.sleep(0.6)


say("application:", app().name)
skip = [n for n in walk(app()) if n.getRoleName() == "push button" and n.name == "Skip"]
if skip:  # a fresh home shows the introduction first
    press(skip[0])
    say("introduction: push button 'Skip' -> Press")
    time.sleep(0.8)
step("begin", "push button", "Begin Ichiza")
find("label", "It will begin on its own")
say("  preparation shown: label 'It will begin on its own'")
step("begin now", "push button", "Tap to begin now")
find("push button", "Pause")
say("  running: push button 'Pause' present; clock label reads",
    repr([n.name for n in walk(app()) if n.getRoleName() == "label" and ":" in (n.name or "")][:1]))
step("pause", "push button", "Pause")
find("push button", "Resume")
say("  paused: 'Resume', 'Choose again' and 'Back' are distinct:",
    [n.name for n in walk(app()) if n.getRoleName() == "push button" and n.name in ("Choose again", "Back")])
step("let go", "push button", "Let go")
find("heading", "How will you go?")
say("  back at mode selection: heading 'How will you go?'")
step("tasks tab", "page tab", "Samu")
composer = find("text", "Write a task")
composer.queryComponent().grabFocus()
time.sleep(0.3)
for text in ("Answer the letters", "Water the moss"):
    for c in text:
        key("space" if c == " " else c)
    key("Return")
    time.sleep(0.5)
    find("text", "Write a task").queryComponent().grabFocus()
    time.sleep(0.3)
time.sleep(0.8)
row = find("push button", "Water the moss")
say("add a task: typed into text 'Write a task', row 'Water the moss' present")
titles = lambda: [n.name for n in walk(app()) if n.getRoleName() == "push button"
                  and n.name in ("Water the moss", "Answer the letters")]
say("  order before:", titles())
row.queryComponent().grabFocus()
time.sleep(0.3)
key("alt+Up")
time.sleep(0.8)
say("move it up: alt+Up on the focused row; order after:", titles())
notes = [n.name for n in walk(app()) if n.getRoleName() == "notification"]
say("  announced:", notes)
step("open the settings", "push button", "Settings")
time.sleep(0.8)
headings = [n.name for n in walk(app()) if n.getRoleName() == "heading"]
say("headings now shown:", headings)
