#!/usr/bin/python3
"""The real window at a whole-number scale, on a private X server.

At scale 2 the window is twice as wide and high, its screenshot is the frame that
the program renders at scale 1 with every pixel doubled (nearest neighbour), and a
drag and a hover do what they do at scale 1. The scale follows the desktop's
Xft.dpi unless KESTAVAR_SCALE says otherwise, and never makes the window bigger
than the screen.

usage: scale_test.py PROGRAM SNAPSHOT-TOOL DELETE-WINDOW-HELPER OUT-DIR
"""

import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

from checks import Checks, find_window, popen_xvfb

program, snapshot_tool, delete_window, out_dir = sys.argv[1:5]
CLIENT = (965, 611)

check = Checks()


work = tempfile.mkdtemp()
base_env = dict(os.environ)
base_env["ASAN_OPTIONS"] = "detect_leaks=0" + (
    ":" + base_env["ASAN_OPTIONS"] if base_env.get("ASAN_OPTIONS") else "")
base_env.pop("KESTAVAR_SCALE", None)
base_env.pop("KESTAVAR_MONTH", None)  # both the window and the snapshot follow the clock
servers = []


# -noreset: the server keeps the root window's resources (Xft.dpi) after the
# client that set them has gone.
def start_server(width, height):
    read_fd, write_fd = os.pipe()
    xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                             "%dx%dx24" % (width, height), "-dpi", "96", "-noreset",
                             "-nolisten", "tcp"],
                            pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = os.read(read_fd, 64).decode().split()[0]
    servers.append(xvfb)
    env = dict(base_env)
    env["DISPLAY"] = ":" + display
    return env


def run(env, *args):
    return subprocess.run(list(args), env=env, check=True, capture_output=True, text=True)


class Window:
    def __init__(self, env):
        self.env = env
        self.app = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
        self.id = find_window(env, timeout=15)
        time.sleep(0.3)

    def size(self):
        info = run(self.env, "xwininfo", "-id", self.id).stdout
        width = int(info.split("Width:")[1].split()[0])
        height = int(info.split("Height:")[1].split()[0])
        return width, height

    def shot(self, name):
        time.sleep(0.3)
        path = os.path.join(out_dir, "scale_%s.png" % name)
        run(self.env, "import", "-window", self.id, path)
        return Image.open(path).convert("RGB")

    def xdo(self, *args):
        run(self.env, "xdotool", *args)

    def close(self):
        subprocess.run([delete_window, self.id], env=self.env)
        try:
            return self.app.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.app.kill()
            return None


def rendered(name, actions):
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("".join(a + "\n" for a in actions))
    path = os.path.join(out_dir, "scale_%s_expected.png" % name)
    run(base_env, snapshot_tool, path, script)
    return Image.open(path).convert("RGB")


def doubled(image):
    return image.resize((image.width * 2, image.height * 2), Image.NEAREST)


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


try:
    # --- Scale 2 by KESTAVAR_SCALE, on a screen big enough for it.
    env = start_server(2560, 1600)
    env["KESTAVAR_SCALE"] = "2"
    window = Window(env)
    check(window.size() == (2 * CLIENT[0], 2 * CLIENT[1]),
          "KESTAVAR_SCALE=2: the window is %d x %d" % window.size())
    diff = differing(window.shot("start"), doubled(rendered("start", [])))
    check(diff == 0, "at scale 2 the window shows the scale-1 frame doubled (%d pixels differ)" % diff)

    # A drag on the scroll bar's thumb, and a hover over the map, given in the
    # form's pixels and performed at the middle of each doubled pixel.
    actions = []

    def at(x, y):
        window.xdo("mousemove", "--window", window.id, str(2 * x + 1), str(2 * y + 1))
        time.sleep(0.03)

    def move(x, y):
        at(x, y)
        actions.append("move %d %d" % (x, y))

    move(50, 184)
    window.xdo("mousedown", "1")
    actions.append("down 50 184")
    for x in range(55, 110, 6):
        move(x, 184)
    window.xdo("mouseup", "1")
    actions.append("up 109 184")
    move(172 + 200, 60 + 50)
    diff = differing(window.shot("dragged"), doubled(rendered("dragged", actions)))
    check(diff == 0, "a drag and a hover at scale 2 do what they do at scale 1 "
          "(%d pixels differ)" % diff)
    check(window.close() == 0, "closes cleanly at scale 2")

    # --- The desktop's Xft.dpi picks the scale; KESTAVAR_SCALE overrides it.
    for dpi, screen, setting, want in [(192, (2560, 1600), None, 2),
                                       (192, (2560, 1600), "1", 1),
                                       (288, (3840, 2160), None, 3),
                                       (288, (1920, 1080), None, 1),
                                       (96, (2560, 1600), None, 1)]:
        env = start_server(*screen)
        run(env, "xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
            "Xft.dpi:\t%d\n" % dpi)
        if setting:
            env["KESTAVAR_SCALE"] = setting
        window = Window(env)
        size = window.size()
        check(size == (want * CLIENT[0], want * CLIENT[1]),
              "Xft.dpi %d on a %d x %d screen%s: scale %d, window %d x %d"
              % (dpi, screen[0], screen[1],
                 ", KESTAVAR_SCALE=" + setting if setting else "", want, *size))
        window.close()
        servers.pop().kill()
finally:
    for server in servers:
        server.kill()

sys.exit(check.summary("scale"))
