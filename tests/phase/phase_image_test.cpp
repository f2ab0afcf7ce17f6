// The off-screen phase image: bright where the disc is lit, dark where it is
// not, and the same shape as the unlit region the visible disc takes.

#include "discs.h"
#include "phase/phase.h"
#include "phase/phase_image.h"
#include "platform/gfx/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kestavar::testing {
namespace {

const Disc disc = measured_disc();

enum class Seen { Bright, Dark, Other };

Seen seen_at(const gfx::Bitmap& image, int x, int y) {
    const auto c = image.pixel(x, y);
    const auto bright = bright_picture().pixel(x, y), dark = dark_picture().pixel(x, y);
    if (c == bright && c != dark) return Seen::Bright;
    if (c == dark && c != bright) return Seen::Dark;
    return Seen::Other;
}

PhaseImage fresh_image() { return PhaseImage(dark_picture(), bright_picture()); }

// Inside the rim the image is bright exactly where the visible disc lets the
// bright picture show through, for every phase.
TEST(PhaseImage, LitPartMatchesTheUnlitRegionForEveryPhase) {
    PhaseImage phase = fresh_image();
    for (int v = 0; v <= 280; ++v) {
        phase.show(Phase(v, disc, 280), disc);
        const gfx::Region unlit = Phase(v, disc, 280).unlit();
        int mismatches = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x) {
                if (from_centre(x, y) > 68.5) continue;
                const Seen expected = unlit.contains(x, y) ? Seen::Dark : Seen::Bright;
                mismatches += seen_at(phase.image(), x, y) != expected;
            }
        EXPECT_EQ(mismatches, 0) << "v = " << v;
    }
}

TEST(PhaseImage, DocumentedPhases) {
    PhaseImage phase = fresh_image();
    struct Case {
        int v, x, y;
        Seen expected;
    } cases[] = {
        {0, 70, 70, Seen::Dark},      {0, 130, 70, Seen::Dark},     {0, 10, 70, Seen::Dark},
        {70, 69, 70, Seen::Dark},     {70, 70, 70, Seen::Bright},   {70, 130, 70, Seen::Bright},
        {71, 69, 70, Seen::Bright},   {71, 68, 70, Seen::Dark},     {140, 5, 70, Seen::Bright},
        {140, 135, 70, Seen::Bright}, {141, 138, 70, Seen::Bright}, {141, 139, 70, Seen::Dark},
        {210, 69, 70, Seen::Bright},  {210, 70, 70, Seen::Dark},    {280, 70, 70, Seen::Dark},
        {280, 10, 70, Seen::Dark},    {29, 130, 70, Seen::Bright},  {29, 100, 70, Seen::Dark},
    };
    for (const Case& c : cases) {
        phase.show(Phase(c.v, disc, 280), disc);
        EXPECT_EQ(seen_at(phase.image(), c.x, c.y), c.expected)
            << "v = " << c.v << " at " << c.x << "," << c.y;
    }
}

TEST(PhaseImage, CarriesNoKeyColourAndIsBlackBeyondTheRim) {
    PhaseImage phase = fresh_image();
    for (int v : {0, 29, 70, 71, 140, 141, 210, 211, 280}) {
        phase.show(Phase(v, disc, 280), disc);
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x) {
                const auto c = phase.image().pixel(x, y);
                ASSERT_NE(c, kCyan) << v;
                ASSERT_NE(c, kMagenta) << v;
                if (from_centre(x, y) > 71) {
                    ASSERT_LE(std::max({gfx::GetRValue(c), gfx::GetGValue(c), gfx::GetBValue(c)}), 20)
                        << "v = " << v << " at " << x << "," << y;
                }
            }
    }
}

TEST(PhaseImage, AnyOrderOfUpdatesGivesTheSameImageAsOne) {
    PhaseImage direct = fresh_image();
    direct.show(Phase(100, disc, 280), disc);
    PhaseImage wandering = fresh_image();
    for (int v : {0, 280, 141, 70, 211, 3, 100})
        wandering.show(Phase(v, disc, 280), disc);
    EXPECT_TRUE(wandering.image() == direct.image());
    EXPECT_TRUE(wandering.mask() == direct.mask());
}

// The image as the header tells it: the dark picture with the mask's
// non-cyan pixels over it, under the bright picture where that is magenta.
gfx::Bitmap by_two_copies(const gfx::Bitmap& mask, const gfx::Bitmap& dark,
                          const gfx::Bitmap& bright, const Disc& d) {
    const int n = gfx::round_to_i32(d.width), h = mask.height();
    gfx::Bitmap lit = dark, image = bright;
    const gfx::HDC mask_dc = gfx::create_dc(const_cast<gfx::Bitmap*>(&mask));
    const gfx::HDC lit_dc = gfx::create_dc(&lit);
    const gfx::HDC image_dc = gfx::create_dc(&image);
    gfx::TransparentBlt(lit_dc, 0, 0, n, n, mask_dc, 0, 0, n, h, kCyan);
    gfx::TransparentBlt(image_dc, 0, 0, n, n, lit_dc, 0, 0, n, n, kMagenta);
    for (gfx::HDC dc : {mask_dc, lit_dc, image_dc})
        gfx::release_dc(dc);
    return image;
}

// So it is for every phase, with key colours in the pictures themselves, after
// a press has wiped the surround, while someone holds a copy of the image, and
// for a disc smaller than the pictures.
TEST(PhaseImage, IsTheDarkPictureUnderTheMaskOverTheBrightOne) {
    gfx::Bitmap dark = dark_picture(), bright = bright_picture();
    dark.fill_rect({60, 60, 70, 64}, kMagenta);
    dark.fill_rect({20, 100, 30, 110}, kCyan);
    bright.fill_rect({64, 70, 80, 72}, kMagenta);
    bright.fill_rect({100, 20, 110, 30}, kCyan);
    for (const Disc& d : {disc, Disc{100, 100, 100}}) {
        PhaseImage phase(dark, bright);
        for (int v = 0; v <= 280; ++v) {
            if (v % 3 == 1) phase.wipe_around_disc(d);
            const gfx::Bitmap held = phase.image();
            phase.show(Phase(v, d, 280), d);
            ASSERT_TRUE(phase.image() == by_two_copies(phase.mask(), dark, bright, d))
                << "disc " << d.width << ", v = " << v;
            if (v % 3 == 1) {
                ASSERT_EQ(held.pixel(1, 1), kCyan) << "the held copy is kept";
            }
        }
    }
}

// The mask as the header tells it, painted afresh: the rimmed disc, the
// unlit region cyan, the lit part of the terminator's ellipse magenta.
gfx::Bitmap painted_afresh(gfx::Bitmap mask, const Phase& p, const Disc& d) {
    gfx::CircleStyle rimmed;
    rimmed.filled = true;
    rimmed.fill = kMagenta;
    gfx::draw_circle(mask, d.width / 2.0, d.height / 2.0, std::abs(d.width / 2.0), rimmed);
    for (auto [region, colour] : {std::pair{p.unlit(), kCyan}, std::pair{p.lit_bulge(), kMagenta}})
        region.for_each_span([&](int top, int bottom, int left, int right) {
            mask.fill_rect({left, top, right, bottom}, colour);
        });
    return mask;
}

// Painting the mask leaves what painting it afresh leaves, over any earlier
// pixels, for discs of other sizes and masks of other shapes, one after another.
TEST(PaintPhaseMask, PaintsWhatPaintingAfreshPaints) {
    const Disc discs[] = {disc, {100, 100, 100}, disc, {75, 80, 75}, {139.5f, 140, 139}, disc};
    const std::pair<int, int> sizes[] = {{140, 140}, {120, 150}};
    RimmedDisc rim;
    int step = 0;
    for (const Disc& d : discs)
        for (auto [w, h] : sizes)
            for (int v : {0, 29, 70, 141, 211, 280}) {
                gfx::Bitmap mask(w, h);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        mask.set_pixel(x, y, gfx::RGB(x, y, 3 * step % 256));
                ++step;
                const Phase p(v, d, 280);
                const gfx::Bitmap expected = painted_afresh(mask, p, d);
                paint_phase_mask(mask, p, d, rim);
                ASSERT_TRUE(mask == expected)
                    << "disc " << d.width << "x" << d.height << ", mask " << w << "x" << h
                    << ", v = " << v;
            }
}

// From one phase to another the image paints and composes only what moved:
// after every show() its mask is what painting the whole mask over the last
// one leaves, and its image what the two copies make of that mask, through
// single steps both ways across the whole range, jumps, a wipe, a copy of the
// image held elsewhere, and discs that change.
TEST(PhaseImage, ShowsWhatPaintingTheWholeMaskShows) {
    const gfx::Bitmap dark = dark_picture(), bright = bright_picture();
    PhaseImage phase(dark, bright);
    gfx::Bitmap mask(dark.width(), dark.height(), kCyan);
    RimmedDisc rim;
    std::vector<std::pair<int, Disc>> steps;
    for (int v = 0; v <= 280; ++v)
        steps.push_back({v, disc});
    for (int v = 280; v >= 0; v -= 1)
        steps.push_back({v, disc});
    for (int v : {0, 140, 3, 277, 70, 71, 69, 210, 211, 1, 279, 139, 141})
        steps.push_back({v, disc});
    for (int v = 0; v <= 280; v += 13)
        steps.push_back({v, Disc{100, 100, 100}});
    for (int v = 5; v <= 280; v += 11)
        steps.push_back({v, disc});
    int step = 0;
    gfx::Bitmap held;
    for (const auto& [v, d] : steps) {
        if (step % 97 == 50) phase.wipe_around_disc(d);
        if (step % 89 == 40) held = phase.image();
        ++step;
        const Phase p(v, d, 280);
        phase.show(p, d);
        paint_phase_mask(mask, p, d, rim);
        ASSERT_TRUE(phase.mask() == mask) << "step " << step << ", disc " << d.width << ", v = " << v;
        ASSERT_TRUE(phase.image() == by_two_copies(mask, dark, bright, d))
            << "step " << step << ", disc " << d.width << ", v = " << v;
    }
}

TEST(PhaseImage, MaskIsMagentaWhereLitAndCyanElsewhere) {
    PhaseImage phase = fresh_image();
    phase.show(Phase(70, disc, 280), disc); // first quarter: the right half lit
    EXPECT_EQ(phase.mask().pixel(100, 70), kMagenta);
    EXPECT_EQ(phase.mask().pixel(30, 70), kCyan);
    EXPECT_EQ(phase.mask().pixel(0, 0), kCyan);     // the corners stay as they started
    EXPECT_EQ(phase.mask().pixel(139, 70), 0x000000u); // the rim on the lit limb
}

// The mask is painted from the phase's regions: cyan exactly where the disc is
// unlit, magenta over a gibbous Moon's bulge (rim included, where it reaches
// the poles) and inside the rim elsewhere, and cyan beyond the rim as it started.
TEST(PhaseImage, MaskFollowsThePhasesRegions) {
    PhaseImage phase = fresh_image();
    for (int v = 0; v <= 280; v += 3) {
        const Phase p(v, disc, 280);
        phase.show(p, disc);
        int mismatches = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x) {
                const auto c = phase.mask().pixel(x, y);
                if (p.unlit().contains(x, y))
                    mismatches += c != kCyan;
                else if (p.lit_bulge().contains(x, y) || from_centre(x, y) <= 68.5)
                    mismatches += c != kMagenta;
                else if (from_centre(x, y) > 71) // beyond the rim, as it started
                    mismatches += c != kCyan;
            }
        EXPECT_EQ(mismatches, 0) << "v = " << v;
    }
}

// The wipe as the rings are drawn one by one, 2 px wide every two thirds of a
// pixel, from the rim out to the width times the square root of 2.
void wipe_ring_by_ring(gfx::Bitmap& image, const Disc& d) {
    const double limit = std::sqrt(2.0) * d.width;
    gfx::CircleStyle ring;
    ring.outline = kCyan;
    ring.width = 2;
    for (int k = 0; (1.5 * d.width + 2 * k) / 3 <= limit; ++k)
        gfx::draw_circle(image, d.width / 2.0, d.height / 2.0, (1.5 * d.width + 2 * k) / 3, ring);
}

TEST(WipeAroundDisc, PaintsTheSamePixelsAsTheRingsOneByOne) {
    PhaseImage phase = fresh_image();
    for (int v : {0, 100, 141, 280}) {
        phase.show(Phase(v, disc, 280), disc);
        gfx::Bitmap expected = phase.image(), got = phase.image();
        wipe_ring_by_ring(expected, disc);
        wipe_around_disc(got, disc);
        EXPECT_TRUE(got == expected) << "v = " << v;
    }
    // Other disc sizes and bitmaps the rings do not reach across.
    for (const Disc& other : {Disc{100, 100, 100}, Disc{140, 140, 140}, Disc{40, 40, 40}}) {
        gfx::Bitmap a(140, 140, gfx::RGB(9, 9, 9)), b = a;
        wipe_ring_by_ring(a, other);
        wipe_around_disc(b, other);
        EXPECT_TRUE(a == b) << other.width;
    }
}

// The phase image's own wipe, from the runs it keeps, paints what the rings
// paint: phase after phase, for discs of other sizes one after another (each
// finding its runs again), and over an image a wipe has already painted.
TEST(WipeAroundDisc, ThePhaseImagesKeptRunsPaintWhatTheRingsPaint) {
    PhaseImage phase = fresh_image();
    const Disc discs[] = {disc, disc, {100, 100, 100}, {139.5f, 140, 139}, {40, 40, 40}, disc};
    int v = 0;
    for (const Disc& d : discs)
        for (int step = 0; step < 3; ++step, v = (v + 47) % 281) {
            phase.show(Phase(v, d, 280), d);
            gfx::Bitmap expected = phase.image();
            wipe_around_disc(expected, d);
            phase.wipe_around_disc(d);
            ASSERT_TRUE(phase.image() == expected) << "disc " << d.width << ", v = " << v;
            phase.wipe_around_disc(d);
            ASSERT_TRUE(phase.image() == expected) << "again: disc " << d.width << ", v = " << v;
        }
}

TEST(WipeAroundDisc, TurnsTheSurroundCyanAndKeepsTheDisc) {
    PhaseImage phase = fresh_image();
    phase.show(Phase(100, disc, 280), disc);
    const gfx::Bitmap before = phase.image();
    phase.wipe_around_disc(disc);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x) {
            const double d = from_centre(x, y);
            if (d > 69.5) {
                ASSERT_EQ(phase.image().pixel(x, y), kCyan) << x << "," << y;
            }
            if (d <= 67.5) {
                ASSERT_EQ(phase.image().pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    // The next update rebuilds the image without the cyan.
    phase.show(Phase(100, disc, 280), disc);
    EXPECT_TRUE(phase.image() == before);
}

TEST(WipedPhaseImage, IsAFreshCopyWipedForEveryPhaseInTurnAndLeavesTheImageAlone) {
    PhaseImage phase = fresh_image();
    WipedPhaseImage wiped;
    for (int v = 0; v <= 280; v += 7) {
        phase.show(Phase(v, disc, 280), disc);
        const gfx::Bitmap image = phase.image();
        gfx::Bitmap expected = image;
        wipe_around_disc(expected, disc);
        EXPECT_TRUE(wiped.of(phase.image(), disc) == expected) << "v = " << v;
        EXPECT_TRUE(phase.image() == image) << "v = " << v;
    }
    // Another disc, or a bitmap of another size, is wiped afresh.
    for (const Disc& other : {Disc{100, 100, 100}, Disc{40, 40, 40}, Disc{140, 140, 140}}) {
        gfx::Bitmap picture(120, 90, gfx::RGB(9, 8, 7));
        for (int y = 0; y < 90; ++y) picture.set_pixel(y, y, gfx::RGB(1, 2, 3));
        gfx::Bitmap expected = picture;
        wipe_around_disc(expected, other);
        EXPECT_TRUE(wiped.of(picture, other) == expected) << other.width;
    }
}

} // namespace
} // namespace kestavar::testing
