#pragma once
// A horizontal scroll bar: value, range, steps, and what the pointer does to it.

#include "platform/forms/control.h"

#include <cstdint>
#include <functional>

namespace forms {

class HScrollBar : public Control {
  public:
    explicit HScrollBar(std::string name);

    int Value() const { return m_value; }
    void SetValue(int v); // clamped to Min..Max; raises Change when it changes
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void SetMin(int v); // the value is clamped into the new range (raising Change if moved)
    void SetMax(int v);
    int SmallChange() const { return m_small_change; }
    int LargeChange() const { return m_large_change; }
    void SetSmallChange(int v);
    void SetLargeChange(int v);
    // The step of Page Up and Page Down, which may be larger than the trough's
    // LargeChange: a keyboard user pages through the range as a slider pages,
    // while a click in the trough keeps its own step. 0, as it starts: LargeChange.
    int PageKeyChange() const { return m_page_key_change > 0 ? m_page_key_change : m_large_change; }
    void SetPageKeyChange(int v);

    std::function<void()> Change;
    std::function<void()> Scroll;

    // Layout in the bar's own pixels (0,0 = its top-left corner): the arrow
    // buttons are as wide as the bar is high, at most a third of its length;
    // the thumb is a square as wide as the buttons (empty when it has no room).
    int button_width_px() const;
    gfx::IntRect thumb_rect_px() const;
    // The bar as it looks now, drawn on demand.
    const gfx::Bitmap& face() const;

    // What the pointer does to the bar, in the bar's pixels; `now_ms` drives the
    // auto-repeat of arrows and trough.
    void mouse_down(int x, int y, std::uint64_t now_ms);
    void mouse_move(int x, int y);
    void mouse_up(int x, int y);
    // Repeats what a held press does, once its time has come; whether the bar
    // is still pressed.
    bool tick(std::uint64_t now_ms) override;
    bool takes_keys() const override { return true; }
    void key_down(int key) override;
    void wheel(int notches) override; // positive = away from the user = towards Min
    bool pressed() const { return m_pressed != Part::None; }
    // Its large step is what Page Up and Page Down move, as a reader tells it.
    std::optional<AccessibleRange> accessible_range() const override {
        return AccessibleRange{m_min, m_max, m_value, m_small_change, PageKeyChange()};
    }
    bool set_accessible_value(int value) override {
        SetValue(value);
        return true;
    }

    void paint(Canvas& canvas, const gfx::IntRect& box) const override;
    // The left button on the bar, in the bar's pixels.
    void mouse(const Event& e, int buttons_held) override;

    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 50;

  private:
    enum class Part { None, LeftArrow, RightArrow, PageLeft, PageRight, Thumb };
    // A copy has the bar's settings and handlers; it is not being pressed.
    HScrollBar(const HScrollBar&) = default;
    std::unique_ptr<Control> clone() const override {
        std::unique_ptr<HScrollBar> copy(new HScrollBar(*this));
        copy->m_pressed = Part::None;
        return copy;
    }
    Part part_at(int x, int y) const;
    void step(Part part);          // one arrow or page step
    void move_to(long long value); // clamps; raises Change when the value changes
    void geometry_changed() override;
    void redraw();
    int track_px() const; // thumb travel in pixels
    long long value_at_thumb(int thumb_left) const;
    int bar_width_px() const;
    int bar_height_px() const;
    friend class Container;

    int m_value = 0, m_min = 0, m_max = 32767;
    int m_small_change = 1, m_large_change = 1;
    int m_page_key_change = 0;

    Part m_pressed = Part::None;
    int m_pointer_x = 0, m_pointer_y = 0;
    std::uint64_t m_next_repeat_ms = 0;
    int m_grab_offset = 0; // pointer x minus thumb left at the press
    int m_drag_left = 0;   // thumb left while dragging
    int m_value_at_press = 0;
    mutable gfx::Bitmap m_face;
    mutable bool m_face_stale = true;
    mutable bool m_face_enabled = true;
};

} // namespace forms
