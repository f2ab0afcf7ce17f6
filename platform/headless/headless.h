#pragma once
// The window without a screen: a backend whose clock moves only when told to,
// which counts the frames presented and keeps the last one; PNG files; and a
// backend whose input is a script.

#include "platform/forms/host.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace headless {

class Backend : public forms::Backend {
  public:
    Backend(int width_px, int height_px);

    // Events that "arrive from the system": posted at the next pump.
    void queue_os_event(const forms::Event& e) { m_os_events.push_back(e); }

    void pump_os_events(forms::Host& host) override;
    void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) override;
    // One present, of the areas' bounding box as its dirty box.
    void present_areas(const gfx::Bitmap& frame, std::span<const gfx::IntRect> areas) override;
    std::uint64_t now_ms() override { return m_now_ms; }

    void advance(std::uint64_t ms) { m_now_ms += ms; }
    void set_time(std::uint64_t ms) { m_now_ms = ms; }

    int present_count() const { return m_present_count; }
    const gfx::IntRect& last_dirty() const { return m_last_dirty; }
    // What the screen would show: every presented area, as presented.
    const gfx::Bitmap& screen() const { return m_screen; }

    // Without a screen, full screen is only a state.
    void toggle_full_screen() override { m_full_screen = !m_full_screen; }
    bool full_screen() const override { return m_full_screen; }

  private:
    std::vector<forms::Event> m_os_events;
    std::uint64_t m_now_ms = 0;
    int m_present_count = 0;
    gfx::IntRect m_last_dirty;
    gfx::Bitmap m_screen;
    bool m_full_screen = false;
};

// Writes the bitmap as an opaque 8-bit RGB PNG; false when the file cannot be written.
bool save_png(const gfx::Bitmap& bitmap, const std::string& path);

// A window system whose input is a script, one command a line, in client
// pixels, for forms::run:
//   move X Y | down X Y [left|right|middle] | up X Y [button] | click X Y [button]
//   wheel X Y N | key NAME | type TEXT | tick MS | close | save PATH | # comment
// NAME is a key the toolkit takes, by its name in forms::kKeys (Left, Right,
// Up, Down, PageUp, PageDown, Home, End, Tab, Return, Space, Escape), with
// Shift+ before it to hold Shift down (Shift+Tab, Shift+Left); `type TEXT`
// types the characters of TEXT (UTF-8), one after another. Each line is the input of one round
// of the loop: its events are handled, and what they changed presented,
// before the next line is read. `tick MS` moves the clock on by MS first;
// `save PATH` writes the window as it is then. Lines it cannot read are
// reported to `errors` with their number and skipped. The script's end
// closes the form, as `close` does; lines after `close` are not read.
class ScriptBackend : public Backend {
  public:
    ScriptBackend(forms::Form& form, std::istream& script, std::ostream& errors);

    // Reads lines up to the next one with input.
    void wait(int timeout_ms) override;
    // Whether every line read could be read.
    bool ok() const { return m_ok; }

  private:
    void fail(const std::string& what);
    forms::Form& m_form;
    std::istream& m_script;
    std::ostream& m_errors;
    int m_line = 0;
    bool m_ok = true;
};

} // namespace headless
