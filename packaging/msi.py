#!/usr/bin/python3
"""Builds the MSI from packaging/kestavar.wxs with wixl (msitools), byte for
byte the same from the same inputs.

What would differ between two builds, and how it is fixed:
- the product code: made from the version, so that each version has its own
  (a later one then replaces it: MajorUpgrade) and rebuilding one keeps it;
- the package code (the summary's revision number), which must differ
  between two different packages: made from the version and the contents;
- the summary's creation and save times, and the files' times in the
  cabinet: the last commit's time (SOURCE_DATE_EPOCH), wixl run under
  faketime, which it reads the clock through.

The licence and the notices go in with Windows line ends, as LICENSE.txt and
NOTICES.txt beside the program.

usage: msi.py KESTAVAR.EXE SOURCE-DIR VERSION OUT.msi
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import uuid

# Codes made from this one are Kestavar's and no one else's.
NAMESPACE = uuid.UUID("1F038AA2-4387-4744-8258-74BB4319C59B")


def source_date_epoch(source_dir):
    """The release's time: SOURCE_DATE_EPOCH, else the last commit's, else
    the time of the sources (an archive made by git archive has it)."""
    if os.environ.get("SOURCE_DATE_EPOCH", "").isdigit():
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if out.isdigit():
            return int(out)
    except (OSError, subprocess.CalledProcessError):
        pass
    return int(os.stat(os.path.join(source_dir, "packaging", "kestavar.wxs")).st_mtime)


def windows_text(source, destination):
    data = open(source, "rb").read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    with open(destination, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    exe, source_dir, version, out = argv[1:5]
    epoch = source_date_epoch(source_dir)
    with tempfile.TemporaryDirectory() as stage:
        # wixl reads every file relative to the .wxs.
        shutil.copyfile(exe, os.path.join(stage, "kestavar.exe"))
        shutil.copyfile(os.path.join(source_dir, "assets", "desktop", "kestavar.ico"),
                        os.path.join(stage, "kestavar.ico"))
        shutil.copyfile(os.path.join(source_dir, "packaging", "kestavar.wxs"),
                        os.path.join(stage, "kestavar.wxs"))
        windows_text(os.path.join(source_dir, "LICENSE"), os.path.join(stage, "LICENSE.txt"))
        windows_text(os.path.join(source_dir, "packaging", "NOTICES.txt"),
                     os.path.join(stage, "NOTICES.txt"))
        contents = hashlib.sha256()
        for name in sorted(os.listdir(stage)):
            path = os.path.join(stage, name)
            contents.update(name.encode() + b"\0" + open(path, "rb").read())
            os.utime(path, (epoch, epoch))
        product_code = str(uuid.uuid5(NAMESPACE, "product " + version)).upper()
        package_code = str(uuid.uuid5(NAMESPACE, "package %s %s" % (version, contents.hexdigest()))).upper()

        built = os.path.join(stage, "kestavar.msi")
        when = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch))
        result = subprocess.run(
            ["faketime", "-f", when, "wixl", "-a", "x64", "-D", "Version=" + version,
             "-D", "ProductCode=" + product_code, "-D", "PackageCode=" + package_code,
             "-D", "Exe=kestavar.exe", "-D", "Icon=kestavar.ico", "-D", "License=LICENSE.txt",
             "-D", "Notices=NOTICES.txt", "-o", built, "kestavar.wxs"],
            cwd=stage, env={**os.environ, "TZ": "UTC"}, capture_output=True, text=True)
        if result.returncode != 0 or not os.path.isfile(built):
            sys.exit("wixl failed:\n" + result.stdout + result.stderr)
        # wixl draws the package code at random: set it in the summary.
        subprocess.run(["msibuild", built, "-s", "Kestavar " + version, "the Kestavar authors",
                        "x64;1033", "{%s}" % package_code], check=True)
        shutil.move(built, out)


if __name__ == "__main__":
    main(sys.argv)
