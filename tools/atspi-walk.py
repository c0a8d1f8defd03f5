#!/usr/bin/python3
"""Walks the running program over AT-SPI, as a screen reader would drive it:
begin a mode, begin now (or go straight on where a round ended minutes ago
and there is no preparation), pause, let go, add a task, move it up, open
its panel and press "Begin with this" in it, add a practice and tick it,
open the settings, set a drop-down and read its value and its chosen
entry (Selection), list the headings with their levels, change the text
size in its radio group with the arrows, and open and close a fold. It can run again on the same program at once. Each step is done through AT-SPI actions
(or keys sent to the focused control) and checked by reading the tree again.

Run in a desktop session with the accessibility bus (Debian's at-spi2-core
and python3-pyatspi), the program started there with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and --lang en:
    /usr/bin/python3 tools/atspi-walk.py [--key CMD]
--key names a command that sends one key to the desktop (default:
`xdotool key`)."""
import subprocess
import time

import pyatspi

from atspi_bus import KEY, app, find, press, say, walk


def key(k):
    subprocess.run(KEY.split() + [k], check=True)


def step(title, role, name):
    node = find(role, name)
    how = press(node)
    say(f"{title}: {role} {name!r} -> {how}")
    time.sleep(0.6)


def first_of(role, names, tries=15):
    """The first node of the role with one of the names, or None."""
    for _ in range(tries):
        for n in walk(app()):
            if n.getRoleName() == role and n.name in names:
                return n
        time.sleep(0.2)
    return None


def type_text(text):
    for c in text:
        key("space" if c == " " else c)


say("application:", app().name)
skip = [n for n in walk(app()) if n.getRoleName() == "push button" and n.name == "Skip"]
if skip:  # a fresh home shows the introduction first
    press(skip[0])
    say("introduction: push button 'Skip' -> Press")
    time.sleep(0.8)
step("timer tab", "page tab", "Shikan")
step("begin", "push button", "Begin Ichiza")
now = first_of("push button", ["Tap to begin now"], tries=10)
if now is not None:
    find("label", "It will begin on its own")
    say("  preparation shown: label 'It will begin on its own'")
    step("begin now", "push button", "Tap to begin now")
else:
    say("  no preparation: a round ended within five minutes, the round began at once")
find("push button", "Pause")
say("  running: push button 'Pause' present; it reads the time left:",
    repr(find("push button", "Pause").description))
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
# Names of this run's own, so that a second run finds its own rows.
tag = time.strftime("%H%M%S")
first, second = f"Answer the letters {tag}", f"Water the moss {tag}"
for text in (first, second):
    type_text(text)
    key("Return")
    time.sleep(0.5)
    find("text", "Write a task").queryComponent().grabFocus()
    time.sleep(0.3)
time.sleep(0.8)
row = find("push button", second)
say(f"add a task: typed into text 'Write a task', row {second!r} present")
titles = lambda: [n.name for n in walk(app()) if n.getRoleName() == "push button"
                  and n.name in (first, second)]
say("  order before:", titles())
row.queryComponent().grabFocus()
time.sleep(0.3)
key("alt+Up")
time.sleep(0.8)
say("move it up: alt+Up on the focused row; order after:", titles())
if titles() != [second, first]:
    raise SystemExit("the row did not move up")
notes = [n.name for n in walk(app()) if n.getRoleName() == "notification"]
say("  announced:", notes)

# The task's panel, a dialog among the program's windows, and its first button.
press(find("push button", second))
time.sleep(0.6)
panel = find("dialog", second)
say("open the task panel: dialog", repr(panel.name), "with",
    [n.name for n in walk(panel) if n.getRoleName() == "push button"][:3])
press(find("push button", "Begin with this", within=panel))
time.sleep(0.8)
field = first_of("text", ["e.g. write the draft"], 10)
title_now = field.queryText().getText(0, -1) if field is not None else None
say("  pressed 'Begin with this' through the tree; the round's title field reads:", repr(title_now))
if title_now != second:
    raise SystemExit("the task was not taken")

# A practice, added and ticked; its tick says it is checked.
step("practice tab", "page tab", "Gyōji")
add = first_of("push button", ["Add a practice", "Add"], tries=10)
if add is None:
    raise SystemExit("no button to add a practice: " + repr(
        [n.name for n in walk(app()) if n.getRoleName() == "push button"]))
press(add)
time.sleep(0.6)
find("text", "Something you repeat").queryComponent().grabFocus()
time.sleep(0.2)
type_text("Sit")
key("Return")
time.sleep(0.8)
tick = None
for n in walk(app()):  # the card's tick: the check box named after it
    if n.name == "Sit" and n.getRoleName() in ("check box", "toggle button"):
        tick = n
        break
if tick is None:
    raise SystemExit("no tick for the practice 'Sit'")
before = tick.getState().contains(pyatspi.STATE_CHECKED)
press(tick)
time.sleep(0.6)
after = tick.getState().contains(pyatspi.STATE_CHECKED)
say("tick a practice:", tick.getRoleName(), repr(tick.name), "checked before:", before, "after:", after)
if before == after:
    say("  FAILED: the tick's checked state did not change over AT-SPI")

# A fold: what the shown tab's word means, opened and closed; its state is
# read back after each press.
fold = next((n for n in walk(app()) if n.getRoleName() == "push button"
             and n.name.startswith("What ") and n.name.endswith(" means")), None)
if fold is None:
    raise SystemExit("no fold saying what the tab's word means")
for want in (True, False):
    press(fold)
    time.sleep(0.5)
    state = fold.getState()
    say(f"fold {fold.name!r}: expanded", state.contains(pyatspi.STATE_EXPANDED),
        "collapsed", state.contains(pyatspi.STATE_COLLAPSED))
    if state.contains(pyatspi.STATE_EXPANDED) != want or state.contains(pyatspi.STATE_COLLAPSED) == want:
        raise SystemExit("the fold does not say whether it is open")

step("open the settings", "push button", "Settings")
time.sleep(0.8)
def level(node):
    try:
        return dict(a.split(":", 1) for a in node.getAttributes()).get("level")
    except Exception:
        return None
headings = [(n.name, level(n)) for n in walk(app()) if n.getRoleName() == "heading"]
say("headings now shown, with their levels:", headings)
if not headings or any(l is None for _, l in headings):
    raise SystemExit("a heading has no level")

# The text size: one radio group, one Tab stop, the arrows choose.
sizes = find("panel", "Text size")
radios = [n for n in walk(sizes) if n.getRoleName() == "radio button"]
checked = [n.name for n in radios if n.getState().contains(pyatspi.STATE_CHECKED)]
say("radio group 'Text size':", [n.name for n in radios], "checked:", checked)
if len(radios) != 4 or len(checked) != 1:
    raise SystemExit("the text sizes are not one radio group with one choice")
first = [n for n in radios if n.getState().contains(pyatspi.STATE_CHECKED)][0]
first.queryComponent().grabFocus()
time.sleep(0.3)
key("Down")
time.sleep(1.0)
sizes = find("panel", "Text size")
now = [n.name for n in walk(sizes) if n.getRoleName() == "radio button"
       and n.getState().contains(pyatspi.STATE_CHECKED)]
focused = [n.name for n in walk(sizes) if n.getState().contains(pyatspi.STATE_FOCUSED)]
say("  after Down: checked", now, "focused", focused)
if now == checked or now != focused:
    raise SystemExit("Down did not choose the next text size")
key("Up")  # as it was, for the next run
time.sleep(1.0)

# A drop-down set from the keyboard, its new entry read back as its value.
# A drop-down is named by its chosen entry and labelled by the text beside it.
def labelled(role, label, tries=30):
    for _ in range(tries):
        for n in walk(app()):
            if n.getRoleName() != role:
                continue
            for relation in n.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and any(
                        relation.getTarget(i).name == label for i in range(relation.getNTargets())):
                    return n
        time.sleep(0.2)
    raise SystemExit(f"no {role} labelled {label!r}")
combo = labelled("combo box", "While sitting")
def combo_value(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None
was = combo_value(combo)
combo.queryComponent().grabFocus()
time.sleep(0.3)
key("Down")
time.sleep(0.6)
combo = labelled("combo box", "While sitting")
now_value = combo_value(combo)
say("set a drop-down: combo box 'While sitting' value before:", repr(was), "after Down:", repr(now_value))
if not now_value or now_value == was:
    say("  FAILED: the drop-down tells no new value")
selection = combo.querySelection()
chosen = [selection.getSelectedChild(i).name for i in range(selection.nSelectedChildren)]
say("  its chosen entry (Selection):", chosen)
if chosen != [now_value]:
    raise SystemExit("the drop-down's Selection does not name its entry")
key("Up")  # as it was, for the next run
time.sleep(0.3)
key("ctrl+w")
time.sleep(0.5)
say("walk done")
