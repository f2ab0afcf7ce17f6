#!/usr/bin/python3
"""Writes the release's files into OUT-DIR (make dist), from the builds that
make package, make windows and make web have made:

  kestavar-VERSION.tar.gz              the source, as git archive makes it
  kestavar_VERSION_amd64.deb           the Debian package
  kestavar-VERSION-x64.msi             the Windows Installer package
  kestavar-VERSION-windows-x64.zip     kestavar.exe, LICENSE.txt, NOTICES.txt
  kestavar-VERSION-web.zip             the page's files, LICENSE.txt, NOTICES.txt
  SHA256SUMS                           over all of them

Everything is the same, byte for byte, from the same commit: the archives
hold their members sorted, dated SOURCE_DATE_EPOCH (else the last commit's
time), with fixed permissions and no owner.

usage: dist.py SOURCE-DIR OUT-DIR
"""

import hashlib
import os
import shutil
import subprocess
import sys
import time
import zipfile

PAGE_FILES = ("index.html", "kestavar.js", "kestavar.wasm", "manifest.webmanifest",
              "service-worker.js", "icon-192.png", "icon-512.png")


def git(source_dir, *args):
    return subprocess.run(["git", "-C", source_dir, *args], check=True, capture_output=True).stdout


def project_version(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_PROJECT_VERSION:"):
                return line.strip().split("=", 1)[1]
    sys.exit("no project version in %s" % build_dir)


def windows_text(path):
    return open(path, "rb").read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def write_zip(path, members, epoch):
    """members: (name in the archive, bytes, executable), written sorted by name."""
    # Zip stores local time to two seconds, from 1980 on; the time is the UTC one.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(path, "w") as archive:
        for name, data, executable in sorted(members):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so that the permissions below count
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            archive.writestr(info, data, compresslevel=9)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    source_dir, out_dir = (os.path.abspath(a) for a in argv[1:3])
    build = os.path.join(source_dir, "build")
    version = project_version(os.path.join(build, "release"))
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    epoch = int(epoch) if epoch.isdigit() else int(git(source_dir, "log", "-1", "--format=%ct"))

    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    names = []

    def out(name):
        names.append(name)
        return os.path.join(out_dir, name)

    # git archive dates every member with the commit's time and gzips
    # without a name or time of its own.
    with open(out("kestavar-%s.tar.gz" % version), "wb") as f:
        f.write(git(source_dir, "archive", "--format=tar.gz", "--prefix=kestavar-%s/" % version, "HEAD"))

    shutil.copyfile(os.path.join(build, "release", "kestavar_%s_amd64.deb" % version),
                    out("kestavar_%s_amd64.deb" % version))
    # Made again here rather than taken from build/windows: it carries the
    # release's time, which may be newer than the last build's.
    subprocess.run([os.path.join(source_dir, "packaging", "msi.py"),
                    os.path.join(build, "windows", "kestavar.exe"), source_dir, version,
                    out("kestavar-%s-x64.msi" % version)], check=True, env={**os.environ, "SOURCE_DATE_EPOCH": str(epoch)})

    licence = windows_text(os.path.join(source_dir, "LICENSE"))
    notices = windows_text(os.path.join(source_dir, "packaging", "NOTICES.txt"))
    exe = open(os.path.join(build, "windows", "kestavar.exe"), "rb").read()
    write_zip(out("kestavar-%s-windows-x64.zip" % version),
              [("kestavar.exe", exe, True), ("LICENSE.txt", licence, False),
               ("NOTICES.txt", notices, False)], epoch)

    page = [(name, open(os.path.join(build, "web", name), "rb").read(), False) for name in PAGE_FILES]
    write_zip(out("kestavar-%s-web.zip" % version),
              page + [("LICENSE.txt", licence, False), ("NOTICES.txt", notices, False)], epoch)

    with open(os.path.join(out_dir, "SHA256SUMS"), "w") as f:
        for name in sorted(names):
            digest = hashlib.sha256(open(os.path.join(out_dir, name), "rb").read()).hexdigest()
            f.write("%s  %s\n" % (digest, name))
    for name in sorted(names) + ["SHA256SUMS"]:
        print("%10d  %s" % (os.path.getsize(os.path.join(out_dir, name)), os.path.join(argv[2], name)))


if __name__ == "__main__":
    main(sys.argv)
