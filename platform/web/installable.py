#!/usr/bin/python3
"""Makes the built page an installable app that opens offline: the app's
icons, drawn from the program's 32 x 32 icon with each pixel a whole block
(nearest neighbour), and the service worker, stamped with the page's files,
their hashes and a cache name made from them.

Run once the page's other files are in PAGE-DIR (index.html, kestavar.js,
kestavar.wasm, manifest.webmanifest).

usage: installable.py PAGE-DIR ICON.png SERVICE-WORKER.js.in
"""

import base64
import hashlib
import json
import os
import sys

from PIL import Image

ICON_SIZES = (192, 512)
# The page's files, as the service worker keeps them (the worker itself is
# the browser's to keep).
PAGE_FILES = ("index.html", "kestavar.js", "kestavar.wasm", "manifest.webmanifest") + \
    tuple("icon-%d.png" % size for size in ICON_SIZES)


def write_icons(page_dir, icon_path):
    icon = Image.open(icon_path).convert("RGBA")
    for size in ICON_SIZES:
        if size % icon.width or size % icon.height or size // icon.width != size // icon.height:
            sys.exit("%s is %d x %d: no whole factor makes it %d x %d"
                     % (icon_path, icon.width, icon.height, size, size))
        icon.resize((size, size), Image.NEAREST).save(os.path.join(page_dir, "icon-%d.png" % size))


def write_service_worker(page_dir, template_path):
    files, whole = [], hashlib.sha256()
    for name in PAGE_FILES:
        data = open(os.path.join(page_dir, name), "rb").read()
        digest = hashlib.sha256(data).digest()
        files.append([name, "sha256-" + base64.b64encode(digest).decode()])
        whole.update(name.encode() + b"\0" + digest)
    text = open(template_path, encoding="utf-8").read()
    text = text.replace("@CACHE_NAME@", "kestavar-" + whole.hexdigest()[:16])
    text = text.replace("@FILES@", "[\n" + ",\n".join("  " + json.dumps(f) for f in files) + ",\n]")
    with open(os.path.join(page_dir, "service-worker.js"), "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    page_dir, icon_path, template_path = argv[1:4]
    write_icons(page_dir, icon_path)
    write_service_worker(page_dir, template_path)


if __name__ == "__main__":
    main(sys.argv)
