#!/usr/bin/python3
"""A corpus of seeded random input scripts, rendered by the snapshot tool, to
prove that a change leaves every pixel as it was.

    scripts/pixel_corpus.py render SNAPSHOT OUTDIR [--count N] [--seed S] [--jobs J]
    scripts/pixel_corpus.py compare BEFORE AFTER

`render` writes OUTDIR/scripts/NNNN.txt and the frames each script saves on
the way and at its end (OUTDIR/png/NNNN-K.png), across the twelve months and
a set of locales (Latin, Cyrillic, decimal comma, and scripts that go to the
platform's shaper). The same seed gives the same scripts, so rendering with
the program before and after a change and comparing the two folders shows
whether any pixel moved. `compare` compares every frame's pixels and exits 1
on any difference or missing frame.
"""

import argparse
import concurrent.futures
import os
import random
import subprocess
import sys
from pathlib import Path

from PIL import Image

LOCALES = [
    "en_US.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8",
    "ar_EG.UTF-8", "hi_IN.UTF-8", "th_TH.UTF-8", "fa_IR.UTF-8",
]
KEYS = ["Left", "Right", "Up", "Down", "PageUp", "PageDown", "Home", "End",
        "Tab", "Return", "Space", "Escape"]

# Window pixels of the parts that take input.
SLIDER = (18, 174, 117, 21)      # x, y, width, height
MAP = (172, 60, 360, 180)
WINDOW = (965, 611)


def point_in(rng, box, margin=0):
    x, y, w, h = box
    return (rng.randint(x - margin, x + w - 1 + margin),
            rng.randint(y - margin, y + h - 1 + margin))


def slider_point(rng, part):
    x, y, w, h = SLIDER
    yy = rng.randint(y, y + h - 1)
    if part == "left":
        return rng.randint(x, x + 16), yy
    if part == "right":
        return rng.randint(x + w - 17, x + w - 1), yy
    return rng.randint(x + 17, x + w - 18), yy


def make_script(rng, saves_dir, case):
    lines = []
    saves = 0
    for _ in range(rng.randint(10, 60)):
        op = rng.choices(
            ["map_move", "map_click", "map_drag", "arrow", "arrow_hold", "thumb",
             "wheel", "key", "move_any", "tick", "save"],
            weights=[25, 10, 5, 10, 5, 8, 5, 15, 5, 3, 4])[0]
        if op == "map_move":
            lines.append("move %d %d" % point_in(rng, MAP, margin=8))
        elif op == "map_click":
            lines.append("click %d %d" % point_in(rng, MAP))
        elif op == "map_drag":
            lines.append("down %d %d" % point_in(rng, MAP))
            for _ in range(rng.randint(1, 6)):
                lines.append("move %d %d" % point_in(rng, MAP, margin=20))
            lines.append("up %d %d" % point_in(rng, MAP, margin=20))
        elif op == "arrow":
            lines.append("click %d %d" % slider_point(rng, rng.choice(["left", "right"])))
        elif op == "arrow_hold":
            p = slider_point(rng, rng.choice(["left", "right"]))
            lines.append("down %d %d" % p)
            for _ in range(rng.randint(1, 8)):
                lines.append("tick %d" % rng.choice([30, 60, 250, 400]))
            lines.append("up %d %d" % p)
        elif op == "thumb":
            lines.append("down %d %d" % slider_point(rng, "track"))
            for _ in range(rng.randint(1, 5)):
                lines.append("move %d %d" % (rng.randint(0, 160), rng.randint(150, 220)))
            lines.append("up %d %d" % (rng.randint(0, 160), rng.randint(150, 220)))
        elif op == "wheel":
            box = rng.choice([SLIDER, MAP])
            lines.append("wheel %d %d %d" % (*point_in(rng, box), rng.choice([-3, -1, 1, 2])))
        elif op == "key":
            key = rng.choice(KEYS)
            if key in ("Left", "Right", "Up", "Down", "Tab") and rng.random() < 0.3:
                key = "Shift+" + key
            lines.append("key " + key)
        elif op == "move_any":
            lines.append("move %d %d" % (rng.randint(0, WINDOW[0] - 1), rng.randint(0, WINDOW[1] - 1)))
        elif op == "tick":
            lines.append("tick %d" % rng.randint(0, 1000))
        elif op == "save" and saves < 3:
            lines.append("save %s" % (saves_dir / ("%04d-%d.png" % (case, saves))))
            saves += 1
    return "\n".join(lines) + "\n"


def render(args):
    out = Path(args.outdir).resolve()
    (out / "scripts").mkdir(parents=True, exist_ok=True)
    (out / "png").mkdir(parents=True, exist_ok=True)
    rng = random.Random(args.seed)
    jobs = []
    for case in range(args.count):
        script = make_script(rng, out / "png", case)
        path = out / "scripts" / ("%04d.txt" % case)
        path.write_text(script)
        env = dict(os.environ)
        locale = LOCALES[case % len(LOCALES)]
        env.update(LANG=locale, LC_ALL=locale, KESTAVAR_MONTH=str(case % 12 + 1))
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        jobs.append((case, path, env))

    def run(job):
        case, path, env = job
        final = out / "png" / ("%04d-end.png" % case)
        r = subprocess.run([args.snapshot, str(final), str(path)], env=env,
                           capture_output=True, text=True)
        return case, r.returncode, r.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for case, code, err in pool.map(run, jobs):
            if code != 0:
                failed += 1
                print("case %04d: exit %d: %s" % (case, code, err.strip()[:300]), file=sys.stderr)
    frames = len(list((out / "png").glob("*.png")))
    print("rendered %d scripts, %d frames, %d failed" % (args.count, frames, failed))
    return 1 if failed else 0


def compare(args):
    before, after = Path(args.before), Path(args.after)
    names = sorted(p.name for p in (before / "png").glob("*.png"))
    if not names:
        print("no frames in %s" % before, file=sys.stderr)
        return 1
    different, missing = [], []
    for name in names:
        b, a = before / "png" / name, after / "png" / name
        if not a.exists():
            missing.append(name)
            continue
        ib, ia = Image.open(b).convert("RGBA"), Image.open(a).convert("RGBA")
        if ib.size != ia.size or ib.tobytes() != ia.tobytes():
            different.append(name)
    extra = sorted(set(p.name for p in (after / "png").glob("*.png")) - set(names))
    print("%d frames compared: %d identical, %d different, %d missing, %d extra"
          % (len(names), len(names) - len(different) - len(missing), len(different),
             len(missing), len(extra)))
    for name in (different + missing)[:20]:
        print("  " + ("differs: " if name in different else "missing: ") + name)
    return 1 if different or missing or extra else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    r = sub.add_parser("render")
    r.add_argument("snapshot")
    r.add_argument("outdir")
    r.add_argument("--count", type=int, default=400)
    r.add_argument("--seed", type=int, default=20261214)
    r.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    c = sub.add_parser("compare")
    c.add_argument("before")
    c.add_argument("after")
    args = parser.parse_args()
    return render(args) if args.command == "render" else compare(args)


if __name__ == "__main__":
    sys.exit(main())
