#!/usr/bin/python3
"""The .exe as Narrator and NVDA find it, through UI Automation under Wine.

Two programs run in a scratch prefix on a private X server:
- the .exe itself, which loads nothing of UI Automation until a client asks,
  read by a small UI Automation client (uia_client.exe)
  through Wine's node calls: the window "Kestavar", the slider "Phase", the
  "World map" with its point and keys as its help, and a polite live region
  that holds each announcement (a phase change, a run of moves, a press) in
  the words of the window's description; the focus follows Tab, Shift+Tab
  and Escape; after the keys the window is the snapshot of the same keys;
- the program with a probe of its providers inside (uia_probe.exe), for what
  Wine 8.0's client calls cannot reach: the slider's RangeValue and Value
  patterns (setting the value leaves the window as the snapshot of the same
  keys), the fragments' places on the screen, runtime ids, the focus set
  through the tree, and every provider answering "element not available",
  without a crash, once the window has closed.

usage: uia_test.py KESTAVAR.EXE UIA-CLIENT.EXE UIA-PROBE.EXE SNAPSHOT-TOOL DELETE-WINDOW-HELPER OUT-DIR
"""

import json
import os
import re
import subprocess
import sys
import time

from wine_session import Checks, Session, snapshot

exe, client, probe, snapshot_tool, delete_window, out_dir = sys.argv[1:7]
os.makedirs(out_dir, exist_ok=True)
check = Checks()

WINDOW, SLIDER, IMAGE, TEXT, MENU, MENU_ITEM = 50032, 50015, 50006, 50020, 50009, 50011  # control types
LIVE_POLITE = 1
NOT_AVAILABLE = "80040201"  # UIA_E_ELEMENTNOTAVAILABLE
PHASE_WORDS = r"(Waxing|Waning), \d+ % illuminated"
PROPERTY_NAMES = {30000: "RuntimeId", 30001: "BoundingRectangle", 30045: "Value.Value",
                  30046: "Value.IsReadOnly", 30047: "RangeValue.Value",
                  30048: "RangeValue.IsReadOnly", 30049: "RangeValue.Minimum",
                  30050: "RangeValue.Maximum", 30051: "RangeValue.LargeChange",
                  30052: "RangeValue.SmallChange"}


def expected(name, keys, env):
    return snapshot(snapshot_tool, os.path.join(out_dir, name + "_expected.png"),
                    ["key " + k for k in keys], env)


class Client:
    """The UI Automation client beside the window: it finds the tree once and
    reads it again on each request."""

    def __init__(self, session):
        self.process = subprocess.Popen(["wine", client, "serve"], env=session.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def tree(self):
        self.process.stdin.write("tree\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        while line and not line.startswith("{"):
            line = self.process.stdout.readline()
        return json.loads(line)

    def close(self):
        self.process.stdin.close()
        return self.process.wait(timeout=60)


def said_when_settled(reader, before, seconds=20):
    """The tree once its live region holds other words than `before` (the
    words of a run are said once it pauses), or as it is when the time is up."""
    deadline = time.time() + seconds
    while True:
        tree = reader.tree()
        if tree["children"][-1]["name"] != before or time.time() > deadline:
            return tree
        time.sleep(0.5)


def focused(tree):
    return [c["name"] for c in tree["children"] if c["focused"]]


session = Session()
try:
    # ---- The providers, called in the program as UI Automation calls them ----
    running = subprocess.Popen(["wine", probe], env=session.env, stdout=subprocess.PIPE, text=True)
    window = session.window()
    check(window is not None, "the probe's window opens")
    (left, top), (width, height) = session.geometry(window)
    steps = {}
    # The probe's steps come on a timer, the menu's last, 300 ms after the
    # set: the window is closed only once it has been read, or an idle
    # machine would match the picture below and close it before.
    while "menu" not in steps:
        line = running.stdout.readline()
        if not line:
            break
        if line.startswith("{"):
            step = json.loads(line)
            steps[step["step"]] = step
    read = steps.get("read", {})
    check(read.get("root") == "Kestavar", "the root is the window Kestavar (%r)" % read.get("root"))
    check(read.get("answers_sign_extended") is True and read.get("answers_zero_extended") is True,
          "WM_GETOBJECT is answered for the root id sign-extended (%s) and zero-extended (%s)"
          % (read.get("answers_sign_extended"), read.get("answers_zero_extended")))
    check(read.get("root_rect") == [left, top, width, height],
          "the root covers the window's client area on the screen (%s)" % read.get("root_rect"))
    children = read.get("children", [])
    check([c["name"] for c in children] == ["Phase", "World map", ""]
          and all(c["parent_is_root"] for c in children),
          "its children, in the Tab order, are Phase, World map and the announcements' region (%s)"
          % [c["name"] for c in children])
    check(read.get("last_child") == "" and read.get("before_first") is None,
          "the last child is the announcements' region, and nothing is before the first")
    for child in children[:2]:
        x, y, w, h = child["rect"]
        check(w > 0 and h > 0 and left <= x and x + w <= left + width and top <= y
              and y + h <= top + height, "%s lies within the window on the screen (%s)"
              % (child["name"], child["rect"]))
    ids = [tuple(c["runtime_id"]) for c in children]
    check(len(set(ids)) == len(ids) and all(i[0] == 3 for i in ids),
          "each fragment's runtime id is its own, appended to the window's (%s)" % ids)
    check(read.get("focus") == "Phase", "at start the focus is on Phase (%r)" % read.get("focus"))
    check(read.get("range", [None] * 3)[:3] == [0, 280, 1] and read.get("range_read_only") is False,
          "the RangeValue pattern has the scroll bar's range, 0 to 280 by 1, and can be set (%s)"
          % read.get("range"))
    check(read.get("beyond_maximum") == read.get("not_a_number") == "80070057",
          "a value beyond the maximum, or not a number, is refused as an invalid argument")
    check(re.fullmatch(PHASE_WORDS, read.get("value", "")) is not None
          and read.get("value_read_only") is True and read.get("set_words") == "80131509",
          "the Value pattern is the phase in words, read only: %r" % read.get("value"))
    check(read.get("at_map_middle") == "World map",
          "the element at the middle of the map is the World map")
    check(steps.get("focus", {}).get("focus") == "World map"
          and steps.get("set", {}).get("focus") == "Phase",
          "setting the focus through the tree moves the program's focus: World map, then Phase")
    start = read.get("range", [0] * 5)[4]
    done = steps.get("set", {})
    check(done.get("result") == "00000000" and done.get("range_value") == start + 5,
          "the slider set to %s through its RangeValue pattern reads %s"
          % (start + 5, done.get("range_value")))
    set_words = done.get("value", "")
    check(re.fullmatch(PHASE_WORDS, set_words) is not None, "and its words: %r" % set_words)
    # SetFocus on the map is Escape then Tab, on the slider Escape.
    want = expected("probe", ["Escape", "Tab", "Escape"] + ["Right"] * 5, session.env)
    count = session.reaches(window, want, os.path.join(out_dir, "probe.png"))
    check(count == 0, "the window is then the snapshot of Escape, Tab, Escape and five Right "
          "keys (%s pixels differ)" % count)
    subprocess.run([delete_window, window], env=session.env)
    for line in running.stdout:
        if line.startswith("{"):
            step = json.loads(line)
            steps[step["step"]] = step
    status = running.wait(timeout=60)
    # The window's menu, through the providers.
    menu = steps.get("menu", {})
    items = [tuple(i) for i in menu.get("items", [])]
    check(items[:1] == [("Language", MENU_ITEM)] and ("Full screen", MENU_ITEM) in items
          and items[-2:] == [("Keys", MENU_ITEM), ("About", MENU_ITEM)],
          "the open menu is a Menu among the root's children, its items MenuItems (%s)" % items)
    check(menu.get("item_parent_is_menu") is True and menu.get("focus") == "Language",
          "an item's parent is the Menu, and the focus is on Language (%r)" % menu.get("focus"))
    languages = menu.get("languages", [])
    check(menu.get("submenu_type") == MENU and len(languages) >= 31 and "Deutsch" in languages
          and menu.get("languages_focus") == languages[0],
          "Right: a Menu of %d languages under Language, the focus on the first (%r)"
          % (len(languages), menu.get("languages_focus")))
    check(menu.get("closed_menu") is False and menu.get("closed_focus") == "Phase",
          "closed: no Menu is left, and the focus is on Phase again (%r)" % menu.get("closed_focus"))
    gone = steps.get("gone", {})
    answers = {k: v for k, v in gone.items() if k not in ("step", "released")}
    check(len(answers) == 7 and set(answers.values()) == {NOT_AVAILABLE},
          "after the window closed, every provider still held answers that its element is not "
          "available (%s)" % answers)
    check(gone.get("released") is True and status == 0,
          "the last references go without a crash, and the program ends with status %s" % status)

    # ---- The .exe, read by a UI Automation client beside it ----
    running = subprocess.Popen(["wine", exe], env=session.env)
    window = session.window()
    session.run("xdotool", "windowfocus", "--sync", window)
    maps = "/proc/%d/maps" % session.pid(window)

    def loaded():
        with open(maps) as f:
            return "uiautomationcore.dll" in f.read().lower()

    check(not loaded(), "until a client asks, the .exe has not loaded uiautomationcore.dll")
    reader = Client(session)
    tree = reader.tree()
    check(loaded(), "once a client asks, it has")
    unread = ", ".join(PROPERTY_NAMES.get(i, str(i)) for i in tree["not_implemented"])
    print("info: Wine's UiaGetPropertyValue cannot read: %s" % (unread or "nothing"), flush=True)
    check(tree["name"] == "Kestavar" and tree["control_type"] == WINDOW,
          "the client finds the window Kestavar, a Window (%r, %s)"
          % (tree["name"], tree["control_type"]))
    kids = tree["children"]
    check([(c["name"], c["control_type"]) for c in kids]
          == [("Phase", SLIDER), ("World map", IMAGE), ("", TEXT)],
          "its children: the Slider Phase, the Image World map, the Text of the announcements (%s)"
          % [(c["name"], c["control_type"]) for c in kids])
    phase, world, notice = kids
    check(phase["focusable"] and world["focusable"] and not notice["focusable"],
          "Phase and World map take the keyboard focus; the announcements' region does not")
    check(world["help"].startswith("Equator, 0° east. ") and "arrow keys" in world["help"]
          and world["description"] == world["help"],
          "the World map's help text and description are its point, then its keys: %r"
          % world["help"])
    check(notice["live"] == LIVE_POLITE, "the announcements' region is a polite live region")
    check(focused(tree) == ["Phase"], "Phase has the keyboard focus (%s)" % focused(tree))

    keys = ["Right"] * 5
    session.run("xdotool", "key", "--delay", "40", *keys)
    tree = said_when_settled(reader, "")
    check(tree["children"][-1]["name"] == set_words,
          "five Right keys: the live region says %r, the words of the same value set through "
          "the pattern (%r)" % (tree["children"][-1]["name"], set_words))
    for key, name in [("Tab", "World map"), ("Shift+Tab", "Phase"), ("Tab", "World map"),
                      ("Escape", "Phase"), ("Tab", "World map")]:
        session.run("xdotool", "key", key)
        keys.append(key)
        deadline = time.time() + 15
        while focused(reader.tree()) != [name] and time.time() < deadline:
            time.sleep(0.3)
        now = focused(reader.tree())
        check(now == [name], "%s: the focus is on %s (%s)" % (key, name, now))
    session.run("xdotool", "key", "--delay", "40", *(["Up"] * 6))
    keys += ["Up"] * 6
    tree = said_when_settled(reader, set_words)
    check(tree["children"][-1]["name"] == "6° north, 0° east",
          "six Up keys on the map: the live region says the point (%r)"
          % tree["children"][-1]["name"])
    check(tree["children"][1]["help"].startswith("6° north, 0° east. "),
          "and the World map's help follows it: %r" % tree["children"][1]["help"])
    session.run("xdotool", "key", "Return")
    keys.append("Return")
    tree = said_when_settled(reader, "6° north, 0° east")
    said = tree["children"][-1]["name"]
    check(re.fullmatch(r"6° north: (\w+ [\d.]+°, ){11}\w+ [\d.]+°", said) is not None,
          "Return on the map: the live region says the latitude and the twelve months (%r)" % said)
    want = expected("client", keys, session.env)
    count = session.reaches(window, want, os.path.join(out_dir, "client.png"))
    check(count == 0, "after it all the window is the snapshot of the same keys (%s pixels differ)"
          % count)
    check(reader.close() == 0, "every call of the client succeeded")
    subprocess.run([delete_window, window], env=session.env)
    status = running.wait(timeout=60)
    check(status == 0, "the .exe closes with status %s" % status)
finally:
    session.close()

sys.exit(check.summary("UI Automation"))
