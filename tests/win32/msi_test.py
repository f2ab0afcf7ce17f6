#!/usr/bin/python3
"""The MSI a school's IT deploys, under Wine's own msiexec, in a scratch prefix.

- The package, read with msitools: 64-bit, per machine, the program's icon
  for Add or Remove Programs.
- `msiexec /i KESTAVAR.msi /qn` (silent) installs kestavar.exe, LICENSE.txt
  and NOTICES.txt into Program Files\\Kestavar, a Kestavar shortcut into the
  Start menu, and an entry with the icon in Add or Remove Programs.
- The shortcut starts the installed program, whose window equals the
  snapshot tool's start-up frame; closing it ends the program with status 0.
- `msiexec /x KESTAVAR.msi /qn` removes the program, its folder, the shortcut
  and the entry.
- A later version (the same program packaged as VERSION with its last number
  one higher) installed over it replaces it: one entry, the new version.

Wine 8 puts the shortcuts of a per-machine package into the user's Start
menu rather than the one all users share, where Windows puts them: either
counts as the Start menu here.

usage: msi_test.py KESTAVAR.msi KESTAVAR.exe VERSION SOURCE-DIR SNAPSHOT-TOOL DELETE-WINDOW-HELPER OUT-DIR
"""

import glob
import os
import subprocess
import sys
import tempfile
import time

from wine_session import Checks, Session, snapshot

msi, exe, version, source_dir, snapshot_tool, delete_window, out_dir = sys.argv[1:8]
check = Checks()
os.makedirs(out_dir, exist_ok=True)

# --- The package itself.
summary = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True).stdout
check("Template: x64;1033" in summary, "a 64-bit package")
properties = dict(line.split("\t", 1) for line in
                  subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True,
                                 text=True).stdout.splitlines()[3:] if "\t" in line)
check(properties.get("ALLUSERS") == "1", "installed per machine (ALLUSERS=1)")
check(properties.get("ARPPRODUCTICON") == "kestavar.ico" and properties.get("ProductVersion") == version,
      "version %s, with the program's icon for Add or Remove Programs" % version)

session = Session()
program_dir = session.drive_c("Program Files", "Kestavar")
UNINSTALL = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"


def msiexec(*args):
    """msiexec's status, once it and the Wine session it ran in have ended.
    (msiexec in a session where other programs have run takes several
    seconds longer than the whole session's end and a new one.)"""
    started = time.time()
    result = subprocess.run(["wine", "msiexec", *args, "/qn"], env=session.env, capture_output=True,
                            text=True, timeout=180)
    subprocess.run(["wineserver", "-w"], env=session.env, timeout=180)
    print("info: msiexec %s took %.1f s" % (" ".join(args[:1]), time.time() - started), flush=True)
    return result.returncode


def shortcuts():
    return sorted(glob.glob(session.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu",
                                            "Programs", "Kestavar.lnk")) +
                  glob.glob(session.drive_c("users", "*", "AppData", "Roaming", "Microsoft", "Windows",
                                            "Start Menu", "Programs", "Kestavar.lnk")))


def entries():
    """Add or Remove Programs' Kestavar entries, as their DisplayVersion."""
    return [values.get("DisplayVersion") for key, values in session.registry().items()
            if key.startswith(UNINSTALL) and values.get("DisplayName") == "Kestavar"]


try:
    # --- Install, silently.
    check(msiexec("/i", msi) == 0, "msiexec /i /qn succeeds")
    installed = sorted(os.listdir(program_dir)) if os.path.isdir(program_dir) else []
    check(installed == ["LICENSE.txt", "NOTICES.txt", "kestavar.exe"],
          "Program Files\\Kestavar holds the program, its licence and the notices: %s" % installed)
    check(os.path.isfile(os.path.join(program_dir, "kestavar.exe")) and
          open(os.path.join(program_dir, "kestavar.exe"), "rb").read() == open(exe, "rb").read(),
          "the installed kestavar.exe is the one built")
    links = shortcuts()
    check(len(links) == 1, "a Kestavar shortcut in the Start menu: %s"
          % [os.path.relpath(l, session.prefix) for l in links])
    check(entries() == [version], "Add or Remove Programs lists Kestavar %s" % version)
    icons = [values.get("ProductIcon", "") for key, values in session.registry().items()
             if key.startswith("Software\\Classes\\Installer\\Products\\")
             and values.get("ProductName") == "Kestavar"]
    icon = session.drive_c(*icons[0][3:].split("\\")) if icons else ""
    check(len(icons) == 1 and os.path.isfile(icon) and open(icon, "rb").read() ==
          open(os.path.join(source_dir, "assets", "desktop", "kestavar.ico"), "rb").read(),
          "with the program's icon: %s" % icons)

    # --- The shortcut starts the installed program.
    expected = snapshot(snapshot_tool, os.path.join(out_dir, "msi_expected.png"), [], session.env)
    app = subprocess.Popen(["wine", "start", "/unix", links[0] if links else "missing.lnk"],
                           env=session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = session.window()
    if check(window is not None, "the shortcut opens the Kestavar window"):
        command = open("/proc/%d/cmdline" % session.pid(window), "rb").read().decode(errors="replace")
        check("Program Files\\Kestavar\\kestavar.exe" in command,
              "the window is the installed program's: %s" % command.replace("\0", " ").strip())
        count = session.reaches(window, expected, os.path.join(out_dir, "msi_window.png"))
        check(count == 0, "its window equals the snapshot (%s pixels differ)" % count)
        pid = session.pid(window)
        subprocess.run([delete_window, window], env=session.env)
        deadline = time.time() + 30
        while os.path.exists("/proc/%d" % pid) and time.time() < deadline:
            time.sleep(0.1)
        check(not os.path.exists("/proc/%d" % pid), "closing the window ends it")
    app.wait(timeout=60)
    subprocess.run(["wineserver", "-w"], env=session.env, timeout=180)

    # --- Remove, silently.
    check(msiexec("/x", msi) == 0, "msiexec /x /qn succeeds")
    check(not os.path.exists(program_dir), "Program Files\\Kestavar is gone")
    check(shortcuts() == [], "the Start-menu shortcut is gone")
    check(entries() == [], "Add or Remove Programs no longer lists Kestavar")

    # --- A later version replaces this one.
    parts = version.split(".")
    later = ".".join(parts[:-1] + [str(int(parts[-1]) + 1)])
    later_msi = os.path.join(tempfile.mkdtemp(prefix="kestavar-msi-"), "kestavar-%s-x64.msi" % later)
    subprocess.run([os.path.join(source_dir, "packaging", "msi.py"), exe, source_dir, later, later_msi],
                   check=True)
    check(msiexec("/i", msi) == 0 and msiexec("/i", later_msi) == 0,
          "%s installs over %s" % (later, version))
    check(entries() == [later] and len(shortcuts()) == 1 and
          sorted(os.listdir(program_dir)) == ["LICENSE.txt", "NOTICES.txt", "kestavar.exe"],
          "it replaces it: one entry, %s (%s), one shortcut, one program" % (later, entries()))
finally:
    session.close()

sys.exit(check.summary("MSI"))
