// The script backend: one line of input at a time, each handled by the event
// loop before the next is read.

#include "platform/forms/event.h"
#include "platform/forms/form.h"
#include "platform/headless/headless.h"
#include "platform/unicode/utf8.h"

#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

namespace headless {

namespace {

using forms::Event;

// A missing name means the left button, so "down 10 20" and "down 10 20 left" give the same event.
// An unknown name gives nullopt, which the caller reports.
std::optional<int> button_named(const std::string& name) {
    if (name.empty() || name == "left" || name == "1") return forms::vbLeftButton;
    if (name == "right" || name == "2") return forms::vbRightButton;
    if (name == "middle" || name == "4") return forms::vbMiddleButton;
    return std::nullopt;
}

// Reads the rest of the line, failing when anything but blanks is left over.
bool at_end(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

} // namespace

// The screen starts at the form's client size. The form and both streams are held by reference, so
// they must outlive this backend.
ScriptBackend::ScriptBackend(forms::Form& form, std::istream& script, std::ostream& errors)
    : Backend(form.client_width_px(), form.client_height_px()), m_form(form), m_script(script),
      m_errors(errors) {}

// Nothing sets m_ok back to true, so one failure marks the whole run, including a save that could
// not write its file.
void ScriptBackend::fail(const std::string& what) {
    m_errors << "line " << m_line << ": " << what << "\n";
    m_ok = false;
}

// Each call turns one script line into queued events and returns, leaving them for the next pump.
// Lines that queue nothing (blanks, comments, errors and saves) use continue, so the same call
// reads on until a line yields input or the script ends. The timeout is ignored, as time moves
// only by tick.
void ScriptBackend::wait(int) {
    std::string line;
    while (std::getline(m_script, line)) {
        // Counted before blank lines and comments are skipped, so reported numbers match the
        // script's own lines.
        ++m_line;
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command[0] == '#') continue;

        if (command == "move" || command == "down" || command == "up" || command == "click") {
            int x = 0, y = 0;
            std::string name;
            if (!(in >> x >> y)) {
                fail(command + " needs X Y");
                continue;
            }
            in >> name;
            // With no button given, reading the name has already failed the stream; at_end then
            // fails to read as well and rightly reports the end. "down 10 20 right now" stops here
            // because "now" is left over.
            if (!at_end(in)) {
                fail("unexpected words after " + command);
                continue;
            }
            const std::optional<int> button = button_named(name);
            // Tested before the button's validity, so any word after a move's position gets the
            // message about move, even one that names no button.
            if (command == "move") {
                if (!name.empty()) {
                    fail("move takes no button");
                    continue;
                }
                queue_os_event(forms::mouse_event(Event::Type::MouseMove, x, y));
            } else if (!button) {
                fail("unknown button '" + name + "'");
                continue;
            } else if (command == "down") {
                queue_os_event(forms::mouse_event(Event::Type::MouseDown, x, y, *button));
            } else if (command == "up") {
                queue_os_event(forms::mouse_event(Event::Type::MouseUp, x, y, *button));
            } else {
                // Both halves of a click are queued in one round, press first, so one pump
                // delivers them together.
                queue_os_event(forms::mouse_event(Event::Type::MouseDown, x, y, *button));
                queue_os_event(forms::mouse_event(Event::Type::MouseUp, x, y, *button));
            }
        } else if (command == "wheel") {
            int x = 0, y = 0, notches = 0;
            if (!(in >> x >> y >> notches) || !at_end(in)) {
                fail("wheel needs X Y N");
                continue;
            }
            Event e = forms::mouse_event(Event::Type::Wheel, x, y);
            e.wheel = notches;
            queue_os_event(e);
        } else if (command == "key") {
            std::string name;
            in >> name;
            // Shift+ before the key's name holds Shift down with it.
            const bool shift = name.starts_with("Shift+");
            // The prefix is six characters long, so "Shift+Tab" looks up "Tab" and sets the shift
            // mask on both events.
            const int key = forms::key_named(shift ? name.substr(6) : name);
            if (key == 0 || !at_end(in)) {
                fail("unknown key '" + name + "'");
                continue;
            }
            Event e;
            e.type = Event::Type::KeyDown;
            e.key = key;
            e.shift = shift ? forms::vbShiftMask : 0;
            queue_os_event(e);
            // The queue holds its own copy of the press, so changing the type here leaves that one
            // alone and the release carries the same key and shift.
            e.type = Event::Type::KeyUp;
            queue_os_event(e);
        } else if (command == "type") {
            std::string text;
            // Only leading blanks are dropped; those inside the text are typed. "type a b" queues
            // three events: a, the space and b.
            std::getline(in >> std::ws, text);
            if (text.empty()) {
                fail("type needs a text");
                continue;
            }
            for (std::size_t pos = 0; pos < text.size();) {
                Event e;
                e.type = Event::Type::Text;
                // Decoding moves pos past the bytes it used, which is what carries the loop
                // forward, one event for each code point.
                e.text = unicode::decode_utf8(text, pos);
                queue_os_event(e);
            }
        } else if (command == "tick") {
            long long ms = -1;
            // Starting from -1 and refusing negatives keeps the cast to unsigned below from
            // turning "tick -5" into a huge jump.
            if (!(in >> ms) || ms < 0 || !at_end(in)) {
                fail("tick needs a number of milliseconds");
                continue;
            }
            advance(std::uint64_t(ms));
            Event e;
            e.type = Event::Type::Tick;
            e.time_ms = now_ms();
            queue_os_event(e);
        } else if (command == "focus-out") {
            if (!at_end(in)) {
                fail("focus-out takes nothing after it");
                continue;
            }
            Event e;
            e.type = Event::Type::FocusOut;
            queue_os_event(e);
        } else if (command == "close") {
            break;
        } else if (command == "save") {
            std::string path;
            std::getline(in >> std::ws, path);
            if (path.empty()) {
                fail("save needs a path");
            } else if (!save_png(m_form.framebuffer(), path)) {
                fail("cannot write " + path);
            }
            // A save queues no event, so it takes no round of its own and reading goes on with the
            // next line.
            continue;
        } else {
            fail("unknown command '" + command + "'");
            continue;
        }
        return;
    }
    // Reached by a close command or by the end of the script, so an empty script closes the form
    // at the first wait.
    Event e;
    e.type = Event::Type::Close;
    queue_os_event(e);
}

} // namespace headless
