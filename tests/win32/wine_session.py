"""What the tests that run the Windows program under Wine in a scratch prefix
share: a private X server, the prefix, the program's window and its pixels,
the snapshot tool's pictures, and the checks' tally (tests/e2e/checks.py)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from checks import Checks, find_window, popen_xvfb  # noqa: E402,F401  (the Windows tests take Checks from here)
import wine_prefix  # noqa: E402


class Session:
    """A private X server of `screen` pixels and a new Wine prefix, both gone
    with close(). `registry` lines (a .reg file's body) go into the prefix
    before anything runs in it."""

    def __init__(self, screen=(1280, 1024), registry=None):
        self.work = tempfile.mkdtemp(prefix="kestavar-wine-")
        self.prefix = os.path.join(self.work, "prefix")
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": self.prefix,
            "WINEDEBUG": "-all",
            # Never offer to download .NET or the HTML engine, and write no
            # menu entries for the installed program into this machine's desktop.
            "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe=",
            # The same month names and separator on both sides of a comparison.
            "LANG": "en_US.UTF-8",
            "LC_ALL": "en_US.UTF-8",
        })
        for name in ("KESTAVAR_MONTH", "KESTAVAR_SCALE"):
            self.env.pop(name, None)
        read_fd, write_fd = os.pipe()
        self.xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                "%dx%dx24" % screen, "-nolisten", "tcp"],
                               pass_fds=[write_fd], stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.env["DISPLAY"] = ":" + os.read(read_fd, 64).decode().split()[0]

        started = time.time()
        # A copy of the fixture's template, or set up here when there is none.
        wine_prefix.ready(self.prefix, self.env)
        if registry:
            path = os.path.join(self.work, "settings.reg")
            with open(path, "w") as f:
                f.write("REGEDIT4\n\n" + registry + "\n")
            subprocess.run(["wine", "regedit", "/S", path], env=self.env, timeout=120)
        self.prefix_seconds = time.time() - started
        print("info: scratch Wine prefix ready in %.1f s" % self.prefix_seconds, flush=True)
        # The pointer starts away from where the window opens, as the snapshot assumes.
        self.run("xdotool", "mousemove", "0", "0")

    def run(self, *args, **kw):
        return subprocess.run(list(args), env=self.env, check=True, capture_output=True, text=True, **kw)

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def registry(self, hive="system.reg"):
        """The prefix's registry as Wine last saved it (a session's end saves
        it): key -> {name: value}, string values unquoted, others as written."""
        keys, values = {}, None
        with open(os.path.join(self.prefix, hive), encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("["):
                    values = keys.setdefault(line[1:line.rindex("]")].replace("\\\\", "\\"), {})
                elif values is not None and line.startswith('"') and '"=' in line:
                    name, _, value = line[1:].partition('"=')
                    values[name] = value[1:-1].replace("\\\\", "\\") if value.startswith('"') else value
        return keys

    def window(self, name="^Kestavar$", timeout=60):
        """The first visible window of that name, once there, else None."""
        try:
            return find_window(self.env, name, timeout)
        except RuntimeError:
            return None

    def geometry(self, window):
        """(origin, size) of a window's X window: Wine leaves the caption and
        border to the window manager, so that is the client area."""
        values = {}
        for line in self.run("xwininfo", "-id", window).stdout.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return ((int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])),
                (int(values["Width"]), int(values["Height"])))

    def pid(self, window):
        return int(self.run("xprop", "-id", window, "_NET_WM_PID").stdout.split("=")[1])

    def capture(self, window, path):
        self.run("import", "-window", window, path)
        return Image.open(path).convert("RGB")

    def reaches(self, window, expected, path, seconds=15):
        """Captures the window until it shows `expected` (Wine repaints in its
        own time) or the time is up; the number of differing pixels, -1 for
        another size."""
        deadline = time.time() + seconds
        while True:
            count = differing(self.capture(window, path), expected)
            if count == 0 or time.time() > deadline:
                return count
            time.sleep(0.2)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        self.xvfb.kill()
        self.xvfb.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


def snapshot(tool, out_png, lines, env):
    """The snapshot tool's picture after `lines` of its script, as RGB."""
    script = out_png + ".script"
    with open(script, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    snapshot_env = dict(env)
    snapshot_env["ASAN_OPTIONS"] = "detect_leaks=0"
    subprocess.run([tool, out_png, script], env=snapshot_env, check=True, capture_output=True)
    return Image.open(out_png).convert("RGB")
