#pragma once
// A picture panel: a container with a picture and a persistent bitmap to draw on.

#include "platform/forms/control.h"

namespace forms {

class PictureBox : public Container {
  public:
    explicit PictureBox(std::string name);

    // Border: 0 none, 1 fixed single (a 2-px sunken edge, client area inside it).
    int BorderStyle() const { return m_border_style; }
    void SetBorderStyle(int style);

    // A panel that sizes itself to its picture takes the picture's size.
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool v);

    const Picture& GetPicture() const { return m_picture; }
    void SetPicture(Picture p); // also refills the persistent bitmap

    // Persistent bitmap: drawing stays and shows on Refresh or the next repaint.
    bool AutoRedraw() const { return m_auto_redraw; }
    void SetAutoRedraw(bool v) { m_auto_redraw = v; }
    void Cls();
    void Refresh();
    // A context that draws on the persistent bitmap with the panel's pen and brush.
    HDC hDC() const { return m_surface.dc; }
    // Whoever writes the bitmap itself, rather than through hDC, may have
    // changed any of it: the next Cls and Refresh take all of it.
    gfx::Bitmap& bitmap();
    const gfx::Bitmap& bitmap() const { return m_surface.bitmap; }

    // Pen and brush for raw drawing on hDC.
    COLORREF ForeColor() const { return m_fore_colour; }
    void SetForeColor(COLORREF c);
    COLORREF FillColor() const { return m_fill_colour; }
    void SetFillColor(COLORREF c);
    FillStyle GetFillStyle() const { return m_fill_style; }
    void SetFillStyle(FillStyle s);

    int border_px() const override { return m_border_style == 1 ? 2 : 0; }
    // The persistent bitmap, and the back colour wherever it does not reach.
    void paint_surface(Canvas& canvas, const gfx::IntRect& client) const override;
    // What was drawn on the bitmap and not shown yet, and its children's.
    void take_unshown_drawing(const gfx::IntRect& area, Damage& out) override;

  protected:
    PictureBox(const PictureBox&) = default;
    std::unique_ptr<Control> clone() const override {
        std::unique_ptr<PictureBox> copy(new PictureBox(*this));
        copy->sync_dc(); // its new context takes the panel's pen and brush
        return copy;
    }
    void geometry_changed() override;
    // A panel takes its new ground at once: what was drawn on it is cleared.
    void back_colour_changed() override { clear_all(); }
    // A new panel shows its picture, not what was drawn on the one it copies.
    void start_as_copy() override { clear_all(); }
    // Cls over the whole bitmap, whatever drawing it knows of.
    void clear_all();
    // Takes what the context has drawn since asked last into m_drawn and m_unshown.
    void take_drawing();
    // The bitmap's box, as drawn on everywhere.
    void drawn_everywhere();
    void sync_dc();
    // BackColor, then the picture at 0,0; a picture of the bitmap's size is
    // shared (Share), or copied into pixels the bitmap has of its own (InPlace).
    enum class Refill { Share, InPlace };
    void fill_with_picture(gfx::Bitmap& target, Refill refill) const;
    // The same pixels within `area` (bitmap pixels) only.
    void fill_with_picture(gfx::Bitmap& target, const gfx::IntRect& area) const;
    bool picture_fills(int width, int height) const; // an opaque picture of exactly that size
    friend class Container;
    friend struct PictureBoxTesting;

    // What only tests and fuzzers ask of a panel (form_testing.h): the pen's
    // width, and a circle in the panel's own units, outlined in `colour` with
    // that width, filled as FillStyle and FillColor say.
    int DrawWidth() const { return m_draw_width; }
    void SetDrawWidth(int w);
    void Circle(double x, double y, double radius, COLORREF colour);

    // The persistent bitmap and the context aimed at it. A copied panel has
    // both of its own: the drawing copied, the context new (default mode, no
    // transform), as a fresh panel's would be.
    struct Surface {
        Surface() : dc(gfx::create_dc(&bitmap)) {}
        Surface(const Surface& other) : bitmap(other.bitmap), dc(gfx::create_dc(&bitmap)) {}
        Surface& operator=(const Surface&) = delete;
        ~Surface() { gfx::release_dc(dc); }
        gfx::Bitmap bitmap;
        HDC dc;
    };

    // Work in proportion to the drawing (bitmap pixels): where the bitmap may
    // differ from what Cls leaves, which the next Cls restores alone; and
    // where it changed with no repaint asked for, which the next Refresh, or
    // a repaint that shows drawing, takes up.
    Damage m_drawn;
    Damage m_unshown;

    int m_border_style = 1;
    bool m_auto_size = false;
    bool m_auto_redraw = false;
    Picture m_picture;
    Surface m_surface;
    COLORREF m_fore_colour = kWindowTextColour;
    int m_draw_width = 1;
    COLORREF m_fill_colour = 0;
    FillStyle m_fill_style = FillStyle::Transparent;
};

} // namespace forms
