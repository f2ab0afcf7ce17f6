#!/usr/bin/python3
"""A teacher's shortcut: the real window under Xvfb, and the Windows program
under Wine, started with --phase=, --point= and --months= show exactly what the
snapshot tool renders for the script of the same actions (the phase keyed in on
the slider, a press on the latitude's row, the mouse moved to the point), with
no focus mark. Values out of range or malformed start the window as usual, with
one line on stderr that says what was wrong.

usage: command_line_test.py PROGRAM SNAPSHOT-TOOL KESTAVAR.EXE|- DELETE-WINDOW-HELPER WINE-PREFIX OUT-DIR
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


def actions(phase=None, point=None, months=None):
    """The snapshot tool's script of what the options stand for."""
    lines = []
    if phase is not None:
        lines += ["key Home"] + ["key Right"] * phase
    if months is not None:
        lines.append("click 352 %d" % (60 + 90 - months))
    if point is not None:
        lines.append("move %d %d" % (172 + 180 + point[1], 60 + 90 - point[0]))
    return lines


def expected(name, lines):
    script = os.path.join(work, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    path = os.path.join(out_dir, name + "_expected.png")
    subprocess.run([snapshot_tool, path, script], env=dict(env, ASAN_OPTIONS="detect_leaks=0"),
                   check=True)
    return Image.open(path).convert("RGB")


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


GOOD = [
    ("phase_point_months", ["--phase=100", "--point=40,-20", "--months=40"],
     dict(phase=100, point=(40, -20), months=40)),
    ("waning_south", ["--months=-60", "--phase=250"], dict(phase=250, months=-60)),
    ("point_only", ["--point=-33,151"], dict(point=(-33, 151))),
    ("the_ends", ["--phase=0", "--point=89,179", "--months=89"],
     dict(phase=0, point=(89, 179), months=89)),
]
HOSTILE = [
    ("huge", ["--phase=" + "9" * 400]),
    ("negative", ["--phase=-1"]),
    ("nan", ["--point=nan,nan"]),
    ("empty", ["--months="]),
    ("repeated", ["--phase=10", "--phase=20"]),
    ("unknown", ["--colour=red"]),
]


def drive(label, command, cases, extra_env):
    """Starts the program once per case on a private X server and takes its picture."""
    side = dict(env, **extra_env)
    read_fd, write_fd = os.pipe()
    xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    side["DISPLAY"] = ":" + os.read(read_fd, 64).decode().split()[0]

    def run(*args):
        return subprocess.run(list(args), env=side, check=True, capture_output=True, text=True)

    try:
        run("xdotool", "mousemove", "0", "0")  # away from the window, and it stays there
        for name, args, want, stderr_says in cases:
            err_path = os.path.join(work, "%s_%s.err" % (label, name))
            app = subprocess.Popen(command + args, env=side, stdout=subprocess.DEVNULL,
                                   stderr=open(err_path, "w"))
            try:
                window = find_window(side, timeout=90)
                path = os.path.join(out_dir, "%s_%s.png" % (label, name))
                deadline = time.time() + 20
                while True:
                    run("import", "-window", window, path)
                    count = differing(Image.open(path).convert("RGB"), want)
                    if count == 0 or time.time() > deadline:
                        break
                    time.sleep(0.2)
                check(count == 0, "%s %s: the window shows the snapshot of the same actions "
                      "(%s pixels differ)" % (label, " ".join(a[:30] for a in args),
                                              count if count >= 0 else "size"))
                # Closed as a window manager would.
                subprocess.run([delete_window, window], env=side)
                status = app.wait(timeout=30)
                check(status == 0, "%s %s: closed with status %s" % (label, name, status))
            finally:
                if app.poll() is None:
                    app.kill()
            # Wine's own lines (fixme, err) are not the program's.
            lines = [l for l in open(err_path).read().splitlines()
                     if l.startswith("kestavar")]
            if stderr_says:
                check(len(lines) == 1 and stderr_says in lines[0] and
                      lines[0].endswith("the window opens as usual."),
                      "%s %s: one line on stderr says why: %s" % (label, name, lines))
            else:
                check(not lines, "%s %s: nothing on stderr (%s)" % (label, name, lines))
    except Exception as e:
        check(False, "%s: %s" % (label, e))
    finally:
        if "WINEPREFIX" in side:
            subprocess.run(["wineserver", "-k"], env=side, stderr=subprocess.DEVNULL)
        xvfb.kill()


plain = expected("plain", [])
cases = [(name, args, expected(name, actions(**want)), None) for name, args, want in GOOD]
cases += [(name, args, plain, args[0].split("=")[0]) for name, args in HOSTILE]

started = time.time()
drive("window", [program], cases, {})
print("info: the real window took %.1f s" % (time.time() - started))
if exe != "-":
    started = time.time()
    wine_env = dict(env, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all")
    wine_prefix.ready(prefix, wine_env)
    # One shortcut with every option, and one with a bad value, each on a
    # server of its own.
    for case in [cases[0], cases[len(GOOD) + 1]]:
        drive("wine", ["wine", exe], [case],
              {"WINEPREFIX": os.path.abspath(prefix), "WINEDEBUG": "-all",
               "WINEDLLOVERRIDES": "mscoree,mshtml="})
    print("info: the .exe under Wine took %.1f s" % (time.time() - started))

sys.exit(check.summary("command line"))
