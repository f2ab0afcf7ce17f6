#pragma once
// The state of a whole window, recorded through the toolkit's public calls and
// put back the same way: so the fuzzer builds and loads the window once and
// starts every input from the same state, as if the window were new.

#include "platform/forms/forms.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fuzzing {

class WindowState {
  public:
    // Records every control of `form` (geometry, properties, pictures, drawn
    // pixels, window regions, drawing-context transforms, scroll values).
    explicit WindowState(forms::Form& form);
    ~WindowState();
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;

    // Puts the form back as recorded. Window regions are handed out afresh in
    // a fixed order from a fixed handle mark, so the handles that follow are
    // numbered the same after every restore. Returns the number of regions
    // that no window held (leaked since the last restore).
    //
    // `composed` bounds every pixel of the form's framebuffer composed since
    // the last restore (the framebuffer is written only by composing); the
    // framebuffer is checked against the recorded picture inside it, and by
    // the last check it already matched everywhere else.
    int restore(const gfx::IntRect& composed);

    // The handle mark at which restore() starts numbering window regions.
    std::uint32_t region_mark() const { return m_region_mark; }
    // Every windowed control's handle and every panel's drawing context.
    const std::vector<forms::HWND>& windows() const { return m_windows; }
    const std::vector<forms::HDC>& contexts() const { return m_contexts; }

  private:
    struct Saved;
    forms::Form& m_form;
    std::vector<std::unique_ptr<Saved>> m_controls; // parents before children
    std::vector<forms::HWND> m_windows;
    std::vector<forms::HDC> m_contexts;
    std::uint32_t m_region_mark = 0;
    gfx::Bitmap m_picture; // the composed window as recorded
};

} // namespace fuzzing
