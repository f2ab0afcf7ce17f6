#!/usr/bin/python3
"""One naming rule for the tests' files: a C++ file that holds tests is
NAME_test.cpp, in every folder of tests/, and a NAME_test.cpp holds tests;
helpers (fixtures, probes, mains) are named for what they are.

usage: test_file_names.py SOURCE-DIR
Prints every file that breaks the rule; status 1 when there is one.
"""

import os
import re
import sys

TESTS = re.compile(r"^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)[ \t]*\(", re.MULTILINE)


def faults(root):
    found = []
    for folder, _, files in os.walk(os.path.join(root, "tests")):
        for name in sorted(files):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                holds_tests = bool(TESTS.search(f.read()))
            named_a_test = name.endswith("_test.cpp")
            if holds_tests != named_a_test:
                rel = os.path.relpath(path, root)
                found.append("%s: %s" % (rel, "holds tests but is not named NAME_test.cpp"
                                         if holds_tests else "is named NAME_test.cpp but holds no test"))
    return found


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        sys.exit(2)
    wrong = faults(sys.argv[1])
    for line in wrong:
        print(line)
    sys.exit(1 if wrong else 0)
