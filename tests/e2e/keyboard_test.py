#!/usr/bin/python3
"""The real window under Xvfb, and the Windows program under Wine, driven by the
keyboard alone: Tab to the map, twenty times Up, Return, Escape back to the
slider, its page keys and ends. The mouse never moves.
After Tab, after the first Up, and after the whole run, each window shows
exactly what the snapshot tool renders for the same keys (the map's and the
slider's focus marks included). The first Up is where the map first keeps the mouse: the window
system's capture then reported the real pointer, far from the window, and the
read-out showed that place instead of the keyboard's point.

usage: keyboard_test.py PROGRAM SNAPSHOT-TOOL KESTAVAR.EXE|- DELETE-WINDOW-HELPER WINE-PREFIX OUT-DIR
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
env.update({"LANG": "ru_RU.UTF-8", "LC_ALL": "ru_RU.UTF-8"})
env.pop("KESTAVAR_MONTH", None)  # every side reads the month from the clock
suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
env["LSAN_OPTIONS"] = "suppressions=" + suppressions

# The keys, in steps; after each step the window must show its snapshot.
STEPS = [("tab", ["Tab"]), ("one_up", ["Up"]), ("up_and_return", ["Up"] * 19 + ["Return"]),
         # Back to the slider, whose dotted mark then shows, and its page keys
         # (a tenth of new Moon to full Moon a press) and ends.
         ("escape", ["Escape"]),
         ("page_keys", ["PageDown", "PageDown", "End", "PageUp", "Home", "PageDown"])]
# The X keysyms of the keys whose snapshot-script names differ.
XDOTOOL_KEYS = {"PageDown": "Next", "PageUp": "Prior"}


def expected(name):
    """The snapshot tool's picture after the steps up to `name`."""
    lines = []
    for step, keys in STEPS:
        lines += ["key " + k for k in keys]
        if step == name:
            break
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    path = os.path.join(out_dir, "keys_%s_expected.png" % name)
    quiet = dict(env, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([snapshot_tool, path, script], env=quiet, check=True)
    return Image.open(path).convert("RGB")


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


def drive(label, command, extra_env):
    """Starts the program on a private X server and plays the keys to it."""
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
        run("xdotool", "mousemove", "0", "0")  # away from the window, and it stays there
        app = subprocess.Popen(command, env=side, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(work, label + ".err"), "w"))
        window = find_window(side, timeout=90)
        # The keyboard goes to the window (there is no window manager to give it).
        run("xdotool", "windowfocus", "--sync", window)
        time.sleep(0.5)
        for step, keys in STEPS:
            for k in keys:
                run("xdotool", "key", "--delay", "40", XDOTOOL_KEYS.get(k, k))
            want = expected(step)
            path = os.path.join(out_dir, "keys_%s_%s.png" % (label, step))
            deadline = time.time() + 20
            while True:
                run("import", "-window", window, path)
                count = differing(Image.open(path).convert("RGB"), want)
                if count == 0 or time.time() > deadline:
                    break
                time.sleep(0.2)
            check(count == 0, "%s, keys only, %s: the window shows the snapshot of the same keys "
                  "(%s pixels differ)" % (label, step, count if count >= 0 else "size"))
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
    # A prefix of this test's own, copied from the fixture's template or set up here.
    wine_prefix.ready(prefix, wine_env)
    drive("wine", ["wine", exe], {"WINEPREFIX": os.path.abspath(prefix), "WINEDEBUG": "-all",
                                  "WINEDLLOVERRIDES": "mscoree,mshtml="})
    print("info: the .exe under Wine took %.1f s" % (time.time() - started))

sys.exit(check.summary("keyboard"))
