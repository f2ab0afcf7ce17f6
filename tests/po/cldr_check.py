#!/usr/bin/env python3
"""app/cldr_words.inc is what tools/cldr_words.py makes from the installed CLDR
(Debian's unicode-cldr-core): nothing in it is typed by hand."""

import os
import subprocess
import sys

source = sys.argv[1]
main_dir = "/usr/share/unicode/cldr/common/main"
if not os.path.isdir(main_dir):
    print("FAIL: no CLDR at %s (scripts/setup.sh installs unicode-cldr-core)" % main_dir)
    sys.exit(1)
made = subprocess.run([sys.executable, os.path.join(source, "tools", "cldr_words.py"), main_dir],
                      capture_output=True, text=True, check=True).stdout
committed = open(os.path.join(source, "app", "cldr_words.inc"), encoding="utf-8").read()
if made != committed:
    print("FAIL: app/cldr_words.inc differs from what tools/cldr_words.py makes; run\n"
          "  tools/cldr_words.py > app/cldr_words.inc")
    sys.exit(1)
print("app/cldr_words.inc is CLDR's: %d languages" % committed.count("\n{"))
