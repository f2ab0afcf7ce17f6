// The horizontal scroll bar: a classic one, with arrow buttons that repeat
// while held, page clicks in the trough, a draggable thumb, the keyboard and
// the wheel. Min may exceed Max: the bar then runs from Min at the left to Max
// at the right all the same, and every step moves "towards Max" accordingly.

#include "platform/forms/edge_colours.h"
#include "platform/forms/scroll_bar.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Turns pointer, keyboard, wheel and program input into a value and a picture of the bar. mouse()
// converts form events to bar pixels, part_at() finds what lies there, and step() picks the new
// value. Except in a drag, changes go through move_to(), which clamps and raises Change; a drag
// sets the value itself, raising Scroll as it goes and Change on release. m_pressed decides where
// the thumb lies, what tick() repeats and what face() draws pressed. face() keeps its bitmap until
// redraw(), new geometry or a change of Enabled.
constexpr COLORREF kFace = kButtonFaceColour;
using edge::kHighlight;
using edge::kLight;
using edge::kShadow;
// The buttons' outer line below and right, and the arrows, are black.
constexpr COLORREF kBlack = gfx::RGB(0, 0, 0);
// A trough held pressed is dithered black and dark grey.
constexpr COLORREF kPressedTrough = edge::kDarkShadow;

// One catch-up of auto-repeat never runs more steps than this, however long
// the clock jumped.
constexpr int kMaxRepeatsPerTick = 1000;

void draw_raised(gfx::Bitmap& b, const gfx::IntRect& r) {
    if (r.empty()) return;
    b.fill_rect(r, kFace);
    // Outer line light above and left, black below and right; inner line white and grey.
    b.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, kBlack);
    b.fill_rect({r.right - 1, r.top, r.right, r.bottom}, kBlack);
    // The light lines stop a pixel short, so the top right and bottom left corners stay black.
    b.fill_rect({r.left, r.top, r.right - 1, r.top + 1}, kLight);
    b.fill_rect({r.left, r.top, r.left + 1, r.bottom - 1}, kLight);
    if (r.width() > 2 && r.height() > 2) {
        const gfx::IntRect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        b.fill_rect({in.left, in.bottom - 1, in.right, in.bottom}, kShadow);
        b.fill_rect({in.right - 1, in.top, in.right, in.bottom}, kShadow);
        b.fill_rect({in.left, in.top, in.right - 1, in.top + 1}, kHighlight);
        b.fill_rect({in.left, in.top, in.left + 1, in.bottom - 1}, kHighlight);
    }
}

void draw_flat_pressed(gfx::Bitmap& b, const gfx::IntRect& r) {
    if (r.empty()) return;
    b.fill_rect(r, kFace);
    b.fill_rect({r.left, r.top, r.right, r.top + 1}, kShadow);
    b.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, kShadow);
    b.fill_rect({r.left, r.top, r.left + 1, r.bottom}, kShadow);
    b.fill_rect({r.right - 1, r.top, r.right, r.bottom}, kShadow);
}

// A solid triangle pointing left or right, centred in the button.
void draw_arrow(gfx::Bitmap& b, const gfx::IntRect& r, bool left, int shift, COLORREF colour) {
    const int size = std::min(r.width(), r.height());
    const int n = std::max(1, (size + 3) / 5); // columns from tip to base: 4 for 17 px
    // The triangle needs n columns and 2n - 1 rows: 4 by 7 for a 17-px button. In less room
    // nothing is drawn.
    if (r.width() < n || r.height() < 2 * n - 1) return;
    const int x0 = r.left + (r.width() - n) / 2 + shift;
    const int cy = r.top + r.height() / 2 + shift;
    for (int k = 0; k < n; ++k) {
        // k counts from the tip, and column k is 2k + 1 pixels high: 1, 3, 5, 7.
        const int x = left ? x0 + k : x0 + n - 1 - k;
        b.fill_rect({x, cy - k, x + 1, cy + k + 1}, colour);
    }
}

} // namespace

HScrollBar::HScrollBar(std::string name) : Control(std::move(name), true) {}

int HScrollBar::bar_width_px() const {
    return rect_in_parent().width();
}
int HScrollBar::bar_height_px() const {
    return rect_in_parent().height();
}

int HScrollBar::button_width_px() const {
    // A bar of 200 by 17 has 17-px buttons; one of 30 by 17 has 10-px ones, which leaves the thumb
    // no travel.
    return std::max(0, std::min(bar_height_px(), bar_width_px() / 3));
}

int HScrollBar::track_px() const {
    const int b = button_width_px();
    return bar_width_px() - 3 * b; // trough less the thumb
}

gfx::IntRect HScrollBar::thumb_rect_px() const {
    const int b = button_width_px();
    const int track = track_px();
    if (b <= 0 || track < 0) return {};
    int left;
    // In a drag the thumb follows the pointer pixel by pixel instead of snapping to the place of
    // each value.
    if (m_pressed == Part::Thumb) {
        left = m_drag_left;
    } else {
        // Worked out in double, as Max - Min may not fit an int. With Min above Max both
        // differences are negative and the fraction still runs from 0 to 1: Min 100, Max 0, value
        // 75 gives 0.25, which on a 200 by 17 bar puts the thumb at 17 + 37 = 54.
        const double range = double(m_max) - double(m_min);
        const double fraction = range == 0 ? 0.0 : (double(m_value) - m_min) / range;
        // The clamp matters while SetMin or SetMax has moved a bound and the value has not
        // followed yet.
        left = b + int(std::lround(std::clamp(fraction, 0.0, 1.0) * track));
    }
    return {left, 0, left + b, bar_height_px()};
}

// The arrows are tested first, then the trough on either side of the thumb. Outside the bar, or in
// a trough without a thumb, the answer is None.
HScrollBar::Part HScrollBar::part_at(int x, int y) const {
    const int w = bar_width_px(), h = bar_height_px();
    if (x < 0 || y < 0 || x >= w || y >= h) return Part::None;
    const int b = button_width_px();
    if (x < b) return Part::LeftArrow;
    if (x >= w - b) return Part::RightArrow;
    const gfx::IntRect thumb = thumb_rect_px();
    if (thumb.empty()) return Part::None;
    if (x < thumb.left) return Part::PageLeft;
    if (x >= thumb.right) return Part::PageRight;
    return Part::Thumb;
}

// The inverse of the placing in thumb_rect_px: with Min 0, Max 100 and a travel of 149 from 17, a
// thumb at 54 gives 37 / 149, so 25. Without travel the value stays, which also avoids dividing by
// zero.
long long HScrollBar::value_at_thumb(int thumb_left) const {
    const int track = track_px();
    if (track <= 0) return m_value;
    const double fraction = double(thumb_left - button_width_px()) / track;
    return m_min + std::llround(fraction * (double(m_max) - double(m_min)));
}

// Takes a long long so that a step past the int range is clamped rather than overflowing. The
// value is stored before Change runs, so the handler reads the new one, and a handler that sets
// the same value again ends at the equality test.
void HScrollBar::move_to(long long value) {
    const long long lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    const int v = int(std::clamp(value, lo, hi));
    if (v == m_value) return;
    m_value = v;
    redraw();
    call_handler(Change);
}

void HScrollBar::step(Part part) {
    // With Min 100 and Max 0 the right arrow lowers the value: 50 becomes 49.
    const long long towards_max = m_max >= m_min ? 1 : -1;
    switch (part) {
    case Part::LeftArrow:
        move_to(m_value - towards_max * m_small_change);
        break;
    case Part::RightArrow:
        move_to(m_value + towards_max * m_small_change);
        break;
    case Part::PageLeft:
        move_to(m_value - towards_max * m_large_change);
        break;
    case Part::PageRight:
        move_to(m_value + towards_max * m_large_change);
        break;
    default:
        break;
    }
}

void HScrollBar::SetValue(int v) {
    move_to(v);
}

void HScrollBar::SetMin(int v) {
    if (v == m_min) return;
    m_min = v;
    // The thumb can move though the value does not, and move_to redraws only for a changed value:
    // in 0..100 at 50, a new Min of 50 sends the thumb to the left end.
    redraw();
    move_to(m_value);
}

void HScrollBar::SetMax(int v) {
    if (v == m_max) return;
    m_max = v;
    redraw();
    move_to(m_value);
}

void HScrollBar::SetSmallChange(int v) {
    // At least 1, so that a step moves the value unless it is already at the end.
    m_small_change = std::max(1, v);
}
void HScrollBar::SetLargeChange(int v) {
    m_large_change = std::max(1, v);
}
void HScrollBar::SetPageKeyChange(int v) {
    m_page_key_change = std::max(0, v);
}

void HScrollBar::mouse_down(int x, int y, std::uint64_t now_ms) {
    if (!Enabled() || m_pressed != Part::None) return;
    const Part part = part_at(x, y);
    if (part == Part::None) return;
    m_pointer_x = x;
    m_pointer_y = y;
    m_value_at_press = m_value;
    if (part == Part::Thumb) {
        // Read before m_pressed becomes Thumb, because from then on thumb_rect_px answers with
        // m_drag_left.
        const gfx::IntRect thumb = thumb_rect_px();
        m_grab_offset = x - thumb.left;
        m_drag_left = thumb.left;
        m_pressed = Part::Thumb;
        redraw();
        return;
    }
    // The press and its repeat time are set before the first step, since that step may run a
    // Change handler that releases the bar.
    m_pressed = part;
    m_next_repeat_ms = now_ms + kFirstRepeatMs;
    redraw();
    step(part);
}

void HScrollBar::mouse_move(int x, int y) {
    if (m_pressed == Part::None) return;
    // Must be asked before the pointer's old position is overwritten.
    const bool was_over = part_at(m_pointer_x, m_pointer_y) == m_pressed;
    m_pointer_x = x;
    m_pointer_y = y;
    if (m_pressed != Part::Thumb) {
        // An arrow shows pressed only while the pointer is on it.
        if (was_over != (part_at(x, y) == m_pressed)) redraw();
        return;
    }
    const int b = button_width_px();
    // The grab offset keeps the thumb from jumping to the pointer: gripped 6 pixels in, it lies at
    // 64 when the pointer is at 70.
    const int left = std::clamp(x - m_grab_offset, b, b + std::max(0, track_px()));
    if (left == m_drag_left) return;
    m_drag_left = left;
    redraw();
    const long long lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    const int v = int(std::clamp(value_at_thumb(left), lo, hi));
    if (v == m_value) return;
    // Set here rather than through move_to, which would raise Change at every move; mouse_up
    // raises it once for the whole drag.
    m_value = v;
    call_handler(Scroll);
}

void HScrollBar::mouse_up(int x, int y) {
    if (m_pressed == Part::None) return;
    m_pointer_x = x;
    m_pointer_y = y;
    const bool dragged = m_pressed == Part::Thumb;
    // Released before the redraw and the handler: the thumb snaps to the place of its value, and
    // Change finds the bar no longer pressed.
    m_pressed = Part::None;
    redraw();
    // A drag that ends on the value it began with raises no Change. Arrows and trough have raised
    // theirs in step().
    if (dragged && m_value != m_value_at_press) call_handler(Change);
}

void HScrollBar::mouse(const Event& e, int) {
    const gfx::IntRect r = rect_on_form();
    const auto to_int = [](double v) { return int(std::clamp(v, -2147483648.0, 2147483647.0)); };
    // Subtracted in double and clamped, so that a far-off position cannot overflow an int.
    const int x = to_int(double(e.x) - r.left), y = to_int(double(e.y) - r.top);
    if (e.type == Event::Type::MouseDown && e.button == vbLeftButton)
        mouse_down(x, y, e.time_ms);
    else if (e.type == Event::Type::MouseMove)
        mouse_move(x, y);
    else if (e.type == Event::Type::MouseUp && e.button == vbLeftButton)
        mouse_up(x, y);
}

bool HScrollBar::tick(std::uint64_t now_ms) {
    if (m_pressed == Part::None) return false;
    if (m_pressed == Part::Thumb) return true;
    // Makes up for every repeat due since the last tick: pressed at 1000 and asked at 1510, it
    // runs those of 1400, 1450 and 1500, and the next is due at 1550.
    for (int n = 0; now_ms >= m_next_repeat_ms; ++n) {
        if (n == kMaxRepeatsPerTick) {
            // Drops the repeats still owed instead of carrying them into the next tick.
            m_next_repeat_ms = now_ms + kRepeatMs;
            break;
        }
        // Moves on even while the pointer is off the part, so coming back does not release a burst
        // of missed steps.
        m_next_repeat_ms += kRepeatMs;
        // Repeats only while the pointer stays on the pressed part; in the trough
        // that stops them once the thumb has reached the pointer.
        if (part_at(m_pointer_x, m_pointer_y) == m_pressed) step(m_pressed);
        if (m_pressed == Part::None) break; // a Change handler released the bar
    }
    return pressed();
}

void HScrollBar::key_down(int key) {
    if (!Enabled()) return;
    switch (key) {
    case Key::Left:
    case Key::Up:
        step(Part::LeftArrow);
        break;
    case Key::Right:
    case Key::Down:
        step(Part::RightArrow);
        break;
    case Key::PageUp:
    case Key::PageDown: {
        const long long towards_max = m_max >= m_min ? 1 : -1;
        // Page Up goes towards Min whichever bound is larger: with Min 100, Max 0 and a page of
        // 10, 50 becomes 60.
        const long long page = (key == Key::PageUp ? -1 : 1) * towards_max * PageKeyChange();
        move_to(m_value + page);
        break;
    }
    case Key::Home:
        move_to(m_min);
        break;
    case Key::End:
        move_to(m_max);
        break;
    default:
        break;
    }
}

void HScrollBar::wheel(int notches) {
    if (!Enabled() || notches == 0) return;
    const Part part = notches > 0 ? Part::LeftArrow : Part::RightArrow;
    // Widened before the sign is dropped, as the lowest int has no positive counterpart.
    const long long count = std::min<long long>(std::llabs(notches), 1 << 20);
    for (long long i = 0; i < count; ++i) {
        const int before = m_value;
        step(part);
        // Also ends the loop when a Change handler puts the value back.
        if (m_value == before) break; // at the end of the range
    }
}

void HScrollBar::geometry_changed() {
    m_face_stale = true;
}

void HScrollBar::redraw() {
    // Without this, face() would return the old picture, since size and Enabled still match.
    m_face_stale = true;
    invalidate();
}

const gfx::Bitmap& HScrollBar::face() const {
    // A bar is drawn at most this large; an absurdly sized one shows only its start.
    constexpr int kMaxFaceSide = 8192;
    const int w = std::min(bar_width_px(), kMaxFaceSide);
    const int h = std::min(bar_height_px(), kMaxFaceSide);
    // Enabled is compared here because no setter in this class sees it change.
    if (!m_face_stale && m_face_enabled == Enabled() && m_face.width() == w && m_face.height() == h)
        return m_face;
    m_face_stale = false;
    m_face_enabled = Enabled();
    m_face = gfx::Bitmap(w, h);
    if (w <= 0 || h <= 0) return m_face;

    // Trough: the classic dither of white and button face.
    for (int y = 0; y < h; ++y) {
        COLORREF* row = m_face.row(y);
        for (int x = 0; x < w; ++x)
            row[x] = ((x + y) & 1) ? kHighlight : kFace;
    }
    const int b = button_width_px();
    const gfx::IntRect thumb = thumb_rect_px();
    // A pressed part looks pressed only while the pointer is on it, though the press itself lasts
    // until mouse_up.
    const bool over = part_at(m_pointer_x, m_pointer_y) == m_pressed;
    if (over && (m_pressed == Part::PageLeft || m_pressed == Part::PageRight) && !thumb.empty()) {
        const gfx::IntRect pressed = m_pressed == Part::PageLeft
                                         ? gfx::IntRect{b, 0, thumb.left, h}
                                         : gfx::IntRect{thumb.right, 0, w - b, h};
        for (int y = pressed.top; y < pressed.bottom; ++y)
            for (int x = pressed.left; x < pressed.right; ++x)
                m_face.set_pixel(x, y, ((x + y) & 1) ? kBlack : kPressedTrough);
    }

    const COLORREF glyph = Enabled() ? kBlack : kShadow;
    const gfx::IntRect left_button{0, 0, b, h};
    const gfx::IntRect right_button{w - b, 0, w, h};
    const bool left_down = over && m_pressed == Part::LeftArrow;
    const bool right_down = over && m_pressed == Part::RightArrow;
    left_down ? draw_flat_pressed(m_face, left_button) : draw_raised(m_face, left_button);
    right_down ? draw_flat_pressed(m_face, right_button) : draw_raised(m_face, right_button);
    if (!Enabled()) {
        // The white copy, a pixel down and right, must come first: the grey arrow drawn over it
        // then looks engraved.
        draw_arrow(m_face, left_button, true, 1, kHighlight);
        draw_arrow(m_face, right_button, false, 1, kHighlight);
    }
    draw_arrow(m_face, left_button, true, left_down ? 1 : 0, glyph);
    draw_arrow(m_face, right_button, false, right_down ? 1 : 0, glyph);
    draw_raised(m_face, thumb);
    return m_face;
}

} // namespace forms
