#pragma once
// The keyboard's side of the window: a picture that answers to the mouse can
// answer to the keys as well, through a point the keys move over it; and the
// dotted mark that shows the keyboard focus on such a picture.

#include "platform/forms/control.h"

#include <optional>
#include <vector>

namespace forms {

// Lets the keyboard point at `picture` (a picture panel that answers to the
// mouse): it joins the Tab order after the controls that take keys before
// it, and while it has the focus the arrow keys move a point over it, one
// pixel at a time or ten with Shift, and Return or Space press there, each
// exactly as the mouse would. The point stays in `area` (the picture's
// client pixels, right and bottom outside). A picture without it takes no keys.
void SetKeyboardPointer(HWND picture, const gfx::IntRect& area);
std::optional<gfx::IntRect> keyboard_pointer_area(HWND control);
// Puts the keys' point over `picture` at (x, y), its client pixels, as the
// mouse moved there would take it: the keys go on from there. Nothing when
// no window runs, the picture takes no keys or the place lies off its area.
void MoveKeyboardPoint(HWND picture, int x, int y);

// The controls that take the keyboard focus in turn, in the order Tab goes:
// the visible, enabled scroll bars and pictures the keyboard points at, in
// the order they were added, looking into each container before its next sibling.
std::vector<Control*> tab_order(const Control& root);

// Gives `control` the keyboard focus the way the keys would, for a screen
// reader that asks for it: Escape goes back to the first of the Tab order,
// then Tab moves on to it. False when it takes no keys or no window runs.
bool focus_as_keys_would(const Control& root, HWND control);

// The point the keys move over one picture, in its client pixels.
class KeyboardPoint {
  public:
    // Starts at `start`, or at the nearest place to it in `area`.
    KeyboardPoint(const gfx::IntRect& area, int start_x, int start_y);

    // An arrow key moves the point one pixel, or ten with Shift, and never out
    // of its area; returns whether `key` was an arrow.
    bool move(int key, int shift);
    // The mouse over the picture takes the point along, when it is in the area.
    void follow(int x, int y);

    int x() const { return m_x; }
    int y() const { return m_y; }
    const gfx::IntRect& area() const { return m_area; }

  private:
    gfx::IntRect m_area;
    int m_x = 0, m_y = 0;
};

// The classic focus rectangle: dots on every other pixel of a 1-pixel ring
// with one pixel of ground between it and the picture's client area
// (`client`, form pixels). The dots lie on the black ground around the
// picture; a pixel of anything else drawn there is left as it is.
gfx::IntRect focus_mark_bounds(const gfx::IntRect& client);
void draw_focus_mark(gfx::Bitmap& frame, const gfx::IntRect& client, const gfx::IntRect& clip);

} // namespace forms
