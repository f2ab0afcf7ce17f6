#pragma once
// The forms toolkit the program is written against: a top-level form, frames,
// picture panels, labels, shapes, images and a horizontal scroll bar, with the
// properties and operations their authors know by name.
//
// Geometry: every control keeps Left/Top/Width/Height in its container's units
// (twips, 15 to the pixel, unless the container uses a pixel or user scale).
// Windowed controls (form, frame, picture panel, scroll bar) stack among their
// siblings in the order they were added, the first added in front. Windowless
// controls (label, shape, image) are painted on their container above its
// bitmap and below its windowed children, the first added on top.

#include "platform/gfx/gdi.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

using gfx::COLORREF;
using gfx::HDC;
using gfx::HRGN;
using HWND = std::uint32_t;

constexpr double kTwipsPerPixel = 15.0;

// System colours for settings left at their defaults (the usual scheme).
constexpr COLORREF kWindowColour = gfx::RGB(255, 255, 255);
constexpr COLORREF kWindowTextColour = gfx::RGB(0, 0, 0);
constexpr COLORREF kButtonFaceColour = gfx::RGB(240, 240, 240);

enum class ScaleMode { Twips, Pixels, User };
enum class FillStyle { Solid = 0, Transparent = 1 };
enum class Alignment { Left = 0, Right = 1, Center = 2 };
enum class ShapeKind { Rectangle = 0, RoundedRectangle = 4 };

// Mouse buttons and shift state as event arguments carry them.
constexpr int vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4;
constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

// A picture: pixels plus an optional per-pixel alpha (empty = opaque).
// Alpha is 0 or 255 for everything but the window icon.
struct PictureData {
    gfx::Bitmap pixels;
    std::vector<std::uint8_t> alpha;
    bool opaque_at(int x, int y) const {
        return alpha.empty() || alpha[std::size_t(y) * pixels.width() + x] >= 128;
    }
};
using Picture = std::shared_ptr<const PictureData>;
Picture make_picture(gfx::Bitmap pixels, std::vector<std::uint8_t> alpha = {});

struct Font {
    std::string Name = "Arial"; // "Arial" or "Arial Black"
    double Size = 8.25;         // points at 96 dpi
    bool Bold = false;
    int Charset = 0; // 204 = Cyrillic; our embedded fonts cover it either way
};

class Form;
class Host;

class Control {
  public:
    enum class Kind { Form, Frame, PictureBox, Label, Shape, Image, HScrollBar };

    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind kind() const { return m_kind; }
    bool windowed() const;
    const std::string& name() const { return m_name; }
    Control* parent() const { return m_parent; }
    const std::vector<Control*>& children() const { return m_children; }

    // Geometry in the container's units.
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    void Move(double left, double top);

    bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);

    // Window handle (0 for windowless controls).
    HWND hWnd() const { return m_hwnd; }

    // Pixel rectangle of the control's outer box in its container's client area,
    // and in the form's client area.
    gfx::IntRect rect_in_parent() const;
    gfx::IntRect rect_on_form() const;

    // Units of this control's own scale (used by its children and its mouse events).
    double units_per_pixel_x() const;
    double units_per_pixel_y() const;

    // The form this control belongs to (nullptr while it is in no form).
    Form* form() const;
    // Visible, and every container above it visible too.
    bool shown() const;
    // The window region in outer-box pixels (empty when hRgn is 0).
    const gfx::Region& window_region() const { return m_window_region; }
    bool has_window_region() const { return m_window_rgn != 0; }

  protected:
    Control(Kind kind, std::string name);
    // Marks the control's box on the form for repainting.
    void invalidate();
    // Called after the pixel size or the container's scale may have changed.
    virtual void geometry_changed() {}
    void set_geometry(double left, double top, double width, double height);

    Kind m_kind;
    std::string m_name;
    Control* m_parent = nullptr;
    std::vector<Control*> m_children; // in the order added
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    HWND m_hwnd = 0;
    HRGN m_window_rgn = 0;       // owned by the window once handed over
    gfx::Region m_window_region; // the same pixels, kept for painting and hit tests

    friend class Container;
    friend class Form;
    friend class Host;
    friend gfx::BOOL SetWindowRgn(HWND, HRGN, gfx::BOOL);
    friend HRGN window_region_of(HWND);
};

// Events carry the button, the shift state and X, Y in the control's own units.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// A control that holds others: form, frame, picture panel.
class Container : public Control {
  public:
    COLORREF BackColor() const { return m_back_colour; }
    void SetBackColor(COLORREF c);

    ScaleMode scale_mode() const { return m_scale_mode; }
    void SetScaleMode(ScaleMode m);
    // User scale: ScaleWidth units across the client width.
    double ScaleWidth() const;
    double ScaleHeight() const;
    void SetScaleWidth(double units);
    void SetScaleHeight(double units);

    // Client area inside the border, in pixels.
    int client_width_px() const;
    int client_height_px() const;
    int border_px() const; // 2 for a picture panel's fixed single border, else 0
    gfx::IntRect client_rect_on_form() const;

    // Converts this container's units (its children's geometry) to pixels.
    int to_pixels_x(double units) const;
    int to_pixels_y(double units) const;

    // Adds a child; the child's geometry is then in this container's units.
    template <class T, class... Args> T* add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        adopt(std::move(owned));
        return raw;
    }
    // Adds a copy of `prototype` (a control array element), hidden.
    Control* add_copy(const Control& prototype, std::string name);

    MouseHandler MouseMove, MouseDown, MouseUp;

  protected:
    using Control::Control;
    void adopt(std::unique_ptr<Control> child);
    void geometry_changed() override;

    COLORREF m_back_colour = kButtonFaceColour;
    ScaleMode m_scale_mode = ScaleMode::Twips;
    double m_scale_width = 0, m_scale_height = 0;
    std::vector<std::unique_ptr<Control>> m_owned;
};

class Frame : public Container {
  public:
    explicit Frame(std::string name);
};

class PictureBox : public Container {
  public:
    explicit PictureBox(std::string name);
    ~PictureBox() override;

    // Border: 0 none, 1 fixed single (a 2-px sunken edge, client area inside it).
    int BorderStyle() const { return m_border_style; }
    void SetBorderStyle(int style);

    // A panel that sizes itself to its picture takes the picture's size.
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool v);

    const Picture& GetPicture() const { return m_picture; }
    void SetPicture(Picture p); // also refills the persistent bitmap
    // Snapshot of the persistent bitmap.
    Picture Image() const;

    // Persistent bitmap: drawing stays and shows on Refresh or the next repaint.
    bool AutoRedraw() const { return m_auto_redraw; }
    void SetAutoRedraw(bool v) { m_auto_redraw = v; }
    void Cls();
    void Refresh();
    HDC hDC() const { return m_hdc; }
    gfx::Bitmap& bitmap() { return m_bitmap; }
    const gfx::Bitmap& bitmap() const { return m_bitmap; }

    // Pen and brush for raw drawing on hDC and for Circle.
    COLORREF ForeColor() const { return m_fore_colour; }
    void SetForeColor(COLORREF c);
    int DrawWidth() const { return m_draw_width; }
    void SetDrawWidth(int w);
    COLORREF FillColor() const { return m_fill_colour; }
    void SetFillColor(COLORREF c);
    FillStyle GetFillStyle() const { return m_fill_style; }
    void SetFillStyle(FillStyle s);

    // A circle in the panel's own units, outlined in `colour` with DrawWidth,
    // filled as FillStyle and FillColor say.
    void Circle(double x, double y, double radius, COLORREF colour);

  protected:
    void geometry_changed() override;
    void sync_dc();
    void fill_with_picture(gfx::Bitmap& target) const; // BackColor, then the picture at 0,0
    friend class Container;

    int m_border_style = 1;
    bool m_auto_size = false;
    bool m_auto_redraw = false;
    Picture m_picture;
    gfx::Bitmap m_bitmap;
    HDC m_hdc = 0;
    COLORREF m_fore_colour = kWindowTextColour;
    int m_draw_width = 1;
    COLORREF m_fill_colour = 0;
    FillStyle m_fill_style = FillStyle::Transparent;
};

class Label : public Control {
  public:
    explicit Label(std::string name);

    const std::string& Caption() const { return m_caption; } // UTF-8
    void SetCaption(std::string text);
    COLORREF ForeColor() const { return m_fore_colour; }
    void SetForeColor(COLORREF c);
    COLORREF BackColor() const { return m_back_colour; }
    void SetBackColor(COLORREF c);
    bool BackStyleTransparent() const { return m_transparent; }
    void SetBackStyleTransparent(bool v);
    bool AutoSize() const { return m_auto_size; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return m_word_wrap; }
    void SetWordWrap(bool v);
    forms::Alignment GetAlignment() const { return m_alignment; }
    void SetAlignment(forms::Alignment a);
    const forms::Font& GetFont() const { return m_font; }
    void SetFont(forms::Font f);

  private:
    void fit_to_text();
    friend class Container;
    std::string m_caption;
    COLORREF m_fore_colour = kWindowTextColour;
    COLORREF m_back_colour = kButtonFaceColour;
    bool m_transparent = false;
    bool m_auto_size = false;
    bool m_word_wrap = false;
    forms::Alignment m_alignment = forms::Alignment::Left;
    forms::Font m_font;
};

class Shape : public Control {
  public:
    explicit Shape(std::string name);

    ShapeKind GetShape() const { return m_shape; }
    void SetShape(ShapeKind s);
    COLORREF BorderColor() const { return m_border_colour; }
    void SetBorderColor(COLORREF c);
    int BorderWidth() const { return m_border_width; }
    void SetBorderWidth(int w);
    COLORREF FillColor() const { return m_fill_colour; }
    void SetFillColor(COLORREF c);
    FillStyle GetFillStyle() const { return m_fill_style; }
    void SetFillStyle(FillStyle s);
    // Opaque back style paints the interior with BackColor under the fill.
    bool BackStyleOpaque() const { return m_opaque; }
    void SetBackStyleOpaque(bool v);
    COLORREF BackColor() const { return m_back_colour; }
    void SetBackColor(COLORREF c);

    // The corner ellipse of a rounded rectangle, in pixels: a quarter of the
    // shorter side of the box.
    static int corner_ellipse_px(int width_px, int height_px);

  private:
    friend class Container;
    ShapeKind m_shape = ShapeKind::Rectangle;
    COLORREF m_border_colour = kWindowTextColour;
    int m_border_width = 1;
    COLORREF m_fill_colour = 0;
    FillStyle m_fill_style = FillStyle::Transparent;
    bool m_opaque = false;
    COLORREF m_back_colour = kWindowColour;
};

class Image : public Control {
  public:
    explicit Image(std::string name);
    const Picture& GetPicture() const { return m_picture; }
    void SetPicture(Picture p); // unstretched images take the picture's size
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool v);

  private:
    void fit_to_picture();
    friend class Container;
    Picture m_picture;
    bool m_stretch = false;
};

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
    void tick(std::uint64_t now_ms);
    void key_down(int key);
    void wheel(int notches); // positive = away from the user = towards Min
    bool pressed() const { return m_pressed != Part::None; }

    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 50;

  private:
    enum class Part { None, LeftArrow, RightArrow, PageLeft, PageRight, Thumb };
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

    Part m_pressed = Part::None;
    int m_pointer_x = 0, m_pointer_y = 0;
    std::uint64_t m_next_repeat_ms = 0;
    int m_grab_offset = 0; // pointer x minus thumb left at the press
    int m_drag_left = 0;   // thumb left while dragging
    int m_value_at_press = 0;
    mutable gfx::Bitmap m_face;
    mutable bool m_face_stale = true;
    mutable bool m_face_enabled = true;
    friend class Host;
};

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
    // framebuffer and returns their bounding box (empty when nothing was dirty).
    void mark_dirty(const gfx::IntRect& area);
    bool dirty() const { return !m_dirty.empty(); }
    gfx::IntRect compose_dirty();
    // Repaints `area` now, whatever else is waiting; returns what was repainted.
    gfx::IntRect compose_area(const gfx::IntRect& area);

    // The control at a client pixel that takes mouse input there (frontmost
    // visible windowed control whose window region contains the point).
    Control* hit_test(int x, int y) const;

  private:
    int m_client_width;
    int m_client_height;
    gfx::Bitmap m_framebuffer;
    std::vector<gfx::IntRect> m_dirty; // a few disjoint-ish boxes, merged when they touch
    std::string m_caption;
    std::vector<Picture> m_icons;
    Picture m_no_icon;
};

// Window calls.
HWND GetFormWindow(const Form& f);
gfx::BOOL SetWindowRgn(HWND hwnd, HRGN rgn, gfx::BOOL redraw); // the window owns rgn from now on
HWND SetCapture(HWND hwnd);                                    // returns the previous holder
gfx::BOOL ReleaseCapture();
HWND GetCapture();
Control* control_of(HWND hwnd);   // nullptr when the handle names nothing
HRGN window_region_of(HWND hwnd); // 0 when the window has none

// Input as a window system delivers it, in form client pixels.
struct Event {
    enum class Type { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp, Close, Tick };
    Type type = Type::MouseMove;
    int x = 0, y = 0; // client pixels (may lie outside the client area)
    int button = 0;   // vbLeftButton...
    int shift = 0;    // vbShiftMask...
    int wheel = 0;    // notches, positive away from the user
    int key = 0;      // Key:: below
    std::uint64_t time_ms = 0;
};
namespace Key {
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, PageUp = 0x21, PageDown = 0x22,
              Home = 0x24, End = 0x23;
}

// What a backend gives the toolkit: a way to pull waiting OS input into the
// queue and to put a composed frame on screen.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual void pump_os_events(Host& host) = 0; // post() whatever is waiting
    // Shows the frame now; only `dirty` (client pixels) changed since the last call.
    virtual void present(const gfx::Bitmap& frame, const gfx::IntRect& dirty) = 0;
    virtual std::uint64_t now_ms() = 0;
};

// Runs one form: its event queue, the yield, Refresh-to-screen.
class Host {
  public:
    Host(Form& form, Backend& backend);
    ~Host();

    Form& form() { return m_form; }
    Backend& backend() { return m_backend; }
    // Queues an event; one without a time is stamped with the backend's clock.
    void post(const Event& e);
    // Handles every waiting event (pulling OS events first), re-entrantly.
    void do_events();
    bool close_requested() const { return m_close_requested; }
    // Composes and presents if anything changed since the last present.
    void present_if_changed();
    // Composes what changed and presents the whole frame.
    void present_now();
    // Repaints `area` (client pixels) and presents it at once (Refresh).
    void present_area(const gfx::IntRect& area);
    std::size_t pending() const { return m_queue.size(); }
    static Host* current();

    // How deeply yields may nest before further events wait for an outer one.
    static constexpr int kMaxYieldDepth = 32;

  private:
    void dispatch(const Event& e);
    void dispatch_mouse(const Event& e);
    Control* mouse_target(int x, int y);
    HScrollBar* focused_scroll_bar() const;
    Form& m_form;
    Backend& m_backend;
    std::deque<Event> m_queue;
    int m_depth = 0;
    bool m_close_requested = false;
    Host* m_previous = nullptr;
    int m_buttons = 0;          // buttons held now
    HWND m_press_capture = 0;   // capture taken by a press, released with the last button
    HWND m_scroll_bar_held = 0; // a scroll bar pressed by the mouse, for its auto-repeat
};

// Yields to pending events: all waiting events, repaints included, are handled
// before it returns. Does nothing when no host runs.
void DoEvents();

} // namespace forms
