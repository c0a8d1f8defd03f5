#!/usr/bin/python3
"""Walks the running program's pages over AT-SPI, as a screen reader reads
them, and lists every name and description that holds Japanese script: for
a user whose interface is English there should be none. It goes through the
introduction (on a fresh home), the mode selection and its saying, the
rounds picker, the preparation, a round, its pause and its walk, the task
list with a task's panel, its due day and its place calendar and the tasks
finished today, the day page with a round's removal and a written deed's
editor, the practice shelf and its composer, a sweep page by page, History,
the glossary, the how-to and the settings. Each page is read whole, the
popovers and sheets open on it with it.

Run in a desktop session with the accessibility bus (Debian's at-spi2-core
and python3-pyatspi), the program started there with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (or a reader running) and --lang en, on a
sweep day with a quiet task, a task finished today, a round without a task
and a round written by hand:
    /usr/bin/python3 tools/atspi-english-walk.py [--key CMD]
--key names a command that sends one key to the desktop (default:
`xdotool key`). Exits 1 when anything read holds Japanese."""
import subprocess
import sys
import time

from atspi_bus import KEY, app, find, say, walk
from atspi_bus import press as bus_press

found = []
pages = []


def japanese(text):
    return any(0x3000 <= ord(c) <= 0x30FF or 0x3400 <= ord(c) <= 0x4DBF or 0x4E00 <= ord(c) <= 0x9FFF
               or 0xFF00 <= ord(c) <= 0xFFEF for c in text or "")


def read(page):
    """Reads every shown element and keeps what holds Japanese."""
    time.sleep(0.8)
    count = 0
    for n in walk(app()):
        count += 1
        for what, text in (("name", n.name), ("description", n.description)):
            if japanese(text):
                found.append(f"{page}: {n.getRoleName()} {what} {text!r}")
    pages.append(page)
    say(f"read {page}: {count} elements")


def press(node):
    bus_press(node)
    time.sleep(0.8)


def step(role, name, prefix=False):
    press(find(role, name, prefix=prefix))


def focus(role, name, prefix=False):
    find(role, name, prefix=prefix).queryComponent().grabFocus()
    time.sleep(0.5)


def key(k):
    subprocess.run(KEY.split() + [k], check=True)
    time.sleep(0.6)


say("application:", app().name)
if [n for n in walk(app()) if n.getRoleName() == "push button" and n.name == "Skip"]:
    for page in (1, 2, 3):
        read(f"introduction {page}")
        if page < 3:
            step("push button", "Next")
    step("push button", "Begin")

step("page tab", "Shikan")
read("mode selection with its saying")
step("push button", "Begin Junkō")
read("rounds picker")
key("Escape")
step("push button", "Begin Ichiza")
read("preparation")
time.sleep(15)
read("round")
step("push button", "Pause")
read("round paused")
key("ctrl+Right")
read("walk")
key("ctrl+Right")
read("run's end")
step("push button", "Choose again")

step("page tab", "Samu")
read("task list")
focus("push button", "Letters")
key("Return")
read("task panel")
step("push button", "Due: Pick a day from the calendar")
read("due day")
key("Escape")
key("Escape")
focus("push button", "Letters")
key("Return")
step("push button", "Place on a day: Pick a day from the calendar")
read("place calendar")
key("Escape")
key("Escape")
step("push button", "Finished today", prefix=True)
read("finished today")

step("page tab", "Dorevadod")
read("day page")
step("push button", "Savor")
read("a round's removal")
key("Escape")
step("push button", "Letters")
read("a written deed's editor")
key("Escape")

step("page tab", "Gyōji")
read("practices")
step("push button", "Add a practice")
read("practice composer")
key("Escape")

step("page tab", "Samu")
step("push button", "Today is Shikunichi")
read("sweep opening")
step("push button", "Begin")
read("sweep look-back")
key("space")  # on to the review, from the page's first button
read("sweep review")
for _ in range(10):  # keep each quiet task
    keep = [n for n in walk(app()) if n.getRoleName() == "push button" and n.name == "Keep"]
    if not keep:
        break
    press(keep[0])
for page in ("surroundings", "oneself"):
    read(f"sweep: {page}")
    step("push button", "See another suggestion")
    read(f"sweep: {page}, another")
    key("Tab")
    key("space")
read("sweep guide")
step("push button", "Cancel")

step("push button", "How to use")
read("how-to")
key("Escape")
step("push button", "History")
read("history")
key("Escape")
step("push button", "Glossary")
read("glossary")
key("Escape")
step("push button", "Settings")
read("settings")
key("Escape")

say(f"{len(pages)} pages read")
if found:
    say("Japanese script read in English:")
    for line in found:
        say("  " + line)
    sys.exit(1)
say("no name or description holds Japanese script")
