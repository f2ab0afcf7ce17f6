#!/usr/bin/python3
"""Leaving the small map in the real window under Xvfb and in the .exe under
Wine, where the window system's capture delivers the moves: in each direction
slowly (a pixel at a time, a few beyond the edge) and at a jump (onto the disc,
the month strip, the latitude panel, below the window). After each exit the
window shows exactly what the snapshot tool renders for the same moves: the
read-outs and the binoculars at the nearest point of the map's edge, never a
place off the map nor empty binoculars. Windows gives a window that holds the
capture no moves beyond its own client area while no button is held (as
SetCapture is documented, and Wine does the same): there the .exe keeps the
last point inside, which the snapshot of the moves it was given shows.

usage: map_exits_test.py PROGRAM SNAPSHOT-TOOL KESTAVAR.EXE|- DELETE-WINDOW-HELPER WINE-PREFIX OUT-DIR
"""

import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

from checks import Checks, find_window, popen_xvfb
import wine_prefix

program, snapshot_tool, exe, delete_window, prefix, out_dir = sys.argv[1:7]
os.makedirs(out_dir, exist_ok=True)
check = Checks()

work = tempfile.mkdtemp()
env = dict(os.environ)
env.update({"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"})
env.pop("KESTAVAR_MONTH", None)  # every side reads the month from the clock
env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     "lsan.supp")

# The small map's client area in the window: 360 x 180 at (172, 60).
def on_map(x, y):
    return 172 < x < 532 and 60 < y < 240


# Where the pointer enters, the way a slow exit steps, and where a fast one jumps to.
EXITS = [
    ("north", (272, 105), (0, -1), (272, 20)),
    ("south", (492, 210), (0, 1), (492, 350)),       # onto the month strip
    ("west", (182, 105), (-1, 0), (80, 105)),        # onto the disc
    ("east", (522, 210), (1, 0), (700, 210)),        # onto the latitude panel
    ("south_west", (182, 230), (-1, 1), (100, 660)),  # below the window
]


def paths():
    for name, start, step, jump in EXITS:
        yield name + "_fast", [start, jump]
        slow, (x, y), beyond = [start], start, 0
        while beyond < 4:
            x, y = x + step[0], y + step[1]
            slow.append((x, y))
            if not on_map(x, y):
                beyond += 1
        yield name + "_slow", slow


def expected(name, moves):
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join("move %d %d" % m for m in moves) + "\n")
    path = os.path.join(out_dir, name + "_expected.png")
    subprocess.run([snapshot_tool, path, script], env=dict(env, ASAN_OPTIONS="detect_leaks=0"),
                   check=True)
    return Image.open(path).convert("RGB")


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


def drive(label, command, extra_env):
    side = dict(env, **extra_env)
    read_fd, write_fd = os.pipe()
    xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    side["DISPLAY"] = ":" + os.read(read_fd, 64).decode().split()[0]
    app = None

    def run(*args):
        return subprocess.run(list(args), env=side, check=True, capture_output=True, text=True)

    try:
        run("xdotool", "mousemove", "0", "0")
        app = subprocess.Popen(command, env=side, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(work, label + ".err"), "w"))
        window = find_window(side, timeout=90)
        time.sleep(0.5)
        so_far = []
        for name, moves in paths():
            for x, y in moves:
                run("xdotool", "mousemove", "--window", window, str(x), str(y))
                time.sleep(0.02)
            if label == "wine":
                moves = [(x, y) for x, y in moves if 0 <= x < 965 and 0 <= y < 611]
            so_far += moves
            want = expected("%s_%s" % (label, name), so_far)
            path = os.path.join(out_dir, "%s_%s.png" % (label, name))
            deadline = time.time() + 20
            while True:
                run("import", "-window", window, path)
                count = differing(Image.open(path).convert("RGB"), want)
                if count == 0 or time.time() > deadline:
                    break
                time.sleep(0.2)
            check(count == 0, "%s, exit %s: the window shows the snapshot of the same moves, "
                  "the edge's point in the read-outs and the binoculars (%s pixels differ)"
                  % (label, name, count if count >= 0 else "size"))
        subprocess.run([delete_window, window], env=side)
        status = app.wait(timeout=30)
        check(status == 0, "%s: closed with status %s" % (label, status))
    except Exception as e:
        check(False, "%s: %s" % (label, e))
    finally:
        if app and app.poll() is None:
            app.kill()
        if "WINEPREFIX" in side:
            subprocess.run(["wineserver", "-k"], env=side, stderr=subprocess.DEVNULL)
        xvfb.kill()


started = time.time()
drive("window", [program], {})
print("info: the real window took %.1f s" % (time.time() - started))
if exe != "-":
    started = time.time()
    wine_env = dict(env, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all")
    wine_prefix.ready(prefix, wine_env)
    drive("wine", ["wine", exe], {"WINEPREFIX": os.path.abspath(prefix), "WINEDEBUG": "-all",
                                  "WINEDLLOVERRIDES": "mscoree,mshtml="})
    print("info: the .exe under Wine took %.1f s" % (time.time() - started))

sys.exit(check.summary("map exits"))
