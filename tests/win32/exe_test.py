#!/usr/bin/python3
"""The .exe a teacher copies: one file that runs on its own.

Read with mingw-w64's objdump: a Windows GUI program for x86-64 that imports
only DLLs every Windows has (no C++ runtime, no threads library beside it);
its resources carry both images of the program's icon, a manifest that
declares DPI awareness, and the project's version.

usage: exe_test.py KESTAVAR.EXE ICON.ico VERSION
"""

import re
import struct
import subprocess
import sys

from wine_session import Checks

exe, icon, version = sys.argv[1:4]
check = Checks()


headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], check=True,
                         capture_output=True, text=True).stdout
check(re.search(r"^Magic\s+020b", headers, re.M) is not None, "a 64-bit program (PE32+)")
check(re.search(r"^Subsystem\s+00000002", headers, re.M) is not None,
      "a windowed program: no console opens beside it")
dlls = sorted(set(name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)))
# usp10.dll is Uniscribe, Windows' shaper since Windows 2000; advapi32.dll
# holds the registry calls that remember the chosen language under HKCU.
windows_own = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "usp10.dll",
               "advapi32.dll"}
check(dlls and set(dlls) <= windows_own, "imports only Windows' own DLLs: %s" % ", ".join(dlls))

data = open(exe, "rb").read()
ico = open(icon, "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
for i in range(count):
    width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
    check(ico[offset:offset + size] in data,
          "the icon's %d x %d image is in the .exe" % (width or 256, height or 256))

check(b"dpiAwareness" in data and b"PerMonitorV2" in data, "the manifest declares DPI awareness")
check("Kestavar".encode("utf-16-le") in data and "FileVersion".encode("utf-16-le") in data,
      "a version resource names Kestavar")
# The fixed part of the version resource: its signature, then the file's and
# the product's version as 16-bit numbers, most significant first in pairs.
numbers = [int(n) for n in (version + ".0").split(".")[:4]]
packed = struct.pack("<HHHH", numbers[1], numbers[0], numbers[3], numbers[2])
fixed = data.find(struct.pack("<I", 0xFEEF04BD))
check(fixed >= 0 and data[fixed + 8:fixed + 16] == packed and data[fixed + 16:fixed + 24] == packed
      and ("%s.0" % version).encode("utf-16-le") in data,
      "the file and product version are %s" % version)
check(b"PerMonitorV2" in data and ('version="%s.0"' % version).encode() in data,
      "the manifest names the same version")

sys.exit(check.summary(".exe"))
