// Repainting only what changed: a panel's Cls restores only what was drawn,
// its Refresh composes and presents only what changed, and the frames the
// screen shows are still, step by step, those of repainting whole panels.

#include "form_fixture.h"
#include "platform/forms/form_testing.h"
#include "tests/gfx/handle_calls.h"

#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace forms_test {
namespace {

using Damage = FormTest;

// Drawing through a panel's context: what the next Refresh presents is the
// drawn box, and what the next Cls restores is the drawn box, nothing more.
TEST_F(Damage, RefreshPresentsWhatWasDrawnAndClsRestoresIt) {
    PictureBox* p = panel(form, 20, 10, 100, 80, kGreen);
    host.present_now();
    const gfx::Bitmap& drawing = std::as_const(*p).bitmap();
    const int presents = backend.present_count();

    p->SetFillStyle(FillStyle::Solid);
    p->SetFillColor(kRed);
    p->SetForeColor(kRed);
    gfx::Rectangle(p->hDC(), 10, 20, 30, 25);
    p->Refresh();
    EXPECT_EQ(backend.present_count(), presents + 1);
    EXPECT_EQ(backend.last_dirty(), (gfx::IntRect{30, 30, 50, 35}));
    EXPECT_EQ(backend.screen().pixel(35, 32), kRed);

    p->Refresh(); // nothing changed since: nothing to present
    EXPECT_EQ(backend.present_count(), presents + 1);

    p->Cls();
    EXPECT_EQ(drawing.pixel(15, 22), kGreen);
    host.present_if_changed();
    EXPECT_EQ(backend.present_count(), presents + 2);
    EXPECT_EQ(backend.last_dirty(), (gfx::IntRect{30, 30, 50, 35}));
    EXPECT_EQ(backend.screen().pixel(35, 32), kGreen);
}

// What a Cls clears shows at the next repaint, and so does drawing after it
// without a Refresh, anywhere on the panel: as if all of it were repainted.
TEST_F(Damage, DrawingAfterAClsShowsAtTheNextRepaint) {
    PictureBox* p = panel(form, 0, 0, 100, 100, kGreen);
    p->SetForeColor(kBlue);
    gfx::Rectangle(p->hDC(), 0, 0, 10, 10);
    p->Refresh();
    host.present_if_changed();
    p->Cls();
    gfx::Rectangle(p->hDC(), 50, 50, 60, 60); // no Refresh
    host.present_if_changed();
    EXPECT_EQ(backend.screen().pixel(0, 0), kGreen);
    EXPECT_EQ(backend.screen().pixel(50, 50), kBlue);

    // Drawing with no Cls before it waits for a Refresh or a repaint there.
    gfx::Rectangle(p->hDC(), 80, 80, 90, 90);
    host.present_if_changed();
    EXPECT_EQ(backend.screen().pixel(80, 80), kGreen);
}

// The Refresh of one panel shows what was drawn on another within its box
// (a panel inside it), as a repaint of the whole box would.
TEST_F(Damage, RefreshShowsDrawingOnPanelsWithinItsBox) {
    PictureBox* outer = panel(form, 0, 0, 100, 100, kGreen);
    PictureBox* inner = panel(*outer, 10, 10, 40, 40, kWhite);
    host.present_now();
    inner->SetForeColor(kRed);
    gfx::Rectangle(inner->hDC(), 0, 0, 5, 5);
    outer->Refresh();
    EXPECT_EQ(backend.screen().pixel(10, 10), kRed);
}

// A map behind a plate with two round holes, as the binoculars show the large
// map: moving the map repaints what shows through the holes, and whatever
// else changed with it in the same boxes still shows. After every step the
// screen is what composing the whole window from scratch gives.
TEST_F(Damage, MovesBehindAShapedWindowShowWithWhatElseChanged) {
    gfx::Bitmap pattern(260, 160);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.set_pixel(x, y, RGB(3 * x % 256, 5 * y % 256, (x + 2 * y) % 256));
    Frame* cross = frame(form, 96, 70, 8, 2, kRed);
    PictureBox* plate = panel(form, 10, 40, 180, 70, RGB(64, 64, 64));
    PictureBox* lid = panel(form, 120, 60, 40, 40, kBlue); // a second shaped window
    PictureBox* map = panel(form, 0, 0, 200, 120, kGreen);
    map->SetPicture(make_picture(pattern));
    auto* reading = plate->add<Label>("Reading");
    reading->Move(60 * T, 0);
    reading->SetAutoSize(true);
    reading->SetForeColor(kWhite);
    reading->SetBackStyleTransparent(true);
    reading->SetCaption("12");
    gfx::HRGN holes = gfx::CreateRectRgn(0, 0, 180, 70);
    for (const int left : {10, 80}) {
        const gfx::HRGN hole = gfx::CreateEllipticRgn(left, 12, left + 90, 66);
        gfx::CombineRgn(holes, holes, hole, gfx::RGN_DIFF);
        gfx::DeleteObject(hole);
    }
    SetWindowRgn(plate->hWnd(), holes, gfx::TRUE);
    SetWindowRgn(lid->hWnd(), 0, gfx::TRUE);
    host.present_now();

    int step = 0;
    auto move_map = [&] {
        ++step;
        map->Move(-(step * 7 % 60) * T, -(step * 5 % 40) * T);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the map alone", [&] { move_map(); }},
        {"and a wider caption on the plate",
         [&] {
             move_map();
             reading->SetCaption("1234567");
         }},
        {"and a narrower caption",
         [&] {
             move_map();
             reading->SetCaption("8");
         }},
        {"and the plate's colour",
         [&] {
             move_map();
             plate->SetBackColor(RGB(90, 90, 90));
         }},
        {"and the cross in front",
         [&] {
             move_map();
             cross->SetBackColor(kBlack);
         }},
        {"behind a second shaped window",
         [&] {
             SetWindowRgn(lid->hWnd(), gfx::CreateEllipticRgn(0, 0, 40, 30), gfx::TRUE);
             move_map();
         }},
        {"and the second window moved",
         [&] {
             move_map();
             lid->Move(100 * T, 50 * T);
         }},
        {"hidden",
         [&] {
             move_map();
             map->SetVisible(false);
         }},
        {"shown again",
         [&] {
             map->SetVisible(true);
             move_map();
         }},
    };
    for (const Case& c : cases) {
        c.act();
        host.present_if_changed();
        gfx::Bitmap fresh;
        form.compose(fresh);
        ASSERT_TRUE(backend.screen() == fresh) << c.what;
        ASSERT_TRUE(form.composed_framebuffer() == fresh) << c.what;
    }
}

// A caption of another width on a panel repaints both the box it had and the
// box it has.
TEST_F(Damage, ACaptionOfAnotherWidthRepaintsItsOldAndNewBoxes) {
    PictureBox* p = panel(form, 10, 10, 150, 40, kBlue);
    auto* label = p->add<Label>("Label");
    label->Move(5 * T, 5 * T);
    label->SetAutoSize(true);
    label->SetForeColor(kWhite);
    label->SetBackStyleTransparent(true);
    for (const char* caption : {"Wide caption here", "W", "", "Wider caption than that one", "x"}) {
        label->SetCaption(caption);
        host.present_if_changed();
        gfx::Bitmap fresh;
        form.compose(fresh);
        ASSERT_TRUE(backend.screen() == fresh) << '"' << caption << '"';
    }
}

// Until the first frame, and whenever all of it is marked again, the whole
// window waits to be repainted: what changes meanwhile marks nothing more, and
// the next frame shows all of it.
TEST_F(Damage, WhileTheWholeWindowWaitsEveryChangeShowsInTheNextFrame) {
    EXPECT_TRUE(form.wholly_dirty());
    Frame* f = frame(form, 10, 10, 40, 30, kRed);
    PictureBox* p = panel(form, 60, 20, 50, 50, kBlue);
    f->Move(20 * T, 15 * T);
    p->SetBackColor(kGreen);
    EXPECT_TRUE(form.wholly_dirty());
    host.present_now();
    EXPECT_FALSE(form.wholly_dirty());
    EXPECT_EQ(backend.screen().pixel(25, 20), kRed);
    EXPECT_EQ(backend.screen().pixel(15, 12), kWhite);

    f->Move(30 * T, 15 * T); // a part marked is not the whole
    EXPECT_FALSE(form.wholly_dirty());
    form.mark_dirty({0, 0, kWidth, kHeight});
    EXPECT_TRUE(form.wholly_dirty());
    f->Move(5 * T, 5 * T);
    p->SetBackColor(kBlue);
    p->SetVisible(false);
    host.present_if_changed();
    EXPECT_FALSE(form.wholly_dirty());
    gfx::Bitmap fresh;
    form.compose(fresh);
    EXPECT_TRUE(backend.screen() == fresh);
    EXPECT_EQ(backend.screen().pixel(8, 8), kRed);
    EXPECT_EQ(backend.screen().pixel(65, 25), kWhite);
}

// A random script of what a program does to its window, run twice: once as
// written, once with every Cls and Refresh made to cover whole panels (a Cls
// after the bitmap is taken as drawn on everywhere; a Refresh as a compose and
// present of the panel's whole box). After every step both show the same
// screen and hold the same framebuffer. Drawing is refreshed at once, or
// follows a Cls, which shows it at the next repaint: drawing left unshown
// otherwise shows wherever a repaint happens to reach, which is no rule.
class Script {
  public:
    static constexpr int kWidth = 120, kHeight = 90;

    Script(unsigned seed, bool whole) : m_seed(seed), m_whole(whole) {
        form.SetBackColor(kWhite);
        // A panel with a sunken edge, a panel inside it and a label and a box
        // on it; a panel in front of it that a window region may shape; a
        // frame that clips the panel it holds.
        front = add_panel(form, 50, 30, 40, 40, kBlue);
        back = add_panel(form, 10, 10, 70, 60, kGreen);
        back->SetBorderStyle(1);
        inner = add_panel(*back, 20, 20, 30, 25, kBlack);
        auto* label = back->add<Label>("Label");
        label->Move(5, 40);
        label->SetAutoSize(true);
        label->SetForeColor(kRed);
        label->SetBackStyleTransparent(true);
        label->SetCaption("Wx");
        caption = label;
        auto* shape = back->add<Shape>("Shape");
        shape->Move(2, 2, 20, 15);
        shape->SetBorderColor(kRed);
        box = shape;
        auto* f = form.add<Frame>("Frame");
        f->Move(85 * T, 5 * T, 30 * T, 80 * T);
        f->SetBackColor(kBlack);
        held = add_panel(*f, 5, 30, 40, 40, RGB(9, 9, 9));
        panels = {front, back, inner, held};
        source = gfx::Bitmap(8, 8, RGB(200, 100, 0));
        for (int i = 0; i < 8; ++i)
            source.set_pixel(i, i, RGB(1, 2, 3)); // the key colour: left out
        source_dc = gfx::create_dc(&source);
        host.present_now();
    }
    ~Script() { gfx::release_dc(source_dc); }

    // Runs `steps` steps and returns the screen and framebuffer after each.
    // With `present` every step ends as an event does: what changed presented.
    std::vector<gfx::Bitmap> run(int steps, bool present = false) {
        std::mt19937 rng(m_seed);
        std::vector<gfx::Bitmap> frames;
        for (int i = 0; i < steps; ++i) {
            step(rng);
            if (present) host.present_if_changed();
            frames.push_back(backend.screen());
            frames.push_back(form.composed_framebuffer());
        }
        // Shown in full at last: every panel refreshed and what waits presented.
        for (PictureBox* p : panels)
            refresh(*p);
        host.present_if_changed();
        frames.push_back(backend.screen());
        return frames;
    }

    Form form{"Form", kWidth, kHeight};
    headless::Backend backend{kWidth, kHeight};
    Host host{form, backend};
    PictureBox *front, *back, *inner, *held;
    Label* caption;
    Shape* box;
    std::vector<PictureBox*> panels;
    gfx::Bitmap source;
    gfx::HDC source_dc;

  private:
    static PictureBox* add_panel(Container& parent, int x, int y, int w, int h, COLORREF c) {
        auto* p = parent.add<PictureBox>("Panel");
        p->SetBorderStyle(0);
        const double ux = parent.units_per_pixel_x(), uy = parent.units_per_pixel_y();
        p->Move(x * ux, y * uy, w * ux, h * uy);
        p->SetBackColor(c);
        p->SetScaleMode(ScaleMode::Pixels);
        return p;
    }

    static int pick(std::mt19937& rng, int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    }
    static COLORREF colour(std::mt19937& rng) {
        const COLORREF choices[] = {kRed, kGreen, kBlue, kBlack, kWhite, RGB(1, 2, 3)};
        return choices[pick(rng, 0, 5)];
    }

    gfx::IntRect visible_box(const Control& c) const {
        gfx::IntRect r = c.rect_on_form();
        for (const Container* p = c.parent(); p; p = p->parent())
            r = r.intersected(p->client_rect_on_form());
        return r;
    }

    void cls(PictureBox& p) {
        if (m_whole) p.bitmap(); // taken as drawn on everywhere: the whole panel clears
        p.Cls();
    }
    void refresh(PictureBox& p) {
        if (!m_whole) {
            p.Refresh();
            return;
        }
        // The whole box marked and composed at once.
        form.mark_dirty(visible_box(p));
        const gfx::IntRect done = form.compose_refreshed(visible_box(p));
        if (!done.empty()) backend.present(form.composed_framebuffer(), done);
    }

    void draw(std::mt19937& rng, PictureBox& p) {
        const gfx::HDC dc = p.hDC();
        if (pick(rng, 0, 3) == 0) {
            // Turned, or back to none.
            gfx::SetGraphicsMode(dc, gfx::GM_ADVANCED);
            const float c = float(pick(rng, -10, 10)) / 10, s = float(pick(rng, -10, 10)) / 10;
            const gfx::XFORM turn{
                c, s, -s, c, float(pick(rng, -20, 40)), float(pick(rng, -20, 40))};
            const gfx::XFORM none{1, 0, 0, 1, float(pick(rng, -5, 5)), 0};
            gfx::SetWorldTransform(dc, pick(rng, 0, 1) ? &turn : &none);
        }
        const int x = pick(rng, -10, 50), y = pick(rng, -10, 50);
        const int w = pick(rng, 1, 30), h = pick(rng, 1, 30);
        gfx::SetDCPen(dc, colour(rng), pick(rng, 1, 3));
        gfx::SetDCBrush(dc, colour(rng), pick(rng, 0, 1) == 1);
        switch (pick(rng, 0, 3)) {
        case 0:
            gfx::Rectangle(dc, x, y, x + w, y + h);
            break;
        case 1:
            gfx::Ellipse(dc, x, y, x + w, y + h);
            break;
        case 2:
            gfx::TransparentBlt(dc, x, y, w, h, source_dc, 0, 0, 8, 8, RGB(1, 2, 3));
            break;
        default: {
            const gfx::HRGN r = gfx::CreateEllipticRgn(x, y, x + w, y + h);
            gfx::FillRgn(dc, r, colour(rng));
            gfx::DeleteObject(r);
        }
        }
    }

    void step(std::mt19937& rng) {
        PictureBox& p = *panels[std::size_t(pick(rng, 0, int(panels.size()) - 1))];
        switch (pick(rng, 0, 13)) {
        case 0:
        case 1:
        case 2:
            draw(rng, p);
            refresh(p);
            break;
        case 3:
            cls(p);
            draw(rng, p); // shows at the next repaint
            break;
        case 4:
            refresh(p);
            break;
        case 5:
            cls(p);
            break;
        case 6:
            host.present_if_changed();
            break;
        case 7:
            p.SetVisible(!p.Visible());
            break;
        case 8: {
            const Container& parent = *p.parent();
            p.Move(pick(rng, -10, 80) * parent.units_per_pixel_x(),
                   pick(rng, -10, 60) * parent.units_per_pixel_y());
            break;
        }
        case 9: {
            const int x = pick(rng, -5, 20), y = pick(rng, -5, 20);
            SetWindowRgn(front->hWnd(),
                         pick(rng, 0, 2) ? gfx::CreateEllipticRgn(x, y, x + 30, y + 25) : 0,
                         gfx::TRUE);
            break;
        }
        case 10:
            p.SetBackColor(colour(rng));
            break;
        case 11: {
            gfx::Bitmap pixels(pick(rng, 1, 50), pick(rng, 1, 50), colour(rng));
            pixels.fill_rect({2, 2, 6, 6}, colour(rng));
            std::vector<std::uint8_t> alpha;
            if (pick(rng, 0, 1))
                for (int i = 0; i < pixels.width() * pixels.height(); ++i)
                    alpha.push_back(i % 3 ? 255 : 0);
            p.SetPicture(make_picture(std::move(pixels), std::move(alpha)));
            break;
        }
        case 12:
            p.bitmap().fill_rect({pick(rng, 0, 30), pick(rng, 0, 30), 35, 35}, colour(rng));
            refresh(p);
            break;
        default:
            caption->SetCaption(pick(rng, 0, 1) ? "Wx" : "iiiii");
            box->SetVisible(pick(rng, 0, 1) == 1);
            break;
        }
    }

    unsigned m_seed;
    bool m_whole;
};

TEST(DamageScripts, FramesMatchRepaintingWholePanels) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::vector<gfx::Bitmap> whole, damaged;
        {
            Script s(seed, true);
            whole = s.run(60);
        }
        {
            Script s(seed, false);
            damaged = s.run(60);
        }
        ASSERT_EQ(whole.size(), damaged.size());
        for (std::size_t i = 0; i < whole.size(); ++i)
            ASSERT_TRUE(whole[i] == damaged[i])
                << "seed " << seed << ", step " << i / 2 << (i % 2 ? " framebuffer" : " screen");
    }
}

// The last frame of a script, every panel refreshed, is what composing the
// whole window from scratch gives.
// Presented after every step, the screen is what composing the whole window
// from scratch gives: nothing that changed was left out.
TEST(DamageScripts, EveryPresentedFrameIsAFreshCompose) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Script s(seed, false);
        const std::vector<gfx::Bitmap> frames = s.run(60, true);
        // Each step's screen is checked against a script run to that step.
        for (int steps : {10, 30, 60}) {
            Script t(seed, false);
            t.run(steps, true);
            gfx::Bitmap fresh;
            t.form.compose(fresh);
            ASSERT_TRUE(t.backend.screen() == fresh) << "seed " << seed << ", step " << steps;
            ASSERT_TRUE(frames[std::size_t(2 * (steps - 1))] == fresh) << "seed " << seed;
        }
    }
}

TEST(DamageScripts, LastFrameIsAFreshCompose) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Script s(seed, false);
        const gfx::Bitmap last = s.run(60).back();
        gfx::Bitmap fresh;
        s.form.compose(fresh);
        ASSERT_TRUE(last == fresh) << "seed " << seed;
    }
}

} // namespace
} // namespace forms_test
