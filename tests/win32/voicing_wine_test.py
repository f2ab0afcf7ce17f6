#!/usr/bin/python3
"""Voicing in the .exe under Wine: what Wine's SAPI lets us prove.

Wine 8 makes SAPI's SpVoice (one "Wine Default Voice", no engine behind it),
and its ISpVoice::Speak answers E_NOTIMPL: nothing can be heard or recorded.
What is tested: off (the default) the window loads no SAPI (sapi.dll is not
among the process's mapped files); F8 loads it and makes the voice, which
the window reports once when it cannot speak (with Wine's answer), and goes
on as before: the same pixels as the snapshot of the same keys, F8 taken by
no control; F8 again leaves it off.

usage: voicing_wine_test.py EXE SNAPSHOT-TOOL DELETE-WINDOW-HELPER OUT-DIR
"""

import os
import subprocess
import sys
import time

from wine_session import Checks, Session, snapshot

exe, snapshot_tool, delete_window, out_dir = sys.argv[1:5]
os.makedirs(out_dir, exist_ok=True)
check = Checks()


def maps_sapi(pid):
    with open("/proc/%d/maps" % pid) as f:
        return any(line.rstrip().lower().endswith("/sapi.dll") for line in f)


session = Session()
try:
    err_path = os.path.join(out_dir, "exe.err")
    app = subprocess.Popen(["wine", exe], env=session.env, stdout=subprocess.DEVNULL,
                           stderr=open(err_path, "w"))
    window = session.window()
    check(window is not None, "the window opens")
    pid = session.pid(window)
    session.run("xdotool", "windowfocus", "--sync", window)
    time.sleep(1.0)
    check(not maps_sapi(pid), "off: the window has loaded no SAPI")

    session.run("xdotool", "key", "--delay", "100", "F8", "Tab", "Up", "Return")
    time.sleep(3.0)
    check(maps_sapi(pid), "F8: the window has loaded SAPI for its voice")
    want = snapshot(snapshot_tool, os.path.join(out_dir, "keys_expected.png"),
                    ["key F8", "key Tab", "key Up", "key Return"], session.env)
    count = session.reaches(window, want, os.path.join(out_dir, "keys.png"))
    check(count == 0, "F8, Tab, Up, Return: the window is the snapshot of the same keys "
          "(%s pixels differ)" % count)
    session.run("xdotool", "key", "F8")
    time.sleep(0.5)

    subprocess.run([delete_window, window], env=session.env)
    try:
        status = app.wait(timeout=60)
    except subprocess.TimeoutExpired:
        app.kill()
        status = "killed"
    with open(err_path, encoding="utf-8", errors="replace") as f:
        said = [l.strip() for l in f if l.startswith("Speak is on")]
    print("info: the window said: %r" % said)
    check(len(said) == 1 and ("0x80004001" in said[0] or "no voice" in said[0]),
          "Wine's voice does not speak (E_NOTIMPL), and the window says so once (%r)" % said)
    check(status == 0, "the window closes with status %s" % status)
finally:
    session.close()

sys.exit(check.summary("Voicing under Wine"))
