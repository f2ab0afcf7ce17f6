#!/usr/bin/python3
"""The window's words in six scripts, read back with tesseract on every
desktop backend: Latin (German), Cyrillic (Russian), Arabic, Devanagari
(Hindi), CJK (Japanese) and Thai, chosen with --language=CODE, from the
snapshot tool, from the real window under Xvfb (which must show the
snapshot's pixels) and from the .exe under Wine (whose own fonts and shaper
draw the scripts the embedded fonts lack). Each language's words read back
(words_ocr.py) and none of the original words is left. First the
check is shown to catch what it is for: the window without a choice does not
read as German.

usage: language_ocr_test.py KESTAVAR SNAPSHOT-TOOL KESTAVAR.EXE WINE-PREFIX SOURCE-DIR OUT-DIR
(KESTAVAR.EXE may be "-": no Wine part)
"""

import os
import subprocess
import sys
import time

from PIL import Image

from checks import Checks, find_window, popen_xvfb
import wine_prefix

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import words_ocr  # noqa: E402

kestavar, snapshot_tool, exe, prefix, source, out_dir = sys.argv[1:7]
os.makedirs(out_dir, exist_ok=True)
LANGUAGES = [("de", "eng"), ("ru", "rus"), ("ar", "ara"), ("hi", "hin"), ("ja", "jpn"),
             ("th", "tha")]
check = Checks()


def judged(image, tag, model, where):
    lines, ok = words_ocr.judge(image, tag, model, source)
    check(ok, "%s %s: %s; %s" % (where, tag, lines[-1], lines[-2]))
    for line in lines[:-2]:
        print("info: %s %s %s" % (where, tag, line))
    return ok


def snapshot(tag):
    path = os.path.join(out_dir, "snapshot_%s.png" % tag)
    args = [snapshot_tool] + (["--language=" + tag] if tag else []) + [path]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
    env.pop("KESTAVAR_MONTH", None)
    subprocess.run(args, env=env, check=True)
    return Image.open(path).convert("RGB")


# --- The check catches what it is for.
plain = snapshot("")
lines, ok = words_ocr.judge(plain, "de", "eng", source)
check(not ok and "none" not in lines[-2],
      "the window without a choice does not read as German (%s)" % lines[-2])

# --- The snapshot tool.
expected = {}
for tag, model in LANGUAGES:
    expected[tag] = snapshot(tag)
    judged(expected[tag], tag, model, "snapshot")

# --- The real windows on a private X server.
read_fd, write_fd = os.pipe()
xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
display = ":" + os.read(read_fd, 64).decode().split()[0]
base_env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all",
                WINEDLLOVERRIDES="mscoree,mshtml=", ASAN_OPTIONS="detect_leaks=0",
                LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8",
                # No remembered choice of this machine's user reaches the test.
                XDG_CONFIG_HOME=os.path.join(os.path.abspath(out_dir), "config"))
base_env.pop("KESTAVAR_MONTH", None)


def run(env, *args):
    return subprocess.run(list(args), env=env, check=True, capture_output=True, text=True).stdout


def shown(command, tag, name, ready):
    """The program's window once `ready` says it shows what it should (or after 20 s)."""
    run(base_env, "xdotool", "mousemove", "0", "0")
    app = subprocess.Popen(command + ["--language=" + tag], env=base_env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = find_window(base_env, timeout=60)
        path = os.path.join(out_dir, "%s_%s.png" % (name, tag))
        image = None
        deadline = time.time() + 20
        while time.time() < deadline:
            run(base_env, "import", "-window", window, path)
            image = Image.open(path).convert("RGB")
            if ready(image):
                break
            time.sleep(0.3)
        return image
    finally:
        app.kill()
        app.wait()
        if command[0] == "wine":
            subprocess.run(["wineserver", "-k"], env=base_env, stderr=subprocess.DEVNULL)


try:
    for tag, model in LANGUAGES:
        want = list(expected[tag].getdata())
        window = shown([kestavar], tag, "window", lambda i: list(i.getdata()) == want)
        check(window is not None and list(window.getdata()) == want,
              "window %s: the snapshot tool's pixels" % tag)
        if window is not None:
            judged(window, tag, model, "window")

    if exe != "-":
        wine_prefix.ready(prefix, base_env)
        # The disc and the slider are the same pixels on every backend: once
        # they are there, the window is drawn.
        disc = (10, 28, 150, 200)
        for tag, model in LANGUAGES:
            want = list(expected[tag].crop(disc).getdata())
            window = shown(["wine", exe], tag, "wine", lambda i: list(i.crop(disc).getdata()) == want)
            if check(window is not None, "wine %s: the window opens" % tag):
                judged(window, tag, model, "wine")
finally:
    xvfb.kill()

sys.exit(1 if check.failures else 0)
