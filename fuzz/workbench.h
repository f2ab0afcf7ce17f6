#pragma once
// A workbench for the toolkit itself, beside the window: a small form of the
// input's own on which the input adds labels, shapes, images, panels, frames
// and scroll bars, copies them as control arrays do, and sets whatever they
// have (captions in any script and in broken UTF-8, fonts, alignments, word
// wrap, auto-size, scale modes, pictures stretched, window regions, extreme
// geometry), composing and hit-testing as it goes. Raw drawing on contexts of
// its own (shapes of regions at odd and extreme sizes, transparent copies
// through transforms, circles) comes with it.
//
// The form is made when an input first reaches for it and is gone when the
// input ends; every window, context and region it had must be gone with it.

#include "fuzz/fuzz_input.h"
#include "platform/forms/forms.h"

#include <memory>
#include <vector>

namespace fuzzing {

// Pictures shared by every input (never copied): small ones of odd sizes, with
// and without transparent pixels, and a big one such as the window's map.
struct SharedPictures {
    std::vector<forms::Picture> list;
};

class Workbench {
  public:
    explicit Workbench(const SharedPictures& pictures);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // One action on the toolkit, chosen and fed by the input.
    void step(Input& in);
    // One action of raw drawing on contexts of the workbench's own.
    void draw_step(Input& in);

    // Checks what must hold of any toolkit state (aborts when it does not).
    void check();
    // The handles of every window on the workbench.
    std::vector<forms::HWND> windows() const;

  private:
    forms::Control& pick_control(Input& in);
    forms::Container& pick_container(Input& in);
    // A control of class T, the first from a place the input picks; nullptr when none is.
    template <class T> T* pick(Input& in);
    void adopt(forms::Control* c);

    const SharedPictures& m_pictures;
    std::unique_ptr<forms::Form> m_form;
    std::vector<forms::Control*> m_controls;   // every control, the form first
    std::vector<forms::Container*> m_containers;
};

} // namespace fuzzing
