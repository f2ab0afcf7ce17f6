#!/usr/bin/python3
"""Wine prefixes for the tests that run the .exe. Setting one up (wineboot)
costs more than most of those tests' own work, and one prefix shared by
several tests makes them wait for each other. So the fixture e2e.wine_prefix
sets up one template (`wine_prefix.py TEMPLATE`), and each test copies it
into a prefix of its own (ready()), which lets them run side by side. A test
run on its own, without the template, sets its prefix up itself.

The template's path reaches the tests as KESTAVAR_WINE_TEMPLATE."""

import os
import shutil
import subprocess
import sys

# Wine's own programs, libraries and tables: never written while a test runs,
# so a copy of the template shares them (hard links) instead of copying some
# 700 MB. Everything else, the registry and .ini files first, is copied.
_SHARED = {".dll", ".exe", ".drv", ".sys", ".nls", ".ocx", ".cpl", ".acm", ".ax", ".tlb",
           ".ds", ".msstyles", ".ttf", ".ttc", ".fon", ".mui"}


def _link_or_copy(src, dst):
    if os.path.splitext(src)[1].lower() in _SHARED:
        try:
            os.link(src, dst)
            return dst
        except OSError:
            pass
    return shutil.copy2(src, dst)


def _boot(prefix, env):
    env = dict(env, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all")
    subprocess.run(["wineboot", "--init"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=180)
    # The registry is on disk once the prefix's server has ended.
    subprocess.run(["wineserver", "-w"], env=env, timeout=180)


def ready(prefix, env):
    """Makes `prefix` a set-up Wine prefix unless it is one already: a copy of
    the template when there is one, else booted here. True when copied."""
    if os.path.exists(os.path.join(prefix, "system.reg")):
        return False
    template = os.environ.get("KESTAVAR_WINE_TEMPLATE", "")
    if template and os.path.exists(os.path.join(template, "system.reg")):
        shutil.rmtree(prefix, ignore_errors=True)
        # dosdevices holds symbolic links (c: to ../drive_c, z: to /): copied as links.
        shutil.copytree(template, prefix, symlinks=True, copy_function=_link_or_copy)
        return True
    _boot(prefix, env)
    return False


if __name__ == "__main__":
    template = os.path.abspath(sys.argv[1])
    if not os.path.exists(os.path.join(template, "system.reg")):
        shutil.rmtree(template, ignore_errors=True)
        env = dict(os.environ, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8",
                   # Never offer to download .NET or the HTML engine, and write
                   # no menu entries into this machine's desktop.
                   WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=")
        env.pop("DISPLAY", None)
        _boot(template, env)
    if not os.path.exists(os.path.join(template, "system.reg")):
        print("FAIL: wineboot made no prefix in %s" % template)
        sys.exit(1)
    print("PASS: a Wine prefix to copy in %s" % template)
