#!/usr/bin/python3
"""The Windows program under Wine on a private X server, driven as a person would.

Checks the window a Windows user gets (caption, client size, fixed frame with a
close button only, the icon), then compares its client pixels with the same steps
rendered without a screen (kestavar-snapshot), pixel for pixel: at start-up, after
a hover over the map, after a thumb drag that leaves the window and comes back,
after End and a wheel notch, after a press on the map. An idle window must use
no processor time; closing the window must end the program with status 0; with
no display at all, a message box and status 1.

Both programs run in the Russian locale, so the month names and the decimal
separator come from Windows' locale tables on one side and glibc's on the other,
through the same month-name rule.

usage: wine_test.py KESTAVAR.EXE SNAPSHOT-TOOL DELETE-WINDOW-HELPER WINE-PREFIX OUT-DIR
"""

import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

from checks import Checks, find_window, popen_xvfb
import wine_prefix

exe, snapshot_tool, delete_window, prefix, out_dir = sys.argv[1:6]
if not os.path.isfile(exe):
    print("FAIL: %s is missing: make windows builds it (make test does so first)" % exe)
    sys.exit(1)
CLIENT = (965, 611)
SCREEN = (1280, 1024)

check = Checks()


work = tempfile.mkdtemp()
env = dict(os.environ)
env.update({
    "WINEPREFIX": os.path.abspath(prefix),
    "WINEDEBUG": "-all",
    # Never offer to download .NET or the HTML engine.
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
    "LANG": "ru_RU.UTF-8",
    "LC_ALL": "ru_RU.UTF-8",
})
env.pop("KESTAVAR_MONTH", None)  # both sides read the month from the clock

read_fd, write_fd = os.pipe()
xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                         "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
                        pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
env["DISPLAY"] = ":" + os.read(read_fd, 64).decode().split()[0]
app = None


def run(*args, **kw):
    return subprocess.run(list(args), env=env, check=True, capture_output=True, text=True, **kw)


def finish(code):
    if app and app.poll() is None:
        app.kill()
    # Ends this prefix's Wine processes (and only this prefix's).
    subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
    xvfb.kill()
    sys.exit(code)


# A prefix of this test's own, copied from the fixture's template or set up
# here; later runs reuse it.
started = time.time()
wine_prefix.ready(prefix, env)
print("info: Wine prefix ready in %.1f s" % (time.time() - started))

# The pointer starts away from where the window opens, as the snapshot assumes.
run("xdotool", "mousemove", "0", "0")

started = time.time()
try:
    app = subprocess.Popen(["wine", exe], env=env, stdout=subprocess.DEVNULL,
                           stderr=open(os.path.join(work, "app.err"), "w"))
    window = find_window(env, timeout=60)
except Exception as e:  # no window at all: nothing else can be checked
    print("FAIL: the window did not appear: %s" % e)
    finish(1)
print("info: window visible %.1f s after launch" % (time.time() - started))

# --- The window as a window manager sees it. Wine leaves the caption and the
# border to the window manager, so the X window is the client area.
info = run("xwininfo", "-id", window).stdout
geometry = {}
for line in info.splitlines():
    line = line.strip()
    for key in ("Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"):
        if line.startswith(key):
            geometry[key] = int(line[len(key):])
size = (geometry["Width:"], geometry["Height:"])
origin = (geometry["Absolute upper-left X:"], geometry["Absolute upper-left Y:"])
check(size == CLIENT, "client area %d x %d" % size)
# Windows centres the whole window, caption included: the client area sits
# centred across and a caption's height below the middle.
centre_top = (SCREEN[1] - CLIENT[1]) // 2
check(abs(origin[0] - (SCREEN[0] - CLIENT[0]) // 2) <= 1 and
      centre_top <= origin[1] <= centre_top + 40,
      "centred on the screen: client area at %d, %d" % origin)

props = run("xprop", "-id", window).stdout
check('WM_NAME(STRING) = "Kestavar"' in props or '_NET_WM_NAME(UTF8_STRING) = "Kestavar"' in props,
      "caption is Kestavar")
hints = run("xprop", "-id", window, "WM_NORMAL_HINTS").stdout
check("minimum size: %d by %d" % CLIENT in hints and "maximum size: %d by %d" % CLIENT in hints,
      "a fixed border: the size cannot change")
# flags functions|decorations; move|close; border|title|menu: no minimise, no maximise.
check("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0" in props,
      "a close button only")
icons = [line for line in run("xprop", "-id", window, "_NET_WM_ICON").stdout.splitlines()
         if "Icon (" in line]
check(any("32 x 32" in line for line in icons),
      "the window shows the program's icon: %s" % ", ".join(l.strip() for l in icons))

# --- An idle window sleeps: nothing ticks while no button is held. The window's
# thread would wake about a hundred times in 3 s if its 30-ms tick ran.
def wakeups(pid):
    counts = {}
    with open("/proc/%d/task/%d/status" % (pid, pid)) as f:
        for line in f:
            key, _, value = line.partition(":")
            counts[key] = value.strip()
    return int(counts["voluntary_ctxt_switches"]) + int(counts["nonvoluntary_ctxt_switches"])


pid_line = run("xprop", "-id", window, "_NET_WM_PID").stdout
try:
    pid = int(pid_line.split("=")[1])
    time.sleep(1)  # start-up's own work is done
    before = wakeups(pid)
    time.sleep(3)
    woke = wakeups(pid) - before
    check(woke <= 10, "idle for 3 s, the window's thread woke %d times" % woke)
except (IndexError, ValueError, OSError, KeyError) as e:
    check(False, "the program's process: %s (%s)" % (e, pid_line.strip()))

# --- Input, step by step. The plan is rendered without a screen first, then
# played to the real window, whose picture must reach the rendered one at each
# "save" (Wine repaints in its own time).
# Layout, in client pixels: the scroll bar at (18, 174) 117 x 21, its thumb at
# the start (value 29) near x 50; the small map at (172, 60) 360 x 180.
BAR_Y = 184
MAP_X, MAP_Y = 172, 60
plan = [
    ("save", "start"),
    ("move", MAP_X + 200, MAP_Y + 50),  # 20 W, 40 N
    ("save", "hover"),
    # Grab the thumb, drag right, out of the window to the left and back in.
    ("down", 50, BAR_Y),
    ("move", 60, BAR_Y), ("move", 80, BAR_Y), ("move", 100, BAR_Y),
    ("move", 40, BAR_Y + 40), ("move", -30, BAR_Y + 60), ("move", -80, -20),
    ("move", 20, BAR_Y + 10), ("move", 70, BAR_Y),
    ("up", 70, BAR_Y),
    ("save", "drag"),
    ("move", 76, BAR_Y - 30),  # over the disc panel, away from the map
    ("key", "End"),
    ("wheel", 76, BAR_Y),  # one notch away from the user
    ("save", "end_wheel"),
    ("move", MAP_X + 100, MAP_Y + 30),  # 60 N
    ("down", MAP_X + 100, MAP_Y + 30),
    ("up", MAP_X + 100, MAP_Y + 30),
    ("save", "press"),
]


def expected_path(name):
    return os.path.join(out_dir, "wine_%s_expected.png" % name)


lines = []
for action in plan:
    kind, args = action[0], action[1:]
    if kind == "save":
        lines.append("save " + expected_path(args[0]))
    elif kind == "key":
        lines.append("key " + args[0])
    elif kind == "wheel":
        lines.append("move %d %d" % args)
        lines.append("wheel %d %d 1" % args)
    elif kind == "move":
        lines.append("move %d %d" % args)
    else:  # the pointer goes there first, as xdotool moves it below
        lines.append("move %d %d" % args)
        lines.append("%s %d %d" % (kind, args[0], args[1]))
script = os.path.join(work, "steps.txt")
with open(script, "w") as f:
    f.write("\n".join(lines) + "\n")
snapshot_env = dict(env)
snapshot_env["ASAN_OPTIONS"] = "detect_leaks=0"
result = subprocess.run([snapshot_tool, os.path.join(work, "last.png"), script], env=snapshot_env,
                        capture_output=True, text=True)
if result.returncode != 0:
    print("FAIL: the snapshot tool could not render the steps: " + result.stderr)
    finish(1)


def capture(name):
    path = os.path.join(out_dir, "wine_%s.png" % name)
    run("import", "-window", window, path)
    return Image.open(path).convert("RGB")


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


def screen_xy(x, y):
    return [str(origin[0] + x), str(origin[1] + y)]


for action in plan:
    kind, args = action[0], action[1:]
    if kind == "move":
        run("xdotool", "mousemove", *screen_xy(*args))
        time.sleep(0.03)
    elif kind == "down" or kind == "up":
        run("xdotool", "mousemove", *screen_xy(*args))
        run("xdotool", "mouse" + kind, "1")
        time.sleep(0.1)
    elif kind == "key":
        run("xdotool", "key", args[0])
    elif kind == "wheel":
        run("xdotool", "mousemove", *screen_xy(*args))
        run("xdotool", "click", "4")
    elif kind == "save":
        name = args[0]
        expected = Image.open(expected_path(name)).convert("RGB")
        deadline = time.time() + 15
        while True:
            count = differing(capture(name), expected)
            if count == 0 or time.time() > deadline:
                break
            time.sleep(0.2)
        check(count == 0, "%s: Wine shows what the program renders (%s pixels differ)"
              % (name, count if count >= 0 else "size"))

# --- Close, as a window manager would.
subprocess.run([delete_window, window], env=env)
try:
    status = app.wait(timeout=30)
except subprocess.TimeoutExpired:
    status = None
check(status == 0, "closing the window ends the program with status %s" % status)
if status != 0:
    print(open(os.path.join(work, "app.err")).read())

# --- Without a display Windows cannot make the window: a message box says
# why (Wine, with no screen, can only trace it) and the status is 1.
no_display = dict(env)
no_display.pop("DISPLAY")
no_display["WINEDEBUG"] = "-all,trace+dialog"
try:
    result = subprocess.run(["wine", exe], env=no_display, capture_output=True, text=True,
                            timeout=120)
    check(result.returncode == 1 and "DIALOG_ParseTemplate32" in result.stderr,
          "without a display: a message box and status %d" % result.returncode)
except subprocess.TimeoutExpired:
    check(False, "without a display the program did not end")

finish(check.summary("Wine"))
