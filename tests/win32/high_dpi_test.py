#!/usr/bin/python3
"""The Windows program on a 200 % screen, under Wine in a scratch prefix whose
LogPixels is 192: the window takes scale 2, its client area is 1930 x 1222,
and it shows the scale-1 snapshot with every pixel doubled, at start-up and
after a thumb drag that leaves the window and comes back (so input is mapped
back to the form's pixels). KESTAVAR_SCALE=1 still gives 965 x 611.

usage: high_dpi_test.py KESTAVAR.EXE SNAPSHOT-TOOL OUT-DIR
"""

import os
import subprocess
import sys
import time

from PIL import Image

from wine_session import Checks, Session, snapshot

exe, snapshot_tool, out_dir = sys.argv[1:4]
check = Checks()
os.makedirs(out_dir, exist_ok=True)
CLIENT = (965, 611)
SCALE = 2

# 192 dots per inch, where Windows keeps it and where Wine reads it.
LOG_PIXELS = """[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:000000c0

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
"LogPixels"=dword:000000c0
"""

# A thumb drag, in form pixels: the scroll bar's thumb near (50, 184), right,
# out of the window to the left and above, back in and let go.
BAR_Y = 184
DRAG = [("down", 50, BAR_Y), ("move", 60, BAR_Y), ("move", 80, BAR_Y), ("move", 100, BAR_Y),
        ("move", 40, BAR_Y + 40), ("move", -30, BAR_Y + 60), ("move", -80, -20),
        ("move", 20, BAR_Y + 10), ("move", 70, BAR_Y), ("up", 70, BAR_Y)]

session = Session(screen=(2560, 1600), registry=LOG_PIXELS)


def doubled(picture):
    return picture.resize((picture.width * SCALE, picture.height * SCALE), Image.NEAREST)


def expected(name, steps):
    lines = []
    for kind, x, y in steps:
        lines.append("move %d %d" % (x, y))
        if kind != "move":
            lines.append("%s %d %d" % (kind, x, y))
    return snapshot(snapshot_tool, os.path.join(out_dir, "dpi_%s_expected.png" % name), lines,
                    session.env)


def launch(env):
    app = subprocess.Popen(["wine", exe], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    return app, session.window()


def close(app):
    # Closing the window is the Wine test's; here the prefix's programs just end.
    subprocess.run(["wineserver", "-k"], env=session.env, stderr=subprocess.DEVNULL)
    app.wait(timeout=30)


try:
    app, window = launch(session.env)
    if check(window is not None, "the window opens at 192 dpi"):
        origin, size = session.geometry(window)
        check(size == (CLIENT[0] * SCALE, CLIENT[1] * SCALE), "client area %d x %d" % size)
        count = session.reaches(window, doubled(expected("start", [])),
                                os.path.join(out_dir, "dpi_start.png"))
        check(count == 0, "start-up: the scale-1 snapshot with every pixel doubled "
              "(%s pixels differ)" % count)

        for kind, x, y in DRAG:
            session.run("xdotool", "mousemove", str(origin[0] + x * SCALE),
                        str(origin[1] + y * SCALE))
            if kind != "move":
                session.run("xdotool", "mouse" + kind, "1")
                time.sleep(0.1)
            else:
                time.sleep(0.03)
        count = session.reaches(window, doubled(expected("drag", DRAG)),
                                os.path.join(out_dir, "dpi_drag.png"))
        check(count == 0, "after a thumb drag out of the window and back: the same steps' "
              "snapshot doubled (%s pixels differ)" % count)
    close(app)

    # The user's choice still wins over the screen's.
    session.run("xdotool", "mousemove", "0", "0")
    app, window = launch({**session.env, "KESTAVAR_SCALE": "1"})
    if check(window is not None, "the window opens with KESTAVAR_SCALE=1"):
        size = session.geometry(window)[1]
        count = session.reaches(window, expected("start", []), os.path.join(out_dir, "dpi_scale1.png"))
        check(size == CLIENT and count == 0,
              "KESTAVAR_SCALE=1: client area %d x %d, the snapshot as it is (%s pixels differ)"
              % (size + (count,)))
    close(app)
finally:
    session.close()

sys.exit(check.summary("high-DPI"))
