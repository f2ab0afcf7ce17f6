#!/usr/bin/python3
"""Reads the month strip's twelve names back with tesseract, as a person would.

Each name's label (69 x 19 window pixels) is cut out, turned into dark text on
white and enlarged four times; tesseract reads all twelve in one run, one
line each. The reads are held against the locale's own month names:
Devanagari must read back exactly (an unshaped rendering reads back close but
wrong); the other scripts' small glyphs are harder for the OCR, so a name
counts as read when it is nearer its own month's name than any other and
within a third of its characters, and ten of the twelve must be read.

Also finds boxes, the shape a font draws for a character it lacks: an outline
whose border is all ink around an empty middle.

usage: strip_ocr.py WINDOW.png TESSERACT-LANGUAGE NAME1;NAME2;...;NAME12
(prints what was read; exit status 0 when the names read back, 1 if not)
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageOps

# Tesseract spreads each read over every core (OpenMP); the tests read many
# small crops at once, side by side with other tests, and a read that takes
# every core for a line of text only makes them all wait for each other.
ONE_THREAD = dict(os.environ, OMP_THREAD_LIMIT="1")

STRIP = (2, 302)  # the strip's top-left in the window
NAME = (6, 84, 69, 19)  # Label7(0): left, top, width, height in the strip
ANGLE = (4, 102, 76, 16)  # Label8(0), as wide as its longest caption
SLOT = 80
SCALE = 4
EXACT = {"hin"}  # scripts whose reads must match exactly
ENOUGH = 10  # of twelve, for the others


def label_boxes(label):
    left, top, width, height = label
    return [(STRIP[0] + left + SLOT * i, STRIP[1] + top,
             STRIP[0] + left + SLOT * i + width, STRIP[1] + top + height) for i in range(12)]


def read_names(image, language):
    """The twelve names as tesseract reads them."""
    image = image.convert("L")
    work = tempfile.mkdtemp()
    paths = []
    for i, (l, t, r, b) in enumerate(label_boxes(NAME)):
        # Three pixels more on the left: ink may reach past a label's edge.
        crop = ImageOps.autocontrast(ImageOps.invert(image.crop((l - 3, t, r + 3, b))))
        crop = crop.resize((crop.width * SCALE, crop.height * SCALE), Image.LANCZOS)
        crop = ImageOps.expand(crop, border=8 * SCALE, fill=255)
        path = os.path.join(work, "name%02d.png" % i)
        crop.save(path)
        paths.append(path)
    listing = os.path.join(work, "names.txt")
    with open(listing, "w") as f:
        f.write("\n".join(paths) + "\n")
    out = subprocess.run(["tesseract", listing, "-", "-l", language, "--psm", "7"],
                         env=ONE_THREAD, capture_output=True, text=True, check=True).stdout
    pages = [clean(p) for p in out.split("\f")]
    return (pages + [""] * 12)[:12]


def clean(text):
    return "".join(c for c in text if not c.isspace() and c not in "\u200c\u200d\u200e\u200f")


def distance(a, b):
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        previous, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (ca != cb))
    return row[-1]


def judge(reads, names, language, exact_needed=12):
    """Which reads count as their month's name, and whether enough do:
    `exact_needed` of twelve for the scripts that must read back exactly."""
    names = [clean(n) for n in names]
    hits = []
    for i, read in enumerate(reads):
        if language in EXACT:
            hits.append(read == names[i])
            continue
        own = distance(read, names[i])
        others = min(distance(read, n) for j, n in enumerate(names) if j != i)
        hits.append(own < others and own <= len(names[i]) / 3)
    needed = exact_needed if language in EXACT else ENOUGH
    return hits, sum(hits) >= needed


def boxes_in(image, label):
    """The labels (0..11) in whose pixels a box is drawn."""
    image = image.convert("RGB")
    found = []
    for i, box in enumerate(label_boxes(label)):
        crop = image.crop(box)
        ground = crop.getpixel((crop.width - 1, crop.height - 1))
        ink = [[sum(abs(p - q) for p, q in zip(crop.getpixel((x, y)), ground)) > 80
                for x in range(crop.width)] for y in range(crop.height)]
        if has_box(ink):
            found.append(i)
    return found


def has_box(ink):
    """Whether an outline of ink, at least 5 x 7 pixels, stands around a middle
    with no ink at all: the shape of a box, which no letter or digit has."""
    h, w = len(ink), len(ink[0]) if ink else 0
    for top in range(h):
        for left in range(w):
            if not ink[top][left]:
                continue
            # The runs of ink right and down from a corner.
            right = left
            while right + 1 < w and ink[top][right + 1]:
                right += 1
            bottom = top
            while bottom + 1 < h and ink[bottom + 1][left]:
                bottom += 1
            for r in range(left + 4, right + 1):
                for b in range(top + 6, bottom + 1):
                    if not (all(ink[b][x] for x in range(left, r + 1)) and
                            all(ink[y][r] for y in range(top, b + 1))):
                        continue
                    if not any(ink[y][x] for y in range(top + 1, b) for x in range(left + 1, r)):
                        return True
    return False


def main():
    path, language, names = sys.argv[1], sys.argv[2], sys.argv[3].split(";")
    image = Image.open(path)
    reads = read_names(image, language)
    hits, ok = judge(reads, names, language)
    for read, name, hit in zip(reads, names, hits):
        print("%s read %r for %r" % ("ok:" if hit else "--:", read, name))
    boxes = boxes_in(image, NAME) + [12 + i for i in boxes_in(image, ANGLE)]
    print("boxes: %s" % (boxes or "none"))
    sys.exit(0 if ok and not boxes else 1)


if __name__ == "__main__":
    main()
