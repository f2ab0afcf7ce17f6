#!/usr/bin/env python3
"""Every translation is complete and well formed, as gettext's own tools see it.

    po_check.py SOURCE_DIR

For each po/*.po: `msgfmt --check --statistics` passes with no warning and
counts every message translated, none fuzzy or untranslated; `msgcmp` finds
the template's every msgid in it (and `--use-fuzzy` is not given, so a fuzzy
one counts as missing); and its Language header names the file's language.
A planted fault (a fuzzy entry, a missing msgid, a %s lost) must be caught.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile


def problems(po, pot):
    found = []
    run = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, po],
                         capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    report = run.stderr.strip()
    if run.returncode != 0:
        found.append("msgfmt --check fails: " + report)
    lines = [l for l in report.splitlines() if l.strip()]
    stats = lines[-1] if lines else ""
    if "warning" in report:
        found.append("msgfmt warns: " + report)
    if not re.fullmatch(r"\d+ translated messages?\.", stats):
        found.append("not complete: " + stats)
    cmp_run = subprocess.run(["msgcmp", po, pot], capture_output=True, text=True,
                             env=dict(os.environ, LC_ALL="C"))
    if cmp_run.returncode != 0:
        found.append("msgcmp: " + cmp_run.stderr.strip())
    tag = os.path.basename(po)[:-3].replace("-", "_")
    if '"Language: %s\\n"' % tag not in open(po, encoding="utf-8").read():
        found.append("its Language header is not " + tag)
    return found


def main():
    source = sys.argv[1]
    pot = os.path.join(source, "po", "kestavar.pot")
    files = sorted(glob.glob(os.path.join(source, "po", "*.po")))
    failed = False
    if len(files) < 30:
        print("FAIL: %d languages, fewer than 30" % len(files))
        failed = True
    for po in files:
        for p in problems(po, pot):
            print("FAIL: %s: %s" % (os.path.basename(po), p))
            failed = True
    # The check itself must catch each kind of fault, planted in a copy of a good file.
    good = open(files[0], encoding="utf-8").read()
    first_msgstr = re.search(r'\nmsgid "Illumination %s"\nmsgstr "([^"]*)"', good)
    plants = {
        "a fuzzy entry": good.replace("#, c-format\nmsgctxt \"phase read-out\"",
                                      "#, fuzzy, c-format\nmsgctxt \"phase read-out\"", 1),
        "an untranslated entry": good.replace(first_msgstr.group(0),
                                              '\nmsgid "Illumination %s"\nmsgstr ""', 1),
        "a lost value": good.replace(first_msgstr.group(0),
                                     '\nmsgid "Illumination %s"\nmsgstr "x"', 1),
        "a missing msgid": re.sub(r'\n\n#\. [^\n]*\n(?:#,[^\n]*\n)?msgctxt "month strip"\n'
                                  r'msgid "Degree %s"\nmsgstr "[^"]*"', "", good, count=1),
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in plants.items():
            assert text != good, name
            path = os.path.join(tmp, os.path.basename(files[0]))
            open(path, "w", encoding="utf-8").write(text)
            if not problems(path, pot):
                print("FAIL: the check misses %s" % name)
                failed = True
    print("%d languages, each complete: %s" % (len(files), "no" if failed else "yes"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
