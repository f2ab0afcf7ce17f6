#!/usr/bin/python3
"""Runs Debian's Orca (/usr/bin/orca) with its debug file written line by line,
so that a test reads each utterance as soon as Orca has said it rather than
when Orca's buffer happens to fill. Arguments are Orca's."""

import builtins
import runpy
import sys

_open = builtins.open


def _line_buffered_open(file, mode="r", *args, **kwargs):
    if isinstance(file, str) and "--debug-file" in sys.argv and \
            file == sys.argv[sys.argv.index("--debug-file") + 1] and "w" in mode:
        kwargs.pop("buffering", None)
        return _open(file, mode, 1, *args[1:], **kwargs)
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered_open
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
