#pragma once
// The top-level window and its framebuffer.

#include "platform/forms/control.h"
#include "platform/forms/popup.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// The top-level window. Its client area is the form's own surface.
class Form : public Container {
  public:
    Form(std::string name, int client_width_px, int client_height_px);
    ~Form() override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string c) { m_caption = std::move(c); }
    // The window's icon: one picture, or several sizes of the same picture
    // (as an .ico file holds them) for the window system to choose from.
    const Picture& Icon() const { return m_icons.empty() ? m_no_icon : m_icons.front(); }
    const std::vector<Picture>& Icons() const { return m_icons; }
    void SetIcon(Picture p) { SetIcons({std::move(p)}); }
    void SetIcons(std::vector<Picture> pictures) {
        m_icons.clear();
        for (Picture& p : pictures)
            if (p) m_icons.push_back(std::move(p));
    }

    std::function<void()> Load;

    // Asks for the window's menu: a right click on `control` (the control
    // the right button was pressed on; the release at x, y), or Shift+F10 or
    // the Menu key (by_keys) with `control` the keyboard's focus and x, y the
    // middle of it (or of the window, when nothing has the focus). Form pixels.
    using ContextMenuHandler = std::function<void(HWND control, int x, int y, bool by_keys)>;
    ContextMenuHandler ContextMenu;

    // The popup shown over the window (not owned: it hides itself before it
    // goes), or nullptr. Showing one puts away any other. A popup marks
    // where it lies for repainting itself, as it appears, changes and goes.
    void show_popup(Popup* popup);
    void hide_popup(const Popup* popup); // when it is the one shown
    Popup* popup() const { return m_popup; }

    int width_px() const { return m_client_width; }
    int height_px() const { return m_client_height; }

    // Paints the whole control tree into a framebuffer of the client size.
    void compose(gfx::Bitmap& framebuffer) const;
    // Repaints only `area` (client pixels) of a framebuffer of the client size.
    void compose(gfx::Bitmap& framebuffer, const gfx::IntRect& area) const;
    const gfx::Bitmap& framebuffer(); // composes when something changed
    // The framebuffer as last composed, with whatever is still waiting left out.
    const gfx::Bitmap& composed_framebuffer() const { return m_framebuffer; }

    // Marks client pixels for repainting; compose_dirty() repaints them into the
    // framebuffer and returns their bounding box (empty when nothing was dirty),
    // and the boxes it repainted in *composed when asked.
    void mark_dirty(const gfx::IntRect& area);
    // Marks the pixels of `shape` (client pixels): the boxes around its pieces
    // are presented, but only the shape is composed within them (a map behind
    // round holes repaints the holes, not the panel around them).
    void mark_dirty(gfx::Region shape);
    bool dirty() const { return !m_dirty.empty(); }
    // Whether the whole client area waits to be repainted, as it does until
    // the first frame: marking any part of it again changes nothing.
    bool wholly_dirty() const;
    gfx::IntRect compose_dirty(std::vector<gfx::IntRect>* composed = nullptr);
    // Repaints, now, whatever within `area` may differ from what the controls
    // show, as a panel's Refresh shows it: what waits to be repainted there,
    // and drawing on the panels' bitmaps not yet shown; what waits elsewhere
    // keeps waiting. Returns the bounds repainted, and the boxes in *composed.
    gfx::IntRect compose_refreshed(const gfx::IntRect& area,
                                   std::vector<gfx::IntRect>* composed = nullptr);
    // Drawing on the panels within `area`, from now until the next
    // compose_dirty, shows then, as it would if `area` were marked for
    // repainting (a panel cleared in part leaves the rest of it open so).
    void show_drawing_within(const gfx::IntRect& area);

    // The control at a client pixel that takes mouse input there (frontmost
    // visible windowed control whose window region contains the point).
    Control* hit_test(int x, int y) const;

    gfx::IntRect rect_in_parent() const override { return {0, 0, m_client_width, m_client_height}; }
    int client_width_px() const override { return m_client_width; }
    int client_height_px() const override { return m_client_height; }

    // The keyboard focus's dotted mark around a picture's client area (form
    // pixels), painted over everything; nothing shows none. (keyboard.cpp)
    void set_focus_mark(std::optional<gfx::IntRect> client);

  private:
    std::unique_ptr<Control> clone() const override { return nullptr; } // one window, no arrays
    Form* as_form() const override { return const_cast<Form*>(this); }
    // The one composing of what waits, which the two above call: repaints
    // what was marked and the panels' drawing to show, and forgets it. With
    // no area, everything marked and the drawing show_drawing_within opened;
    // with one, what was marked within it and all the drawing there (what a
    // refresh shows), while what waits elsewhere keeps waiting. Returns the
    // bounds repainted, and the boxes in *composed when asked.
    gfx::IntRect compose_waiting(const gfx::IntRect* refreshed,
                                 std::vector<gfx::IntRect>* composed);
    // Repaints what was marked within one of m_dirty's boxes.
    void compose_dirty_box(const gfx::IntRect& box);
    // What is marked no longer waits within `area`, which has been composed.
    void forget_dirty_within(const gfx::IntRect& area);
    // See FormTesting (form_testing.h).
    bool take_picture(const gfx::Bitmap& picture, const gfx::IntRect& area);
    friend struct FormTesting;
    int m_client_width;
    int m_client_height;
    gfx::Bitmap m_framebuffer;
    Damage m_dirty;                           // everything marked: the boxes presented
    Damage m_dirty_rects;                     // the rectangles marked
    std::optional<gfx::Region> m_dirty_shape; // the shapes marked, when there are any
    Damage m_drawing_shown; // see show_drawing_within
    std::optional<gfx::IntRect> m_focus_mark;
    Popup* m_popup = nullptr;
    std::string m_caption;
    std::vector<Picture> m_icons;
    Picture m_no_icon;
};

// Runs the window's menu handler, as call_handler (control.h) runs the others.
void call_handler(const Form::ContextMenuHandler& handler, HWND control, int x, int y,
                  bool by_keys);

} // namespace forms
