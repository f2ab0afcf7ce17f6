// The off-screen phase image: bright where the disc is lit, dark where it is
// not, and the same shape as the visible disc.

#include "app/pictures.h"
#include "app_fixture.h"

namespace kestavar::testing {
namespace {

// The two source pictures serve as the reference: a pixel of the phase image is classed by which
// of them it equals at the same place.
struct Discs {
    const gfx::Bitmap& bright = picture(assets::Id::BrightDisc)->pixels;
    const gfx::Bitmap& dark = picture(assets::Id::DarkDisc)->pixels;
};

enum class Seen { Bright, Dark, Other };

Seen seen_at(const gfx::Bitmap& image, const Discs& d, int x, int y) {
    auto c = image.pixel(x, y);
    // The colour must also differ from the other disc. Where both discs agree the pixel tells
    // nothing, and it comes out as Other instead of being guessed.
    if (c == d.bright.pixel(x, y) && c != d.dark.pixel(x, y)) return Seen::Bright;
    if (c == d.dark.pixel(x, y) && c != d.bright.pixel(x, y)) return Seen::Dark;
    return Seen::Other;
}

// For every phase, inside the rim the image is bright exactly where the visible
// disc lets the bright panel show through.
TEST_F(AppTest, LitPartOfTheImageMatchesTheVisibleDiscForEveryPhase) {
    start();
    Discs discs;
    for (int v = 0; v <= 280; ++v) {
        set_phase(v);
        // The image is fetched after the phase is set, so that it belongs to the phase being
        // checked.
        const gfx::Bitmap& image = form->PicBright(1).bitmap();
        int mismatches = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x) {
                // The outermost ring is skipped, because the colours at the rim need not be those
                // of either disc.
                if (from_centre(x, y) > 68.5) continue;
                // The visible region is the expected value, so image and window are checked
                // against each other and not against a formula.
                Seen expected = dark_region().contains(x, y) ? Seen::Dark : Seen::Bright;
                if (seen_at(image, discs, x, y) != expected) ++mismatches;
            }
        // Mismatches are counted and reported once per phase, which keeps a failure from printing
        // thousands of lines.
        EXPECT_EQ(mismatches, 0) << "v = " << v;
    }
}

// These are fixed positions that don't depend on the visible region, so an error shared by region
// and image still shows. The dark column 139 at phase 141 lies at the rim, which the test for
// every phase skips.
TEST_F(AppTest, PhaseImageAtTheDocumentedPhases) {
    start();
    Discs discs;
    struct Case {
        int v;
        int x, y;
        Seen expected;
    } cases[] = {
        {0, 70, 70, Seen::Dark},     {0, 130, 70, Seen::Dark},    {0, 10, 70, Seen::Dark},
        {70, 69, 70, Seen::Dark},    {70, 70, 70, Seen::Bright},  {70, 130, 70, Seen::Bright},
        {71, 69, 70, Seen::Bright},  {71, 68, 70, Seen::Dark},    {140, 5, 70, Seen::Bright},
        {140, 135, 70, Seen::Bright}, {141, 138, 70, Seen::Bright}, {141, 139, 70, Seen::Dark},
        {210, 69, 70, Seen::Bright}, {210, 70, 70, Seen::Dark},   {280, 70, 70, Seen::Dark},
        {280, 10, 70, Seen::Dark},   {29, 130, 70, Seen::Bright}, {29, 100, 70, Seen::Dark},
    };
    for (const Case& c : cases) {
        set_phase(c.v);
        EXPECT_EQ(seen_at(form->PicBright(1).bitmap(), discs, c.x, c.y), c.expected)
            << "v = " << c.v << " at " << c.x << "," << c.y;
    }
}

TEST_F(AppTest, PhaseImageCarriesNoKeyColourAndIsBlackBeyondTheRim) {
    start();
    for (int v : {0, 29, 70, 71, 140, 141, 210, 211, 280}) {
        set_phase(v);
        const gfx::Bitmap& image = form->PicBright(1).bitmap();
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x) {
                auto c = image.pixel(x, y);
                // Both colours have a special role elsewhere: a press paints the surround cyan,
                // and magenta is the key when thumbnails are shrunk. A magenta pixel in the image
                // would become a hole in a thumbnail.
                ASSERT_NE(c, kCyan) << v;
                ASSERT_NE(c, kMagenta) << v;
                // The disc's radius is 70, so the limit leaves one pixel for the edge. Up to 20
                // per channel counts as black.
                if (from_centre(x, y) > 71) {
                    ASSERT_LE(std::max({gfx::GetRValue(c), gfx::GetGValue(c), gfx::GetBValue(c)}), 20)
                        << "v = " << v << " at " << x << "," << y;
                }
            }
    }
}

TEST_F(AppTest, AnyOrderOfUpdatesGivesTheSameImageAsOne) {
    start();
    set_phase(100);
    const gfx::Bitmap direct = form->PicBright(1).bitmap();
    // The list visits both ends and both sides of full and ends at 100 again. Any trace left by an
    // earlier phase would make the image differ from the direct one.
    for (int v : {0, 280, 141, 70, 211, 3, 100}) set_phase(v);
    EXPECT_TRUE(form->PicBright(1).bitmap() == direct);
}

} // namespace
} // namespace kestavar::testing
