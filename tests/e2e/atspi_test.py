#!/usr/bin/python3
"""The real window as a Linux screen reader finds it, read with pyatspi.

Runs inside its own session bus (run it under dbus-run-session) with the
accessibility bus of Debian's at-spi2-core, and a private X server. Checks:
the window's tree (the frame, the slider "Phase" with its range, value and
value in words, the "World map" with its description); that the keyboard
focus, moved by Tab, Shift+Tab and Escape, comes as focus events; that
setting the slider's value leaves the window as the snapshot of the same
keys; and that a phase change, a run of moves on the map and a press are
each announced once, with the words of the window's description.
With no assistive technology on, the window does not join the accessibility
bus at all.

usage: atspi_test.py PROGRAM SNAPSHOT-TOOL DELETE-WINDOW-HELPER OUT-DIR
"""

import os
import re
import sys
import tempfile

from checks import Checks
from screen_reader_session import ScreenReaderSession

program, snapshot_tool, delete_window, out_dir = sys.argv[1:5]
os.makedirs(out_dir, exist_ok=True)
check = Checks()
work = tempfile.mkdtemp()


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


with ScreenReaderSession(work) as session:
    import pyatspi

    # The window joins the accessibility bus when either switch is on, and
    # only then. (The window is on the bus, if at all, once it shows: the
    # bridge starts before the window is made.)
    for enabled, screen_reader, joins in [(False, False, False), (False, True, True)]:
        session.set_enabled(enabled, screen_reader)
        session.start_program(program)
        found = session.find_application("Kestavar", timeout=3)
        check((found is not None) == joins, "IsEnabled %s, ScreenReaderEnabled %s: the window "
              "is %son the accessibility bus" % (enabled, screen_reader, "" if joins else "not "))
        session.close_program(delete_window)

    session.set_enabled(True)
    session.listen(["object:state-changed:focused", "object:announcement",
                    "object:state-changed:showing", "object:property-change:accessible-value"])
    app = session.start_program(program)
    found = session.find_application("Kestavar", timeout=60)
    check(found is not None, "the application Kestavar is on the accessibility bus")
    if found is None:
        session.close_program(delete_window)
        sys.exit(check.summary("AT-SPI"))

    frame = found.getChildAtIndex(0)
    check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Kestavar",
          "its window is a frame named Kestavar (%s, %r)" % (frame.getRoleName(), frame.name))
    children = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
    by_role = {c.getRole(): c for c in children}
    slider = by_role.get(pyatspi.ROLE_SLIDER)
    world = next((c for c in children if c.name == "World map"), None)
    check(slider is not None and slider.name == "Phase", "the frame holds a slider named Phase")
    check(world is not None, "the frame holds an element named World map")

    value = slider.queryValue()
    check((value.minimumValue, value.maximumValue, value.minimumIncrement) == (0, 280, 1),
          "the slider's range is the scroll bar's: 0 to 280 by 1 (%s to %s by %s)"
          % (value.minimumValue, value.maximumValue, value.minimumIncrement))
    start_value = int(value.currentValue)
    words = slider.getAttributes()
    valuetext = next((a.split(":", 1)[1] for a in words if a.startswith("valuetext:")), "")
    check(re.fullmatch(r"(Waxing|Waning), \d+ % illuminated", valuetext) is not None,
          "the slider's value in words: %r" % valuetext)
    states = slider.getState()
    check(states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_FOCUSED),
          "the slider takes the focus and has it at start")
    check(world.getState().contains(pyatspi.STATE_FOCUSABLE), "the World map takes the focus")
    description = world.description
    check(description.startswith("Equator, 0° east. ") and "arrow keys" in description,
          "the World map's description is its point, then its keys: %r" % description)

    # Setting the value through AT-SPI does what the keys do.
    session.take_events()
    value.currentValue = start_value + 5
    want = session.snapshot(snapshot_tool, out_dir, "set_value", ["Right"] * 5)
    count = session.wait_for_window(want, os.path.join(out_dir, "set_value.png"))
    check(count == 0, "after setting the slider to %d through AT-SPI the window is the snapshot "
          "of five Right keys (%s pixels differ)" % (start_value + 5, count))
    check(int(value.currentValue) == start_value + 5, "the slider's value reads %d"
          % value.currentValue)
    said = session.announcements(settle=2.0)
    now_words = next((a.split(":", 1)[1] for a in slider.getAttributes()
                      if a.startswith("valuetext:")), "")
    check(said == [now_words], "the new phase is announced once: %r" % said)

    # The focus, as the keys move it.
    for keys, name in [(["Tab"], "World map"), (["Shift+Tab"], "Phase"), (["Tab"], "World map"),
                       (["Escape"], "Phase")]:
        session.take_events()
        session.keys(keys)
        got = session.focus_events(timeout=5)
        check(got and got[-1] == name, "%s: a focus event says %s has the focus (%s)"
              % ("+".join(keys), name, got))

    # A run of phase changes is announced once, when it pauses.
    session.take_events()
    session.keys(["Right"] * 4)
    said = session.announcements(settle=2.0)
    now_words = next((a.split(":", 1)[1] for a in slider.getAttributes()
                      if a.startswith("valuetext:")), "")
    check(said == [now_words], "four Right keys: the phase is announced once, as %r (%r)"
          % (now_words, said))
    check(session.showing_notices() == said,
          "the same words appear in a notification (%r)" % session.showing_notices())

    # A run of moves on the map, then a press.
    session.keys(["Tab"])
    session.take_events()
    session.keys(["Up"] * 6)
    said = session.announcements(settle=2.0)
    check(said == ["6° north, 0° east"], "six Up keys on the map: the point is announced once (%r)"
          % said)
    check(world.description.startswith("6° north, 0° east. "),
          "the World map's description follows the point: %r" % world.description)
    session.take_events()
    session.keys(["Return"])
    said = session.announcements(settle=2.0)
    check(len(said) == 1 and re.fullmatch(r"6° north: (\w+ [\d.]+°, ){11}\w+ [\d.]+°", said[0])
          is not None, "Return on the map: the latitude and twelve months are announced (%r)"
          % said)

    want = session.snapshot(snapshot_tool, out_dir, "keys",
                            ["Right"] * 5 + ["Tab", "Shift+Tab", "Tab", "Escape"] + ["Right"] * 4
                            + ["Tab"] + ["Up"] * 6 + ["Return"])
    count = session.wait_for_window(want, os.path.join(out_dir, "keys.png"))
    check(count == 0, "after it all the window is the snapshot of the same keys (%s pixels differ)"
          % count)
    status = session.close_program(delete_window)
    check(status == 0, "the window closes with status %s" % status)

sys.exit(check.summary("AT-SPI"))
