/*
 * Checks text measuring and drawing from the outside, by sizes and pixels. The measuring tests
 * compare the widths and heights that come back; the drawing tests paint on a bitmap of one ground
 * colour and look at which pixels changed, with drawn() making the bitmap and ink_bounds() and
 * ink_count() reducing it to numbers. The font list is shared by all tests, so those that replace
 * it do so through an OtherFonts object, whose destructor puts the program's list back. The other
 * tests need that list in place before they run.
 */
#include "platform/forms/text.h"

#include "app/fonts.h"
#include "assets/fonts.h"
#include "platform/forms/font_fallback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using forms::Alignment;
using forms::Font;
using forms::text::draw;
using forms::text::measure;

// Red and green are equal in both colours and blue runs the other way, so an evenly blended edge
// pixel keeps red equal to green: half coverage is about (128, 128, 32).
constexpr gfx::COLORREF kGround = gfx::RGB(0, 0, 64);
constexpr gfx::COLORREF kInk = gfx::RGB(255, 255, 0);

Font arial(double points = 8.25) {
    return Font{"Arial", points, false};
}
Font arial_black(double points = 9.75) {
    return Font{"Arial Black", points, false};
}

const char* const kSentence =
    "Вид в текущем месяце в различных широтах, при выбранной освещенности.";

// The smallest rectangle holding every pixel that differs from the ground,
// looking at rows [top, bottom) only when given.
gfx::IntRect ink_bounds(const gfx::Bitmap& b, int top = 0, int bottom = -1) {
    // Starts inside out, so the first ink pixel sets all four sides: one at (5, 7) gives {5, 7, 6,
    // 8}, right and bottom exclusive. With no ink it stays inside out, which callers test with
    // empty().
    gfx::IntRect r{b.width(), b.height(), 0, 0};
    for (int y = top; y < (bottom < 0 ? b.height() : bottom); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != kGround) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

int ink_count(const gfx::Bitmap& b) {
    int n = 0;
    // Counts faint edge pixels as much as solid ones, so the result is the area touched, not how
    // dark it is.
    for (gfx::COLORREF p : b.pixels())
        n += p != kGround;
    return n;
}

// The default clip is the whole 400 x 120 bitmap, so only the box limits the text unless a test
// passes a smaller clip.
gfx::Bitmap drawn(const Font& font, const std::string& text, gfx::IntRect box,
                  Alignment alignment = Alignment::Left, bool wrap = false,
                  gfx::IntRect clip = {0, 0, 400, 120}) {
    gfx::Bitmap b(400, 120, kGround);
    draw(b, clip, box, font, text, kInk, alignment, wrap);
    return b;
}

TEST(TextMeasure, LongerTextIsWiderOnOneLine) {
    const auto one = measure(arial(), "Jan");
    const auto two = measure(arial(), "January");
    const auto three = measure(arial(), "January February");
    EXPECT_GT(one.width, 0);
    EXPECT_LT(one.width, two.width);
    EXPECT_LT(two.width, three.width);
    EXPECT_EQ(one.height, two.height);
    EXPECT_EQ(two.height, three.height);
}

TEST(TextMeasure, LineHeightFollowsThePointSizeAt96Dpi) {
    // 8.25 pt is an 11 px em, 9.75 pt 13 px, 12 pt 16 px; Arial's line is 1.15 em.
    EXPECT_EQ(measure(arial(12), "Ag").height, 18);
    EXPECT_LT(measure(arial(8.25), "Ag").height, measure(arial(9.75), "Ag").height);
    EXPECT_LT(measure(arial(9.75), "Ag").height, measure(arial(12), "Ag").height);
}

TEST(TextMeasure, EveryHardBreakStartsALine) {
    const int line = measure(arial(), "x").height;
    // Empty text still takes one line's height, though it has nothing to draw.
    EXPECT_EQ(measure(arial(), "").height, line);
    EXPECT_EQ(measure(arial(), "a\nb").height, 2 * line);
    // A carriage return and line feed together are one break; alone, each is a break of its own.
    // In the next check a, b, an empty line and c make four lines.
    EXPECT_EQ(measure(arial(), "a\r\nb").height, 2 * line);
    EXPECT_EQ(measure(arial(), "a\rb\n\nc").height, 4 * line);
    EXPECT_EQ(measure(arial(), "short\nmuch longer line").width,
              measure(arial(), "much longer line").width);
}

TEST(TextMeasure, WrappingKeepsLinesWithinTheWidth) {
    const auto single = measure(arial(12), kSentence);
    const auto wrapped = measure(arial(12), kSentence, 255);
    // Without this the sentence might fit on one line and the wrapping checks would prove nothing.
    EXPECT_GT(single.width, 255);
    EXPECT_LE(wrapped.width, 255);
    EXPECT_GE(wrapped.height, 2 * single.height);
    // The latitude panel's caption wraps into its 255 x 55 px label.
    EXPECT_LE(wrapped.height, 55);
}

TEST(TextMeasure, AWordWiderThanTheWrapWidthBreaksBetweenCharacters) {
    const auto whole = measure(arial(), "WWWWWWWWWWWW");
    const auto broken = measure(arial(), "WWWWWWWWWWWW", 25);
    EXPECT_LE(broken.width, 25);
    EXPECT_GT(broken.height, 2 * whole.height);
    // Even a width narrower than one letter shows every letter, one per line.
    EXPECT_EQ(measure(arial(), "WWW", 1).height, 3 * whole.height);
}

TEST(TextMeasure, RussianMonthNamesFitTheMonthLabels) {
    for (const char* name : {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
                             "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"}) {
        const auto size = measure(arial(8.25), name);
        EXPECT_GT(size.width, 0) << name;
        EXPECT_LE(size.width, 69) << name;
        EXPECT_LE(size.height, 19) << name;
    }
}

TEST(TextMeasure, BrokenUtf8MeasuresAsReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(measure(arial(), "a\xFF"
                               "b")
                  .width,
              measure(arial(), "a" + replacement + "b").width);
    // D0 opens a two-byte sequence, so on its own it is cut short and counts as one replacement
    // character.
    EXPECT_EQ(measure(arial(), "\xD0").width, measure(arial(), replacement).width);
}

// The width may be zero but the height may not, and the bound of 1000 means that even an infinite
// or 1e12 point size has to be brought down to something small.
TEST(TextMeasure, NonsenseSizesGiveSmallFiniteAnswers) {
    for (double points : {0.0, -12.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), 1e12}) {
        const auto size = measure(arial(points), "Kestavar");
        EXPECT_GE(size.width, 0) << points;
        EXPECT_GT(size.height, 0) << points;
        EXPECT_LT(size.height, 1000) << points;
    }
}

TEST(TextMeasure, EmboldenedArialIsWider) {
    Font bold = arial();
    bold.Bold = true;
    EXPECT_GT(measure(bold, "Degree").width, measure(arial(), "Degree").width);
}

TEST(TextDraw, PaintsTheColourInsideTheBoxOnly) {
    const gfx::IntRect box{20, 10, 120, 40};
    const auto b = drawn(arial_black(), "Широта 30°", box);
    const auto ink = ink_bounds(b);
    ASSERT_FALSE(ink.empty());
    // Cutting the ink to the box must not shrink it, which shows that no pixel lies outside
    // without comparing four sides.
    EXPECT_EQ(ink.intersected(box).width(), ink.width());
    EXPECT_EQ(ink.intersected(box).height(), ink.height());
    bool solid = false;
    for (gfx::COLORREF p : b.pixels()) {
        solid |= p == kInk;
        // Anti-aliased edges lie between the ground and the ink, channel by channel.
        EXPECT_EQ(gfx::GetRValue(p), gfx::GetGValue(p));
        EXPECT_GE(gfx::GetBValue(p), 0);
        EXPECT_LE(gfx::GetBValue(p), 64);
    }
    EXPECT_TRUE(solid);
}

TEST(TextDraw, NothingLandsOutsideTheClip) {
    const gfx::IntRect box{0, 0, 300, 60};
    // The clip is a 30 x 7 px window inside the box, so it cuts through text on every side rather
    // than just trimming the end.
    const gfx::IntRect clip{30, 5, 60, 12};
    const auto b = drawn(arial(12), kSentence, box, Alignment::Left, true, clip);
    const auto ink = ink_bounds(b);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, clip.left);
    EXPECT_GE(ink.top, clip.top);
    EXPECT_LE(ink.right, clip.right);
    EXPECT_LE(ink.bottom, clip.bottom);
}

TEST(TextDraw, BoxesPartlyOrWhollyOffTheBitmapAreSafe) {
    // The boxes hang over the top left corner, hang over the bottom right corner, lie wholly
    // outside, and have right less than left. For the last two no ink could meet both checks
    // below, so they pass only if nothing is drawn.
    for (const gfx::IntRect box :
         {gfx::IntRect{-50, -5, 30, 20}, gfx::IntRect{380, 110, 500, 200},
          gfx::IntRect{1000, 1000, 1100, 1100}, gfx::IntRect{40, 40, 10, 10}}) {
        gfx::Bitmap b(400, 120, kGround);
        draw(b, b.rect(), box, arial(12), "Kestavar", kInk, Alignment::Center, true);
        const auto ink = ink_bounds(b);
        if (!ink.empty()) {
            EXPECT_GE(ink.left, std::max(box.left, 0));
            EXPECT_LE(ink.right, std::min(box.right, 400));
        }
    }
    gfx::Bitmap none;
    // A bitmap without pixels has nothing to compare; the call only has to return.
    draw(none, {0, 0, 10, 10}, {0, 0, 10, 10}, arial(), "x", kInk, Alignment::Left, false);
}

TEST(TextDraw, AlignmentPlacesEachLineInTheBox) {
    const gfx::IntRect box{10, 10, 310, 40};
    const auto left = ink_bounds(drawn(arial(12), "Январь", box, Alignment::Left));
    const auto centre = ink_bounds(drawn(arial(12), "Январь", box, Alignment::Center));
    const auto right = ink_bounds(drawn(arial(12), "Январь", box, Alignment::Right));
    // The ink need not touch the box's side, because a letter may carry a little blank space of
    // its own; hence a tolerance of 2 px.
    EXPECT_LE(left.left - box.left, 2);
    EXPECT_LE(box.right - right.right, 2);
    EXPECT_LE(std::abs((centre.left - box.left) - (box.right - centre.right)), 3);
    // Alignment may only shift the line: the same letters must cover the same width wherever they
    // stand.
    EXPECT_EQ(left.width(), centre.width());
    EXPECT_EQ(left.width(), right.width());
}

TEST(TextDraw, EachLineIsCentredOnItsOwn) {
    const gfx::IntRect box{0, 0, 255, 60};
    const auto b = drawn(arial(12), "a\nmuch wider line", box, Alignment::Center);
    // The box starts at row 0, so the measured line height splits the bitmap into one band of rows
    // per line. Each band's ink is then compared with the box's middle, 255 / 2 = 127.5.
    const int line = measure(arial(12), "a").height;
    const auto a = ink_bounds(b, 0, line), wide = ink_bounds(b, line, 2 * line);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(wide.empty());
    EXPECT_NEAR((a.left + a.right) / 2.0, 127.5, 3);
    EXPECT_NEAR((wide.left + wide.right) / 2.0, 127.5, 3);
}

TEST(TextDraw, CyrillicLettersHaveTheirOwnShapes) {
    const gfx::IntRect box{0, 0, 100, 30};
    const auto sha = drawn(arial(12), "Ш", box);
    const auto shcha = drawn(arial(12), "Щ", box);
    const auto replacement = drawn(arial(12), "\xEF\xBF\xBD", box);
    EXPECT_GT(ink_count(sha), 20);
    EXPECT_NE(sha, shcha);
    EXPECT_NE(sha, replacement);
}

TEST(TextDraw, ArialBlackIsHeavierThanArial) {
    const gfx::IntRect box{0, 0, 300, 40};
    EXPECT_GT(ink_count(drawn(arial_black(12), "Широта", box)),
              ink_count(drawn(arial(12), "Широта", box)));
}

TEST(TextDraw, DrawingTwiceOverTheGroundGivesTheSamePixels) {
    const gfx::IntRect box{5, 5, 200, 40};
    EXPECT_EQ(drawn(arial(), "Degree -11.75", box), drawn(arial(), "Degree -11.75", box));
}

// Hands the toolkit other fonts for one test, and the program's again after it.
class OtherFonts {
  public:
    // Replaces the whole list, so a name missing from the new one falls back to its first font.
    explicit OtherFonts(std::vector<forms::text::EmbeddedFont> fonts) {
        forms::text::set_fonts(std::move(fonts));
    }
    // Runs even when a failed assertion leaves the test early, so later tests still find their
    // fonts. It restores the program's list, not the one before, so these objects should not be
    // nested.
    ~OtherFonts() { kestavar::hand_fonts_to_toolkit(); }
};

TEST(HandedOverFonts, ANameIsFoundWhateverItsCaseAndAnyOtherNameGetsTheFirstFont) {
    const gfx::IntRect box{5, 5, 300, 40};
    const struct {
        const char* name;
        Font same_as;
    } cases[] = {
        {"ARIAL BLACK", arial_black(12)}, {"arial", arial(12)},
        {"Helvetica", arial(12)},         {"", arial(12)},
        {"Arial Black ", arial(12)}, // a name is matched whole
    };
    // Whole bitmaps are compared, so a match means the same font, size and position, not just a
    // similar width.
    for (const auto& c : cases)
        EXPECT_EQ(drawn(Font{c.name, 12, false}, "Широта Degree", box),
                  drawn(c.same_as, "Широта Degree", box))
            << c.name;
}

TEST(HandedOverFonts, WithoutFontsLabelsShowNoText) {
    OtherFonts none({});
    gfx::Bitmap b(100, 30, kGround);
    draw(b, b.rect(), b.rect(), arial(), "Degree", kInk, Alignment::Left, false);
    EXPECT_EQ(ink_count(b), 0);
    EXPECT_EQ(measure(arial(), "Degree").width, 0);
    // Unlike empty text in a known font, which keeps one line's height, text without any font has
    // no height at all.
    EXPECT_EQ(measure(arial(), "Degree").height, 0);
    EXPECT_FALSE(forms::text::can_show(arial(), "Degree"));
}

TEST(HandedOverFonts, OtherFontsReplaceWhatWasDrawnBefore) {
    const gfx::IntRect box{5, 5, 300, 40};
    // Both are drawn before the swap, so that any glyphs kept from the program's list exist by the
    // time the names change places.
    const gfx::Bitmap black = drawn(arial_black(12), "Широта", box);
    const gfx::Bitmap regular = drawn(arial(12), "Широта", box);
    {
        // The same file under the other name: glyphs kept for the old list must not be reused.
        OtherFonts swapped({{"Arial", assets::font_black(), true},
                            {"Arial Black", assets::font_regular()}});
        EXPECT_EQ(drawn(arial(12), "Широта", box), black);
        EXPECT_EQ(drawn(arial_black(12), "Широта", box), regular);
    }
    // The inner scope has ended and the program's list is back, so glyphs from the swapped list
    // must not turn up here either.
    EXPECT_EQ(drawn(arial(12), "Широта", box), regular);
}

TEST(HandedOverFonts, OnlyAFontThatIsNotHeavyIsThickenedForBold) {
    Font bold_black = arial_black();
    bold_black.Bold = true;
    EXPECT_EQ(measure(bold_black, "Degree").width, measure(arial_black(), "Degree").width);
    // The same font file, now handed over as not heavy: the flag, not the file or its name,
    // decides whether bold thickens it. Both measurements below use this list, so only Bold
    // differs.
    OtherFonts light_black({{"Arial Black", assets::font_black(), false}});
    EXPECT_GT(measure(bold_black, "Degree").width, measure(arial_black(), "Degree").width);
}

} // namespace
