#!/usr/bin/python3
"""Month names in Japanese, Arabic, Hindi, Thai and Persian, read back with
tesseract after a press on the map: from the snapshot tool, from the real
window under Xvfb (which must show the same pixels) and from the .exe under
Wine. The names are held against the locale's own (glibc's `locale alt_mon`,
the Gregorian months' names in every locale), and no caption may show a box.
Under fa_IR, whose people keep the Persian solar calendar (Windows' own
calendar for the locale), the .exe must still show the Gregorian months.

First the checks are shown to catch what they are for: a box drawn by a real
font is found, and Hindi names drawn unshaped (one glyph after another, as
PIL's basic layout does) do not read back.

usage: month_names_test.py KESTAVAR SNAPSHOT-TOOL KESTAVAR.EXE WINE-PREFIX OUT-DIR
(KESTAVAR.EXE may be "-": no Wine part)
"""

import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw, ImageFont

from checks import Checks, find_window, popen_xvfb
import wine_prefix

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strip_ocr  # noqa: E402

kestavar, snapshot_tool, exe, prefix, out_dir = sys.argv[1:6]
os.makedirs(out_dir, exist_ok=True)
LOCALES = [("ja_JP", "jpn"), ("ar_EG", "ara"), ("hi_IN", "hin"), ("th_TH", "tha"),
           ("fa_IR", "fas")]
MAP = (300, 150)  # a point on the small map, window pixels
NAVY = (0, 0, 128)
DEVANAGARI = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"
LIBERATION = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "fonts",
                          "LiberationSans-Regular.ttf")

check = Checks()


def month_names(locale):
    out = subprocess.run(["locale", "alt_mon"], env=dict(os.environ, LC_ALL=locale + ".UTF-8"),
                         capture_output=True, text=True, check=True).stdout.strip()
    return out.split(";")


def read_and_judge(image, locale, language, where, exact_needed=12):
    names = month_names(locale)
    reads = strip_ocr.read_names(image, language)
    hits, ok = strip_ocr.judge(reads, names, language, exact_needed)
    wrong = ["%r for %r" % (r, n) for r, n, h in zip(reads, names, hits) if not h]
    check(ok, "%s %s: %d of 12 names read back%s" % (where, locale, sum(hits),
                                                      ": " + ", ".join(wrong) if wrong else ""))
    boxes = strip_ocr.boxes_in(image, strip_ocr.NAME) + strip_ocr.boxes_in(image, strip_ocr.ANGLE)
    check(not boxes, "%s %s: no box in the names and the angles" % (where, locale))
    print("info: %s %s read: %s" % (where, locale, " ".join(reads)))


# --- The checks catch what they are for.
started = time.time()
plain = Image.new("RGB", (965, 611), NAVY)
draw = ImageDraw.Draw(plain)
box_left, box_top = strip_ocr.label_boxes(strip_ocr.ANGLE)[3][:2]
draw.text((box_left, box_top), "Degree 51\ue00075", font=ImageFont.truetype(LIBERATION, 11),
          fill=(255, 255, 0))
check(strip_ocr.boxes_in(plain, strip_ocr.ANGLE) == [3],
      "a box that Liberation Sans draws for a character it lacks is found")

hindi = month_names("hi_IN")
unshaped = Image.new("RGB", (965, 611), NAVY)
draw = ImageDraw.Draw(unshaped)
devanagari = ImageFont.truetype(DEVANAGARI, 11, layout_engine=ImageFont.Layout.BASIC)
for name, (left, top, _, _) in zip(hindi, strip_ocr.label_boxes(strip_ocr.NAME)):
    draw.text((left, top + 1), name, font=devanagari, fill=(255, 255, 255))
unshaped.save(os.path.join(out_dir, "hindi_unshaped.png"))
reads = strip_ocr.read_names(unshaped, "hin")
hits, ok = strip_ocr.judge(reads, hindi, "hin")
check(not ok, "Hindi names drawn unshaped do not read back (%d of 12 exact: %s)"
      % (sum(hits), " ".join(reads)))
print("info: the checks' own check took %.1f s" % (time.time() - started))


# --- The snapshot tool, on the Linux path.
def snapshot(locale):
    work = tempfile.mkdtemp()
    script = os.path.join(work, "press.txt")
    with open(script, "w") as f:
        f.write("move %d %d\ndown %d %d\nup %d %d\n" % (MAP * 3))
    path = os.path.join(out_dir, "snapshot_%s.png" % locale)
    env = dict(os.environ, LANG=locale + ".UTF-8", LC_ALL=locale + ".UTF-8",
               ASAN_OPTIONS="detect_leaks=0")
    env.pop("KESTAVAR_MONTH", None)
    subprocess.run([snapshot_tool, path, script], env=env, check=True)
    return Image.open(path).convert("RGB")


started = time.time()
expected = {}
for locale, language in LOCALES:
    expected[locale] = snapshot(locale)
    read_and_judge(expected[locale], locale, language, "snapshot")
print("info: snapshots and their reading took %.1f s" % (time.time() - started))

# --- The real windows on a private X server.
read_fd, write_fd = os.pipe()
xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
display = ":" + os.read(read_fd, 64).decode().split()[0]
base_env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all",
                WINEDLLOVERRIDES="mscoree,mshtml=", ASAN_OPTIONS="detect_leaks=0")
base_env.pop("KESTAVAR_MONTH", None)


def run(env, *args):
    return subprocess.run(list(args), env=env, check=True, capture_output=True, text=True).stdout


def pressed_strip(command, locale, name, ready):
    """Starts the program, presses on the map once the window is there and
    returns the window once `ready` says the strip is filled (or after 20 s)."""
    env = dict(base_env, LANG=locale + ".UTF-8", LC_ALL=locale + ".UTF-8")
    run(env, "xdotool", "mousemove", "0", "0")
    app = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = find_window(env, timeout=60)
        geometry = {}
        for line in run(env, "xwininfo", "-id", window).splitlines():
            key, _, value = line.strip().partition(":")
            geometry[key] = value.strip()
        x = int(geometry["Absolute upper-left X"]) + MAP[0]
        y = int(geometry["Absolute upper-left Y"]) + MAP[1]
        path = os.path.join(out_dir, "%s_%s.png" % (name, locale))
        image = None
        deadline = time.time() + 20
        pressed = False
        while time.time() < deadline:
            if not pressed:
                run(env, "xdotool", "mousemove", str(x), str(y))
                time.sleep(0.2)
                run(env, "xdotool", "click", "1")
                pressed = True
            time.sleep(0.3)
            run(env, "import", "-window", window, path)
            image = Image.open(path).convert("RGB")
            if ready(image):
                break
        return image
    finally:
        app.kill()
        app.wait()
        if command[0] == "wine":
            subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)


def region(image, box):
    return list(image.crop(box).getdata())


try:
    started = time.time()
    for locale, language in LOCALES:
        want = expected[locale]
        window = pressed_strip([kestavar], locale, "window", lambda i: list(i.getdata()) == list(want.getdata()))
        check(window is not None and list(window.getdata()) == list(want.getdata()),
              "window %s: the strip shows what the snapshot tool renders, pixel for pixel" % locale)
    print("info: the windows took %.1f s" % (time.time() - started))

    if exe != "-":
        started = time.time()
        # A prefix of this test's own, copied from the fixture's template or set up here.
        wine_prefix.ready(prefix, base_env)
        print("info: Wine prefix ready in %.1f s" % (time.time() - started))
        # The angles are drawn by the embedded fonts, alike on every backend:
        # once they equal the snapshot's, the strip is filled.
        angles = (strip_ocr.STRIP[0], strip_ocr.STRIP[1] + 102, strip_ocr.STRIP[0] + 960,
                  strip_ocr.STRIP[1] + 118)
        for locale, language in LOCALES:
            want = region(expected[locale], angles)
            shown = pressed_strip(["wine", exe], locale, "wine", lambda i: region(i, angles) == want)
            check(shown is not None and region(shown, angles) == want,
                  "wine %s: the angles equal the snapshot's" % locale)
            # Wine shapes Devanagari (vowel signs before their consonant,
            # conjuncts, the anusvara above), but its 11-pixel glyphs are
            # hinted hard: one name of twelve reads a letter wrong (ई as र्ड
            # in मई, or ब as क्र in सितंबर, by the enlargement). Eleven exact
            # still tells shaped from unshaped text, which reads six.
            if shown is not None:
                read_and_judge(shown, locale, language, "wine", 11)
        print("info: Wine took %.1f s" % (time.time() - started))
finally:
    xvfb.kill()

sys.exit(1 if check.failures else 0)
