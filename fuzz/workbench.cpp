/*
 * Turns fuzz bytes into operations on one form and aborts the process when an invariant fails. The
 * helpers at the top convert input bytes into captions, colours, lengths, fonts, transforms and
 * regions, mixing ordinary values with extreme ones. A step picks an operation and its operands
 * from the input; controls it makes go into the lists that later steps pick from, and these lists
 * start with the form, so a pick has something to find. Checking composes the form and then
 * compares sizes, handles and contexts. The drawing step stays apart from all this and uses
 * bitmaps and contexts that last for one call.
 */
#include "fuzz/workbench.h"
#include "platform/forms/form_testing.h"

#include "platform/forms/font_fallback.h"
#include "platform/forms/text.h"
#include "tests/gfx/handle_calls.h"
#include "tests/gfx/region_bands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <typeinfo>

namespace fuzzing {

namespace {

// The form's size in pixels, which check() expects of the framebuffer as well. New controls are
// placed at offsets below these, counted from their parent's origin.
constexpr int kWidth = 240, kHeight = 160;
// Enough controls to stack, nest and overlap; few enough to stay quick.
constexpr std::size_t kMaxControls = 40;
// Used as a divisor, so a caption has at most 23 pieces.
constexpr int kMaxCaptionPieces = 24;

// abort() ends the process with the failing call still on the stack and runs no destructors. It
// does not return, so code after a failed test may take the tested condition as true.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// Pieces of captions: the scripts of month names and what trips text up.
constexpr std::string_view kPieces[] = {
    "Mond", " ", "  ", "\n", "\r\n", "\r", "\t", "Luna llena", "Illumination 20 %",
    "\xd0\xaf\xd0\xbd\xd0\xb2\xd0\xb0\xd1\x80\xd1\x8c",             // Cyrillic
    "\xe6\x9c\x88", "\xe4\xb8\x80\xe6\x9c\x88",                     // Han
    "\xe3\x81\x8a\xe3\x81\xa4\xe3\x81\x8d\xe3\x81\x95\xe3\x81\xbe", // kana
    "\xec\x9b\x94",                                                 // Hangul
    "\xd9\x8a\xd9\x86\xd8\xa7\xd9\x8a\xd8\xb1",                     // Arabic
    "\xd9\x84\xd8\xa7", "\xd9\x84\xd8\xa3",                         // lam-alef
    "\xd7\x99\xd7\xa0\xd7\x95\xd7\x90\xd7\xa8",                     // Hebrew
    "\xe0\xb8\xa1\xe0\xb8\x81\xe0\xb8\xa3\xe0\xb8\xb2",             // Thai
    "\xe0\xa4\x9c\xe0\xa4\xa8\xe0\xa4\xb5\xe0\xa4\xb0\xe0\xa5\x80", // Devanagari
    "e\xcc\x81", "\xcc\x81\xcc\x82\xcc\x83",                        // combining marks
    "\xe2\x80\x8f", "\xe2\x80\x8e", "\xe2\x80\x8d", "\xc2\xa0",     // RLM LRM ZWJ NBSP
    "\xef\xbf\xbd", "\xf0\x9f\x8c\x95",                             // U+FFFD, a moon
    "123", "1,5", "-7.25", "\xc2\xb0",
    "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\xff", // broken UTF-8
    "Supercalifragilisticexpialidocious",
};

// One name comes in several spellings that differ in case or by a trailing space, so lookup by
// name meets such variants.
constexpr std::string_view kFontNames[] = {"Arial", "Arial Black", "ARIAL BLACK", "arial black ",
                                           "", "MS Sans Serif", "Noto Sans CJK JP"};

// The first byte gives the number of pieces: 50 % 24 makes two. Each piece then costs one byte, of
// which values below 200 index the table and the rest take raw input, so the text need not be
// valid UTF-8.
std::string caption(Input& in) {
    std::string s;
    for (int n = in.byte() % kMaxCaptionPieces; n > 0; --n) {
        const std::uint8_t b = in.byte();
        if (b < 200) {
            s += kPieces[b % std::size(kPieces)];
        } else {
            s += in.bytes(12); // anything at all
        }
    }
    return s;
}

// An odd first byte passes 32 raw bits through, so bits above the three colour bytes can be set
// too. An even one builds a plain colour.
forms::COLORREF colour(Input& in) {
    return (in.byte() & 1) ? std::uint32_t(in.i32()) : gfx::RGB(in.byte(), in.byte(), in.byte());
}

// A length in the container's units: mostly a few pixels' worth, sometimes
// anything at all (negative, huge, not a number).
double length(Input& in, double unit) {
    // Remainders 3 to 7 share the default, so five in eight give 0 to 255 pixels' worth: a byte of
    // 11, then 100, with a unit of 15 gives 1500. The two raw cases ignore the unit.
    switch (in.byte() % 8) {
    case 0: return in.real();
    case 1: return double(in.i32());
    case 2: return -double(in.byte()) * unit;
    default: return double(in.byte()) * unit;
    }
}

// Zero and negative scales are chosen on purpose. The default stays between 1/8 and 256, as its
// divisor runs from 1 to 8 and cannot be zero.
double scale(Input& in) {
    switch (in.byte() % 6) {
    case 0: return in.real();
    case 1: return 0;
    case 2: return -double(1 + in.byte());
    default: return double(1 + in.byte()) / double(1 + in.byte() % 8);
    }
}

forms::Font font(Input& in) {
    forms::Font f;
    f.Name = std::string(kFontNames[in.byte() % std::size(kFontNames)]);
    switch (in.byte() % 4) {
    case 0: f.Size = in.real(); break;
    case 1: f.Size = double(in.byte()); break;
    // Half the fonts get a usual size, 6 to 35.25 in steps of 0.75; the other cases can give zero
    // or any real the input yields.
    default: f.Size = 6 + (in.byte() % 40) * 0.75; break;
    }
    f.Bold = in.byte() & 1;
    in.byte(); // chose a character set once; the seeds keep their meaning
    return f;
}

// A quarter of the transforms are six raw numbers, which may be singular or not finite. The others
// are a turn in 256ths of a circle (64 is a quarter turn) with a scale from 1/4 to 8 on each axis.
gfx::XFORM transform(Input& in) {
    if (in.byte() % 4 == 0) return {in.real(), in.real(), in.real(), in.real(), in.real(), in.real()};
    const double angle = in.byte() * (6.283185307179586 / 256);
    const float sx = float(1 + in.byte() % 8) / float(1 + in.byte() % 4);
    const float sy = float(1 + in.byte() % 8) / float(1 + in.byte() % 4);
    // sx multiplies both terms of x and sy both terms of y, so the turn comes first and unequal
    // scales then shear the result. The determinant is sx * sy, at least 1/16, so this form can be
    // inverted. The shift runs from -32 to 31.
    return {float(std::cos(angle)) * sx, float(std::sin(angle)) * sy,
            -float(std::sin(angle)) * sx, float(std::cos(angle)) * sy,
            float(in.byte() % 64 - 32), float(in.byte() % 64 - 32)};
}

// A region of a shape at sizes where the shape code has its special cases:
// empty, one pixel, odd, corners wider than the box, and far out.
gfx::Region shape(Input& in) {
    // The far edges lie between 4 before and 43 past the near ones, so the box can be empty or
    // inside out as well as ordinary.
    const int left = in.byte() % 40 - 8, top = in.byte() % 40 - 8;
    int right = left + in.byte() % 48 - 4, bottom = top + in.byte() % 48 - 4;
    if (in.byte() % 8 == 0) { // far out, at the limits
        // Reaches up to 131072 units from the near edge, in either direction.
        right = left + in.i16() * 4;
        bottom = top + in.i16() * 4;
    }
    // A box that does not fit yields an empty region before any shape is built. The disc waits for
    // this test too, though it takes its own centre and radius and not the box.
    if (!gfx::Region::fits_shape_box(left, top, right, bottom)) return {};
    switch (in.byte() % 4) {
    case 0: return gfx::Region::ellipse(left, top, right, bottom);
    // Centres fall on halves and radii on thirds, from 0 to 26.33, so edges often miss whole
    // pixels.
    case 1: return gfx::Region::disc(in.byte() % 64 / 2.0, in.byte() % 64 / 2.0, in.byte() % 80 / 3.0);
    case 2: return gfx::Region::rect(left, top, right, bottom);
    default: {
        // Corner sizes are -2 to 61 or any 16-bit value, so they can be negative, zero or larger
        // than the box they round.
        const int w = (in.byte() & 1) ? in.i16() : in.byte() % 64 - 2;
        const int h = (in.byte() & 1) ? in.i16() : in.byte() % 64 - 2;
        return gfx::Region::round_rect(left, top, right, bottom, w, h);
    }
    }
}

// Visits a control before its children, depth first. The callable is handed down by reference, so
// one object with its state serves the whole tree.
template <class F> void walk(forms::Control& c, F&& f) {
    f(c);
    for (forms::Control* child : c.children())
        walk(*child, f);
}

} // namespace

Workbench::Workbench(const SharedPictures& pictures)
    : m_pictures(pictures), m_form(std::make_unique<forms::Form>("bench", kWidth, kHeight)) {
    // The form goes in first and into both lists: the picks take a remainder by the list's size,
    // which must not be zero.
    m_controls.push_back(m_form.get());
    m_containers.push_back(m_form.get());
}

Workbench::~Workbench() = default;

// Built anew at each call, in the order the controls were adopted, leaving out those that have no
// handle.
std::vector<forms::HWND> Workbench::windows() const {
    std::vector<forms::HWND> out;
    for (forms::Control* c : m_controls)
        if (c->hWnd()) out.push_back(c->hWnd());
    return out;
}

// Null is ignored. A container enters both lists, so later steps can put controls inside it and
// nest them deeper.
void Workbench::adopt(forms::Control* c) {
    if (!c) return;
    m_controls.push_back(c);
    if (auto* k = dynamic_cast<forms::Container*>(c)) m_containers.push_back(k);
}

// One byte is enough to reach any control, since step() stops adding at kMaxControls.
forms::Control& Workbench::pick_control(Input& in) {
    return *m_controls[in.byte() % m_controls.size()];
}

forms::Container& Workbench::pick_container(Input& in) {
    return *m_containers[in.byte() % m_containers.size()];
}

// Starts at an index chosen by one byte and goes round the list once: with five controls and a
// start of 3 it looks at 3, 4, 0, 1, 2. Null means that no control has the type; callers then skip
// the operation and read no operands for it.
template <class T> T* Workbench::pick(Input& in) {
    const std::size_t start = in.byte() % m_controls.size();
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        forms::Control* c = m_controls[(start + i) % m_controls.size()];
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

namespace {
// The form sits among the controls but has no parent to take units from and refuses to be copied,
// so the copy and geometry steps ask this first.
bool is_form(const forms::Control& c) {
    return dynamic_cast<const forms::Form*>(&c) != nullptr;
}
} // namespace

// Performs one operation, chosen by the first byte modulo 20. Six of the twenty remainders make a
// new control, so the window fills early and later steps have something to work on.
void Workbench::step(Input& in) {
    const auto picture = [&]() -> forms::Picture {
        const std::uint8_t b = in.byte();
        // One byte decides both whether there is a picture and which: with four in the list, 8
        // gives none and 9 gives the second. The list must not be empty, as its size is the
        // divisor.
        return b % 8 == 0 ? nullptr : m_pictures.list[b % m_pictures.list.size()];
    };
    switch (in.byte() % 20) {
    case 0: case 1: case 2: case 3: case 4: case 5: { // a new control somewhere
        // The form counts towards the limit, so at most 39 other controls exist. At the limit the
        // step ends without reading further.
        if (m_controls.size() >= kMaxControls) break;
        forms::Container& parent = pick_container(in);
        // Positions and sizes are drawn in pixels and multiplied by the parent's units, so they
        // mean the same under any scale mode.
        const double ux = parent.units_per_pixel_x(), uy = parent.units_per_pixel_y();
        forms::Control* c = nullptr;
        switch (in.byte() % 6) {
        case 0: {
            auto* l = parent.add<forms::Label>("Label" + std::to_string(m_controls.size()));
            l->SetAutoSize(in.byte() & 1);
            l->SetWordWrap(in.byte() & 1);
            l->SetCaption(caption(in));
            c = l;
            break;
        }
        case 1: c = parent.add<forms::Shape>("Shape" + std::to_string(m_controls.size())); break;
        case 2: {
            auto* im = parent.add<forms::Image>("Image" + std::to_string(m_controls.size()));
            im->SetStretch(in.byte() & 1);
            im->SetPicture(picture());
            c = im;
            break;
        }
        case 3: c = parent.add<forms::PictureBox>("Picture" + std::to_string(m_controls.size())); break;
        case 4: c = parent.add<forms::Frame>("Frame" + std::to_string(m_controls.size())); break;
        default: c = parent.add<forms::HScrollBar>("HScroll" + std::to_string(m_controls.size())); break;
        }
        c->Move(double(in.byte() % kWidth) * ux, double(in.byte() % kHeight) * uy);
        // A size for what has none of its own yet (read either way, so that
        // the bytes after mean the same whatever was made).
        const double width = double(in.byte()) * ux, height = double(in.byte() % 128) * uy;
        if (c->Width() == 0) c->SetWidth(width);
        if (c->Height() == 0) c->SetHeight(height);
        adopt(c);
        break;
    }
    case 6: { // a copy, as a control array makes one
        if (m_controls.size() >= kMaxControls) break;
        forms::Control& prototype = pick_control(in);
        forms::Container& parent = pick_container(in);
        forms::Control* copy = parent.add_copy(prototype, prototype.name() + "(1)");
        // add_copy() must answer null for a form; the step ends here because there is nothing to
        // adopt.
        if (is_form(prototype)) {
            if (copy) fail("a form was copied");
            break;
        }
        // Null is tested first because the other tests use the copy. typeid demands the very same
        // class, where a cast would accept a derived one. Handles are compared only for a windowed
        // copy, since two windowless controls may both have none.
        if (!copy || copy->Visible() || typeid(*copy) != typeid(prototype) ||
            copy->parent() != &parent || !copy->children().empty() ||
            copy->has_window_region() || (copy->windowed() && copy->hWnd() == prototype.hWnd()))
            fail("a control array element is not a fresh copy");
        // The copy has to arrive hidden, so it is shown here to take part in composing and hit
        // tests.
        copy->SetVisible(true);
        adopt(copy);
        break;
    }
    case 7: // geometry, also far beyond the screen
        if (forms::Control& c = pick_control(in); !is_form(c)) {
            const double ux = c.parent()->units_per_pixel_x(), uy = c.parent()->units_per_pixel_y();
            switch (in.byte() % 4) {
            case 0: c.Move(length(in, ux), length(in, uy)); break;
            case 1: c.SetWidth(length(in, ux)); break;
            case 2: c.SetHeight(length(in, uy)); break;
            default: c.SetLeft(length(in, ux)); c.SetTop(length(in, uy)); break;
            }
        }
        break;
    case 8: {
        // The form can be picked here too, so the whole window may end up hidden or disabled.
        forms::Control& c = pick_control(in);
        if (in.byte() & 1)
            c.SetVisible(in.byte() & 1);
        else
            c.SetEnabled(in.byte() & 1);
        break;
    }
    case 9: { // a container's scale
        forms::Container& k = pick_container(in);
        switch (in.byte() % 4) {
        case 0: k.SetScaleMode(forms::ScaleMode::Twips); break;
        case 1: k.SetScaleMode(forms::ScaleMode::Pixels); break;
        case 2: k.SetScaleMode(forms::ScaleMode::User); break;
        // Width and height are set one after the other, so the container also passes through a
        // state where only one of them is new.
        default: k.SetScaleWidth(scale(in)); k.SetScaleHeight(scale(in)); break;
        }
        if (in.byte() & 1) k.SetBackColor(colour(in));
        break;
    }
    case 10: // a caption
        if (auto* l = pick<forms::Label>(in)) l->SetCaption(caption(in));
        break;
    case 11: // how a label draws it
        if (auto* l = pick<forms::Label>(in)) {
            switch (in.byte() % 7) {
            case 0: l->SetFont(font(in)); break;
            case 1: l->SetAlignment(forms::Alignment(in.byte() % 3)); break;
            case 2: l->SetWordWrap(in.byte() & 1); break;
            case 3: l->SetAutoSize(in.byte() & 1); break;
            case 4: l->SetBackStyleTransparent(in.byte() & 1); break;
            case 5: l->SetForeColor(colour(in)); break;
            default: l->SetBackColor(colour(in)); break;
            }
        }
        break;
    case 12:
        if (auto* s = pick<forms::Shape>(in)) {
            s->SetShape((in.byte() & 1) ? forms::ShapeKind::RoundedRectangle
                                        : forms::ShapeKind::Rectangle);
            const std::uint8_t b = in.byte();
            // Three ranges of one byte: 10 is used as it is, 101 gives 101 % 4 = 1, and 250 or
            // more takes a raw 32-bit value, which can be negative or huge.
            s->SetBorderWidth(b < 16 ? b : b < 250 ? b % 4 : int(in.i32()));
            s->SetFillStyle(forms::FillStyle(in.byte() & 1));
            s->SetBackStyleOpaque(in.byte() & 1);
            s->SetBorderColor(colour(in));
            s->SetFillColor(colour(in));
            s->SetBackColor(colour(in));
        }
        break;
    case 13:
        if (auto* im = pick<forms::Image>(in)) {
            if (in.byte() & 1) im->SetStretch(in.byte() & 1);
            im->SetPicture(picture());
        }
        break;
    case 14: // a panel's picture, border and size
        if (auto* p = pick<forms::PictureBox>(in)) {
            switch (in.byte() % 5) {
            case 0: p->SetPicture(picture()); break;
            case 1: p->SetAutoSize(in.byte() & 1); break;
            case 2: p->SetBorderStyle(in.byte() % 3); break;
            case 3: p->SetAutoRedraw(in.byte() & 1); break;
            default: { // what was drawn on one panel shown by an image
                // Makes a picture of what the panel holds, so that an image control can show it
                // like one from the shared list. A missing picture fails just as a wrong size
                // does, and without an image control the check alone is made.
                const forms::Picture drawn = forms::PictureBoxTesting::image(*p);
                if (!drawn || drawn->pixels.width() != p->bitmap().width() ||
                    drawn->pixels.height() != p->bitmap().height())
                    fail("a panel's image is not its bitmap");
                if (auto* im = pick<forms::Image>(in)) im->SetPicture(drawn);
                break;
            }
            }
        }
        break;
    case 15: // drawing on a panel with its own pen and brush
        if (auto* p = pick<forms::PictureBox>(in)) {
            p->SetForeColor(colour(in));
            forms::PictureBoxTesting::set_draw_width(*p, (in.byte() & 1) ? in.byte() % 12
                                                                         : int(in.i32()));
            p->SetFillColor(colour(in));
            p->SetFillStyle(forms::FillStyle(in.byte() & 1));
            const double ux = p->units_per_pixel_x();
            switch (in.byte() % 4) {
            case 0:
                forms::PictureBoxTesting::circle(*p, in.real(), in.real(), in.real(), colour(in));
                break;
            case 1:
                forms::PictureBoxTesting::circle(*p, in.byte() * ux, in.byte() * ux,
                                                 (in.byte() % 64) * ux, colour(in));
                break;
            case 2: p->Cls(); break;
            default: {
                // Draws through the context instead of the panel's own methods. The four edges are
                // independent, from -16 to 239, so right may lie before left and bottom above top.
                const gfx::HDC dc = p->hDC();
                if (in.byte() & 1)
                    gfx::Ellipse(dc, in.byte() - 16, in.byte() - 16, in.byte() - 16, in.byte() - 16);
                else
                    gfx::Rectangle(dc, in.byte() - 16, in.byte() - 16, in.byte() - 16, in.byte() - 16);
                break;
            }
            }
            if (in.byte() & 1) p->Refresh();
        }
        break;
    case 16: { // a window region on a window of the bench
        forms::Control& c = pick_control(in);
        // One time in eight the handle is zero, which takes the window's region off. There is no
        // DeleteObject() here because the window call takes over the region, even when the picked
        // control has no window.
        const gfx::HRGN r = (in.byte() % 8 == 0) ? 0 : gfx::create_region(shape(in));
        forms::SetWindowRgn(c.hWnd(), r, in.byte() & 1); // takes `r` either way
        break;
    }
    case 17: { // labels measured as their authors would
        const forms::Font f = font(in);
        const std::string text = caption(in);
        // The wrap width is 0 to 255 or any 16-bit value, negative ones included.
        const int wrap = (in.byte() & 1) ? in.byte() : int(in.i16());
        const forms::text::Size size = forms::text::measure(f, text, wrap);
        if (size.width < 0 || size.height < 0) fail("text measures less than nothing");
        (void)forms::text::can_show(f, text);
        break;
    }
    case 18: { // a label drawn straight into a bitmap, clipped anywhere
        gfx::Bitmap target(1 + in.byte() % 64, 1 + in.byte() % 32, colour(in));
        // The target is at most 64 by 32, while the clip can start before it, end past it or be
        // inside out, so drawing has to be bounded by both.
        const gfx::IntRect clip{in.byte() % 70 - 3, in.byte() % 40 - 3, in.byte() % 70, in.byte() % 40};
        // The remainder keeps the sign of a negative value, so left runs from -79 to 79 and the
        // box may lie wholly outside the target.
        const gfx::IntRect box{in.i16() % 80, in.i16() % 40, in.i16() % 120, in.i16() % 60};
        forms::text::draw(target, clip, box, font(in), caption(in), colour(in),
                          forms::Alignment(in.byte() % 3), in.byte() & 1);
        break;
    }
    default: { // the form: composed in part, hit anywhere
        const gfx::IntRect area{in.byte() - 8, in.byte() - 8, in.byte(), in.byte()};
        // Marking comes before composing. Whatever the partial compose leaves waiting is composed
        // when check() asks for the framebuffer.
        m_form->mark_dirty(area);
        if (in.byte() & 1) m_form->compose_refreshed(area);
        check();
        // Counts down through zero, so one to four points are tried.
        for (int n = in.byte() % 4; n >= 0; --n) {
            // Gives -4 to 243 across and -4 to 163 down, so points just outside every edge of the
            // form are tried too.
            const int x = in.byte() % (kWidth + 8) - 4, y = in.byte() % (kHeight + 8) - 4;
            if (forms::Control* c = m_form->hit_test(x, y)) {
                if (c->form() != m_form.get()) fail("a point hits a control of another form");
                if (!c->shown() || !c->windowed()) fail("a hidden or windowless control takes the mouse");
            }
        }
        break;
    }
    }
}

// Touches neither the form nor the control lists, so it can run between steps without changing
// what they find.
void Workbench::draw_step(Input& in) {
    // Two bitmaps of odd sizes with contexts of their own, drawn on and copied
    // between through transforms.
    gfx::Bitmap a(1 + in.byte() % 48, 1 + in.byte() % 48, colour(in));
    gfx::Bitmap b(1 + in.byte() % 48, 1 + in.byte() % 48, colour(in));
    const gfx::HDC da = gfx::create_dc(&a), db = gfx::create_dc(&b);
    // Context state carries over from one turn to the next: a pen, brush or transform set in one
    // turn can affect later drawing through the same context.
    for (int n = 1 + in.byte() % 4; n > 0; --n) {
        const gfx::HDC dc = (in.byte() & 1) ? da : db;
        switch (in.byte() % 6) {
        case 0: {
            // The mode is GM_COMPATIBLE or GM_ADVANCED, so the transform is offered to the context
            // in both.
            gfx::SetGraphicsMode(dc, 1 + in.byte() % 2);
            const gfx::XFORM x = transform(in);
            gfx::SetWorldTransform(dc, &x);
            break;
        }
        case 1:
            gfx::SetDCPen(dc, colour(in), in.byte() % 6 - 1);
            gfx::SetDCBrush(dc, colour(in), in.byte() & 1);
            gfx::Ellipse(dc, in.byte() % 64 - 8, in.byte() % 64 - 8, in.byte() % 64 - 8, in.byte() % 64 - 8);
            gfx::Rectangle(dc, in.byte() % 64 - 8, in.byte() % 64 - 8, in.byte() % 64 - 8, in.byte() % 64 - 8);
            break;
        case 2: {
            const gfx::HRGN r = gfx::create_region(shape(in));
            gfx::FillRgn(dc, r, colour(in));
            // FillRgn() only reads the region, so unlike one given to a window it must be deleted
            // here, or its handle would leak.
            gfx::DeleteObject(r);
            break;
        }
        case 3: { // copied, stretched and turned, with a key colour
            // Source and destination may be the same context, so a copy can overlap itself.
            const gfx::HDC from = (in.byte() & 1) ? da : db;
            const gfx::Bitmap& src = from == da ? a : b;
            const int sx = in.byte() % src.width(), sy = in.byte() % src.height();
            // Keeps the source box inside its bitmap and at least one pixel each way: with a width
            // of 10 and sx of 7, sw is 1 to 3.
            const int sw = 1 + in.byte() % (src.width() - sx), sh = 1 + in.byte() % (src.height() - sy);
            // A key read from the source's corner is sure to match at least one pixel, which a
            // random colour seldom would.
            const gfx::COLORREF key = (in.byte() & 1) ? src.pixel(sx, sy) : colour(in);
            in.byte(); // chose between two names of the copy once; the seeds keep their meaning
            gfx::TransparentBlt(dc, in.byte() % 64 - 16, in.byte() % 64 - 16, 1 + in.byte() % 80, 1 + in.byte() % 80,
                from, sx, sy, sw, sh, key);
            break;
        }
        case 4: {
            gfx::CircleStyle style{colour(in), in.byte() % 8 - 1, bool(in.byte() & 1), colour(in)};
            // Draws into the bitmap itself, past the context, so its transform has no part in the
            // result.
            gfx::draw_circle(dc == da ? a : b, in.byte() % 64 / 2.0 - 4, in.byte() % 64 / 2.0 - 4,
                             (in.byte() & 1) ? double(in.real()) : in.byte() % 96 / 3.0, style);
            break;
        }
        default: { // shapes combined several deep, the destination an operand
            gfx::Region r = shape(in);
            for (int k = in.byte() % 4; k > 0; --k) {
                const gfx::Region s = shape(in).translated(in.byte() % 16 - 8, in.byte() % 16 - 8);
                switch (in.byte() % 4) {
                case 0: r = r.united(s); break;
                case 1: r = r.intersected(s); break;
                case 2: r = r.subtracted(s); break;
                default: r = r.xored(s); break;
                }
            }
            // The area is summed from the bands and compared with the region's own count: a band
            // two rows high with spans of 3 and 5 adds 16. The sum is 64-bit, and the cast comes
            // before the product, because 50000 by 50000 already exceeds a 32-bit int.
            long long area = 0;
            for (const gfx::test::Band& band : gfx::test::bands(r))
                for (const gfx::Region::Span& span : band.spans)
                    area += (long long)(band.bottom - band.top) * (span.right - span.left);
            if (area != r.area()) fail("a combined shape's bands disagree with its area");
            if (r.empty() != (area == 0)) fail("a combined shape is empty and not");
            break;
        }
        }
    }
    // The contexts draw into the local bitmaps, so they are released before those are destroyed at
    // the end of the function.
    gfx::release_dc(da);
    gfx::release_dc(db);
}

void Workbench::check() {
    // framebuffer() composes what is waiting, so it must come before the test of dirty(), which
    // would otherwise see changes still due.
    const gfx::Bitmap& fb = m_form->framebuffer();
    if (fb.width() != kWidth || fb.height() != kHeight) fail("the framebuffer is not the form's size");
    if (m_form->dirty()) fail("composing left something waiting");
    walk(*m_form, [&](forms::Control& c) {
        if (c.form() != m_form.get()) fail("a control lost its form");
        if (c.hWnd() && forms::control_of(c.hWnd()) != &c) fail("a window's handle names another");
        // Compares addresses, not pixels: a context drawing into an equal copy would pass a
        // comparison of contents until the next stroke.
        if (const auto* p = dynamic_cast<const forms::PictureBox*>(&c))
            if (gfx::bitmap_of(p->hDC()) != &p->bitmap()) fail("a panel's context draws elsewhere");
    });
}

} // namespace fuzzing
