#!/usr/bin/python3
"""Dependencies run one way: app -> phase, map -> platform.

phase/ and map/ know no window: they include only themselves and the drawing
layer, platform/gfx. The platform knows nothing of the program: it includes
only platform/. The drawing layer is the floor: it includes only itself, so
what may include it takes nothing else in through it.

Two kinds of dependency are held to the same rules: every #include of the
project's own files (quoted or angled, resolved as the compiler would: beside
the including file first, then from the root), and every library a CMake
target links, where a target stands in the folders of its sources (the build
writes them down, see cmake/Layers.cmake).

usage: layers.py SOURCE-DIR [TARGETS-FILE]
Prints every dependency that runs the wrong way; status 1 when there is one.
"""

import os
import re
import sys

# (what the rule covers, the folders it holds for, the folders they may depend on)
RULES = [
    ("the models know no window", ("phase/", "map/"), ("phase/", "map/", "platform/gfx/")),
    ("the drawing layer is the floor", ("platform/gfx/",), ("platform/gfx/",)),
    ("the platform knows nothing of the program", ("platform/",), ("platform/",)),
]

# Only these folders are looked at; an include naming none of them is a system header.
PROJECT_DIRS = ("app/", "assets/", "phase/", "map/", "platform/", "tests/", "bench/", "fuzz/",
                "soak/", "tools/", "cmake/")

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc")

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.MULTILINE)


def rule_for(path):
    """The first rule that holds for a file at `path` (relative, '/'-separated), or None."""
    for rule in RULES:
        if path.startswith(rule[1]):
            return rule
    return None


def breaks(source, target):
    """The rule that a dependency of `source` on `target` breaks, or None."""
    rule = rule_for(source)
    if rule is None or target.startswith(rule[2]):
        return None
    return rule


def resolve(root, including, name, quoted):
    """The included file relative to `root`, or None for one outside the project."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.isfile(os.path.join(root, beside)):
            return beside.replace(os.sep, "/")
    name = os.path.normpath(name).replace(os.sep, "/")
    return name if name.startswith(PROJECT_DIRS) else None


def include_faults(root):
    faults = []
    for top in ("phase", "map", "platform"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    target = resolve(root, path, match.group(2), match.group(1) == '"')
                    rule = breaks(path, target) if target else None
                    why = rule[0] if rule else (forms_fault(path, target) if target else None)
                    if why:
                        line = text.count("\n", 0, match.start()) + 1
                        faults.append("%s:%d includes %s: %s" % (path, line, target, why))
    return faults


# Inside the toolkit, each header stands at a level and includes only headers
# at its level or below: the look of a control and the events at the bottom,
# then the text service, the controls, the form, and the host with what
# answers through it (screen readers, the menu, notes); forms.h, the umbrella,
# is for the program alone, never included inside the platform. The text
# service's own sources are held to its level too, so text stands below every
# control and the host.
FORMS_LEVELS = {
    "style.h": 0, "event.h": 0, "wheel.h": 0, "edge_colours.h": 0,
    "text.h": 1, "font_fallback.h": 1, "glyphs.h": 1,
    "text.cpp": 1, "font_fallback.cpp": 1, "glyphs.cpp": 1, "truetype.cpp": 1,
    "control.h": 2, "popup.h": 2, "backend.h": 2, "icon.h": 2, "window_handles.h": 2,
    "frame.h": 2, "image.h": 2, "label.h": 2, "shape.h": 2, "scroll_bar.h": 2,
    "picture_box.h": 2, "keyboard.h": 2,
    "form.h": 3,
    "host.h": 4, "accessible.h": 4, "menu.h": 4, "note.h": 4, "form_testing.h": 4,
    "host_testing.h": 4,
}
FORMS = "platform/forms/"
UMBRELLA = FORMS + "forms.h"


def forms_fault(source, target):
    """What an include of `target` by `source` breaks inside the platform, or None."""
    if not source.startswith("platform/"):
        return None
    if target == UMBRELLA:
        return "forms.h is for the program alone"
    if not (source.startswith(FORMS) and target.startswith(FORMS)):
        return None
    own = FORMS_LEVELS.get(source[len(FORMS):])
    theirs = FORMS_LEVELS.get(target[len(FORMS):])
    if own is None or theirs is None or theirs <= own:
        return None
    return "inside the toolkit an include runs down, never back up (level %d includes %d)" % (
        own, theirs)


def link_faults(targets_file):
    """Reads lines `target<TAB>folder;folder...<TAB>linked;linked...` (see cmake/Layers.cmake)."""
    folders, links = {}, {}
    with open(targets_file, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3:
                continue
            name, where, linked = parts
            folders[name] = [d + "/" for d in where.split(";") if d]
            links[name] = [l for l in linked.split(";") if l]
    faults = []
    for name in sorted(links):
        for linked in links[name]:
            for source in folders[name]:
                for target in folders.get(linked, []):
                    rule = breaks(source, target)
                    if rule:
                        faults.append("%s (%s) links %s (%s): %s"
                                      % (name, source, linked, target, rule[0]))
    return faults


def main(argv):
    if len(argv) not in (2, 3):
        print("usage: layers.py SOURCE-DIR [TARGETS-FILE]", file=sys.stderr)
        return 2
    faults = include_faults(argv[1])
    if len(argv) == 3:
        faults += link_faults(argv[2])
    for fault in faults:
        print(fault)
    if faults:
        print("%d dependenc%s the wrong way" % (len(faults), "y runs" if len(faults) == 1 else "ies run"))
    else:
        print("every dependency runs one way")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
