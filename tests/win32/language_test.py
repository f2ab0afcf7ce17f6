#!/usr/bin/python3
"""The .exe's languages under Wine, in a scratch prefix: --version and --help
answer on standard output and open no window, --help in the language
--language=CODE asks for; with nothing asked, the language remembered under
HKEY_CURRENT_USER\\Software\\Kestavar; and the window opened with
--language=de shows the snapshot tool's --language=de pixel for pixel (German
needs no font but the embedded ones).

A UI Automation client beside the German window reads each element's
Culture: German (LANG_GERMAN), so that a reader picks a German voice.

usage: language_test.py KESTAVAR.EXE SNAPSHOT-TOOL OUT-DIR UIA-CLIENT.EXE
"""

import json
import os
import subprocess
import sys

from PIL import Image

from wine_session import Checks, Session

exe, snapshot_tool, out_dir, client = sys.argv[1:5]
check = Checks()
os.makedirs(out_dir, exist_ok=True)

REMEMBERED = """[HKEY_CURRENT_USER\\Software\\Kestavar]
"language"="uk"
"""

session = Session(registry=REMEMBERED)


def answer(*args):
    """What the program writes to a redirected standard output, and whether it ended by itself."""
    try:
        done = subprocess.run(["wine", exe, *args], env=session.env, capture_output=True, timeout=90)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout.decode("utf-8", "replace")


def expected(language):
    png = os.path.join(out_dir, "%s_expected.png" % language)
    env = dict(session.env, ASAN_OPTIONS="detect_leaks=0", KESTAVAR_MONTH=str(month))
    subprocess.run([snapshot_tool, "--language=" + language, png], env=env, check=True,
                   capture_output=True)
    return Image.open(png).convert("RGB")


try:
    version = answer("--version")
    check(version is not None and version.startswith("Kestavar "),
          "--version prints %r and ends without a window" % version)
    help_ja = answer("--language=ja", "--help")
    check(help_ja is not None and help_ja.startswith("使い方: kestavar") and "Deutsch" in help_ja
          and "العربية" in help_ja, "--language=ja --help: Japanese, the languages in their own words")
    remembered = answer("--help")
    check(remembered is not None and remembered.startswith("Використання:"),
          "--help with nothing asked speaks the language remembered in HKCU (%r)"
          % (remembered or "")[:30])

    # The window: its month is the prefix's clock, so the snapshot takes the same month.
    import datetime
    month = datetime.date.today().month
    app = subprocess.Popen(["wine", exe, "--language=de"], env=session.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = session.window()
    if check(window is not None, "the window opens with --language=de"):
        count = session.reaches(window, expected("de"), os.path.join(out_dir, "de.png"))
        check(count == 0, "the German window is the snapshot tool's --language=de "
              "(%s pixels differ)" % count)
        reader = subprocess.Popen(["wine", client, "serve"], env=session.env, text=True,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            tree, _ = reader.communicate("culture\n", timeout=120)
        except subprocess.TimeoutExpired:
            reader.kill()
            tree = ""
        found = [json.loads(line) for line in tree.splitlines() if line.startswith("{")]
        cultures = found[0]["cultures"] if found else []
        # LANG_GERMAN is 0x07, the low ten bits of a German LCID.
        check(len(cultures) >= 2 and all(isinstance(c, int) and c & 0x3FF == 0x07
                                         for c in cultures[:2]),
              "UI Automation gives the slider and the map a German Culture (%s)"
              % [hex(c) if isinstance(c, int) else c for c in cultures])
    subprocess.run(["wineserver", "-k"], env=session.env, stderr=subprocess.DEVNULL)
    app.wait(timeout=30)
finally:
    session.close()

sys.exit(check.summary("languages under Wine"))
