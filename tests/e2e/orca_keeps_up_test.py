#!/usr/bin/python3
"""Orca keeps up with a fast hand on the real window.

Orca is set up as orca_test.py sets it up (its own session bus, speech written
to its debug file). The focus goes to the map, and then, RUNS times: twenty
arrow keys 40 ms apart (up in one run, down in the next, so that the point
never stops at the pole), three seconds' pause, Return. Orca must say every
press's twelve months, and each run's point within a second of its last key,
timed by the stamps Orca itself writes beside each utterance.

It also counts what Orca received from the window during each run (the
events its debug file lists, by kind), which the numbers in the output give
per arrow key.

usage: orca_keeps_up_test.py PROGRAM DELETE-WINDOW-HELPER OUT-DIR [RUNS]
"""

import collections
import datetime
import os
import re
import subprocess
import sys
import tempfile
import time

from checks import Checks
from screen_reader_session import ScreenReaderSession

program, delete_window, out_dir = sys.argv[1:4]
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 20
os.makedirs(out_dir, exist_ok=True)
check = Checks()
work = tempfile.mkdtemp()
log = os.path.join(out_dir, "orca-debug.out")

STAMP = r"(\d\d):(\d\d):(\d\d)\.(\d{6}) - "


def stamp_of(match, day):
    h, m, s, us = (int(g) for g in match.groups()[:4])
    return day.replace(hour=h, minute=m, second=s, microsecond=us).timestamp()


def orca_lines():
    """(time, line) for each stamped line of Orca's debug file."""
    if not os.path.exists(log):
        return []
    day = datetime.datetime.now()
    out = []
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(STAMP, line)
            if m:
                out.append((stamp_of(m, day), line[m.end():].rstrip("\n")))
    return out


def utterances(since=0.0):
    """(time, words) of each thing Orca said after `since`."""
    out = []
    for t, line in orca_lines():
        m = re.match(r"SPEECH OUTPUT: '(.*?)'(?:\{|\s|$)", line)
        if m and t >= since:
            out.append((t, m.group(1)))
    return out


def events_received(start, end):
    """How many events of each kind Orca received from the window between two times."""
    kinds = collections.Counter()
    for t, line in orca_lines():
        m = re.match(r"EVENT MANAGER: (\S+) for .* in \[application \| Kestavar\]", line)
        if m and start <= t < end:
            kinds[m.group(1)] += 1
    return kinds


orca = None


def wait_for(pattern, since, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline and orca.poll() is None:
        for t, words in utterances(since):
            if re.fullmatch(pattern, words):
                return t, words
        time.sleep(0.1)
    return None


def xdotool(env, *keys):
    subprocess.run(["xdotool", "key", "--delay", "40"] + list(keys), env=env, check=True)


with ScreenReaderSession(work) as session:
    if os.path.exists(log):
        os.remove(log)
    here = os.path.dirname(os.path.abspath(__file__))
    orca = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "orca_line_buffered.py"),
                             "--replace", "-u", os.path.join(work, "orca"),
                             "--debug-file", log], env=session.env, stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(out_dir, "orca.err"), "w"))
    session.processes.append(orca)
    check(session.find_application("orca", timeout=60, with_window=False) is not None,
          "Orca is running")
    check(session.wait_for_listener("Object:StateChanged:Showing", timeout=60),
          "Orca listens for notifications that appear")
    session.start_program(program)
    check(session.find_application("Kestavar", timeout=60) is not None,
          "the window is on the accessibility bus while Orca runs")
    time.sleep(1.0)

    focus_start = time.time()
    xdotool(session.env, "Tab")
    focused = wait_for(r"World map.*", focus_start, 15)
    check(focused is not None, "Tab: Orca says the map has the focus (%r)" %
          (focused[1] if focused else None))
    time.sleep(1.0)

    latitude = 0
    results = []
    for run in range(runs):
        key = "Up" if run % 2 == 0 else "Down"
        start = time.time()
        xdotool(session.env, *([key] * 19))
        time.sleep(0.04)
        last_key = time.time()  # the last key goes after this
        xdotool(session.env, key)
        latitude += 20 if key == "Up" else -20
        point_words = ("Equator" if latitude == 0 else "%d° north" % latitude) + ", 0° east"
        point = wait_for(r"(notification )?" + re.escape(point_words) + r"\.?", last_key, 15)
        time.sleep(max(0.0, last_key + 3.0 - time.time()))
        press = time.time()
        xdotool(session.env, "Return")
        head = "Equator" if latitude == 0 else "%d° north" % latitude
        months = wait_for(r"(notification )?" + re.escape(head) + r": (\S+ [\d.]+°, ){11}\S+ [\d.]+°\.?",
                          press, 15)
        results.append({
            "key": key,
            "point": point[0] - last_key if point else None,
            "months": months[0] - press if months else None,
            "events": events_received(start, time.time()),
            "start": start,
        })
        time.sleep(0.5)
        if orca.poll() is not None:
            # Killed from outside (another Orca started with --replace
            # somewhere on the machine): what follows would hear nothing.
            check(False, "Orca ended during run %d (status %s)" % (run + 1, orca.returncode))
            break

    status = session.close_program(delete_window)
    check(status == 0, "the window closes with status %s" % status)
    orca.terminate()
    try:
        orca.wait(timeout=30)
    except subprocess.TimeoutExpired:
        orca.kill()

every = collections.Counter()
for i, r in enumerate(results):
    every.update(r["events"])
    print("info: run %2d (%s): point said %s after the last key, months %s after Return; "
          "Orca received %s" % (
              i + 1, r["key"], "%.2f s" % r["point"] if r["point"] is not None else "never",
              "%.2f s" % r["months"] if r["months"] is not None else "never",
              dict(r["events"])))
keys = 20 * max(1, len(results))
print("info: events Orca received per arrow key (with each run's Return): %s, %.1f in all" % (
    {k: round(v / keys, 2) for k, v in sorted(every.items())}, sum(every.values()) / keys))
points = [r["point"] for r in results if r["point"] is not None]
if points:
    print("info: the point, after the last key: median %.2f s, longest %.2f s" % (
        sorted(points)[len(points) // 2], max(points)))
lost_points = sum(1 for r in results if r["point"] is None)
lost_months = sum(1 for r in results if r["months"] is None)
print("info: lost: %d of %d points, %d of %d presses" % (lost_points, len(results), lost_months,
                                                          len(results)))
check(len(results) == runs and lost_months == 0,
      "Orca says every press's twelve months (%d of %d lost)" % (lost_months, len(results)))
check(len(results) == runs and all(r["point"] is not None and r["point"] <= 1.0 for r in results),
      "Orca says each run's point within 1 s of its last key (%s)" % [
          None if r["point"] is None else round(r["point"], 2) for r in results])
sys.exit(check.summary("Orca keeps up"))
