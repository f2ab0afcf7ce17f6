#!/usr/bin/python3
"""The window on a projector: F11 under Xvfb at 1920 x 1080, for the Linux
window and (given the .exe) the Windows program under Wine.

F11 makes the window cover the screen; the window's pixels fill its height,
1705 x 1080, centred between black bands, and are the snapshot resampled
smoothly (compared with Pillow's bilinear resampling, with a named tolerance);
a hover over the map there does what it does in the window, and both
backends show the same pixels. F11 again gives back the window at the same
place and size, showing exactly the snapshot of the same mouse path.

usage: full_screen_test.py PROGRAM SNAPSHOT-TOOL KESTAVAR.EXE|- OUT-DIR
"""

import os
import subprocess
import sys
import time

from PIL import Image, ImageChops, ImageStat

from checks import Checks, find_window, popen_xvfb

program, snapshot_tool, exe, out_dir = sys.argv[1:5]
os.makedirs(out_dir, exist_ok=True)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "win32"))

check = Checks()
SCREEN = (1920, 1080)
CLIENT = (965, 611)
SHOWN = (107, 0, 1812, 1080)  # the window's pixels on the screen: 1705 x 1080, centred
# Each screen pixel averages the window pixels under it; Pillow's bilinear
# filter blends a little wider, so the two part by about a level on average
# and by more than 64 levels only at a few edge pixels. Nearest-neighbour
# sampling, which doubles rows, misses by far more (measured with the page).
TOLERANCE = {"mean": 2.0, "far": 64, "far_share": 0.002}
HOVER = (330, 170)


def screen_point(x, y):
    """The middle of window pixel (x, y) on the full screen."""
    width, height = SHOWN[2] - SHOWN[0], SHOWN[3] - SHOWN[1]
    return (SHOWN[0] + int((x + 0.5) * width / CLIENT[0]),
            SHOWN[1] + int((y + 0.5) * height / CLIENT[1]))


def window_pixel(sx, sy):
    """The window pixel under the middle of screen pixel (sx, sy)."""
    width, height = SHOWN[2] - SHOWN[0], SHOWN[3] - SHOWN[1]
    return ((2 * (sx - SHOWN[0]) + 1) * CLIENT[0] // (2 * width),
            (2 * (sy - SHOWN[1]) + 1) * CLIENT[1] // (2 * height))


def snapshot(env, name, lines):
    script = os.path.join(out_dir, name + ".script")
    with open(script, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    path = os.path.join(out_dir, name + "_expected.png")
    snapshot_env = dict(env, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([snapshot_tool, path, script], env=snapshot_env, check=True,
                   capture_output=True)
    return Image.open(path).convert("RGB")


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


def resampled_distance(shot, picture):
    difference = ImageChops.difference(shot, picture.resize(shot.size, Image.Resampling.BILINEAR))
    mean = sum(ImageStat.Stat(difference).mean) / 3
    r, g, b = difference.split()
    far = ImageChops.lighter(ImageChops.lighter(r, g), b).histogram()
    return mean, sum(far[TOLERANCE["far"] + 1:]) / (shot.width * shot.height)


class Screen:
    """A private X server, and what the tests ask of it."""

    def __init__(self, env):
        self.env = env

    def run(self, *args):
        return subprocess.run(list(args), env=self.env, check=True, capture_output=True,
                              text=True)

    def window(self):
        return find_window(self.env, timeout=90)

    def geometry(self, window):
        values = {}
        for line in self.run("xwininfo", "-id", window).stdout.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return ((int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])),
                (int(values["Width"]), int(values["Height"])))

    def until_geometry(self, window, wanted, seconds=30):
        deadline = time.time() + seconds
        while True:
            now = self.geometry(window)
            if now == wanted or time.time() > deadline:
                return now
            time.sleep(0.1)

    def capture(self, window, name):
        path = os.path.join(out_dir, name + ".png")
        self.run("import", "-window", window, path)
        return Image.open(path).convert("RGB")

    def until_shows(self, window, name, test, seconds=30):
        """Captures the window until `test` passes on it (a window is painted in
        its own time) or the time is up; the last capture."""
        deadline = time.time() + seconds
        while True:
            shot = self.capture(window, name)
            if test(shot) or time.time() > deadline:
                return shot
            time.sleep(0.2)


def drive(label, env, command):
    screen = Screen(env)
    app = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        window = screen.window()
        screen.run("xdotool", "windowfocus", "--sync", window)
        before = screen.geometry(window)
        start = snapshot(env, "full_start", [])
        shot = screen.until_shows(window, "%s_before" % label,
                                  lambda s: differing(s, start) == 0)
        check(differing(shot, start) == 0, "%s: the window shows the snapshot at %s, %d x %d"
              % (label, before[0], before[1][0], before[1][1]))

        screen.run("xdotool", "key", "F11")
        full = screen.until_geometry(window, ((0, 0), SCREEN))
        check(full == ((0, 0), SCREEN), "%s: F11 covers the %d x %d screen (%s)"
              % (label, SCREEN[0], SCREEN[1], full))
        x, y = screen_point(*HOVER)
        screen.run("xdotool", "mousemove", str(x), str(y))
        hovered = snapshot(env, "full_hover", ["move %d %d" % HOVER])
        left, top, right, bottom = SHOWN

        def fills(s):
            if s.size != SCREEN:
                return False
            mean, far = resampled_distance(s.crop(SHOWN), hovered)
            return mean <= TOLERANCE["mean"] and far <= TOLERANCE["far_share"]

        shot = screen.until_shows(window, "%s_full" % label, fills)
        full_screens[label] = shot
        if shot.size == SCREEN:
            bands = [shot.crop((0, 0, left, SCREEN[1])), shot.crop((right, 0, SCREEN[0], SCREEN[1]))]
            black = all(band.getextrema() == ((0, 0), (0, 0), (0, 0)) for band in bands)
            check(black, "%s: black bands of %d and %d pixels beside the window"
                  % (label, left, SCREEN[0] - right))
            mean, far = resampled_distance(shot.crop(SHOWN), hovered)
            check(mean <= TOLERANCE["mean"] and far <= TOLERANCE["far_share"],
                  "%s: the window fills the height, %d x %d, and the hover over the map shows as "
                  "the snapshot resampled: on average %.2f levels from Pillow's (at most %.1f), "
                  "%.3f%% of pixels more than %d away (at most %.1f%%)"
                  % (label, right - left, bottom - top, mean, TOLERANCE["mean"], 100 * far,
                     TOLERANCE["far"], 100 * TOLERANCE["far_share"]))
        else:
            check(False, "%s: the full screen is %d x %d" % (label, shot.width, shot.height))

        # Away to the screen's corner, where the window will not be, then back.
        screen.run("xdotool", "mousemove", "0", "0")
        corner = window_pixel(0, 0)
        screen.run("xdotool", "key", "F11")
        after = screen.until_geometry(window, before)
        check(after == before, "%s: F11 again puts the window back at %s, %d x %d (%s)"
              % (label, before[0], before[1][0], before[1][1], after))
        expected = snapshot(env, "full_after", ["move %d %d" % HOVER, "move %d %d" % corner])
        shot = screen.until_shows(window, "%s_after" % label,
                                  lambda s: differing(s, expected) == 0)
        count = differing(shot, expected)
        check(count == 0, "%s: and shows the snapshot of the same mouse path, pixel for pixel "
              "(%d differ)" % (label, count))
    finally:
        app.kill()
        app.wait()


full_screens = {}  # each backend's full screen with the hover, by label
base_env = dict(os.environ)
for name in ("KESTAVAR_SCALE", "KESTAVAR_MONTH"):  # every side reads the month from the clock
    base_env.pop(name, None)
base_env["ASAN_OPTIONS"] = "detect_leaks=0" + (
    ":" + base_env["ASAN_OPTIONS"] if base_env.get("ASAN_OPTIONS") else "")

read_fd, write_fd = os.pipe()
xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                         "%dx%dx24" % SCREEN, "-dpi", "96", "-nolisten", "tcp"],
                        pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
try:
    env = dict(base_env, DISPLAY=":" + os.read(read_fd, 64).decode().split()[0])
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=env, check=True)
    drive("window", env, [program])
finally:
    xvfb.kill()
    xvfb.wait()

if exe != "-":
    from wine_session import Session  # noqa: E402

    session = Session(screen=SCREEN)
    try:
        drive("exe", session.env, ["wine", exe])
    finally:
        session.close()
    if "window" in full_screens and "exe" in full_screens:
        count = differing(full_screens["window"], full_screens["exe"])
        check(count == 0, "the window and the .exe show the same pixels in full screen (%d differ)"
              % count)

sys.exit(check.summary("full screen"))
