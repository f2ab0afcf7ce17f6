#!/usr/bin/python3
"""The page's list of functions that can suspend (platform/forms/suspending.txt)
names every toolkit function that runs a handler of the program, and each of
its patterns names a function that exists: a function that calls a handler
while the page waits must be able to suspend, or the page breaks at the first
press that yields, and a renamed function must not leave a pattern behind.

usage: suspending_test.py SOURCE-DIR
"""

import fnmatch
import os
import re
import sys

SIGNATURE = re.compile(r"(~?[A-Za-z_]\w*(?:::~?[A-Za-z_]\w*)*)\s*\([^;{}]*\)[^;{}()]*$", re.S)
NAMESPACE = re.compile(r"\bnamespace\s*([\w:]*)\s*$")


def strip(text):
    """The text with comments, strings and characters blanked, lines kept."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text,
                  flags=re.S)


def functions(text):
    """(qualified name, body) of every function defined at namespace scope."""
    text = strip(text)
    found, scopes, start = [], [], 0  # scopes: a namespace's name, or None for anything else
    i = 0
    while i < len(text):
        c = text[i]
        if c in ";}" and all(s is not None for s in scopes):
            start = i + 1
        if c == "{":
            head = text[start:i]
            in_namespaces = all(s is not None for s in scopes)
            ns = NAMESPACE.search(head)
            sig = SIGNATURE.search(head) if in_namespaces and not ns else None
            if ns and in_namespaces:
                name = ns.group(1) or "(anonymous namespace)"
                scopes.append(name)
                start = i + 1
            elif sig and not re.search(r"\b(class|struct|enum|union)\b", head):
                depth, j = 1, i + 1
                while j < len(text) and depth:
                    depth += {"{": 1, "}": -1}.get(text[j], 0)
                    j += 1
                qualified = "::".join([s for s in scopes] + [sig.group(1)])
                found.append((qualified, text[i:j]))
                i, start = j, j
                continue
            else:
                scopes.append(None)
        elif c == "}" and scopes:
            scopes.pop()
            if all(s is not None for s in scopes):
                start = i + 1
        i += 1
    return found


def main(root):
    with open(os.path.join(root, "platform/forms/suspending.txt"), encoding="utf-8") as f:
        patterns = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    defined = []
    folder = os.path.join(root, "platform/forms")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".cpp"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                defined += [(n, body, name) for n, body in functions(f.read())]
    faults = []
    for qualified, body, file in defined:
        if re.search(r"\bcall_handler\s*\(", body) and \
                not any(fnmatch.fnmatchcase(qualified, p) for p in patterns):
            faults.append("%s (%s) runs a handler but can not suspend: no pattern of "
                          "suspending.txt names it" % (qualified, file))
    for p in patterns:
        if not any(fnmatch.fnmatchcase(q, p) for q, _, _ in defined):
            faults.append("suspending.txt: %s names no function of platform/forms" % p)
    for line in faults:
        print("FAIL: " + line)
    callers = sorted({q for q, body, _ in defined if re.search(r"\bcall_handler\s*\(", body)})
    print("%d functions run a handler, each named by one of %d patterns" % (len(callers), len(patterns)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
