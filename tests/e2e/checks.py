"""What every end-to-end script reports: one line per check, "ok: ..." or
"FAIL: ...", and at the end how many failed, as the script's exit status.
Also how the scripts wait for a window to appear (find_window)."""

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


def find_window(env, name="^Kestavar$", timeout=60):
    """The id of the first visible window whose name matches, once there is
    one; RuntimeError after `timeout` seconds without. xdotool's own wait
    (search --sync) ends the search with an X error (BadWindow) when some
    other window goes away while it looks, as Wine's do while it starts: a
    search that fails is simply made again, until the time is up."""
    deadline = time.monotonic() + timeout
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=env,
                               capture_output=True, text=True)
        ids = found.stdout.split()
        if found.returncode == 0 and ids:
            return ids[0]
        if time.monotonic() >= deadline:
            raise RuntimeError("no visible window named %s after %d s%s" % (
                name, timeout, " (xdotool: %s)" % found.stderr.strip() if found.stderr.strip() else ""))
        time.sleep(0.1)
