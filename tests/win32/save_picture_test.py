#!/usr/bin/python3
"""Save picture in the .exe under Wine, for users whose names Windows' ANSI
code page cannot spell: Wine names the profile folder after the user
(C:\\users\\NAME), so a user "Иван" or "学生" has a Pictures folder whose path
only UTF-16 holds. For each user the window's menu (Shift+F10, Down, Down,
Return: Save picture) writes "Kestavar phase 29.png" into that user's
Pictures folder, the window's 965 x 611 pixels, and nothing anywhere else
in the profile.

usage: save_picture_test.py EXE DELETE-WINDOW-HELPER OUT-DIR
"""

import glob
import os
import subprocess
import sys
import time

from PIL import Image

from wine_session import Checks, Session

exe, delete_window, out_dir = sys.argv[1:4]
os.makedirs(out_dir, exist_ok=True)
check = Checks()

USERS = ["pupil", "Иван", "学生"]

session = Session()
wanted = set()  # the pictures saved so far, each in its user's own folder
try:
    for user in USERS:
        env = dict(session.env, USER=user, LOGNAME=user)
        pictures = session.drive_c("users", user, "Pictures")
        os.makedirs(pictures, exist_ok=True)
        app = subprocess.Popen(["wine", exe], env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(out_dir, "exe.err"), "a"))
        window = session.window()
        if not check(window is not None, "%s: the window opens" % user):
            app.kill()
            continue
        session.run("xdotool", "windowfocus", "--sync", window)
        time.sleep(1.0)
        session.run("xdotool", "key", "--delay", "200", "shift+F10", "Down", "Down", "Return")
        saved = os.path.join(pictures, "Kestavar phase 29.png")
        wanted.add(os.path.abspath(saved))
        for _ in range(50):
            if os.path.exists(saved):
                break
            time.sleep(0.2)
        time.sleep(0.5)
        ok = check(os.path.exists(saved),
                   "%s: Save picture writes C:\\users\\%s\\Pictures\\Kestavar phase 29.png" % (user, user))
        if ok:
            size = Image.open(saved).size
            check(size == (965, 611), "%s: it is the window's 965 x 611 pixels (%d x %d)" % (user, *size))
        others = [p for p in glob.glob(session.drive_c("users", "**", "Kestavar phase*"), recursive=True)
                  if os.path.abspath(p) not in wanted]
        check(not others, "%s: no picture anywhere else in the profiles %s" % (user, others))
        session.capture(window, os.path.join(out_dir, "note-%d.png" % USERS.index(user)))
        subprocess.run([delete_window, window], env=env)
        try:
            app.wait(timeout=60)
        except subprocess.TimeoutExpired:
            app.kill()
        subprocess.run(["wineserver", "-w"], env=env, timeout=60)
finally:
    session.close()
sys.exit(check.summary("Save picture under Wine"))
