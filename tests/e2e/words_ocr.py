#!/usr/bin/python3
"""Reads the window's own words back with tesseract, as a pupil would: the
phase read-out, the latitude boxes' pole and Equator captions, the panel's
sentence and the binocular panel's two titles, each cut out, turned into
dark text on white and enlarged four times. Each is held against the chosen
language's own words (po/<tag>.po); a word counts as read when tesseract's
reading is within a third of its characters of it (small glyphs, and a
script's OCR model, are not perfect), and every place but one must read.
Then none of the original words may be left: every place the window
writes words (these, the strip's captions, the read-outs) read as English and
as Russian must show no "Illumination", "Equator", "North", "South",
"Degree", "Широта" or "Долгота" (unless the language writes it so).

usage: words_ocr.py WINDOW.png TAG TESSERACT-LANGUAGE SOURCE-DIR
(prints what was read; exit status 0 when the words read back)
"""

import os
import re
import subprocess
import sys
import tempfile

from PIL import Image, ImageOps

# Tesseract spreads each read over every core (OpenMP); the tests read many
# small crops at once, side by side with other tests, and a read that takes
# every core for a line of text only makes them all wait for each other.
ONE_THREAD = dict(os.environ, OMP_THREAD_LIMIT="1")

SCALE = 4

# Each place: its box in window pixels, the msgctxt and msgid of its word,
# and how tesseract is to read it (7: one line, 6: a block).
PLACES = [
    ("the phase read-out", (10, 8, 164, 28), "phase read-out", "Illumination %s", 7, "yellow"),
    ("the North Pole's box", (404, 40, 530, 60), "latitude panel", "North", 7, "green"),
    ("the Equator's box", (794, 164, 902, 186), None, "Equator", 7, "green"),
    ("the South Pole's box", (404, 274, 530, 294), "latitude panel", "South", 7, "green"),
    ("the panel's sentence", (538, 124, 793, 182), None,
     "Вид в текущем месяце в различных широтах, при выбранной освещенности.", 6, "green"),
    ("the latitude's title", (300, 422, 370, 440), None, "Широта", 7, "green"),
    ("the longitude's title", (550, 422, 632, 440), None, "Долгота", 7, "green"),
]
# The sizes and page modes tesseract is asked in, in turn, until one reads the word.
TRIES = {7: [(4, 7), (6, 7), (3, 7), (4, 8), (6, 8)], 6: [(4, 6), (3, 6), (6, 6)]}
DEFAULTS = ["Illumination", "Equator", "North", "South", "Degree", "Широта", "Долгота"]


def read_po(path):
    entries, entry, field = {}, {}, None
    for line in open(path, encoding="utf-8").read().splitlines() + [""]:
        if not line.strip():
            if entry.get("msgid"):
                entries[(entry.get("msgctxt"), entry["msgid"])] = entry.get("msgstr", "")
            entry, field = {}, None
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            entry[field] += eval(line)
        else:
            field, _, rest = line.partition(" ")
            entry[field] = eval(rest)
    return entries


def clean(text):
    return "".join(c for c in text if c.isalnum())


def distance(a, b):
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        previous, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (ca != cb))
    return row[-1]


def nearest(read, word):
    """The distance from `word` to the part of `read` most like it (a read may
    carry a number after the word, or a stray mark)."""
    if len(read) <= len(word):
        return distance(read, word)
    return min(distance(read[i:j], word) for i in range(len(read))
               for j in range(i + max(1, len(word) - 3), min(len(read), i + len(word) + 3) + 1))


def ocr(image, language, psm):
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "crop.png")
        image.save(path)
        return subprocess.run(["tesseract", path, "-", "-l", language, "--psm", str(psm)],
                              env=ONE_THREAD, capture_output=True, text=True, check=True).stdout


def ink(image, colour):
    """How much of the caption's colour each pixel holds (green, or the read-out's
    yellow), as dark on white: the pictures and boxes beside a caption drop out."""
    rgb = image.convert("RGB")
    out = Image.new("L", rgb.size, 255)
    px, po = rgb.load(), out.load()
    for y in range(rgb.height):
        for x in range(rgb.width):
            r, g, b = px[x, y]
            if colour == "green":
                amount = g - max(r, b)
            elif colour == "yellow":
                amount = min(r, g) - b
            else:  # white on the strip's navy
                amount = min(r, g, b)
            po[x, y] = 255 - max(0, min(255, amount))
    return out


def prepared(image, box, colour="green", scale=SCALE):
    crop = ImageOps.autocontrast(ink(image.crop(box), colour))
    crop = crop.resize((crop.width * scale, crop.height * scale), Image.LANCZOS)
    return ImageOps.expand(crop, border=8 * scale, fill=255)


def judge(image, tag, language, source):
    """What was read, a line per place, and whether the words read back."""
    words = read_po(os.path.join(source, "po", tag + ".po"))
    lines = []
    read = 0
    for what, box, context, msgid, psm, colour in PLACES:
        expected = words[(context, msgid)].replace("%s", "")
        b = clean(expected)
        # Enlarged four times first; a short word in a script of many strokes
        # (two CJK characters) is sometimes read only at another size or as one word.
        for scale, mode in TRIES[psm]:
            got = ocr(prepared(image, box, colour, scale), language, mode)
            ok = nearest(clean(got), b) <= max(1, len(b) // 3)
            if ok:
                break
        read += ok
        lines.append("%s %s: read %r for %r" % ("ok:" if ok else "--:", what, got.strip(),
                                                 expected.strip()))
    # The original words left anywhere, read as English and as Russian.
    # Every place the window writes a word, read as English and as Russian:
    # the places above, the strip's captions and the binoculars' read-outs
    # (smaller pictures than the whole window, which tesseract reads slowly).
    bands = [(box, colour) for _, box, _, _, _, colour in PLACES] + [
        ((0, 384, 965, 422), "white"), ((0, 384, 965, 422), "yellow"), ((290, 420, 965, 442), "green")]
    seen = "".join(clean(ocr(prepared(image, box, colour, 2), model, 6))
                   for box, colour in bands for model in ("eng", "rus"))
    own = clean("".join(words.values()))
    left = [d for d in DEFAULTS if clean(d) in seen and clean(d) not in own]
    lines.append("the original words left: %s" % (", ".join(left) or "none"))
    enough = read >= len(PLACES) - 1
    lines.append("%d of %d places read back" % (read, len(PLACES)))
    return lines, enough and not left


def main():
    path, tag, language, source = sys.argv[1:5]
    lines, ok = judge(Image.open(path), tag, language, source)
    print("\n".join(lines))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
