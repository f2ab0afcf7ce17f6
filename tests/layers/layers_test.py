#!/usr/bin/python3
"""layers.py fails on every wrong-way dependency planted in a small tree, and
passes the same tree without it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers.py")

# Files every planted tree has, so that includes beside a file resolve.
TREE = ["app/moon_window.h", "assets/fonts.h", "phase/phase.h", "map/month_strip.h",
        "platform/gfx/bitmap.h", "platform/forms/forms.h", "cmake/stb_image.cpp"]

# (file, its include line, whether the include runs the wrong way)
INCLUDES = [
    ("phase/turn.cpp", '#include "platform/gfx/bitmap.h"', False),
    ("map/month_strip.cpp", '#include "phase/phase.h"', False),
    ("map/binoculars.h", '#include "platform/forms/forms.h"', True),
    ("phase/phase.cpp", '#include "app/moon_window.h"', True),
    ("map/number_format.cpp", '#include "../app/moon_window.h"', True),
    ("platform/forms/text.cpp", '#include "assets/fonts.h"', True),
    ("platform/desktop/desktop.cpp", "#include <app/moon_window.h>", True),
    ("platform/system/services.cpp", '#  include "map/month_strip.h"', True),
    ("platform/web/web.cpp", '#include "cmake/stb_image.cpp"', True),
    ("platform/gfx/region.h", '#include "bitmap.h"', False),
    ("platform/gfx/gdi.h", '#include "platform/forms/forms.h"', True),
    ("platform/forms/host.cpp", '#include "platform/gfx/bitmap.h"', False),
    ("platform/headless/headless.cpp", "#include <stb_image_write.h>", False),
    ("platform/forms/compose.cpp", '// #include "app/moon_window.h"', False),
    ("app/main.cpp", '#include "platform/forms/forms.h"', False),
    ("tests/app/screen_test.cpp", '#include "app/moon_window.h"', False),
    # Inside the toolkit: down, never back up; the umbrella for the program alone.
    ("platform/forms/form.h", '#include "platform/forms/control.h"', False),
    ("platform/forms/host.h", '#include "platform/forms/form.h"', False),
    ("platform/forms/text.h", '#include "platform/forms/style.h"', False),
    ("platform/forms/text.h", '#include "platform/forms/host.h"', True),
    ("platform/forms/glyphs.cpp", '#include "platform/forms/control.h"', True),
    ("platform/forms/control.h", '#include "platform/forms/form.h"', True),
    ("platform/forms/label.cpp", '#include "platform/forms/forms.h"', True),
    ("platform/desktop/desktop.h", '#include "platform/forms/forms.h"', True),
    ("app/moon_window.h", '#include "platform/forms/forms.h"', False),
]

# (library, its folders, a library it links with its folders, whether that runs the wrong way)
LINKS = [
    ("kestavar_core", "app", ("kestavar_model", "phase;map"), False),
    ("kestavar_model", "phase;map", ("kestavar_gfx", "platform/gfx"), False),
    ("kestavar_model", "phase;map", ("kestavar_forms", "platform/forms"), True),
    ("kestavar_forms", "platform/forms", ("kestavar_fonts", "assets"), True),
    ("kestavar_desktop", "platform/desktop", ("kestavar_forms", "platform/forms"), False),
    ("kestavar_headless", "platform/headless", ("kestavar_stb_image", "cmake"), True),
    ("kestavar_gfx", "platform/gfx", ("kestavar_forms", "platform/forms"), True),
]


def check(tree, targets=None):
    args = [sys.executable, CHECKER, tree] + ([targets] if targets else [])
    run = subprocess.run(args, capture_output=True, text=True)
    return run.returncode, run.stdout


def plant(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "a") as f:
        f.write(text + "\n")


class Includes(unittest.TestCase):
    def test_each_include_alone(self):
        for path, line, wrong in INCLUDES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                for existing in TREE:
                    plant(root, existing, "// nothing")
                status, out = check(root)
                self.assertEqual(status, 0, out)
                plant(root, path, "// before\n" + line)
                status, out = check(root)
                self.assertEqual(status, 1 if wrong else 0, out)
                if wrong:
                    self.assertIn(path + ":2 includes ", out)

    def test_every_fault_of_a_tree_is_reported(self):
        with tempfile.TemporaryDirectory() as root:
            for existing in TREE:
                plant(root, existing, "// nothing")
            for path, line, _ in INCLUDES:
                plant(root, path, line)
            status, out = check(root)
            self.assertEqual(status, 1)
            faults = [l for l in out.splitlines() if " includes " in l]
            self.assertEqual(len(faults), sum(wrong for _, _, wrong in INCLUDES), out)


class Links(unittest.TestCase):
    def test_each_link_alone(self):
        for library, folders, (linked, linked_folders), wrong in LINKS:
            with self.subTest(library=library, linked=linked), \
                    tempfile.TemporaryDirectory() as root:
                targets = os.path.join(root, "targets.txt")
                with open(targets, "w") as f:
                    f.write("%s\t%s\t%s\n" % (library, folders, linked))
                    f.write("%s\t%s\t\n" % (linked, linked_folders))
                    f.write("PkgConfig::SDL2\t\t\n")
                status, out = check(root, targets)
                self.assertEqual(status, 1 if wrong else 0, out)
                if wrong:
                    self.assertIn("%s (" % library, out)
                    self.assertIn("links %s (" % linked, out)


NAMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "test_file_names.py")


class TestFileNames(unittest.TestCase):
    # (file, its text, whether it breaks the one naming rule)
    FILES = [
        ("tests/gfx/bitmap_test.cpp", "TEST(Bitmap, Fills) {}", False),
        ("tests/app/app_fixture.h", "class WindowTest {};", False),
        ("tests/e2e/busy_press_main.cpp", "int main() {}", False),
        ("tests/gfx/test_bitmap.cpp", "TEST(Bitmap, Fills) {}", True),
        ("tests/forms/units.cpp", "  TEST_F(Units, Twips) {}", True),
        ("tests/map/readout_test.cpp", "// nothing tested here", True),
    ]

    def test_each_file_alone(self):
        for path, text, wrong in self.FILES:
            with self.subTest(path=path), tempfile.TemporaryDirectory() as root:
                plant(root, path, text)
                run = subprocess.run([sys.executable, NAMES, root], capture_output=True, text=True)
                self.assertEqual(run.returncode, 1 if wrong else 0, run.stdout)
                if wrong:
                    self.assertIn(path + ": ", run.stdout)


if __name__ == "__main__":
    unittest.main()
