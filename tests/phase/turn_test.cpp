// Turning the phase image onto a magenta ground, and shrinking it into a thumbnail.

#include "discs.h"
#include "phase/phase_image.h"
#include "phase/turn.h"
#include "tests/phase/whole_turn.h"

#include <gtest/gtest.h>

#include <set>

namespace kestavar::testing {
namespace {

const Disc disc = measured_disc();

// A picture whose edges can be told apart.
gfx::Bitmap marked_source() {
    gfx::Bitmap b(140, 140, gfx::RGB(10, 10, 10));
    b.fill_rect({130, 60, 140, 80}, gfx::RGB(200, 0, 0)); // middle of the right edge
    b.fill_rect({60, 0, 80, 10}, gfx::RGB(0, 200, 0));    // middle of the top edge
    return b;
}

gfx::Bitmap turned(const gfx::Bitmap& source, int angle) {
    gfx::Bitmap out(140, 140, gfx::RGB(1, 2, 3));
    turn_phase_image(source, angle, disc, out);
    return out;
}

gfx::Bitmap phase_image_at(int v) {
    PhaseImage phase(dark_picture(), bright_picture());
    phase.show(Phase(v, disc, 280), disc);
    return phase.image();
}

// Where the red marker (the source's right edge) lands.
gfx::IntRect red_marker_bounds(const gfx::Bitmap& b) {
    gfx::IntRect r{1000, 1000, -1, -1};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) == gfx::RGB(200, 0, 0)) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

TEST(TurnPhaseImage, TurnsCounterClockwiseOnScreen) {
    const gfx::Bitmap source = marked_source();
    struct Case {
        int angle;
        gfx::IntRect red;
    } cases[] = {
        {0, {130, 60, 140, 80}},   {360, {130, 60, 140, 80}}, {-360, {130, 60, 140, 80}},
        {720, {130, 60, 140, 80}}, {90, {60, 0, 80, 10}},     {-90, {60, 130, 80, 140}},
        {270, {60, 130, 80, 140}}, {180, {0, 60, 10, 80}},
    };
    for (const Case& c : cases) {
        const gfx::IntRect got = red_marker_bounds(turned(source, c.angle));
        EXPECT_EQ(got.left, c.red.left) << c.angle;
        EXPECT_EQ(got.top, c.red.top) << c.angle;
        EXPECT_EQ(got.right, c.red.right) << c.angle;
        EXPECT_EQ(got.bottom, c.red.bottom) << c.angle;
    }
}

TEST(TurnPhaseImage, AtZeroReproducesTheImagePixelForPixel) {
    const gfx::Bitmap image = phase_image_at(100);
    EXPECT_TRUE(turned(image, 0) == image);
}

TEST(TurnPhaseImage, TakesOnlyExactSourceColoursOrLeavesMagenta) {
    const gfx::Bitmap image = phase_image_at(211);
    const std::set<gfx::COLORREF> source(image.pixels().begin(), image.pixels().end());
    for (int angle : {-24, 7, 45, 100, 384, 1000}) {
        const gfx::Bitmap out = turned(image, angle);
        for (gfx::COLORREF c : out.pixels())
            ASSERT_TRUE(c == kMagenta || source.count(c)) << "angle " << angle;
    }
}

TEST(TurnPhaseImage, WholeTurnsWrapAndCornersStayMagentaAtFortyFive) {
    const gfx::Bitmap image = phase_image_at(60);
    EXPECT_TRUE(turned(image, 384) == turned(image, 24));
    EXPECT_TRUE(turned(image, -24) == turned(image, 336));
    const gfx::Bitmap at_45 = turned(image, 45);
    for (auto [x, y] : {std::pair{0, 0}, {139, 0}, {0, 139}, {139, 139}, {5, 5}})
        EXPECT_EQ(at_45.pixel(x, y), kMagenta) << x << "," << y;
}

TEST(TurnPhaseImage, CyanIsNotCopied) {
    gfx::Bitmap image = phase_image_at(100);
    wipe_around_disc(image, disc);
    const gfx::Bitmap out = turned(image, 30);
    for (gfx::COLORREF c : out.pixels()) ASSERT_NE(c, kCyan);
    EXPECT_EQ(out.pixel(3, 3), kMagenta);
}

// The whole image turned about the centre of `d` onto a bitmap of its size,
// then shrunk into a size x size square of `ground` with magenta left out.
gfx::Bitmap turned_then_shrunk(const gfx::Bitmap& image, int angle, int size, gfx::COLORREF ground,
                               const Disc& d = disc) {
    const int w = gfx::round_to_i32(d.width), h = gfx::round_to_i32(d.height);
    gfx::Bitmap whole(w, h, gfx::RGB(1, 2, 3));
    turn_phase_image(image, angle, d, whole);
    gfx::Bitmap out(size, size, ground);
    const gfx::HDC src = gfx::create_dc(&whole);
    const gfx::HDC dst = gfx::create_dc(&out);
    gfx::TransparentBlt(dst, 0, 0, size, size, src, 0, 0, w, h, kMagenta);
    gfx::release_dc(dst);
    gfx::release_dc(src);
    return out;
}

gfx::Bitmap thumbnail(ThumbnailTurns& turns, const gfx::Bitmap& image, int angle, int size,
                      gfx::COLORREF ground, const Disc& d = disc) {
    gfx::Bitmap out(size, size, ground);
    const gfx::HDC dc = gfx::create_dc(&out);
    turns.draw(image, angle, d, dc, 0, 0, size);
    gfx::release_dc(dc);
    return out;
}

// A picture whose every pixel has a colour of its own, but for a cyan and a
// magenta block: a thumbnail that takes a wrong pixel shows it.
gfx::Bitmap numbered_source(int w, int h) {
    gfx::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.set_pixel(x, y, gfx::RGB(x, y, 7));
    b.fill_rect({20, 50, 45, 70}, kCyan);
    b.fill_rect({90, 30, 100, 95}, kMagenta);
    return b;
}

TEST(DrawTurnedThumbnail, MatchesTheWholeTurnShrunk) {
    gfx::Bitmap wiped = phase_image_at(75);
    wipe_around_disc(wiped, disc);
    const gfx::Bitmap images[] = {phase_image_at(100), phase_image_at(211), wiped, marked_source()};
    const gfx::COLORREF ground = gfx::RGB(0, 0, 128);
    ThumbnailTurns turns;
    for (const gfx::Bitmap& image : images)
        for (int angle : {0, 360, -24, 6, 45, 90, 156, 180, 384, 1000})
            for (int size : {40, 80, 1, 7, 140, 150})
                ASSERT_TRUE(thumbnail(turns, image, angle, size, ground) ==
                            turned_then_shrunk(image, angle, size, ground))
                    << "angle " << angle << ", size " << size;
}

// Every whole degree of a turn either way, at the window's two sizes, on the
// way up and again on the way down (the second time partly from what the
// first kept); other discs, odd, oblong or off the whole pixel, at a step of
// a few degrees.
TEST(DrawTurnedThumbnail, MatchesTheWholeTurnShrunkAtEveryDegree) {
    const gfx::Bitmap image = numbered_source(150, 150);
    const gfx::COLORREF ground = gfx::RGB(0, 0, 128);
    ThumbnailTurns turns;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = -360; i <= 360; ++i) {
            const int angle = pass == 0 ? i : -i;
            for (int size : {40, 80})
                ASSERT_TRUE(thumbnail(turns, image, angle, size, ground) ==
                            turned_then_shrunk(image, angle, size, ground))
                    << "angle " << angle << ", size " << size;
        }
    const Disc discs[] = {{139, 141, 139}, {75, 75, 75}, {133.5f, 120.25f, 130}, {150, 9, 150}};
    for (const Disc& d : discs)
        for (int angle = -360; angle <= 360; angle += 7)
            for (int size : {40, 80, 13, 1, 151})
                ASSERT_TRUE(thumbnail(turns, image, angle, size, ground, d) ==
                            turned_then_shrunk(image, angle, size, ground, d))
                    << "disc " << d.width << "x" << d.height << ", angle " << angle << ", size "
                    << size;
}

TEST(DrawTurnedThumbnail, ClipsToTheTargetAndIgnoresNonsense) {
    const gfx::Bitmap image = phase_image_at(100);
    const gfx::Bitmap expected = turned_then_shrunk(image, 30, 40, 0);
    gfx::Bitmap out(50, 30, 0);
    const gfx::HDC dc = gfx::create_dc(&out);
    ThumbnailTurns turns;
    turns.draw(image, 30, disc, dc, 20, -15, 40);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool inside = x >= 20 && y < 25;
            ASSERT_EQ(out.pixel(x, y), inside ? expected.pixel(x - 20, y + 15) : 0u) << x << "," << y;
        }
    const gfx::Bitmap before = out;
    turns.draw(image, 30, disc, dc, 0, 0, 0);
    turns.draw(image, 30, disc, dc, 0, 0, -5);
    turns.draw(image, 30, Disc{}, dc, 0, 0, 40);
    EXPECT_TRUE(out == before);
    gfx::release_dc(dc);
}

} // namespace
} // namespace kestavar::testing
