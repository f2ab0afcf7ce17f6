#!/usr/bin/python3
"""What Orca, Debian's screen reader, says for the real window.

Runs inside its own session bus (run it under dbus-run-session) with the
accessibility bus of at-spi2-core and a private X server. Orca runs with its
speech written to its debug file (no sound card is needed: Orca logs every
utterance before it hands it to a speech server). The keys change the phase,
move the point on the map and press there; Orca must say each of the three
announcements once, in the words the window gives its screen readers.

With a LANGUAGE (a tag, as --language= takes it) the window speaks that
language: Orca must say the same announcements, now in its words (Russian:
Cyrillic only, no English word of the default ones). What Orca's debug output
says of each utterance's language is printed: Orca 43 takes a voice's
language only from text attributes, never from the object's locale that
AT-SPI hands it (design.md), so it says language='None' for announcements.

usage: orca_test.py PROGRAM DELETE-WINDOW-HELPER OUT-DIR [LANGUAGE]
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from checks import Checks
from screen_reader_session import ScreenReaderSession

program, delete_window, out_dir = sys.argv[1:4]
language = sys.argv[4] if len(sys.argv) > 4 else None
os.makedirs(out_dir, exist_ok=True)
check = Checks()
work = tempfile.mkdtemp()
log = os.path.join(out_dir, "orca-debug.out")


def spoken():
    """Every utterance in Orca's debug file, in order."""
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8", errors="replace") as f:
        # SPEECH OUTPUT: 'the words'{'established': False}, or with a voice after it
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?:\{|\s|$)", f.read(), re.M)


def wait_for_speech(pattern, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if said_once(pattern, spoken()):
            return True
        time.sleep(0.2)
    return False


def said_once(pattern, utterances):
    return [u for u in utterances if re.fullmatch(pattern, u)]


with ScreenReaderSession(work) as session:
    if os.path.exists(log):
        os.remove(log)
    here = os.path.dirname(os.path.abspath(__file__))
    orca = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "orca_line_buffered.py"),
                             "--replace", "-u", os.path.join(work, "orca"),
                             "--debug-file", log], env=session.env, stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(out_dir, "orca.err"), "w"))
    session.processes.append(orca)
    check(session.find_application("orca", timeout=60, with_window=False) is not None,
          "Orca is running")
    check(session.wait_for_listener("Object:StateChanged:Showing", timeout=60),
          "Orca listens for notifications that appear")
    # Orca turns assistive technology on; the window sees that when it starts.
    session.listen(["object:announcement"])
    app = session.start_program(program, ["--language=" + language] if language else [])
    found = session.find_application("Kestavar", timeout=60)
    check(found is not None, "the window is on the accessibility bus while Orca runs")
    slider = found.getChildAtIndex(0).getChildAtIndex(0) if found else None
    # The language a reader is told for the window's words: AT-SPI's object locale.
    locale = slider.get_object_locale() if slider is not None else None
    session.take_events()

    # Each step waits for the window's own announcement, then for Orca to say
    # it (Orca reads the events after the window sends them).
    def heard(words):
        return len(words) == 1 and wait_for_speech(r"notification " + re.escape(words[0]) + r"\.?")

    session.keys(["Right"] * 3)
    phase = session.announcements(settle=2.0)
    heard(phase)
    session.keys(["Tab"])
    session.keys(["Up"] * 4)
    point = session.announcements(settle=2.0)[len(phase):]
    heard(point)
    session.keys(["Return"])
    months = session.announcements(settle=2.0)[len(phase) + len(point):]
    heard(months)
    status = session.close_program(delete_window)
    check(status == 0, "the window closes with status %s" % status)
    orca.terminate()
    try:
        orca.wait(timeout=30)
    except subprocess.TimeoutExpired:
        orca.kill()

utterances = spoken()
for utterance in utterances:
    print("info: Orca said: %r" % utterance)
if os.path.exists(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in sorted(set(re.findall(r"language='[^']*'", f.read())))[:10]:
            print("info: Orca's debug output names %s" % line)
for what, words in [("three Right keys", phase), ("four Up keys on the map", point),
                    ("Return on the map", months)]:
    if len(words) != 1:
        check(False, "%s: the window announces it once (%r)" % (what, words))
        continue
    got = said_once(r"notification " + re.escape(words[0]) + r"\.?", utterances)
    check(len(got) == 1, "%s: Orca says %r once (%r)" % (what, words[0], got))
if language is None:
    check(len(phase) == 1 and re.fullmatch(r"(Waxing|Waning), \d+ % illuminated", phase[0]),
          "three Right keys: the window announces the phase (%r)" % phase)
    check(point == ["4° north, 0° east"], "the point's words: %r" % point)
    check(len(months) == 1 and re.fullmatch(r"4° north: (\w+ [\d.]+°, ){11}\w+ [\d.]+°", months[0]),
          "the press's words: the latitude, then the twelve months (%r)" % months)
else:
    said = phase + point + months
    english = [w for w in ("Waxing", "Waning", "illuminated", "north", "east", "January")
               if any(w in s for s in said)]
    check(len(said) == 3 and not english,
          "the announcements are in the chosen language, none of the English words (%r)" % english)
    check(locale is not None and locale.replace("_", "-").startswith(language),
          "AT-SPI tells a reader the words' language: the slider's locale is %r" % locale)
    if language == "ru":
        check(all(re.fullmatch(r"[\u0400-\u04FF\d\s,.:;°%\u00a0-]+", s) for s in said),
              "Russian: Cyrillic letters, digits and signs only (%r)" % said)
        check(point == ["4° северной широты, 0° восточной долготы"],
              "the point's words in Russian: %r" % point)

sys.exit(check.summary("Orca"))
