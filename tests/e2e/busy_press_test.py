#!/usr/bin/python3
"""Presses on a machine that pauses right after them, in the real window on a
private X server.

The program under test is Kestavar built to pause once it has handled a press
of the left button: it says "paused" and the phase, waits 500 ms, then waits
for a line on its stdin; once it has handled a release it says "released" and
the phase. The button is let go only after "paused", so the release always
arrives in the window system while the program is busy, and the line follows
once xdotool is done. A click on a scroll-bar arrow, on the thumb and on the
map then moves the phase by one step at most, all of it at the press, and
leaves the window as the snapshot tool renders the same click. A press held on
the arrow through the pause and after it still repeats, and leaves the window
as the same number of clicks does.

Nothing is timed: the pause is the program's, and the window is read until it
shows the rendered picture (or after a generous deadline).

usage: busy_press_test.py PROGRAM SNAPSHOT-TOOL DELETE-WINDOW-HELPER OUT-DIR
"""

import os
import queue
import subprocess
import sys
import tempfile
import threading
import time

from PIL import Image, ImageChops

from checks import Checks, find_window, popen_xvfb, tail

program, snapshot_tool, delete_window, out_dir = sys.argv[1:5]
os.makedirs(out_dir, exist_ok=True)

check = Checks()

work = tempfile.mkdtemp()
env = dict(os.environ)
suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
env["LSAN_OPTIONS"] = "suppressions=" + suppressions + (":" + env["LSAN_OPTIONS"] if env.get("LSAN_OPTIONS") else "")

# A private X server on a free display.
read_fd, write_fd = os.pipe()
xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
env["DISPLAY"] = ":" + os.read(read_fd, 64).decode().split()[0]
app = None

# How long the program may take to get to a point, on a loaded machine.
CATCH_UP_SECONDS = 20


def run(*args):
    return subprocess.run(list(args), env=env, check=True, capture_output=True, text=True)


def finish(code):
    if app and app.poll() is None:
        app.kill()
    xvfb.kill()
    sys.exit(code)


try:
    app = subprocess.Popen([program], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=open(os.path.join(work, "app.err"), "w"), text=True)
    window = find_window(env, timeout=60, program=app)
except Exception as e:  # no window at all: nothing else can be checked
    print("FAIL: the window did not appear: %s" % e)
    print("the program's stderr:\n" + tail(os.path.join(work, "app.err")))
    finish(1)

# What the program says, line by line, read as it comes: a reader of its own
# (a select on the pipe would not see lines its buffered reader has taken).
said_lines = queue.Queue()
threading.Thread(target=lambda: [said_lines.put(line) for line in app.stdout],
                 daemon=True).start()

actions = []  # every step, as the snapshot tool's script has it


def move(x, y):
    run("xdotool", "mousemove", "--window", window, str(x), str(y))
    actions.append("move %d %d" % (x, y))


def report(word, until=lambda phase: True):
    # The phase in the program's next report of `word` for which `until`
    # holds, the ticks of a held button passed over; None if it says
    # something else or nothing in time.
    deadline = time.monotonic() + CATCH_UP_SECONDS
    while True:
        try:
            said = said_lines.get(timeout=max(0, deadline - time.monotonic())).split()
        except queue.Empty:
            said = []
        if len(said) != 2:
            return None
        if said[0] == word and until(int(said[1])):
            return int(said[1])
        if said[0] != "tick":
            return None


def carry_on():
    app.stdin.write("\n")
    app.stdin.flush()


def busy_click(x, y):
    # Pressed; let go while the program is busy with the press; then it
    # carries on. Returns the phase after the press and after the release.
    move(x, y)
    run("xdotool", "mousedown", "1")
    pressed = report("paused")
    run("xdotool", "mouseup", "1")
    carry_on()
    actions.append("down %d %d" % (x, y))
    actions.append("up %d %d" % (x, y))
    return pressed, report("released")


def shoot(name):
    path = os.path.join(out_dir, "busy_press_%s.png" % name)
    run("import", "-window", window, path)
    return Image.open(path).convert("RGB")


def snapshot(name, extra=()):
    # The window after every step so far and `extra`, rendered without a screen.
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(actions + list(extra)) + "\n")
    path = os.path.join(out_dir, "busy_press_%s_expected.png" % name)
    run(snapshot_tool, path, script)
    return Image.open(path).convert("RGB")


def same(a, b):
    return a.size == b.size and ImageChops.difference(a, b).getbbox() is None


def shows(name, wanted):
    # Reads the window until it shows one of `wanted`, and once more a moment
    # later: it must still show it then. Returns the index shown, or None.
    deadline = time.monotonic() + CATCH_UP_SECONDS
    while True:
        time.sleep(0.25)
        shot = shoot(name)
        found = next((i for i, w in enumerate(wanted) if same(shot, w)), None)
        if found is not None:
            time.sleep(0.25)
            shot = shoot(name)
            return next((i for i, w in enumerate(wanted) if same(shot, w)), None)
        if time.monotonic() > deadline:
            return None


BAR_Y = 184
RIGHT_ARROW = 124
THUMB = 50  # the thumb's middle at the start
MAP = (272, 90)

start = snapshot("start")
check(shows("start", [start]) == 0, "start: the window shows what the program renders")

phase = None
for name, (x, y), step in [("arrow", (RIGHT_ARROW, BAR_Y), 1), ("thumb", (THUMB, BAR_Y), 0),
                           ("map", MAP, 0)]:
    pressed, released = busy_click(x, y)
    if phase is None and pressed is not None:
        phase = pressed - step
    check(pressed is not None and released == pressed == phase + step,
          "%s: the phase moves %d step(s) for the click, none after the press (%s, %s, %s)"
          % (name, step, phase, pressed, released))
    phase = released
    expected = snapshot(name)
    check(shows(name, [expected]) == 0,
          "%s: a click let go during the pause leaves the window as one click does" % name)

# Held on the arrow through the pause and after it: the repeats come. The
# button is let go once the program says a tick has moved the phase on from
# the press's step. (While it pauses inside the press the window may show the
# press half drawn, what it has refreshed so far: the picture alone cannot
# tell that from a repeat.)
move(RIGHT_ARROW, BAR_Y)
run("xdotool", "mousedown", "1")
pressed = report("paused")
check(pressed is not None, "held: the program paused after the press")
carry_on()
if pressed is not None:
    repeated = report("tick", lambda phase: phase > pressed)
    check(repeated is not None, "held: a tick repeats the step (%s)" % repeated)
run("xdotool", "mouseup", "1")
released = report("released")
check(pressed is not None and released is not None and released >= pressed + 1,
      "held: the arrow repeats while held (%s after the press, %s at the release)"
      % (pressed, released))
if pressed is not None and released is not None:
    clicks = released - pressed + 1
    expected = snapshot("held", ["click %d %d" % (RIGHT_ARROW, BAR_Y)] * clicks)
    check(shows("held", [expected]) == 0,
          "held: the window as %d clicks leave it" % clicks)

subprocess.run([delete_window, window], env=env)
try:
    status = app.wait(timeout=10)
except subprocess.TimeoutExpired:
    status = None
check(status == 0, "closed with status %s" % status)
if status != 0:
    print(open(os.path.join(work, "app.err")).read())

finish(check.summary("busy press"))
