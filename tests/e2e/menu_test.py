#!/usr/bin/python3
"""The window's own menu in the real window under Xvfb and in the Windows
program under Wine, driven as a person would: a right click on the
binoculars opens it at the pointer, Down and Right go into the languages, a
typed letter jumps to the first language it begins, Escape twice closes it,
Shift+F10 opens it at the slider, the Menu key closes it, the Menu key again
opens it and the Keys item shows the keys' note, a key puts the note away, and
a right click on the small map presses there (the month strip) and opens no
menu. After each step each window shows exactly what the snapshot tool
renders for the same input: the menu has the same pixels on every backend,
and once it is closed the window is as it was. One exception, named: the
.exe draws the language names the program's fonts cannot (Arabic, Bengali,
Persian, Hebrew, Hindi, Japanese, Korean, Thai, Urdu, Chinese) with Windows'
fonts, as it does month names in those scripts (e2e.month_names reads them
back with tesseract); there every pixel that differs must lie at a glyph of
the snapshot's (within two pixels of a dark one) inside the open submenu.

usage: menu_test.py PROGRAM SNAPSHOT-TOOL KESTAVAR.EXE|- DELETE-WINDOW-HELPER WINE-PREFIX OUT-DIR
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
env.update({"LANG": "en_GB.UTF-8", "LC_ALL": "en_GB.UTF-8"})
env.pop("KESTAVAR_MONTH", None)  # every side reads the month from the clock
suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
env["LSAN_OPTIONS"] = "suppressions=" + suppressions

BINOCULARS = (700, 500)
SMALL_MAP = (300, 150)

# Each step: what xdotool does (("move", x, y), ("right", x, y), ("key", name),
# ("type", text)), and the same for the snapshot tool.
STEPS = [
    ("opened", [("move",) + BINOCULARS, ("right",) + BINOCULARS]),
    ("languages", [("key", "Down"), ("key", "Right")]),
    ("letter", [("type", "d")]),
    ("closed", [("key", "Escape"), ("key", "Escape")]),
    ("at_the_slider", [("key", "shift+F10")]),
    ("keys_note", [("key", "Menu"), ("key", "Menu"), ("key", "End"), ("key", "Up"),
                   ("key", "Return")]),
    ("note_away", [("key", "space")]),
    ("map_press", [("move",) + SMALL_MAP, ("right",) + SMALL_MAP]),
]

# xdotool's key names as the snapshot script names them.
SCRIPT_KEYS = {"shift+F10": "Shift+F10", "Menu": "Application", "space": "Space"}


def script_lines(actions):
    lines = []
    for a in actions:
        if a[0] == "move":
            lines.append("move %d %d" % a[1:])
        elif a[0] == "right":
            lines.append("click %d %d right" % a[1:])
        elif a[0] == "key":
            lines.append("key " + SCRIPT_KEYS.get(a[1], a[1]))
        elif a[0] == "type":
            lines.append("type " + a[1])
    return lines


def expected(name):
    """The snapshot tool's picture after the steps up to `name`."""
    lines = []
    for step, actions in STEPS:
        lines += script_lines(actions)
        if step == name:
            break
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    path = os.path.join(out_dir, "menu_%s_expected.png" % name)
    quiet = dict(env, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([snapshot_tool, path, script], env=quiet, check=True)
    return Image.open(path).convert("RGB")


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


FACE = (240, 240, 240)  # the menu's ground


def beside_glyphs(shown, want, closed):
    """The pixels of `shown` that differ from `want` other than at a glyph of
    the open menu: outside the box the menu covers (where `want` differs from
    the window with the menu `closed`), or more than two pixels from anything
    `want` draws on the menu's ground."""
    if shown.size != want.size:
        return -1
    w, h = want.size
    a, b, c = shown.load(), want.load(), closed.load()
    menu = [(x, y) for y in range(h) for x in range(w) if b[x, y] != c[x, y]]
    left, right = min(x for x, _ in menu), max(x for x, _ in menu)
    top, bottom = min(y for _, y in menu), max(y for _, y in menu)
    ink = set((x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)
              if b[x, y] != FACE)
    far = 0
    for y in range(h):
        for x in range(w):
            if a[x, y] == b[x, y]:
                continue
            inside = left <= x <= right and top <= y <= bottom
            if not inside or not any((x + dx, y + dy) in ink
                                     for dx in range(-2, 3) for dy in range(-2, 3)):
                far += 1
    return far


# The steps whose pictures show the languages, some in scripts the program's
# fonts cannot draw.
LANGUAGE_STEPS = {"languages", "letter"}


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
        run("xdotool", "windowfocus", "--sync", window)
        time.sleep(0.5)
        geometry = run("xdotool", "getwindowgeometry", "--shell", window).stdout
        place = dict(line.split("=", 1) for line in geometry.split())
        left, top = int(place["X"]), int(place["Y"])
        for step, actions in STEPS:
            for a in actions:
                if a[0] == "move":
                    run("xdotool", "mousemove", str(left + a[1]), str(top + a[2]))
                elif a[0] == "right":
                    run("xdotool", "click", "3")
                elif a[0] == "key":
                    run("xdotool", "key", "--delay", "40", a[1])
                elif a[0] == "type":
                    run("xdotool", "type", "--delay", "40", a[1])
                time.sleep(0.1)
            want = expected(step)
            path = os.path.join(out_dir, "menu_%s_%s.png" % (label, step))
            deadline = time.time() + 20
            while True:
                run("import", "-window", window, path)
                count = differing(Image.open(path).convert("RGB"), want)
                if count == 0 or time.time() > deadline:
                    break
                time.sleep(0.2)
            if label == "wine" and step in LANGUAGE_STEPS and count > 0:
                far = beside_glyphs(Image.open(path).convert("RGB"), want, expected("closed"))
                check(far == 0, "%s, %s: the window shows the snapshot of the same input but for "
                      "the glyphs Windows' fonts draw (%d pixels differ, %s away from the "
                      "snapshot's glyphs)" % (label, step, count, far))
                continue
            check(count == 0, "%s, %s: the window shows the snapshot of the same input "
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


# The menu is open in some of the pictures and closed in others: the test
# would prove little if the snapshots did not differ.
first = expected("opened")
check(differing(first, expected("closed")) > 1000, "the snapshot shows the menu open")
check(differing(expected("closed"), expected("note_away")) == 0,
      "the snapshot is the same once the menu and the note are put away")
# The allowance for Windows' glyphs allows no menu that is missing or misplaced.
check(beside_glyphs(expected("closed"), expected("languages"), expected("closed")) > 10000,
      "a window without the menu is far from the languages' snapshot")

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

sys.exit(check.summary("menu"))
