#!/usr/bin/python3
"""The window on screens smaller than it, and on one where it fits, for the
Linux window and (given the .exe) the Windows program under Wine, each on a
private X server whose root window names a work area (_NET_WORKAREA: a
panel along the bottom, as a desktop's is).

On 800 x 600 and 1024 x 600 (a school netbook), and on 800 x 600 under a
window manager (openbox) whose frame and caption must fit too, the window
opens as large as fits in the work area with its proportions kept, whole
and, frame and all, inside it; it shows the snapshot resampled smoothly, as
full screen does (compared with Pillow's bilinear resampling, with the
full-screen test's tolerance); and a click on a screen pixel lands on the
window pixel drawn under that screen pixel's middle: the picture after it is
nearer the snapshot of a click there than of a click one or two pixels off.
On 1366 x 768 at 125 % (120 dpi), and
with KESTAVAR_SCALE=3 on 1280 x 1024, the window fits at scale 1: one pixel
per pixel, the snapshot exactly, and a click shows exactly the snapshot's.
The Linux window closes cleanly (status 0, no leak) on each.
Screenshots of each screen are kept in OUT-DIR.

usage: small_screen_test.py PROGRAM|- SNAPSHOT-TOOL DELETE-WINDOW-HELPER KESTAVAR.EXE|- OUT-DIR
"""

import os
import subprocess
import sys
import time

from PIL import Image, ImageChops, ImageStat

from checks import Checks, find_window, popen_xvfb

program, snapshot_tool, delete_window, exe, out_dir = sys.argv[1:6]
os.makedirs(out_dir, exist_ok=True)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "win32"))

check = Checks()
CLIENT = (965, 611)
PANEL = 32  # the height of the panel the work area leaves out, at the bottom
TOLERANCE = {"mean": 2.0, "far": 64, "far_share": 0.002}  # as full_screen_test.py's
# A point on the small map: the binoculars magnify it, so a point a pixel
# away shows a visibly different picture.
CLICK = (320, 150)
NEIGHBOURS = [(-2, 0), (-1, 0), (1, 0), (2, 0), (0, -2), (0, -1), (0, 1), (0, 2)]

# (name, screen, dpi, KESTAVAR_SCALE or None, whether the window fits at
# scale 1, whether a window manager frames it)
SCREENS = [("800x600", (800, 600), 96, None, False, False),
           ("1024x600", (1024, 600), 96, None, False, False),
           ("800x600_framed", (800, 600), 96, None, False, True),
           ("1366x768_125", (1366, 768), 120, None, True, False),
           ("1280x1024_scale3", (1280, 1024), 96, "3", True, False)]

LSAN = "suppressions=%s" % os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")


def log_pixels(dpi):
    return ("[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"LogPixels\"=dword:%08x\n\n"
            "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\n"
            "\"LogPixels\"=dword:%08x\n" % (dpi, dpi))


def snapshot(env, name, lines):
    script = os.path.join(out_dir, name + ".script")
    with open(script, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    path = os.path.join(out_dir, name + "_expected.png")
    subprocess.run([snapshot_tool, path, script], env=dict(env, ASAN_OPTIONS="detect_leaks=0"),
                   check=True, capture_output=True)
    return Image.open(path).convert("RGB")


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


def resampled_distance(shot, picture):
    """The mean difference in levels from Pillow's resampling of `picture`, and
    the share of pixels more than TOLERANCE["far"] levels away."""
    difference = ImageChops.difference(shot, picture.resize(shot.size, Image.Resampling.BILINEAR))
    mean = sum(ImageStat.Stat(difference).mean) / 3
    r, g, b = difference.split()
    far = ImageChops.lighter(ImageChops.lighter(r, g), b).histogram()
    return mean, sum(far[TOLERANCE["far"] + 1:]) / (shot.width * shot.height)


def run(env, *args):
    return subprocess.run(list(args), env=env, check=True, capture_output=True, text=True)


def geometry(env, window):
    values = {}
    for line in run(env, "xwininfo", "-id", window).stdout.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return ((int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])),
            (int(values["Width"]), int(values["Height"])))


def capture(env, window, name):
    path = os.path.join(out_dir, name + ".png")
    run(env, "import", "-window", window, path)
    return Image.open(path).convert("RGB")


def until(env, window, name, test, seconds=20):
    deadline = time.time() + seconds
    while True:
        shot = capture(env, window, name)
        if test(shot) or time.time() > deadline:
            return shot
        time.sleep(0.2)


def set_work_area(env, screen):
    run(env, "xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
        "0, 0, %d, %d" % (screen[0], screen[1] - PANEL))
    if env.get("DPI_RESOURCE"):
        run(env, "xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
            "Xft.dpi:\t%s\n" % env["DPI_RESOURCE"])


def frame_extents(env, window):
    """(left, right, top, bottom) of the window manager's frame, zeros without one."""
    found = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env=env,
                           capture_output=True, text=True).stdout
    if "=" not in found:
        return (0, 0, 0, 0)
    return tuple(int(v) for v in found.split("=")[1].split(","))


def start_window_manager(env):
    """openbox on the display, once it says it manages it; its Popen."""
    manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = time.time() + 20
    while time.time() < deadline:
        if "window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                         capture_output=True, text=True).stdout:
            break
        time.sleep(0.1)
    return manager


def settled_geometry(env, window, seconds=10):
    """The window's geometry once it has stayed the same for half a second (a
    window manager frames it, and the program may then make it smaller)."""
    deadline = time.time() + seconds
    last, since = None, time.time()
    while time.time() < deadline:
        now = (geometry(env, window), frame_extents(env, window))
        if now != last:
            last, since = now, time.time()
        elif time.time() - since >= 0.5:
            break
        time.sleep(0.1)
    return last


def screen_point(origin, size, x, y):
    """The screen pixel that shows window pixel (x, y)'s middle, and the window
    pixel under that screen pixel's middle: shrunk, not every window pixel has
    a screen pixel's middle of its own."""
    sx = int((x + 0.5) * size[0] / CLIENT[0])
    sy = int((y + 0.5) * size[1] / CLIENT[1])
    under = ((2 * sx + 1) * CLIENT[0] // (2 * size[0]), (2 * sy + 1) * CLIENT[1] // (2 * size[1]))
    return (origin[0] + sx, origin[1] + sy), under


def work_area(env, screen):
    """The work area a window manager has set on the root window, as x0, y0, x1, y1."""
    found = run(env, "xprop", "-root", "_NET_WORKAREA").stdout
    if "=" not in found:
        return (0, 0, screen[0], screen[1])
    x, y, w, h = (int(v) for v in found.split("=")[1].split(",")[:4])
    return (x, y, x + w, y + h)


def drive(label, name, env, screen, fits, framed):
    """The window that is open on `env`'s display: where it lies, what it shows,
    and where a click lands."""
    window = find_window(env, timeout=90)
    time.sleep(0.5)
    (origin, size), (left, right, top, bottom) = settled_geometry(env, window)
    work = (0, 0, screen[0], screen[1] - PANEL) if not framed else work_area(env, screen)
    inside = (origin[0] - left >= work[0] and origin[1] - top >= work[1] and
              origin[0] + size[0] + right <= work[2] and origin[1] + size[1] + bottom <= work[3])
    check(inside, "%s on %s: the window, %d x %d at %d, %d%s, lies whole in the work area %d x %d"
          % (label, name, size[0], size[1], origin[0], origin[1],
             " with a frame of %d, %d, %d, %d" % (left, right, top, bottom) if framed else "",
             work[2], work[3]))
    if framed:
        check(top > 0, "%s on %s: framed by the window manager (caption %d px)" % (label, name, top))
    start = snapshot(env, "small_start", [])
    if fits:
        check(size == CLIENT, "%s on %s: one pixel per pixel, %d x %d" % (label, name, *size))
        shot = until(env, window, "%s_%s" % (label, name), lambda s: differing(s, start) == 0)
        count = differing(shot, start)
        check(count == 0, "%s on %s: the snapshot exactly (%d pixels differ)" % (label, name, count))
    else:
        # As large as fits: a full side of the room, proportions kept to a pixel.
        room = (work[2] - work[0], work[3] - work[1])
        largest = size[0] >= room[0] - 16 or size[1] >= room[1] - 48
        proportion = abs(size[0] * CLIENT[1] - size[1] * CLIENT[0]) <= max(CLIENT)
        check(largest and proportion and size[0] < CLIENT[0],
              "%s on %s: shrunk to %d x %d, as large as fits in %d x %d with the window's proportions"
              % (label, name, size[0], size[1], room[0], room[1]))

        def near(s):
            mean, far = resampled_distance(s, start)
            return mean <= TOLERANCE["mean"] and far <= TOLERANCE["far_share"]

        shot = until(env, window, "%s_%s" % (label, name), near)
        mean, far = resampled_distance(shot, start)
        check(near(shot), "%s on %s: the snapshot resampled smoothly: on average %.2f levels from "
              "Pillow's (at most %.1f), %.3f%% of pixels more than %d away (at most %.1f%%)"
              % (label, name, mean, TOLERANCE["mean"], 100 * far, TOLERANCE["far"],
                 100 * TOLERANCE["far_share"]))

    (x, y), target = screen_point(origin, size, *CLICK)
    run(env, "xdotool", "mousemove", str(x), str(y))
    time.sleep(0.1)
    run(env, "xdotool", "click", "1")
    clicked = snapshot(env, "small_click", ["move %d %d" % target, "click %d %d" % target])
    if fits:
        shot = until(env, window, "%s_%s_click" % (label, name), lambda s: differing(s, clicked) == 0)
        count = differing(shot, clicked)
        check(count == 0, "%s on %s: a click at window pixel %d, %d shows the snapshot's click "
              "there (%d pixels differ)" % (label, name, *target, count))
    else:
        shot = until(env, window, "%s_%s_click" % (label, name),
                     lambda s: resampled_distance(s, clicked)[0] <= TOLERANCE["mean"])
        here = resampled_distance(shot, clicked)[0]
        nearest_off = min(
            resampled_distance(shot, snapshot(env, "small_off", [
                "move %d %d" % (target[0] + dx, target[1] + dy),
                "click %d %d" % (target[0] + dx, target[1] + dy)]))[0]
            for dx, dy in NEIGHBOURS)
        check(here <= TOLERANCE["mean"] and here < nearest_off,
              "%s on %s: a click at screen pixel %d, %d lands on window pixel %d, %d, drawn under "
              "its middle: %.2f levels from that click's snapshot, %.2f from the nearest of a "
              "click 1 or 2 pixels off" % (label, name, x, y, *target, here, nearest_off))
    return window


base_env = dict(os.environ)
for variable in ("KESTAVAR_SCALE", "KESTAVAR_MONTH"):  # every side reads the month from the clock
    base_env.pop(variable, None)
base_env["LSAN_OPTIONS"] = LSAN + (":" + base_env["LSAN_OPTIONS"] if base_env.get("LSAN_OPTIONS") else "")

for name, screen, dpi, setting, fits, framed in SCREENS if program != "-" else []:
    read_fd, write_fd = os.pipe()
    xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % screen,
                       "-dpi", str(dpi), "-noreset", "-nolisten", "tcp"],
                      pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    try:
        env = dict(base_env, DISPLAY=":" + os.read(read_fd, 64).decode().split()[0])
        if dpi != 96:
            env["DPI_RESOURCE"] = str(dpi)
        manager = start_window_manager(env) if framed else None
        if not framed:
            set_work_area(env, screen)
        env.pop("DPI_RESOURCE", None)
        if setting:
            env["KESTAVAR_SCALE"] = setting
        run(env, "xdotool", "mousemove", str(screen[0] - 1), str(screen[1] - 1))
        app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
        try:
            window = drive("window", name, env, screen, fits, framed)
            subprocess.run([delete_window, window], env=env)
            status = app.wait(timeout=10)
            errors = app.stderr.read()
            check(status == 0, "window on %s: closes with status 0, no leak reported%s"
                  % (name, "" if status == 0 else " (status %d: %s)" % (status, errors[-2000:])))
        finally:
            if app.poll() is None:
                app.kill()
                app.wait()
            if manager:
                manager.kill()
                manager.wait()
    finally:
        xvfb.kill()
        xvfb.wait()

if exe != "-":
    from wine_session import Session  # noqa: E402

    for name, screen, dpi, setting, fits, framed in SCREENS:
        session = Session(screen=screen, registry=log_pixels(dpi) if dpi != 96 else None)
        manager = None
        try:
            env = dict(session.env)
            if framed:
                manager = start_window_manager(env)
            else:
                set_work_area(env, screen)
            if setting:
                env["KESTAVAR_SCALE"] = setting
            run(env, "xdotool", "mousemove", str(screen[0] - 1), str(screen[1] - 1))
            app = subprocess.Popen(["wine", exe], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            try:
                drive("exe", name, env, screen, fits, framed)
            finally:
                subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
                app.wait(timeout=30)
        finally:
            if manager:
                manager.kill()
                manager.wait()
            session.close()

sys.exit(check.summary("small-screen"))
