#!/usr/bin/python3
"""Instructions per phase update, press on the map and mouse move, and of the
program's start-up (the first in the process, as a page or a desktop start has
it: the embedded pictures decoded, the window built, its Load, its first frame
composed and presented), counted by callgrind: on a noisy machine a count
stays steady where a time does not.
For each, also where they go: the handler and the main parts of its work, the
words it gives screen readers, and the window's composing and presenting
(functions of the program, their callees included).

usage: instructions.py BENCH-APP
"""

import os
import re
import subprocess
import sys
import tempfile

bench_app = sys.argv[1]
WORKS = [("phase", "counted_phase_updates", 200, "phase update by the scroll bar"),
         ("phase_filled", "counted_phase_updates_filled", 200,
          "phase update, the strip filled (it follows)"),
         ("press", "counted_presses", 20, "press on the map"),
         ("move", "counted_moves", 200, "mouse move over the map"),
         ("start", "counted_startups", 1, "start-up")]
# Parts of a work: a name as callgrind_annotate prints it, and a label.
PARTS = {
    "phase": [("kestavar::WindowEvents::phase_moved(int)", "handler (all it calls included)"),
              ("PhaseImage::show(", "  the phase image"),
              ("LatitudesView::draw_panel(", "  the latitude panel"),
              ("kestavar::ThumbnailTurns::draw(", "    its seven thumbnails"),
              ("forms::PictureBox::Refresh()", "    its repaint"),
              ("kestavar::describe_phase", "  the words"),
              ("forms::Form::compose_dirty(", "compose"),
              ("NullBackend::present(", "present (to no screen)")],
    "phase_filled": [("kestavar::WindowEvents::phase_moved(int)", "handler (all it calls included)"),
                     ("PhaseImage::show(", "  the phase image"),
                     ("LatitudesView::draw_panel(", "  the latitude panel"),
                     ("LatitudesView::fill_strip(", "  the strip's twelve slots"),
                     ("kestavar::WipedPhaseImage::of(", "    its copy of the disc alone"),
                     ("kestavar::describe_phase", "  the words"),
                     ("forms::Form::compose_dirty(", "compose"),
                     ("NullBackend::present(", "present (to no screen)")],
    "press": [("kestavar::WindowEvents::map_pressed(double)", "handler (all it calls included)"),
              ("kestavar::ThumbnailTurns::draw(", "  the twelve thumbnails"),
              ("gfx::transparent_blt_sources(", "    where the turns not kept sample"),
              ("forms::PictureBox::Refresh()", "  the twelve repaints"),
              ("forms::Label::SetCaption(", "  the twelve captions")],
    "move": [("kestavar::WindowEvents::map_moved(double, double)", "handler (all it calls included)"),
             ("forms::Control::Move(double, double)", "  the large map's move"),
             ("forms::Label::SetCaption(", "  the two read-outs' captions"),
             ("kestavar::describe_point(", "  the words"),
             ("forms::Form::compose_dirty(", "compose"),
             ("NullBackend::present(", "present (to no screen)")],
    "start": [("kestavar::MoonWindow::MoonWindow()", "window built"),
              ("assets::decode(", "  the pictures decoded"),
              # Load runs the window's start(), which the compiler folds into its handler.
              ("std::_Function_handler<void (), kestavar::MoonWindow::MoonWindow()::{lambda()#1}>::_M_invoke(", "Load"),
              ("forms::Host::present_now()", "first frame"),
              ("forms::Form::compose_dirty(", "  compose"),
              ("NullBackend::present(", "  present (to no screen)")],
}

# Removed, with the profiles in it, when the script ends.
work_holder = tempfile.TemporaryDirectory(prefix="kestavar-callgrind-")
work_dir = work_holder.name
print("%-44s %14s" % ("instructions (callgrind)", "per step"))
for work, driver, count, label in WORKS:
    out = os.path.join(work_dir, "callgrind." + work)
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                          "--toggle-collect=" + driver, bench_app, "--instructions", work,
                          str(count)], capture_output=True, text=True)
    found = re.search(r"Collected : (\d+)", run.stderr)
    if run.returncode != 0 or not found:
        print("%s: callgrind failed:\n%s" % (work, run.stderr[-2000:]))
        sys.exit(1)
    print("%-44s %14.0f" % (label, int(found.group(1)) / count))
    if work not in PARTS:
        continue
    inclusive = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                               capture_output=True, text=True).stdout
    for name, part in PARTS[work]:
        # The function itself, not a lambda or template that names it
        # (std::_Function_handler<void (), kestavar::MoonWindow::MoonWindow()::...>).
        line = next((l for l in inclusive.splitlines() if ":" + name in l), None)
        if line is None:
            print("  %-42s %14s" % (part, "(not found)"))
            continue
        ir = int(line.split()[0].replace(",", ""))
        print("  %-42s %14.0f" % (part, ir / count))
