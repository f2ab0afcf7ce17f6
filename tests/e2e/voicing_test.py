#!/usr/bin/python3
"""Voicing in the real window: what it says through speech-dispatcher.

Runs under its own session bus (dbus-run-session) with a private X server and
a speech-dispatcher of its own (its own socket and configuration), whose only
output module is speech-dispatcher's generic one running a command that
writes what it is given to a file: "start LANGUAGE TEXT" as it begins, and,
a second later, "done" if it was not cut off meanwhile (the module runs one
utterance at a time: one not cut off would finish before the next starts,
and write its "done" first). No sound card
is needed (libao is the audio method, and nothing is played).

For English (the original words) and Russian (--language=ru):
- off (the default), the window maps no speech library, and says nothing;
- F8: it says what has the focus, with its words, in the chosen language;
- Tab at once: the map's name, point and keys, which cut off the slider's;
- twenty quick Up keys: the point once, when they pause;
- Return: the twelve months;
- F8 again: nothing more is said.
And while a screen reader says it runs, Voicing says nothing.

usage: voicing_test.py PROGRAM DELETE-WINDOW-HELPER OUT-DIR
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from checks import Checks, find_window, popen_xvfb

program, delete_window, out_dir = sys.argv[1:4]
os.makedirs(out_dir, exist_ok=True)
check = Checks()
work = tempfile.mkdtemp()
said = os.path.join(work, "said.txt")

if shutil.which("speech-dispatcher") is None or \
        not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_generic"):
    print("speech-dispatcher and its generic module are needed (scripts/setup.sh)")
    sys.exit(1)

conf = os.path.join(work, "conf")
os.makedirs(os.path.join(conf, "modules"))
with open(os.path.join(conf, "speechd.conf"), "w") as f:
    f.write('AudioOutputMethod "libao"\n'
            'AddModule "generic" "sd_generic" "generic.conf"\n'
            'DefaultModule generic\n'
            'DefaultLanguage "en"\n')
with open(os.path.join(conf, "modules", "generic.conf"), "w") as f:
    # The module cuts its text at these characters, and runs the command once
    # for each piece: none of them is in the window's words.
    f.write('GenericExecuteSynth "echo start $LANGUAGE \\\'$DATA\\\' >> %s; sleep 1; '
            'echo done >> %s"\n' % (said, said))
    f.write('GenericDelimiters "~"\n')
    f.write('GenericMaxChunkLength 100000\n')
    for lang in ("en", "ru"):
        f.write('GenericLanguage "%s" "%s" "utf-8"\n' % (lang, lang))
        f.write('AddVoice "%s" "MALE1" "%s"\n' % (lang, lang))

socket = os.path.join(work, "speechd.sock")
env = dict(os.environ)
env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
env["XDG_CONFIG_HOME"] = os.path.join(work, "config")  # no remembered language
env["ASAN_OPTIONS"] = "detect_leaks=0"  # speech-dispatcher's client keeps its own
env.pop("KESTAVAR_MONTH", None)
processes = []


def stop_all():
    for p in reversed(processes):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


def lines():
    if not os.path.exists(said):
        return []
    with open(said, encoding="utf-8", errors="replace") as f:
        return [l.rstrip("\n") for l in f]


def quiet_for(seconds, timeout=20):
    """Waits until the file has not grown for `seconds`."""
    end = time.time() + timeout
    seen, since = len(lines()), time.time()
    while time.time() < end:
        time.sleep(0.1)
        now = len(lines())
        if now != seen:
            seen, since = now, time.time()
        elif time.time() - since >= seconds:
            return


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40"] + list(names), env=env, check=True)


def maps_speech(pid):
    with open("/proc/%d/maps" % pid) as f:
        return any("libspeechd" in line for line in f)


try:
    read_fd, write_fd = os.pipe()
    xvfb = popen_xvfb(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    processes.append(xvfb)
    env["DISPLAY"] = ":" + os.read(read_fd, 64).decode().split()[0]
    server = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket",
                               "-S", socket, "-C", conf, "-L", work,
                               # a pid file of its own: by default a second server,
                               # for another test, finds the first one's and stops
                               "-P", os.path.join(work, "speechd.pid")], env=env,
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(out_dir,
                                                                                  "speechd.err"), "w"))
    processes.append(server)
    for _ in range(100):
        if os.path.exists(socket):
            break
        time.sleep(0.1)
    check(os.path.exists(socket), "speech-dispatcher listens on its own socket")

    for language, args in [("en", []), ("ru", ["--language=ru"])]:
        if os.path.exists(said):
            os.remove(said)
        subprocess.run(["xdotool", "mousemove", "0", "0"], env=env)
        app = subprocess.Popen([program] + args, env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(out_dir, "program-%s.err" % language), "w"))
        processes.append(app)
        window = find_window(env, timeout=60, program=app)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
        time.sleep(0.5)

        # Off: no speech library, nothing said.
        keys("Tab", "Up", "Return", "Escape")
        quiet_for(1.5)
        check(not maps_speech(app.pid), "%s, off: the window maps no speech library" % language)
        check(lines() == [], "%s, off: nothing is said (%r)" % (language, lines()))

        # On: the focus, then at once the map's, which cuts the slider's off.
        keys("F8")
        time.sleep(0.2)
        keys("Tab")
        quiet_for(1.5)
        first = lines()
        print("info: %s, F8 and Tab: %r" % (language, first))
        check(maps_speech(app.pid), "%s, on: the window has opened libspeechd" % language)
        starts = [l for l in first if l.startswith("start ")]
        dones = [l for l in first if l.startswith("done ")]
        check(len(starts) == 2 and all(l.split(" ")[1] == language for l in starts),
              "%s: F8 says the slider, Tab then the map, both in %s (%r)" % (language, language,
                                                                             starts))
        check(len(starts) == 2 and first == starts + ["done"],
              "%s: the map's words cut off the slider's, and are said to their end (%r)"
              % (language, first))

        # A run of keys is said once it pauses, the press at once.
        os.remove(said)
        keys(*(["Up"] * 20))
        quiet_for(1.5)
        point = [l for l in lines() if l.startswith("start ")]
        print("info: %s, 20 Up keys: %r" % (language, point))
        check(len(point) == 1 and point[0].split(" ")[1] == language,
              "%s: twenty quick Up keys: the point is said once, in %s (%r)" % (language, language,
                                                                                point))
        os.remove(said)
        keys("Return")
        quiet_for(1.5)
        months = [l for l in lines() if l.startswith("start ")]
        print("info: %s, Return: %r" % (language, months))
        check(len(months) == 1 and months[0].split(" ")[1] == language
              and len(re.findall(r"\d+(?:[.,]\d+)?°", months[0])) >= 12,
              "%s: Return: the twelve months are said, in %s (%r)" % (language, language, months))

        # Off again: nothing more.
        keys("F8")
        quiet_for(1.5)
        os.remove(said)
        keys("Down", "Return")
        quiet_for(2.0)
        check(lines() == [], "%s: F8 again: nothing more is said (%r)" % (language, lines()))

        subprocess.run([delete_window, window], env=env)
        try:
            status = app.wait(timeout=30)
        except subprocess.TimeoutExpired:
            app.kill()
            status = "killed"
        check(status == 0, "%s: the window closes with status %s" % (language, status))

    # A screen reader says it runs (the accessibility bus's ScreenReaderEnabled,
    # as Orca sets it): Voicing keeps quiet, switched on or not.
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(launcher)

    def a11y(*args):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                               "/org/a11y/bus"] + list(args), env=env, capture_output=True)

    for _ in range(100):
        if a11y("org.freedesktop.DBus.Properties.Get", "string:org.a11y.Status",
                "string:IsEnabled").returncode == 0:
            break
        time.sleep(0.1)
    a11y("org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
         "string:ScreenReaderEnabled", "variant:boolean:true")
    if os.path.exists(said):
        os.remove(said)
    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                           stderr=open(os.path.join(out_dir, "program-reader.err"), "w"))
    processes.append(app)
    window = find_window(env, timeout=60, program=app)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
    time.sleep(0.5)
    keys("F8")
    time.sleep(0.2)
    keys("Tab", "Up", "Return")
    quiet_for(2.0)
    check(lines() == [], "a screen reader runs: F8, Tab, Up, Return: Voicing says nothing (%r)"
          % lines())
    subprocess.run([delete_window, window], env=env)
    try:
        app.wait(timeout=30)
    except subprocess.TimeoutExpired:
        app.kill()
finally:
    stop_all()

sys.exit(check.summary("Voicing"))
