#!/usr/bin/python3
"""Runs Debian's Orca (/usr/bin/orca) for a test: with its debug file written
line by line, so that a test reads each utterance as soon as Orca has said it
rather than when Orca's buffer happens to fill, and blind to the other Orcas
on the machine. Arguments are Orca's.

Orca looks for every other process named "orca" of the same user (pgrep -u
UID -x orca), wherever it runs: with --replace it kills them all, without it
it refuses to start. Each test runs its Orca in a session of its own, so two
tests at once (two checkouts' make test on one machine) would kill each
other's Orca mid-run, and the killed one's test would hear nothing more. The
launcher answers that search with none."""

import builtins
import runpy
import subprocess
import sys

_open = builtins.open
_popen = subprocess.Popen


def _line_buffered_open(file, mode="r", *args, **kwargs):
    if isinstance(file, str) and "--debug-file" in sys.argv and \
            file == sys.argv[sys.argv.index("--debug-file") + 1] and "w" in mode:
        kwargs.pop("buffering", None)
        return _open(file, mode, 1, *args[1:], **kwargs)
    return _open(file, mode, *args, **kwargs)


def _popen_without_other_orcas(args, *rest, **kwargs):
    if isinstance(args, str) and args.startswith("pgrep -u ") and args.endswith(" -x orca"):
        args = "true"
    return _popen(args, *rest, **kwargs)


builtins.open = _line_buffered_open
subprocess.Popen = _popen_without_other_orcas
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
