#!/usr/bin/python3
"""The window's own menu as a Linux screen reader finds it, read with pyatspi:
the Menu key opens a menu (ROLE_MENU) in the frame with its items (a menu
item that opens the languages' submenu, a check menu item for full screen,
menu items for the keys and about), the first item says it has the focus,
Down moves the focus to the next item, Right opens the languages, a menu of
radio menu items with exactly one checked, and Escape twice closes it all:
the menu leaves the tree and the focus goes back to the slider.

usage: atspi_menu_test.py PROGRAM DELETE-WINDOW-HELPER OUT-DIR
"""

import os
import sys
import time

from checks import Checks
from screen_reader_session import ScreenReaderSession

program, delete_window, out_dir = sys.argv[1:4]
os.makedirs(out_dir, exist_ok=True)
check = Checks()


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def menus_in(frame):
    import pyatspi
    found = []

    def walk(node, depth):
        if depth > 4:
            return
        for c in children(node):
            if c is None:
                continue
            if c.getRole() == pyatspi.ROLE_MENU:
                found.append(c)
            walk(c, depth + 1)
    walk(frame, 0)
    return found


def wait_for(what, timeout=5):
    end = time.time() + timeout
    while True:
        session.pump(0.1)
        got = what()
        if got or time.time() > end:
            return got


with ScreenReaderSession(out_dir) as session:
    import pyatspi

    session.set_enabled(True)
    session.listen(["object:state-changed:focused", "object:children-changed"])
    session.start_program(program)
    app = session.find_application("Kestavar", timeout=60)
    check(app is not None, "the application Kestavar is on the accessibility bus")
    if app is None:
        sys.exit(check.summary("AT-SPI menu"))
    frame = app.getChildAtIndex(0)
    check(not menus_in(frame), "before the Menu key the frame holds no menu")

    session.take_events()
    session.keys(["Menu"])
    menus = wait_for(lambda: menus_in(frame))
    check(len(menus) == 1, "the Menu key: the frame holds one menu (%d)" % len(menus))
    if menus:
        items = children(menus[0])
        described = [(i.getRoleName(), i.name) for i in items]
        roles = [i.getRole() for i in items]
        names = [i.name for i in items]
        check(names[:1] == ["Language"] and "Full screen" in names and "Keys" in names
              and "About" in names, "its items: %s" % described)
        check(roles[0] == pyatspi.ROLE_MENU_ITEM or roles[0] == pyatspi.ROLE_MENU,
              "Language is a menu item that opens a submenu (%s)" % items[0].getRoleName())
        full = items[names.index("Full screen")] if "Full screen" in names else None
        check(full is not None and full.getRole() == pyatspi.ROLE_CHECK_MENU_ITEM
              and not full.getState().contains(pyatspi.STATE_CHECKED),
              "Full screen is a check menu item, not checked")
        check(all(i.getState().contains(pyatspi.STATE_FOCUSABLE) for i in items),
              "every item takes the focus")
        got = session.focus_events(timeout=5)
        check(got and got[-1] == "Language", "the first item says it has the focus (%s)" % got)

        session.take_events()
        session.keys(["Down"])
        got = session.focus_events(timeout=5)
        check(got and got[-1] == "Full screen", "Down: Full screen has the focus (%s)" % got)

        session.take_events()
        session.keys(["Up", "Right"])
        got = session.focus_events(timeout=5)
        menus = wait_for(lambda: [m for m in menus_in(frame) if m.childCount > 20])
        check(len(menus) == 1, "Right on Language: a menu of the languages opens")
        if menus:
            languages = children(menus[0])
            check(all(l.getRole() == pyatspi.ROLE_RADIO_MENU_ITEM for l in languages),
                  "each language is a radio menu item (%d)" % len(languages))
            checked = [l.name for l in languages if l.getState().contains(pyatspi.STATE_CHECKED)]
            check(len(checked) == 1, "one language is checked: %s" % checked)
            check("Deutsch" in [l.name for l in languages] and "العربية" in
                  [l.name for l in languages], "the languages are named in their own words")
            check(got and got[-1] == languages[0].name,
                  "the first language says it has the focus (%s)" % got)

        session.take_events()
        session.keys(["Escape", "Escape"])
        gone = wait_for(lambda: not menus_in(frame))
        check(gone, "Escape twice: the menu has left the tree")
        got = session.focus_events(timeout=5)
        check(got and got[-1] == "Phase", "and the slider has the focus again (%s)" % got)

    status = session.close_program(delete_window)
    check(status == 0, "the window closed with status %s" % status)

sys.exit(check.summary("AT-SPI menu"))
