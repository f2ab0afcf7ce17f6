#pragma once
// The window without a screen: a backend whose clock moves only when told to,
// which counts the frames presented and keeps the last one; PNG files; and a
// runner for scripts of input events.

#include "platform/forms/forms.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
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
    std::uint64_t now_ms() override { return m_now_ms; }

    void advance(std::uint64_t ms) { m_now_ms += ms; }
    void set_time(std::uint64_t ms) { m_now_ms = ms; }

    int present_count() const { return m_present_count; }
    const gfx::IntRect& last_dirty() const { return m_last_dirty; }
    // What the screen would show: every presented area, as presented.
    const gfx::Bitmap& screen() const { return m_screen; }

  private:
    std::vector<forms::Event> m_os_events;
    std::uint64_t m_now_ms = 0;
    int m_present_count = 0;
    gfx::IntRect m_last_dirty;
    gfx::Bitmap m_screen;
};

// Writes the bitmap as an opaque 8-bit RGB PNG; false when the file cannot be written.
bool save_png(const gfx::Bitmap& bitmap, const std::string& path);
// Reads a PNG back (alpha is dropped); nothing when it cannot be read.
std::optional<gfx::Bitmap> load_png(const std::string& path);

// Runs a script of input, one command a line, in client pixels:
//   move X Y | down X Y [left|right|middle] | up X Y [button] | click X Y [button]
//   wheel X Y N | key Left|Right|Up|Down|PageUp|PageDown|Home|End | tick MS
//   close | save PATH | # comment
// Each line's events are posted and handled (do_events) before the next line.
// `tick MS` moves a headless clock on by MS first. Lines it cannot read are
// reported to `errors` with their number and skipped; returns true when there
// were none. After `close` the rest of the script is ignored.
bool run_script(forms::Host& host, std::istream& script, std::ostream& errors);

} // namespace headless
