#!/usr/bin/python3
"""Reads packaging/NOTICES.txt, the one list of the works of others that
Kestavar's files carry, and writes the Debian package's copyright file from it.

NOTICES.txt ships as it is beside the Windows program and in the page. The
Debian package's copyright file says the same for what the package carries,
with one difference that Debian asks for: a licence whose text every Debian
system has in /usr/share/common-licenses is named there instead of copied.

usage: notices.py debian-copyright NOTICES LICENSE OUT
       notices.py check NOTICES SOURCE-DIR     (every name resolves, every file exists)
"""

import os
import re
import sys

# Licences whose full text every Debian system has.
COMMON_LICENSES = {"Apache-2.0": "Apache-2.0", "GPL-3+": "GPL-3"}


def paragraphs(text):
    """The blank-line separated paragraphs of `text`, each as a list of lines."""
    return [block.split("\n") for block in re.split(r"\n\s*\n", text.strip("\n")) if block.strip()]


def fields(lines):
    """A paragraph's fields in order, as (name, first line, [continuation lines])."""
    out = []
    for line in lines:
        if line.startswith(" ") and out:
            out[-1][2].append(line)
            continue
        name, colon, value = line.partition(":")
        if not colon or " " in name:
            return []  # prose, not fields
        out.append((name, value.strip(), []))
    return out


def parse(text):
    """(prose paragraphs, works, licences): works as dicts of field values,
    licences as name -> their text lines."""
    prose, works, licences = [], [], {}
    for block in paragraphs(text):
        parsed = fields(block)
        if parsed and parsed[0][0] == "Work":
            works.append({name: (first, more) for name, first, more in parsed})
        elif parsed and parsed[0][0] == "License" and len(parsed) == 1:
            licences[parsed[0][1]] = parsed[0][2]
        else:
            prose.append(block)
    return prose, works, licences


def licence_names(expression):
    """The licence names in a work's License field: "(Expat or NCSA) and
    Apache-2.0 with LLVM-exception" names Expat, NCSA, Apache-2.0, LLVM-exception."""
    return [t for t in re.split(r"[\s()]+", expression) if t and t not in ("and", "or", "with")]


def carried_in(work):
    first, more = work["In"]
    return set(" ".join([first] + more).replace(":", " ").split())


def field_text(work, name):
    first, more = work.get(name, ("", []))
    return " ".join([first] + [line.strip() for line in more]).strip()


def check(notices_path, source_dir):
    prose, works, licences = parse(open(notices_path, encoding="utf-8").read())
    problems = []
    if not works:
        problems.append("no work is listed")
    for work in works:
        title = field_text(work, "Work")
        for required in ("In", "Copyright", "License"):
            if required not in work:
                problems.append("%s: no %s field" % (title, required))
        names = licence_names(field_text(work, "License"))
        for name in names:
            if name not in licences:
                problems.append("%s: licence %s has no text" % (title, name))
        for path in field_text(work, "Files").split():
            if not os.path.isfile(os.path.join(source_dir, path)):
                problems.append("%s: %s is not in the source" % (title, path))
    # A font the program embeds is a work of others: it must be listed.
    listed = {path for work in works for path in field_text(work, "Files").split()}
    fonts = os.path.join(source_dir, "assets", "fonts")
    for name in sorted(os.listdir(fonts)) if os.path.isdir(fonts) else []:
        if name.endswith((".ttf", ".otf")) and "assets/fonts/" + name not in listed:
            problems.append("assets/fonts/%s is embedded but no work lists it" % name)
    used = {name for work in works for name in licence_names(field_text(work, "License"))}
    for name in sorted(set(licences) - used):
        problems.append("licence %s is named by no work" % name)
    return problems


def debian_copyright(notices_text, licence_text):
    prose, works, licences = parse(notices_text)
    out = ["Kestavar: a one-window teaching program about how the Moon's lit part looks.",
           "",
           "The program, its pictures and this package: Copyright (c) 2026 the Kestavar",
           "authors, under the MIT licence:",
           ""]
    out += [("  " + line).rstrip() for line in licence_text.strip("\n").split("\n")]
    out.append("")
    out.append("The package carries these works of others, each with its licence, whose")
    out.append("text follows them.")
    names = []
    for work in works:
        if "deb" not in carried_in(work):
            continue
        out.append("")
        for name, (first, more) in work.items():
            if name == "In":
                continue
            out.append("%s: %s" % (name, first) if first else name + ":")
            out += more
        for name in licence_names(field_text(work, "License")):
            if name not in names:
                names.append(name)
    for name in names:
        out.append("")
        out.append("License: " + name)
        if name in COMMON_LICENSES:
            out.append(" On Debian systems the full text of this licence is in")
            out.append(" /usr/share/common-licenses/%s." % COMMON_LICENSES[name])
        else:
            out += licences[name]
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) == 5 and argv[1] == "debian-copyright":
        notices, licence, out = argv[2:5]
        text = debian_copyright(open(notices, encoding="utf-8").read(),
                                open(licence, encoding="utf-8").read())
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
        return 0
    if len(argv) == 4 and argv[1] == "check":
        problems = check(argv[2], argv[3])
        for problem in problems:
            print("FAIL: " + problem)
        if not problems:
            print("ok: every work names its files, where it ships and licences whose text is there")
        return 1 if problems else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
