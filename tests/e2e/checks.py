"""What every end-to-end script reports: one line per check, "ok: ..." or
"FAIL: ...", and at the end how many failed, as the script's exit status."""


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
