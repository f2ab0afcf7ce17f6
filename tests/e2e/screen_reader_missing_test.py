#!/usr/bin/python3
"""With a screen reader on but ATK's AT-SPI bridge not loadable, the window
starts and works as it does without a screen reader, says on stderr why it
cannot speak, and is not on the accessibility bus.

The library is hidden from the program alone: it runs in a mount namespace of
its own (util-linux's unshare, as an unprivileged user) where /dev/null is
mounted over the bridge's file. The same namespace with nothing hidden shows
that the namespace alone does not keep the window off the bus.

Run it under dbus-run-session.

usage: screen_reader_missing_test.py PROGRAM SNAPSHOT-TOOL DELETE-WINDOW-HELPER OUT-DIR
"""

import os
import subprocess
import sys
import tempfile


from checks import Checks
from screen_reader_session import ScreenReaderSession

program, snapshot_tool, delete_window, out_dir = sys.argv[1:5]
os.makedirs(out_dir, exist_ok=True)
check = Checks()
work = tempfile.mkdtemp()
BRIDGE = "libatk-bridge-2.0.so.0"

if subprocess.run(["unshare", "--map-root-user", "--mount", "true"],
                  capture_output=True).returncode != 0:
    print("skipped: this machine does not let a user make a mount namespace (unshare -rm)")
    sys.exit(77)

# Where the dynamic loader finds the bridge.
bridge_path = next((line.split("=>")[1].strip()
                    for line in subprocess.run(["ldconfig", "-p"], capture_output=True,
                                               text=True).stdout.splitlines()
                    if line.strip().startswith(BRIDGE + " ") and "x86-64" in line), None)
if bridge_path is None:
    print("FAIL: the dynamic loader does not know %s" % BRIDGE)
    sys.exit(1)


def wrapper(name, hidden):
    """A script that starts the program in a mount namespace of its own,
    with /dev/null over each file of `hidden`."""
    path = os.path.join(work, name)
    mounts = "".join("mount --bind /dev/null '%s' && " % f for f in hidden)
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexec unshare --map-root-user --mount sh -c \"%sexec '%s'\"\n"
                % (mounts, program))
    os.chmod(path, 0o755)
    return path


errors = os.path.join(work, "program.err")
with ScreenReaderSession(work) as session:
    session.set_enabled(True)
    for name, hidden, joins in [("the bridge hidden", [bridge_path], False),
                                ("nothing hidden", [], True)]:
        said_before = os.path.getsize(errors) if os.path.exists(errors) else 0
        session.start_program(wrapper(name.replace(" ", "_"), hidden))
        found = session.find_application("Kestavar", timeout=60 if joins else 5)
        check((found is not None) == joins, "%s: the window is %son the accessibility bus"
              % (name, "" if joins else "not "))
        if not joins:
            start = session.snapshot(snapshot_tool, out_dir, "start", [])
            count = session.wait_for_window(start, os.path.join(out_dir, "start.png"))
            check(count == 0, "%s: the window shows the start-up picture (%s pixels differ)"
                  % (name, count))
            keys = ["Right"] * 3 + ["Tab"] + ["Up"] * 6 + ["Return"]
            session.keys(keys)
            want = session.snapshot(snapshot_tool, out_dir, "keys", keys)
            count = session.wait_for_window(want, os.path.join(out_dir, "keys.png"))
            check(count == 0, "%s: after keys the window is the snapshot of the same keys "
                  "(%s pixels differ)" % (name, count))
        status = session.close_program(delete_window)
        check(status == 0, "%s: the window closes with status %s" % (name, status))
        with open(errors) as f:
            f.seek(said_before)
            said = f.read()
        check(("AT-SPI bridge" in said and BRIDGE in said) == (not joins),
              "%s: the program %s why it cannot speak to the screen reader (%r)"
              % (name, "says" if not joins else "does not say", said.strip()[-200:]))

sys.exit(check.summary("missing screen reader library"))
