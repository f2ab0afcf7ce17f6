#!/usr/bin/python3
"""Start to first frame: the Linux window against a bare SDL2 window, and the
Windows program under Wine.

All run on one private X server, one after the other, in the same run; the
Linux window once without a session bus and once with one whose accessibility
service says no screen reader is on (the window asks it at start-up). The
clock starts when the program is launched and stops when the screen shows the
whole start-up picture (the same steps rendered without a screen by
kestavar-snapshot). Wine is timed cold (no Wine server running, as after a
reboot) and warm (its server already up, as for a second start). The bare
window (bench/bare_window.c, built beside the Linux program's benches) opens a
window of the same size and fills it with one colour: what any SDL2 program
takes to show a frame here. Also prints the Linux window's resident memory
once it has shown its first frame and is idle, and the size of the .exe.

usage: startup_wine.py KESTAVAR.EXE LINUX-PROGRAM WORK-DIR [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

from PIL import Image, ImageGrab

exe, linux_program, work = sys.argv[1:4]
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
snapshot_tool = os.path.join(os.path.dirname(linux_program), "kestavar-snapshot")
bare_window = os.path.join(os.path.dirname(linux_program), "..", "bench", "bare_window")
BARE_COLOUR = (0x20, 0x60, 0xA0)
# Goals: the Linux window's start against the bare window, and its memory.
START_GOAL, RSS_GOAL_MB = 0.6, 24.0
IDLE_SECONDS = 1.0
os.makedirs(work, exist_ok=True)

env = dict(os.environ)
env.update({
    "WINEPREFIX": os.path.abspath(os.path.join(work, "prefix")),
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
})
env.pop("KESTAVAR_MONTH", None)

read_fd, write_fd = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
display = ":" + os.read(read_fd, 64).decode().split()[0]
env["DISPLAY"] = display


def quiet(*args, **kw):
    return subprocess.run(list(args), env=env, capture_output=True, text=True, **kw)


def finish(code):
    quiet("wineserver", "-k")
    xvfb.kill()
    sys.exit(code)


reference_path = os.path.join(work, "start.png")
if quiet(snapshot_tool, reference_path).returncode != 0:
    print("startup_wine: cannot render the start-up picture with " + snapshot_tool)
    finish(1)
reference = Image.open(reference_path).convert("RGB")

if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
    started = time.monotonic()
    quiet("wineboot", "--init", timeout=300)
    quiet("wineserver", "-w", timeout=300)
    print("Wine prefix made in %.1f s" % (time.monotonic() - started))


def first_frame_ms(command, close, extra_env=None, name="^Kestavar$", picture=None, rss=None):
    """Milliseconds from launch until the window called `name` shows `picture`
    (the start-up picture unless given). With `rss` a list, the program's
    resident KiB, read once it has been idle for a while after that frame, is
    appended to it."""
    picture = picture or reference
    quiet("xdotool", "mousemove", "0", "0")
    started = time.monotonic()
    app = subprocess.Popen(command, env=dict(env, **(extra_env or {})), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    window = None
    box = None
    elapsed = None
    while time.monotonic() - started < 120 and app.poll() is None:
        if window is None:
            found = quiet("xdotool", "search", "--onlyvisible", "--name", name).stdout.split()
            if found:
                window = found[0]
                info = quiet("xwininfo", "-id", window).stdout
                values = {}
                for line in info.splitlines():
                    key, _, value = line.strip().partition(":")
                    values[key] = value.strip()
                x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
                box = (x, y, x + picture.width, y + picture.height)
            continue
        if ImageGrab.grab(bbox=box, xdisplay=display).convert("RGB") == picture:
            elapsed = (time.monotonic() - started) * 1000
            if rss is not None:
                time.sleep(IDLE_SECONDS)
                rss.append(resident_kib(app.pid))
            break
    close(app, window)
    try:
        app.wait(timeout=30)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()
    return elapsed


def resident_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def close_linux(app, window):
    app.terminate()  # SDL turns it into a request to quit


def close_wine(app, window):
    if window is not None:
        # Alt+F4 on the window, as a Windows user closes it.
        quiet("xdotool", "mousemove", "--window", window, "400", "300")
        quiet("xdotool", "key", "alt+F4")
    try:
        app.wait(timeout=10)
    except subprocess.TimeoutExpired:
        app.kill()


def summary(times):
    got = [t for t in times if t is not None]
    if not got:
        return "no frame"
    return "median %.0f ms (%s)" % (statistics.median(got),
                                     ", ".join("%.0f" % t if t is not None else "none"
                                               for t in times))


def desktop_bus():
    """A session bus with the accessibility service, as on a desktop with no
    screen reader: the Linux window asks it whether one is on, and it is not."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    bus_env = dict(env, DBUS_SESSION_BUS_ADDRESS=address)
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher"], env=bus_env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                           "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                           "string:org.a11y.Status", "string:IsEnabled",
                           "variant:boolean:false"], env=bus_env,
                          capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    return [bus, launcher], {"DBUS_SESSION_BUS_ADDRESS": address}


try:
    no_bus = {"DBUS_SESSION_BUS_ADDRESS": "", "XDG_RUNTIME_DIR": ""}
    bare_picture = Image.new("RGB", reference.size, BARE_COLOUR)
    linux, bare, rss = [], [], []
    for _ in range(runs):  # taking turns, so that both see the same machine
        linux.append(first_frame_ms([linux_program], close_linux, no_bus, rss=rss))
        bare.append(first_frame_ms([bare_window, str(reference.width), str(reference.height)],
                                   close_linux, no_bus, name="^Bare SDL window$",
                                   picture=bare_picture))
    bus_processes, bus_env = desktop_bus()
    linux_bus = [first_frame_ms([linux_program], close_linux, bus_env) for _ in range(runs)]
    for p in bus_processes:
        p.terminate()
    quiet("wineserver", "-k")
    quiet("wineserver", "-w")
    cold = first_frame_ms(["wine", exe], close_wine)
    quiet("wineserver", "-p")  # stays up between the warm runs
    warm = [first_frame_ms(["wine", exe], close_wine) for _ in range(runs)]
except BaseException:
    quiet("wineserver", "-k")
    xvfb.kill()
    raise

size = os.path.getsize(exe)
print("kestavar.exe: %d bytes (%.2f MB), stripped" % (size, size / 1e6))
print("start to first frame, Linux window:          " + summary(linux))
print("start to first frame, a bare SDL2 window:    " + summary(bare))
got_linux = [t for t in linux if t is not None]
got_bare = [t for t in bare if t is not None]
if got_linux and got_bare:
    ratio = statistics.median(got_linux) / statistics.median(got_bare)
    print("  the Linux window against the bare one:     %.2fx  (goal %.1fx: %s)"
          % (ratio, START_GOAL, "met" if ratio <= START_GOAL else "OVER"))
got_rss = [r for r in rss if r is not None]
if got_rss:
    mb = statistics.median(got_rss) / 1024
    print("idle resident memory, Linux window:          %.1f MB  (goal %.0f MB: %s)"
          % (mb, RSS_GOAL_MB, "met" if mb <= RSS_GOAL_MB else "OVER"))
print("  ... with a session bus, no screen reader:  " + summary(linux_bus))
print("start to first frame, Wine, server running:  " + summary(warm))
print("start to first frame, Wine, cold:            " +
      ("%.0f ms" % cold if cold is not None else "no frame"))
finish(0 if all(t is not None for t in linux + bare + linux_bus + warm) and cold is not None
       else 1)
