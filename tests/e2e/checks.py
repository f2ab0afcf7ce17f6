"""What every end-to-end script reports: one line per check, "ok: ..." or
"FAIL: ...", and at the end how many failed, as the script's exit status.
Also how the scripts wait for a window to appear (find_window)."""

import fcntl
import os
import shutil
import subprocess
import time


class Checks:
    def __init__(self):
        self.failures = 0

    def __call__(self, ok, what):
        print(("ok: " if ok else "FAIL: ") + what, flush=True)
        if not ok:
            self.failures += 1
        return ok

    def summary(self, what):
        print("%d check(s) failed" % self.failures if self.failures else "all %s checks passed" % what)
        return 1 if self.failures else 0


def find_window(env, name="^Kestavar$", timeout=60, program=None):
    """The id of the first visible window whose name matches, once there is
    one; RuntimeError after `timeout` seconds without. xdotool's own wait
    (search --sync) ends the search with an X error (BadWindow) when some
    other window goes away while it looks, as Wine's do while it starts: a
    search that fails is simply made again, until the time is up.

    With `program` (its Popen), a program that has stopped ends the wait at
    once, and the error says how it stopped, or, when it still runs, which
    windows the display has: what is needed to tell a crash from a hang from a
    window that is there but hidden or named otherwise."""
    deadline = time.monotonic() + timeout
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=env,
                               capture_output=True, text=True)
        ids = found.stdout.split()
        if found.returncode == 0 and ids:
            return ids[0]
        stopped = program is not None and program.poll() is not None
        if stopped or time.monotonic() >= deadline:
            why = "no visible window named %s %s" % (
                name, "before the program stopped" if stopped else "after %d s" % timeout)
            if found.stderr.strip():
                why += " (xdotool: %s)" % found.stderr.strip()
            if stopped:
                why += "; the program stopped with status %d" % program.returncode
            elif program is not None:
                why += ("; the program is still running; the display's windows:\n" + windows_on(env) +
                        "\n" + stacks_of(program.pid))
            raise RuntimeError(why)
        time.sleep(0.1)


def windows_on(env):
    """The display's window tree (xwininfo -root -tree), for a failure report."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True, text=True)
    return (tree.stdout + tree.stderr).strip()


def stacks_of(pid):
    """Where each thread of a running process is (gdb's backtraces), for a
    failure report; "" where gdb is not installed."""
    if not shutil.which("gdb"):
        return ""
    try:
        traced = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "thread apply all bt 30"],
                                capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return "(gdb did not answer within 60 s)"
    return "its threads:\n" + "\n".join(
        line for line in traced.stdout.splitlines() if line.startswith(("#", "Thread")))


def tail(path, lines=20):
    """The last lines of a file, for a failure report ("" when it is missing)."""
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


# Xvfb takes a free display number by a lock file of its own, and takes over
# one whose server has gone (a test that kills its server leaves its lock
# behind). Two servers starting at once may both take over the same stale
# lock, and then one test's program talks to the other test's server, and
# loses it when that test ends ("none could be opened"). The tests start their
# servers one at a time, each until it has said its display number.
XVFB_START_LOCK = "/tmp/kestavar-xvfb-start.lock"

# An X server resets when its last client goes, and drops a client that
# connects while it does: XOpenDisplay fails ("none could be opened"). The
# tests' own xdotool runs come and go while the program starts, and SDL opens
# the display once to see that it can, closes it, and opens it again, so the
# program lost that race now and then. Two loops of open-and-close against one
# Xvfb: 135 failed opens in 2000 with resets, none with -noreset.
NO_RESET = "-noreset"


def popen_xvfb(args, pass_fds=(), **kw):
    """subprocess.Popen(args, ...) for an `Xvfb -displayfd FD ...` command:
    started while no other test's server is starting, and never reset (see
    NO_RESET). The display number arrives on FD as Xvfb would write it."""
    if NO_RESET not in args:
        args = list(args) + [NO_RESET]
    at = args.index("-displayfd") + 1
    caller_fd = int(args[at])
    read_fd, write_fd = os.pipe()
    with open(XVFB_START_LOCK, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            server = subprocess.Popen(args[:at] + [str(write_fd)] + args[at + 1:],
                                      pass_fds=[write_fd], **kw)
            os.close(write_fd)
            number = b""
            while not number.endswith(b"\n"):
                chunk = os.read(read_fd, 64)
                if not chunk:
                    break
                number += chunk
        finally:
            # read_fd stays open: Xvfb writes its number again each time it
            # resets, which must not find the pipe closed.
            fcntl.flock(lock, fcntl.LOCK_UN)
    os.write(caller_fd, number)
    return server
