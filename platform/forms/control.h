#pragma once
// The base of every control in the forms toolkit, the containers, and the
// window calls that act on windows by handle. The toolkit offers a top-level
// form, frames, picture panels, labels, shapes, images and a horizontal scroll
// bar, with the properties and operations their authors know by name.
//
// Geometry: every control keeps Left/Top/Width/Height in its container's units
// (twips, 15 to the pixel, unless the container uses a pixel or user scale).
// Windowed controls (form, frame, picture panel, scroll bar) stack among their
// siblings in the order they were added, the first added in front. Windowless
// controls (label, shape, image) are painted on their container above its
// bitmap and below its windowed children, the first added on top.

#include "platform/forms/event.h"
#include "platform/forms/style.h"
#include "platform/gfx/damage.h"
#include "platform/gfx/gdi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms {

using gfx::Damage;
using gfx::HDC;
using gfx::HRGN;
using HWND = std::uint32_t;

// A picture: pixels plus an optional per-pixel alpha (empty = opaque).
// Alpha is 0 or 255 for everything but the window icon.
struct PictureData {
    gfx::Bitmap pixels;
    std::vector<std::uint8_t> alpha;
};
using Picture = std::shared_ptr<const PictureData>;
Picture make_picture(gfx::Bitmap pixels, std::vector<std::uint8_t> alpha = {});

// A control's value as a screen reader reads it: where it lies in its range
// and how far its keys move it (accessible.h).
struct AccessibleRange {
    int min = 0, max = 0, value = 0, small_change = 1, large_change = 1;
};

class Canvas;
class Container;
class Form;
class Host;

// What each kind of control does differently (painting, hit tests, input,
// copying) it does in its own overrides of the virtual calls below.
class Control {
  public:
    virtual ~Control();
    Control& operator=(const Control&) = delete;

    // Whether the control is a window of its own (form, frame, picture panel,
    // scroll bar): it has a handle, stacks among its windowed siblings and
    // takes the mouse. Windowless controls are painted on their container.
    bool windowed() const { return m_hwnd != 0; }
    const std::string& name() const { return m_name; }
    Container* parent() const { return m_parent; }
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
    // Places and sizes the control in one step: a picture box makes its
    // drawing surface once, at the final size.
    void Move(double left, double top, double width, double height);

    bool Visible() const { return m_visible; }
    void SetVisible(bool v);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);

    // Window handle (0 for windowless controls).
    HWND hWnd() const { return m_hwnd; }

    // Pixel rectangle of the control's outer box in its container's client area,
    // and in the form's client area.
    virtual gfx::IntRect rect_in_parent() const;
    gfx::IntRect rect_on_form() const;

    // Units of this control's own scale (used by its children and its mouse events).
    virtual double units_per_pixel_x() const;
    virtual double units_per_pixel_y() const;

    // The form this control belongs to (nullptr while it is in no form).
    Form* form() const;
    // Visible, and every container above it visible too.
    bool shown() const;
    // The window region in outer-box pixels (empty when hRgn is 0).
    const gfx::Region& window_region() const { return m_window_region; }
    bool has_window_region() const { return m_window_rgn != 0; }
    // The pixels of an outer box of `width` by `height` that the window region
    // leaves out (outer-box pixels): where what is behind the window shows.
    const gfx::Region& window_holes(int width, int height) const;

    // The compositor's: paints the control with its outer box at `box` (form
    // pixels) onto the canvas, within the canvas's clip.
    virtual void paint(Canvas& canvas, const gfx::IntRect& box) const = 0;
    // The hit test's: the control that takes the mouse at (x, y), a point
    // inside this windowed control's outer box `outer` (form pixels).
    virtual Control* hit(int x, int y, const gfx::IntRect& outer);

    // The compositor's: adds to `out` the form pixels within `area` that this
    // control and those inside it changed without marking them for repainting
    // (drawing on a panel's bitmap), and forgets what lies wholly within
    // `area`, which its caller repaints.
    virtual void take_unshown_drawing(const gfx::IntRect& area, Damage& out);

    // The host's: input routed to the control. A mouse event (form pixels)
    // while the mouse is over it or it holds the capture, with the buttons
    // held; the wheel over it; a key while it has the keys; a tick while a
    // press on it is held, which answers whether it wants more. By default a
    // control takes none of them.
    virtual void mouse(const Event& e, int buttons_held);
    virtual void wheel(int notches);
    virtual bool takes_keys() const { return false; }
    virtual void key_down(int key);
    virtual bool tick(std::uint64_t now_ms);
    // A control with a value in a range (a scroll bar) says so.
    virtual std::optional<AccessibleRange> accessible_range() const { return std::nullopt; }
    // A screen reader sets that value, as the control's keys would; false when it has none.
    virtual bool set_accessible_value(int value) {
        (void)value;
        return false;
    }

  protected:
    Control(std::string name, bool windowed);
    // A copy has the same settings and geometry under a window of its own; it
    // belongs to no container yet and has no children and no window region.
    Control(const Control& other);
    // How many of the units this control is placed in make a pixel: its
    // container's scale, or twips while it is in none.
    struct PixelSize {
        double x, y;
    };
    PixelSize placement_pixel() const;
    // The part of the control's box that can show (form pixels): its box
    // clipped by the client areas of every container above it.
    gfx::IntRect visible_box() const;
    // A copy of the control as it stands (see the copy constructors); nullptr
    // for a control that cannot be copied (the form).
    virtual std::unique_ptr<Control> clone() const = 0;
    // Called on a copy once its container holds it.
    virtual void start_as_copy() {}
    // The form at the top of the tree, when this control is that form.
    virtual Form* as_form() const { return nullptr; }
    // Marks the control's box on the form for repainting.
    void invalidate();
    // Marks what shows of `box` (form pixels, where the control is or was) for
    // repainting: the part that no window in front of the control hides.
    void mark_shown_part(const gfx::IntRect& box);
    // Called after the pixel size or the container's scale may have changed.
    virtual void geometry_changed() {}
    void set_geometry(double left, double top, double width, double height);
    // Forgets the pixel boxes kept for this control and every control inside
    // it: called when its geometry, its container, its scale or its border
    // changes, which is all that those boxes are worked out from.
    void forget_layout();

    std::string m_name;
    Container* m_parent = nullptr;
    std::vector<Control*> m_children; // in the order added
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    HWND m_hwnd = 0;
    HRGN m_window_rgn = 0;       // owned by the window once handed over
    gfx::Region m_window_region; // the same pixels, kept for painting and hit tests
    struct Holes {
        int width = -1, height = -1;
        gfx::Region region;
    };
    mutable Holes m_window_holes; // window_holes's, for the last size asked
    // The pixel boxes as last worked out (rect_in_parent, and a container's
    // client_rect_on_form), kept until forget_layout: building the window and
    // marking what changed ask for them thousands of times. A copy starts
    // without them.
    struct Layout {
        bool in_parent_known = false, client_known = false;
        gfx::IntRect in_parent, client_on_form;
    };
    mutable Layout m_layout;

    friend class Container;
    friend class Form;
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
    virtual int client_width_px() const;
    virtual int client_height_px() const;
    virtual int border_px() const { return 0; } // a picture panel's fixed single border: 2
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

    double units_per_pixel_x() const override;
    double units_per_pixel_y() const override;
    // Its border, then its surface, windowless children and windowed children.
    void paint(Canvas& canvas, const gfx::IntRect& box) const override;
    // What is painted under the windowless children: the back colour.
    virtual void paint_surface(Canvas& canvas, const gfx::IntRect& client) const;
    // The deepest windowed child at the point, else the container itself.
    Control* hit(int x, int y, const gfx::IntRect& outer) override;
    // Runs the container's mouse handlers, in its own units from its client corner.
    void mouse(const Event& e, int buttons_held) override;
    // Its children's.
    void take_unshown_drawing(const gfx::IntRect& area, Damage& out) override;

  protected:
    using Control::Control;
    Container(const Container&) = default;
    void adopt(std::unique_ptr<Control> child);
    void geometry_changed() override;
    virtual void back_colour_changed() {}

    // The children this container owns. A copied container starts empty: an
    // array element copies the control, not what was put into it.
    struct OwnedChildren {
        OwnedChildren() = default;
        OwnedChildren(const OwnedChildren&) {}
        OwnedChildren& operator=(const OwnedChildren&) = delete;
        std::vector<std::unique_ptr<Control>> list;
    };

    COLORREF m_back_colour = kButtonFaceColour;
    ScaleMode m_scale_mode = ScaleMode::Twips;
    double m_scale_width = 0, m_scale_height = 0;
    OwnedChildren m_owned;
};

// Window calls.
gfx::BOOL SetWindowRgn(HWND hwnd, HRGN rgn, gfx::BOOL redraw); // the window owns rgn from now on
HWND SetCapture(HWND hwnd);                                    // returns the previous holder
gfx::BOOL ReleaseCapture();
HWND GetCapture();
Control* control_of(HWND hwnd);   // nullptr when the handle names nothing
HRGN window_region_of(HWND hwnd); // 0 when the window has none

// Runs a handler the program set, if it set one. Every handler the toolkit
// runs, it runs through these: on the web page a handler may be suspended
// while it waits for the browser, and the page's build must know every
// toolkit function that calls into the program (platform/web/CMakeLists.txt).
void call_handler(const std::function<void()>& handler);
// A copy runs: the handler may replace itself.
void call_handler(MouseHandler handler, int button, int shift, double x, double y);

} // namespace forms
