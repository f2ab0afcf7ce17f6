// The window shows the phase: the slider, the shadow disc's shape, the read-out,
// the arrows and the seven latitude thumbnails.

#include "app_fixture.h"
#include "phase/phase.h"
#include "phase/tilt.h"
#include "phase/turn.h"
#include "tests/phase/whole_turn.h"

namespace kestavar::testing {
namespace {

// Drives the window through its fixture and checks what it then shows against values worked out
// separately: fixed numbers for the read-out, a freshly built Phase for the shadow's region, and a
// repeat of the turn and shrink for the thumbnails. Each test calls start() before touching ui()
// or the framebuffer, and most then call set_phase(), since the expected thumbnails are made from
// the phase image the window holds at that moment. The last two tests check the latitude panel's
// background and layout.
std::string readout(int n) { return "Illumination " + std::to_string(n) + " %"; }

TEST_F(WindowTest, StartupShowsPhaseTwentyNineOnASliderUpToTwoEighty) {
    start();
    EXPECT_EQ(ui().slider().Value(), 29);
    EXPECT_EQ(ui().slider().Max(), 280);
    EXPECT_EQ(ui().illumination_readout().Caption(), readout(20));
    EXPECT_TRUE(ui().waxing_arrow().Visible());
    EXPECT_FALSE(ui().waning_arrow().Visible());
}

TEST_F(WindowTest, StartupUnderTheDefaultMaximumLooksLikeTwentyNineInTheFinalRange) {
    start();
    const gfx::Bitmap at_startup = window->framebuffer();
    const gfx::Region region_at_startup = shadow_region();
    // The slider already stands at 29, so the detour through 30 makes the return to 29 a real
    // change.
    set_phase(30);
    set_phase(29);
    EXPECT_EQ(shadow_region(), region_at_startup);
    EXPECT_TRUE(window->framebuffer() == at_startup);
}

TEST_F(WindowTest, SliderSetsReadOutArrowAndShadow) {
    start();
    // 70 and 211 share a number, as do 140 and 141, so only the arrow tells the two halves apart.
    // Both ends read 0 %, yet 0 counts as waxing and 280 as waning.
    struct Case {
        int v, number;
        bool waxing;
    } cases[] = {{0, 0, true},     {70, 49, true},   {140, 100, true},
                 {141, 100, false}, {211, 49, false}, {280, 0, false}};
    for (const Case& c : cases) {
        set_phase(c.v);
        EXPECT_EQ(ui().illumination_readout().Caption(), readout(c.number)) << "v = " << c.v;
        EXPECT_EQ(ui().waxing_arrow().Visible(), c.waxing) << "v = " << c.v;
        EXPECT_EQ(ui().waning_arrow().Visible(), !c.waxing) << "v = " << c.v;
        EXPECT_EQ(shadow_region(), Phase(c.v, ui().state().layout.disc, 280).unlit()) << "v = " << c.v;
    }
}

// The shadow disc's shape on screen: the bright disc shows through where it is cut away.
TEST_F(WindowTest, BrightDiscShowsWhereTheShadowIsCutAway) {
    start();
    set_phase(70); // first quarter: the right half lit
    const gfx::Bitmap& screen = window->framebuffer();
    const gfx::IntRect disc = ui().shadow_disc().rect_on_form();
    const gfx::Bitmap& bright = ui().lit_disc().bitmap();
    const gfx::Bitmap& dark = ui().shadow_disc().bitmap();
    // Columns 100 and 40 lie 30 pixels either side of the middle, column 70. Both bitmaps are read
    // at the same offset from the shadow disc's corner, so the two discs must coincide on the
    // window.
    EXPECT_EQ(screen.pixel(disc.left + 100, disc.top + 70), bright.pixel(100, 70));
    EXPECT_EQ(screen.pixel(disc.left + 40, disc.top + 70), dark.pixel(40, 70));
}

TEST_F(WindowTest, ManyUpdatesLeaveOnlyTheRegionsWindowsOwn) {
    start();
    const int after_startup = gfx::live_region_count();
    // The remainder runs through 0 to 280 and jumps back to 0, about 35 times over, so even one
    // region leaked per update would show in the count.
    for (int i = 0; i < 10000; ++i) ui().show_phase(i % 281);
    EXPECT_EQ(gfx::live_region_count(), after_startup);
    // The shadow disc's region and the binocular panel's are the only ones alive.
    EXPECT_EQ(after_startup, 2);
}

// A thumbnail is the phase image turned and shrunk to 40 x 40 with magenta as the key.
gfx::Bitmap expected_thumbnail(const WindowTesting& w, int angle) {
    gfx::Bitmap turned(140, 140);
    turn_phase_image(w.phase_image().image(), angle, w.state().layout.disc, turned);
    // Starts at 0 because the blit skips magenta source pixels, which leaves this black in the
    // thumbnail's corners.
    gfx::Bitmap out(40, 40, 0);
    gfx::HDC src = gfx::create_dc(&turned);
    gfx::HDC dst = gfx::create_dc(&out);
    gfx::TransparentBlt(dst, 0, 0, 40, 40, src, 0, 0, 140, 140, kMagenta);
    gfx::release_dc(src);
    gfx::release_dc(dst);
    return out;
}

gfx::Bitmap thumbnail_in_box(const WindowTesting& w, Latitude l) {
    gfx::Bitmap out(40, 40, 0);
    const int left = int(w.latitude(l).box->Left()), top = int(w.latitude(l).box->Top());
    // The box's position is used directly as a position in the panel's bitmap.
    out.blit(w.latitude_panel().bitmap(), {left, top, left + 40, top + 40}, 0, 0);
    return out;
}

TEST_F(WindowTest, BoxesShowThePhaseTurnedForTheirLatitude) {
    // The 9 here must match the 9 passed to latitude_turn below.
    start(9);
    for (int v : {140, 141, 29}) {
        set_phase(v);
        // Holds for these three phases only; another waning phase in the list needs a wider test.
        const bool waning = v == 141;
        for (int i = 0; i < kLatitudeCount; ++i) {
            const Latitude l = Latitude(i);
            const gfx::Bitmap expected = expected_thumbnail(ui(), latitude_turn(l, 9, waning));
            EXPECT_TRUE(thumbnail_in_box(ui(), l) == expected) << "v = " << v << ", latitude " << i;
        }
    }
}

TEST_F(WindowTest, LatitudePanelOutsideTheBoxesStaysBlack) {
    start(3);
    const gfx::Bitmap& b = ui().latitude_panel().bitmap();
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            bool in_a_box = false;
            for (int i = 0; i < kLatitudeCount; ++i) {
                const int l = int(ui().latitude(Latitude(i)).box->Left());
                const int t = int(ui().latitude(Latitude(i)).box->Top());
                // Right and bottom edges are exclusive: a box at left 10 covers columns 10 to 49.
                in_a_box |= x >= l && x < l + 40 && y >= t && y < t + 40;
            }
            if (!in_a_box) {
                // ASSERT stops at the first wrong pixel instead of reporting thousands.
                ASSERT_EQ(b.pixel(x, y), gfx::RGB(0, 0, 0)) << x << "," << y;
            }
        }
}

// One index is one latitude: its box, caption, picture and backing sit together,
// and the boxes run down the panel from the North pole to the South pole.
TEST_F(WindowTest, EachLatitudesControlsSitInItsOwnBox) {
    start();
    const char* captions[kLatitudeCount] = {"North", "60*NB", "30*NB", "Equator",
                                            "30*SB", "60*SB", "South"};
    auto rect = [](const forms::Control& c) {
        return gfx::IntRect{int(c.Left()), int(c.Top()), int(c.Left() + c.Width()),
                            int(c.Top() + c.Height())};
    };
    // Below any valid top, so a first box at 0 still passes the strict comparison.
    double previous_top = -1;
    for (int i = 0; i < kLatitudeCount; ++i) {
        const WindowTesting::Row row = ui().latitude(Latitude(i));
        SCOPED_TRACE(captions[i]);
        const gfx::IntRect box = rect(*row.box);
        EXPECT_GT(box.top, previous_top);
        previous_top = box.top;
        EXPECT_EQ(row.caption->Caption(), captions[i]);
        EXPECT_TRUE(box.contains(int(row.caption->Left()), int(row.caption->Top())));
        // The picture need only overlap its box; it may reach beyond it.
        EXPECT_FALSE(box.intersected(rect(*row.picture)).empty());
        if (row.backing) {
            const gfx::IntRect backing = rect(*row.backing), picture = rect(*row.picture);
            // An intersection equal to the picture means the backing covers all of it.
            EXPECT_EQ(backing.intersected(picture), picture);
        }
    }
    // The loop skips rows without a backing, so these two are required here by name.
    EXPECT_NE(ui().latitude(Latitude::North30).backing, nullptr);
    EXPECT_NE(ui().latitude(Latitude::South30).backing, nullptr);
}

} // namespace
} // namespace kestavar::testing
