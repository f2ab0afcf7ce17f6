"""A desktop session for a screen reader's tests: a private X server, the
accessibility bus of Debian's at-spi2-core on the session bus the test runs
in (start the test under dbus-run-session), the program's window, and a
listener for its AT-SPI events through pyatspi."""

import os
import subprocess
import time

from PIL import Image

from checks import find_window, popen_xvfb

LIBEXEC = "/usr/libexec"


def differing(a, b):
    if a.size != b.size:
        return -1
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)


class ScreenReaderSession:
    def __init__(self, work):
        self.work = work
        self.env = dict(os.environ)
        self.env.pop("KESTAVAR_MONTH", None)
        self.env.pop("NO_AT_BRIDGE", None)
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        # GLib is built without frame pointers: its leaks are traced slowly but whole.
        self.env["LSAN_OPTIONS"] = "suppressions=" + suppressions
        self.env["ASAN_OPTIONS"] = "fast_unwind_on_malloc=0"
        self.processes = []
        self.app = None
        self.window = None
        self.events = []
        self.listening = False

    def __enter__(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise RuntimeError("run this test under dbus-run-session")
        read_fd, write_fd = os.pipe()
        xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 "1280x1024x24", "-nolisten", "tcp"], pass_fds=[write_fd],
                                stderr=subprocess.DEVNULL)
        os.close(write_fd)
        self.processes.append(xvfb)
        self.env["DISPLAY"] = ":" + os.read(read_fd, 64).decode().split()[0]
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        # The accessibility bus, and its registry, which the launcher starts.
        self.processes.append(subprocess.Popen(
            [os.path.join(LIBEXEC, "at-spi-bus-launcher"), "--launch-immediately"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for _ in range(100):
            if self._bus_call("org.freedesktop.DBus.Properties.Get", "string:org.a11y.Status",
                              "string:IsEnabled").returncode == 0:
                break
            time.sleep(0.1)
        return self

    def __exit__(self, *exc):
        if self.app and self.app.poll() is None:
            self.app.kill()
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
        return False

    def _bus_call(self, method, *args):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                               "/org/a11y/bus", method] + list(args), env=self.env,
                              capture_output=True, text=True)

    def set_enabled(self, on, screen_reader=False):
        """Turns assistive technology on or off, as a desktop's setting does,
        and says whether a screen reader runs, as one says at its start."""
        for name, value in [("IsEnabled", on), ("ScreenReaderEnabled", screen_reader)]:
            self._bus_call("org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                           "string:" + name, "variant:boolean:" + ("true" if value else "false"))

    def wait_for_listener(self, event, timeout):
        """Waits until someone on the accessibility bus listens for `event`
        (AT-SPI's name, "Object:StateChanged:Showing"): a screen reader is
        ready once it has registered its listeners."""
        address = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                                  "--dest=org.a11y.Bus", "/org/a11y/bus",
                                  "org.a11y.Bus.GetAddress"], env=self.env,
                                 capture_output=True, text=True).stdout.strip()
        deadline = time.time() + timeout
        while time.time() < deadline:
            listeners = subprocess.run(["dbus-send", "--bus=" + address, "--print-reply",
                                        "--dest=org.a11y.atspi.Registry",
                                        "/org/a11y/atspi/registry",
                                        "org.a11y.atspi.Registry.GetRegisteredEvents"],
                                       env=self.env, capture_output=True, text=True).stdout
            if '"%s"' % event in listeners:
                return True
            time.sleep(0.2)
        return False

    def run(self, *args):
        return subprocess.run(list(args), env=self.env, check=True, capture_output=True,
                              text=True)

    def start_program(self, program, args=()):
        self.run("xdotool", "mousemove", "0", "0")
        self.app = subprocess.Popen([program, *args], env=self.env, stdout=subprocess.DEVNULL,
                                    stderr=open(os.path.join(self.work, "program.err"), "a"))
        self.window = find_window(self.env, timeout=90)
        # The keyboard goes to the window (there is no window manager to give it).
        self.run("xdotool", "windowfocus", "--sync", self.window)
        return self.app

    def close_program(self, delete_window):
        subprocess.run([delete_window, self.window], env=self.env)
        try:
            status = self.app.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.app.kill()
            status = "killed"
        self.app = None
        return status

    def keys(self, keys):
        for k in keys:
            self.run("xdotool", "key", "--delay", "40", k.replace("Shift+", "shift+"))

    # ---- AT-SPI ----

    def find_application(self, name, timeout, with_window=True):
        import pyatspi
        deadline = time.time() + timeout
        while True:
            self.pump(0.1)
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is None or app.name != name:
                        continue
                    # The program started last, not one closed before it.
                    if with_window and (app.childCount == 0 or self.app is None
                                        or app.get_process_id() != self.app.pid):
                        continue
                    return app
                except Exception:
                    pass
            if time.time() > deadline:
                return None

    def listen(self, event_types):
        import pyatspi
        if not self.listening:
            pyatspi.Registry.registerEventListener(self._heard, *event_types)
            self.listening = True

    def _heard(self, event):
        try:
            source_name = event.source.name
            role = event.source.getRole()
        except Exception:
            source_name, role = None, None
        self.events.append((event.type, event.detail1, event.any_data, source_name, role))

    def pump(self, seconds):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        end = time.time() + seconds
        while time.time() < end:
            if not context.iteration(False):
                time.sleep(0.01)

    def take_events(self):
        self.pump(0.3)
        taken, self.events = self.events, []
        return taken

    def focus_events(self, timeout):
        """The names of the objects that said they took the focus: heard until
        one has said so (or for `timeout` s), and for half a second more, for
        any that follows it."""
        def taken():
            return [e[3] for e in self.events
                    if e[0].startswith("object:state-changed:focused") and e[1] == 1]
        end = time.time() + timeout
        while not taken() and time.time() < end:
            self.pump(0.05)
        self.pump(0.5)
        return taken()

    def announcements(self, settle):
        """The words of the AT-SPI announcements heard until none came for `settle` s."""
        end = time.time() + settle
        seen = 0
        while time.time() < end:
            self.pump(0.1)
            now = sum(1 for e in self.events if e[0].startswith("object:announcement"))
            if now != seen:
                seen = now
                end = time.time() + settle
        return [str(e[2]) for e in self.events if e[0].startswith("object:announcement")]

    def showing_notices(self):
        import pyatspi
        return [e[3] for e in self.events if e[0].startswith("object:state-changed:showing")
                and e[1] == 1 and e[4] == pyatspi.ROLE_NOTIFICATION]

    def snapshot(self, snapshot_tool, out_dir, name, keys):
        """What the snapshot tool renders after `keys`, saved as NAME_expected.png."""
        script = os.path.join(self.work, name + ".txt")
        with open(script, "w") as f:
            f.write("".join("key %s\n" % k for k in keys))
        path = os.path.join(out_dir, name + "_expected.png")
        subprocess.run([snapshot_tool, path, script],
                       env=dict(self.env, ASAN_OPTIONS="detect_leaks=0"), check=True)
        return Image.open(path).convert("RGB")

    def wait_for_window(self, want, path, timeout=20):
        deadline = time.time() + timeout
        while True:
            self.pump(0.2)
            self.run("import", "-window", self.window, path)
            count = differing(Image.open(path).convert("RGB"), want)
            if count == 0 or time.time() > deadline:
                return count
