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

Each program is started only once the one before it has exited and its
windows are gone from the screen, and every wait has a bound: a program that
shows no frame is reported (how it ended, what it said, the windows on the
screen) and the run goes on with the next.

usage: startup_wine.py KESTAVAR.EXE LINUX-PROGRAM WORK-DIR [RUNS]
"""

import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageGrab

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from checks import popen_xvfb  # noqa: E402

exe, linux_program, work = sys.argv[1:4]
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
snapshot_tool = os.path.join(os.path.dirname(linux_program), "kestavar-snapshot")
bare_window = os.path.join(os.path.dirname(linux_program), "..", "bench", "bare_window")
BARE_COLOUR = (0x20, 0x60, 0xA0)
# Goals: the Linux window's start against the bare window, and its memory.
START_GOAL, RSS_GOAL_MB = 0.6, 24.0
IDLE_SECONDS = 1.0
# How long a program has to show its frame, to close, and to take its windows away.
FRAME_SECONDS, CLOSE_SECONDS, GONE_SECONDS = 60, 15, 10
os.makedirs(work, exist_ok=True)

env = dict(os.environ)
env.update({
    "WINEPREFIX": os.path.abspath(os.path.join(work, "prefix")),
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
})
env.pop("KESTAVAR_MONTH", None)

# The server is kept as it is when its last client leaves (popen_xvfb), as
# here after every xdotool call or screen grab made while no program is up:
# one that starts afresh refuses a program connecting meanwhile, the Linux
# window and the .exe under Wine then end and SDL's bare window goes on
# without a screen, and no frame ever comes.
read_fd, write_fd = os.pipe()
xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
display = ":" + os.read(read_fd, 64).decode().split()[0]
env["DISPLAY"] = display


def quiet(*args, timeout=60, extra_env=None):
    """Runs a command to its end, or kills it after `timeout` seconds (the
    return code is then None). Its output goes through a file, not a pipe: a
    server it leaves running (Wine's) would hold a pipe open for good."""
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        command = subprocess.Popen(list(args), env=dict(env, **(extra_env or {})),
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        try:
            returncode = command.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            command.kill()
            command.wait()
            returncode = None
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(args, returncode, out.read(), err.read())


def stop_wine():
    quiet("wineserver", "-k", timeout=30)
    quiet("wineserver", "-w", timeout=30)


def finish(code):
    stop_wine()
    xvfb.kill()
    xvfb.wait()
    sys.exit(code)


reference_path = os.path.join(work, "start.png")
if quiet(snapshot_tool, reference_path).returncode != 0:
    print("startup_wine: cannot render the start-up picture with " + snapshot_tool)
    finish(1)
reference = Image.open(reference_path).convert("RGB")

if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
    started = time.monotonic()
    quiet("wineboot", "--init", timeout=300)
    quiet("wineserver", "-w", timeout=120)
    print("Wine prefix made in %.1f s" % (time.monotonic() - started))


def visible_windows(name):
    found = quiet("xdotool", "search", "--onlyvisible", "--name", name, timeout=10)
    return found.stdout.split()


def windows_gone(name, seconds):
    """Whether no visible window called `name` is left, waiting up to `seconds`."""
    deadline = time.monotonic() + seconds
    while visible_windows(name):
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)
    return True


def screen_windows():
    """The mapped windows on the screen, one line each, for a report."""
    tree = quiet("xwininfo", "-root", "-tree", timeout=10).stdout.splitlines()
    return [line.strip() for line in tree if line.strip().startswith("0x")] or ["(none)"]


def first_frame_ms(command, close, extra_env=None, name="^Kestavar$", picture=None, rss=None):
    """Milliseconds from launch until the window called `name` shows `picture`
    (the start-up picture unless given); None, with a report on stderr, if it
    does not within FRAME_SECONDS. With `rss` a list, the program's resident
    KiB, read once it has been idle for a while after that frame, is appended
    to it. Returns once the program has exited and its window is gone."""
    picture = picture or reference
    if not windows_gone(name, GONE_SECONDS):
        print("startup_wine: a window called %s is still on the screen before %s starts"
              % (name, command[-1]), file=sys.stderr)
        return None
    quiet("xdotool", "mousemove", "0", "0", timeout=10)
    log = tempfile.TemporaryFile("w+")
    started = time.monotonic()
    app = subprocess.Popen(command, env=dict(env, **(extra_env or {})), stdin=subprocess.DEVNULL,
                           stdout=log, stderr=log)
    window = None
    box = None
    elapsed = None
    while time.monotonic() - started < FRAME_SECONDS and app.poll() is None:
        if window is None:
            found = visible_windows(name)
            if found:
                window = found[0]
                values = {}
                for line in quiet("xwininfo", "-id", window, timeout=10).stdout.splitlines():
                    key, _, value = line.strip().partition(":")
                    values[key] = value.strip()
                if "Absolute upper-left X" not in values:  # gone again meanwhile
                    window = None
                    continue
                x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
                box = (x, y, x + picture.width, y + picture.height)
            continue
        if ImageGrab.grab(bbox=box, xdisplay=display).convert("RGB") == picture:
            elapsed = (time.monotonic() - started) * 1000
            if rss is not None:
                time.sleep(IDLE_SECONDS)
                rss.append(resident_kib(app.pid))
            break
    if elapsed is None:
        log.seek(0)
        said = " | ".join(line.strip() for line in log.read().splitlines()[-5:] if line.strip())
        print("startup_wine: no frame from %s after %.1f s: %s, %s; it said: %s; on the screen: %s"
              % (command[-1], time.monotonic() - started,
                 "running" if app.poll() is None else "exited with %d" % app.returncode,
                 "window %s" % window if window else "no window called %s" % name,
                 said or "nothing", "; ".join(screen_windows())), file=sys.stderr)
    if app.poll() is None:
        close(app, window)
    try:
        app.wait(timeout=CLOSE_SECONDS)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()
    log.close()
    if not windows_gone(name, GONE_SECONDS):
        print("startup_wine: the window of %s stays on the screen after it has ended"
              % command[-1], file=sys.stderr)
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
        # Alt+F4 on the window, as a Windows user closes it. The window is
        # given the focus first: Wine takes keys only in a window that has it.
        quiet("xdotool", "mousemove", "--window", window, "400", "300", timeout=10)
        quiet("xdotool", "windowfocus", "--sync", window, timeout=10)
        quiet("xdotool", "key", "alt+F4", timeout=10)
    else:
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
    ready, _, _ = select.select([bus.stdout], [], [], CLOSE_SECONDS)
    address = bus.stdout.readline().strip() if ready else ""
    bus_env = {"DBUS_SESSION_BUS_ADDRESS": address}
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher"], env=dict(env, **bus_env),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if quiet("dbus-send", "--session", "--print-reply", "--reply-timeout=2000",
                 "--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                 "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:false",
                 timeout=5, extra_env=bus_env).returncode == 0:
            break
        time.sleep(0.1)
    return [launcher, bus], bus_env


def end(processes):
    for p in processes:
        p.terminate()
        try:
            p.wait(timeout=CLOSE_SECONDS)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


bus_processes = []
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
    end(bus_processes)
    bus_processes = []
    stop_wine()
    cold = first_frame_ms(["wine", exe], close_wine)
    # A server that stays up between the warm runs. `wineserver -p` only
    # starts one where none runs (the cold run's is still lingering), and
    # leaves it running in the background with the output it was given. One
    # start, not timed, then leaves each warm run what a second start finds.
    stop_wine()
    if quiet("wineserver", "-p", timeout=30).returncode != 0:
        print("startup_wine: the Wine server does not stay up", file=sys.stderr)
    first_frame_ms(["wine", exe], close_wine)
    warm = [first_frame_ms(["wine", exe], close_wine) for _ in range(runs)]
except BaseException:
    end(bus_processes)
    stop_wine()
    xvfb.kill()
    xvfb.wait()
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
