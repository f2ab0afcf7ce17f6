#!/usr/bin/python3
"""suspending_test.py fails on each fault planted in a small toolkit, and passes
the same toolkit without it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "suspending_test.py")

LIST = "forms::run*\nforms::Host::*\nforms::call_handler*\n"
SOURCES = {
    "host.cpp": "namespace forms {\nvoid run(Form& f, Backend& b) { b.wait(); }\n"
                "void Host::dispatch(const Event& e) {\n    call_handler(e.handler);\n}\n"
                "void call_handler(const std::function<void()>& h) { if (h) h(); }\n}\n",
    "label.cpp": "namespace forms {\nvoid Label::paint(Canvas& c) const { c.text(m_caption); }\n}\n",
}


def check(files, listed=LIST):
    with tempfile.TemporaryDirectory() as root:
        folder = os.path.join(root, "platform", "forms")
        os.makedirs(folder)
        with open(os.path.join(folder, "suspending.txt"), "w") as f:
            f.write("# the list\n" + listed)
        for name, text in files.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return run.returncode, run.stdout


class Planted(unittest.TestCase):
    def test_the_toolkit_as_it_is_passes(self):
        status, out = check(SOURCES)
        self.assertEqual(status, 0, out)

    def test_a_function_that_runs_a_handler_unlisted_fails(self):
        files = dict(SOURCES)
        files["scrollbar.cpp"] = ("namespace forms {\nvoid HScrollBar::move_to(long long v) {\n"
                                  "    m_value = int(v);\n    call_handler(Change);\n}\n}\n")
        status, out = check(files)
        self.assertEqual(status, 1, out)
        self.assertIn("forms::HScrollBar::move_to (scrollbar.cpp) runs a handler", out)

    def test_a_handler_run_in_an_anonymous_namespace_fails(self):
        files = dict(SOURCES)
        files["menu.cpp"] = ("namespace forms {\nnamespace {\nvoid choose(Item& i) {\n"
                             "    call_handler(i.chosen);\n}\n} // namespace\n}\n")
        status, out = check(files)
        self.assertEqual(status, 1, out)
        self.assertIn("forms::(anonymous namespace)::choose", out)

    def test_a_pattern_naming_nothing_fails(self):
        status, out = check(SOURCES, LIST + "forms::Container::mouse*\n")
        self.assertEqual(status, 1, out)
        self.assertIn("forms::Container::mouse* names no function", out)

    def test_a_handler_named_in_a_comment_or_string_is_not_a_call(self):
        files = dict(SOURCES)
        files["shape.cpp"] = ('namespace forms {\nvoid Shape::paint(Canvas& c) const {\n'
                              '    // call_handler(x) is not called here\n'
                              '    c.text("call_handler(y)");\n}\n}\n')
        status, out = check(files)
        self.assertEqual(status, 0, out)


if __name__ == "__main__":
    unittest.main()
