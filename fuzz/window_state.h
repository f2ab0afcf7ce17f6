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
    // The framebuffer is not composed again: every control being as recorded,
    // the recorded picture is what composing would give, so it is taken back
    // inside `composed` and wherever something waits to be repainted.
    // `composed` must bound every pixel of the framebuffer composed since the
    // last restore (the framebuffer is written only by composing).
    int restore(const gfx::IntRect& composed);

    // Whether the form as it is now composes to the recorded picture (the
    // whole window, into a bitmap of its own: the form is left as it is). Right
    // after restore() this checks that nothing the input changed was missed.
    bool composes_as_recorded();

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
    gfx::Bitmap m_check;   // composed afresh by composes_as_recorded()
};

} // namespace fuzzing
