// The script runner: one line of input at a time, each handled before the next.

#include "platform/headless/headless.h"

#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>

namespace headless {

namespace {

using forms::Event;

std::optional<int> key_named(const std::string& name) {
    static const std::map<std::string, int> keys = {
        {"Left", forms::Key::Left},     {"Right", forms::Key::Right},
        {"Up", forms::Key::Up},         {"Down", forms::Key::Down},
        {"PageUp", forms::Key::PageUp}, {"PageDown", forms::Key::PageDown},
        {"Home", forms::Key::Home},     {"End", forms::Key::End}};
    auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

std::optional<int> button_named(const std::string& name) {
    if (name.empty() || name == "left" || name == "1") return forms::vbLeftButton;
    if (name == "right" || name == "2") return forms::vbRightButton;
    if (name == "middle" || name == "4") return forms::vbMiddleButton;
    return std::nullopt;
}

Event mouse(Event::Type type, int x, int y, int button = 0) {
    Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

// Reads the rest of the line, failing when anything but blanks is left over.
bool at_end(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

} // namespace

bool run_script(forms::Host& host, std::istream& script, std::ostream& errors) {
    bool ok = true;
    int number = 0;
    std::string line;
    auto fail = [&](const std::string& what) {
        errors << "line " << number << ": " << what << "\n";
        ok = false;
    };
    while (std::getline(script, line)) {
        ++number;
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
            if (!at_end(in)) {
                fail("unexpected words after " + command);
                continue;
            }
            const std::optional<int> button = button_named(name);
            if (command == "move") {
                if (!name.empty()) {
                    fail("move takes no button");
                    continue;
                }
                host.post(mouse(Event::Type::MouseMove, x, y));
            } else if (!button) {
                fail("unknown button '" + name + "'");
                continue;
            } else if (command == "down") {
                host.post(mouse(Event::Type::MouseDown, x, y, *button));
            } else if (command == "up") {
                host.post(mouse(Event::Type::MouseUp, x, y, *button));
            } else {
                host.post(mouse(Event::Type::MouseDown, x, y, *button));
                host.post(mouse(Event::Type::MouseUp, x, y, *button));
            }
        } else if (command == "wheel") {
            int x = 0, y = 0, notches = 0;
            if (!(in >> x >> y >> notches) || !at_end(in)) {
                fail("wheel needs X Y N");
                continue;
            }
            Event e = mouse(Event::Type::Wheel, x, y);
            e.wheel = notches;
            host.post(e);
        } else if (command == "key") {
            std::string name;
            in >> name;
            const std::optional<int> key = key_named(name);
            if (!key || !at_end(in)) {
                fail("unknown key '" + name + "'");
                continue;
            }
            Event e;
            e.type = Event::Type::KeyDown;
            e.key = *key;
            host.post(e);
            e.type = Event::Type::KeyUp;
            host.post(e);
        } else if (command == "tick") {
            long long ms = -1;
            if (!(in >> ms) || ms < 0 || !at_end(in)) {
                fail("tick needs a number of milliseconds");
                continue;
            }
            if (auto* backend = dynamic_cast<Backend*>(&host.backend()))
                backend->advance(std::uint64_t(ms));
            Event e;
            e.type = Event::Type::Tick;
            e.time_ms = host.backend().now_ms();
            host.post(e);
        } else if (command == "close") {
            Event e;
            e.type = Event::Type::Close;
            host.post(e);
            host.do_events();
            return ok;
        } else if (command == "save") {
            std::string path;
            std::getline(in >> std::ws, path);
            if (path.empty()) {
                fail("save needs a path");
                continue;
            }
            host.do_events();
            if (!save_png(host.form().framebuffer(), path)) fail("cannot write " + path);
            continue;
        } else {
            fail("unknown command '" + command + "'");
            continue;
        }
        host.do_events();
        if (host.close_requested()) return ok;
    }
    return ok;
}

} // namespace headless
