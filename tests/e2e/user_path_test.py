#!/usr/bin/python3
"""A pupil's path through the real window on a private X server.

Start; drag the thumb from end to end; step with the arrow buttons and the keys;
hover the map and leave it; press on three latitudes; close. After each step the
window on screen is checked against what the program must show, and against the
same steps rendered without a screen (kestavar-snapshot), pixel for pixel.

Nothing here depends on how quickly the machine runs it. A click is pressed and
let go by one xdotool run: a scroll bar's arrow held past its 400 ms repeat
delay steps again, and on a loaded machine starting a second xdotool for the
release took that long by itself. The window is read once it shows the
rendered picture (or after a generous deadline), not after a fixed pause.

usage: user_path_test.py PROGRAM SNAPSHOT-TOOL DELETE-WINDOW-HELPER LARGE-MAP-PNG OUT-DIR
"""

import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

from checks import Checks, find_window, popen_xvfb, tail

program, snapshot_tool, delete_window, large_map_png, out_dir = sys.argv[1:6]

check = Checks()


work = tempfile.mkdtemp()
env = dict(os.environ)
# Leaks are checked at exit; only the session library's block that SDL's
# start-up leaves behind (libdbus) is suppressed.
suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
env["LSAN_OPTIONS"] = "suppressions=" + suppressions + (":" + env["LSAN_OPTIONS"] if env.get("LSAN_OPTIONS") else "")

# A private X server on a free display.
read_fd, write_fd = os.pipe()
xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
display = os.read(read_fd, 64).decode().split()[0]
env["DISPLAY"] = ":" + display
app = None


def run(*args, **kw):
    return subprocess.run(list(args), env=env, check=True, capture_output=True, text=True, **kw)


def finish(code):
    if app and app.poll() is None:
        app.kill()
    xvfb.kill()
    sys.exit(code)


try:
    app = subprocess.Popen([program], env=env, stderr=open(os.path.join(work, "app.err"), "w"))
    window = find_window(env, timeout=60, program=app)
except Exception as e:  # no window at all: nothing else can be checked
    print("FAIL: the window did not appear: %s" % e)
    print("the program's stderr:\n" + tail(os.path.join(work, "app.err")))
    finish(1)

actions = []  # every step, as the snapshot tool's script has it


def settle():
    # Let the program handle what the X server delivered and repaint.
    time.sleep(0.25)


# How long the window may take to catch up with the input, on a loaded machine.
CATCH_UP_SECONDS = 20


def move(x, y):
    run("xdotool", "mousemove", "--window", window, str(x), str(y))
    actions.append("move %d %d" % (x, y))


def down(x, y):
    move(x, y)
    run("xdotool", "mousedown", "1")
    actions.append("down %d %d" % (x, y))


def up(x, y):
    run("xdotool", "mouseup", "1")
    actions.append("up %d %d" % (x, y))


def glide(xs, y):
    # The pointer moves with a button held, a step at a time, as a hand does.
    for x in xs:
        move(x, y)
        time.sleep(0.03)


def click(x, y):
    # Pressed and let go within one xdotool run, a few microseconds apart.
    move(x, y)
    run("xdotool", "mousedown", "1", "mouseup", "1")
    actions.append("down %d %d" % (x, y))
    actions.append("up %d %d" % (x, y))


def key(name, times=1):
    for _ in range(times):
        run("xdotool", "key", "--window", window, name)
        actions.append("key " + name)
        time.sleep(0.05)


def shoot(name):
    path = os.path.join(out_dir, "user_path_%s.png" % name)
    run("import", "-window", window, path)
    return Image.open(path).convert("RGB")


def rendered(name):
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(actions) + "\n")
    path = os.path.join(out_dir, "user_path_%s_expected.png" % name)
    run(snapshot_tool, path, script)
    return Image.open(path).convert("RGB")


def differing(shot, expected):
    if shot.size != expected.size:
        return shot.size[0] * shot.size[1]
    return sum(1 for a, b in zip(shot.getdata(), expected.getdata()) if a != b)


def screen(name):
    # The window as it shows every step so far, checked pixel for pixel against
    # the same steps rendered without a screen. The program handles its input
    # as the machine lets it, so the window is read until it shows the rendered
    # picture, and read again a moment later: it must still show it then.
    expected = rendered(name)
    deadline = time.monotonic() + CATCH_UP_SECONDS
    while True:
        settle()
        shot = shoot(name)
        if differing(shot, expected) == 0:
            settle()
            shot = shoot(name)
            break
        if time.monotonic() > deadline:
            break
    count = differing(shot, expected)
    check(count == 0, "%s: the window shows what the program renders (%d pixels differ)"
          % (name, count))
    return shot


def green(p):
    return p[1] > 150 and p[0] < 120 and p[2] < 120


def grey(p):
    return max(p) - min(p) < 30 and max(p) > 90


def bright(p):
    return sum(p) / 3 > 120


def dark(p):
    return sum(p) / 3 < 60


# Layout, in window pixels: the disc at (10, 28), the scroll bar at (18, 174) 117 x 21 with
# 21-px arrow buttons, the small map at (172, 60) 360 x 180, the crosshair at (484, 508).
DISC_X, DISC_Y = 10, 28
BAR_Y = 184
LEFT_ARROW, RIGHT_ARROW = 28, 124
MAP_X, MAP_Y = 172, 60
ARROW = (48 + 37, 210 + 36)  # inside the shaft of either arrow

shot = screen("start")
check(bright(shot.getpixel((DISC_X + 135, DISC_Y + 70))) and
      dark(shot.getpixel((DISC_X + 30, DISC_Y + 70))),
      "start: a waxing crescent, lit on the right")

# Drag the thumb to the right end: a new Moon again.
down(50, BAR_Y)
glide(range(55, 160, 15), BAR_Y)
up(160, BAR_Y)
shot = screen("dragged_right")
check(dark(shot.getpixel((DISC_X + 135, DISC_Y + 70))) and
      dark(shot.getpixel((DISC_X + 70, DISC_Y + 70))), "thumb at the right end: the disc is dark")
check(grey(shot.getpixel(ARROW)), "at the right end the arrow is the grey waning one")

# Half-way back: the full Moon, then all the way to the left end. The thumb, as
# wide as the arrow buttons, travels 54 px: at 280 its middle is at x 103.
down(103, BAR_Y)
glide(range(98, 75, -5), BAR_Y)
move(76, BAR_Y)
shot = screen("dragged_middle")
check(bright(shot.getpixel((DISC_X + 20, DISC_Y + 70))) and
      bright(shot.getpixel((DISC_X + 120, DISC_Y + 70))), "thumb in the middle: a full disc")
glide(range(66, 0, -15), BAR_Y)
up(0, BAR_Y)
shot = screen("dragged_left")
check(dark(shot.getpixel((DISC_X + 70, DISC_Y + 70))) and
      dark(shot.getpixel((DISC_X + 135, DISC_Y + 70))), "thumb at the left end: the disc is dark")
check(green(shot.getpixel(ARROW)), "at the left end the arrow is the green waxing one")

# Step with the arrow buttons and the keys: first quarter at 70.
for _ in range(5):
    click(RIGHT_ARROW, BAR_Y)
click(LEFT_ARROW, BAR_Y)
key("Right", 66)
shot = screen("stepped")
check(dark(shot.getpixel((DISC_X + 40, DISC_Y + 70))) and
      bright(shot.getpixel((DISC_X + 100, DISC_Y + 70))), "at 70: the right half lit")

# Hover the map: the magnified map sits under the crosshair.
mx, my = 200, 50  # map pixel: 20 W, 40 N
move(MAP_X + mx, MAP_Y + my)
shot = screen("hover")
large = Image.open(large_map_png).convert("RGB")
matches = 0
probes = [(dx, dy) for dx in (4, 12, 30, -8, -20) for dy in (5, 14, -9, 25)]
for dx, dy in probes:
    screen_xy = (484 + dx, 508 + dy)
    map_xy = (6 * mx + dx, 6 * my + dy)
    matches += shot.getpixel(screen_xy) == large.getpixel(map_xy)
check(matches == len(probes), "hover: the large map's point under the mouse is at the crosshair "
      "(%d of %d probes)" % (matches, len(probes)))

# Leave the map at a jump to the right: the binoculars keep the nearest point
# of the map's edge (column 359, row 100) under the crosshair, and the
# read-outs with them; moving on beyond the map changes nothing.
move(MAP_X + 380, MAP_Y + 100)
move(MAP_X + 420, MAP_Y + 120)
shot = screen("left_map")
# The probes that fall on the large map: it ends 6 px right of the crosshair.
edge_probes = [(dx, dy) for dx, dy in probes if 6 * 359 + dx < large.width]
matches = 0
for dx, dy in edge_probes:
    matches += shot.getpixel((484 + dx, 508 + dy)) == large.getpixel((6 * 359 + dx, 6 * 100 + dy))
check(matches == len(edge_probes) > 10, "after leaving the map the binoculars show its edge's "
      "nearest point at the crosshair (%d of %d probes)" % (matches, len(edge_probes)))

# Press on three latitudes: 60 N, the Equator, 30 S.
strips = []
for row in (30, 90, 120):
    click(MAP_X + 100, MAP_Y + row)
    shot = screen("press_row_%d" % row)
    strips.append(shot.crop((2, 302, 962, 382)))
    navy_strip = (0, 0, 128)
    filled = sum(shot.getpixel((2 + 80 * i + 40, 302 + 40)) != navy_strip for i in range(12))
    check(filled == 12, "press on row %d: twelve thumbnails in the strip (%d)" % (row, filled))
check(strips[0] != strips[1] and strips[1] != strips[2],
      "the thumbnails tilt differently at different latitudes")

# Close, as a window manager would.
subprocess.run([delete_window, window], env=env)
try:
    status = app.wait(timeout=10)
except subprocess.TimeoutExpired:
    status = None
check(status == 0, "closed with status %s" % status)
if status != 0:
    print(open(os.path.join(work, "app.err")).read())

finish(check.summary("user path"))
