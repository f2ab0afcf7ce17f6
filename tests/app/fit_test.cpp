// Every word fits its place, in every language: measured with the toolkit's
// own text layout and the machine's fonts for the scripts the embedded fonts
// lack, as the window draws them.

#include "app/catalogue.h"
#include "app/languages.h"
#include "app/layout.h"
#include "assets/assets.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/forms/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace kestavar::testing {
namespace {

const forms::Font kHeavy{"Arial Black", 9.75, false};
const forms::Font kStrip{"Arial", 8.25, false};
const forms::Font kNote{"Arial", 12, false};

// Each caption with the room its place leaves, in pixels: up to the edge of
// its box, the read-out beside it, the next slot of the strip.
struct Place {
    const char* what;
    const forms::Font& font;
    int width;
    std::string (*caption)(const Words&);
};

const Place kPlaces[] = {
    // The read-out stands at 12 px in the red frame, whose inside ends at 162.
    {"the phase read-out", kHeavy, 150, [](const Words& w) { return illumination_caption(w, 100); }},
    // Each latitude caption to its box's right edge.
    {"the North Pole's box", kHeavy, 120, [](const Words& w) { return w.latitude_boxes[0]; }},
    {"60° north's box", kHeavy, 122, [](const Words& w) { return w.latitude_boxes[1]; }},
    {"30° north's box", kHeavy, 124, [](const Words& w) { return w.latitude_boxes[2]; }},
    {"the Equator's box", kHeavy, 104, [](const Words& w) { return w.latitude_boxes[3]; }},
    {"30° south's box", kHeavy, 124, [](const Words& w) { return w.latitude_boxes[4]; }},
    {"60° south's box", kHeavy, 124, [](const Words& w) { return w.latitude_boxes[5]; }},
    {"the South Pole's box", kHeavy, 122, [](const Words& w) { return w.latitude_boxes[6]; }},
    // The binocular panel: each title up to its read-out, each read-out up to
    // the next title (the latitude's longest: 90° and the Equator).
    {"the latitude's title", kHeavy, 66, [](const Words& w) { return w.latitude_title; }},
    {"the longitude's title", kHeavy, 78, [](const Words& w) { return w.longitude_title; }},
    {"the latitude read-out", kHeavy, 180,
     [](const Words& w) { return fill(w.south, {"90°"}); }},
    {"the latitude read-out on the Equator", kHeavy, 180, [](const Words& w) { return w.equator; }},
    {"the longitude read-out", kHeavy, 320,
     [](const Words& w) { return fill(w.west, {"179,5°"}); }},
    // Under a thumbnail, up to the next slot's caption: the widest angle a
    // press shows (the South Pole in July, waxing).
    {"a month's angle", kStrip, 78, [](const Words& w) { return fill(w.slot_angle, {"167,25"}); }},
};

class Fit : public ::testing::Test {
  protected:
    void SetUp() override { forms::text::set_font_fallback(fonts.get()); }
    void TearDown() override { forms::text::set_font_fallback(nullptr); }
    std::unique_ptr<forms::text::FontFallback> fonts = make_system_font_fallback();
};

std::vector<const Words*> every_language() {
    static std::vector<Words> all = [] {
        std::vector<Words> list{original_words()};
        for (const Language& l : languages())
            list.push_back(words_in(l));
        return list;
    }();
    std::vector<const Words*> out;
    for (const Words& w : all)
        out.push_back(&w);
    return out;
}

TEST_F(Fit, EveryCaptionStaysInItsPlaceInEveryLanguage) {
    for (const Words* w : every_language())
        for (const Place& p : kPlaces) {
            const std::string caption = p.caption(*w);
            const int width = forms::text::measure(p.font, caption).width;
            EXPECT_LE(width, p.width) << (w->language.empty() ? "default" : w->language) << ", "
                                      << p.what << ": \"" << caption << "\" is " << width << " px";
        }
}

// In each latitude box the caption stands left of the picture beside it and
// must end before the picture begins: the frame behind it where it has one,
// else its first column that is not see-through (the polar bear and the
// penguin stand on a clear ground, the others fill their rectangle), as
// stretched to its place. The original "Equator" already reaches a few
// pixels into the giraffe's picture, so a box whose default word does not keep
// clear is held to that word's own width instead: no language may run further
// than the original words do.
int room_before_picture(const layout::LatitudeRow& r, int caption_height) {
    if (r.backing.width > 0) return int(r.backing.left - r.caption_at.left);
    const assets::Decoded picture = assets::load(r.picture);
    const int width = picture.pixels.width(), height = picture.pixels.height();
    const double scale_x = r.picture_at.width > 0 ? r.picture_at.width / width : 1.0;
    const double scale_y = r.picture_at.height > 0 ? r.picture_at.height / height : 1.0;
    // Only the picture's rows beside the caption's line count.
    const double line_top = r.caption_at.top, line_bottom = line_top + caption_height;
    int first = 0;
    if (!picture.alpha.empty()) {
        first = width;
        for (int y = 0; y < height; ++y) {
            const double top = r.picture_at.top + y * scale_y;
            if (top + scale_y <= line_top || top >= line_bottom) continue;
            for (int x = 0; x < first; ++x)
                if (picture.alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0) first = x;
        }
    }
    return int(r.picture_at.left + first * scale_x - r.caption_at.left);
}

// The captions that still reach into their picture, each with why no shorter
// word was taken. The boxes between the poles and the Equator write CLDR's
// short coordinates, which no translation holds; the Equator's word is also
// the latitude read-out's, where the full name is wanted. Each stays inside its
// box (above); one that comes to fit must leave this list.
struct Overrun {
    const char* language;
    int box;
};
const Overrun kStillOverrunning[] = {
    {"fi", 0},      // "Pohjoisnapa"; the direction, "Pohjoinen", is as wide as the picture's room
    {"sw", 0},      // "Kaskazini" is the only word for north
    {"ar", 3}, {"el", 3}, {"fi", 3}, {"he", 3}, {"id", 3}, {"th", 3}, {"ur", 3}, // the Equator
    {"ar", 1}, {"ar", 2}, {"fa", 1}, {"fa", 2}, {"fa", 4}, {"fa", 5}, {"he", 1}, {"he", 2},
    {"he", 4}, {"ru", 1}, {"ru", 2}, {"ru", 4}, {"sw", 1}, {"sw", 2}, {"sw", 4}, {"sw", 5},
    {"uk", 1}, {"uk", 2}, {"uk", 4}, {"uk", 5}, {"ja", 4}, {"zh-Hans", 4}, {"zh-Hant", 4},
};

bool still_overruns(const std::string& language, std::size_t box) {
    return std::any_of(std::begin(kStillOverrunning), std::end(kStillOverrunning),
                       [&](const Overrun& o) { return o.language == language && std::size_t(o.box) == box; });
}

TEST_F(Fit, EveryBoxCaptionEndsBeforeItsPictureInEveryLanguage) {
    const Words& defaults = original_words();
    for (const layout::LatitudeRow& r : layout::kLatitudeRows) {
        const std::size_t i = std::size_t(r.latitude);
        const int room =
            room_before_picture(r, forms::text::measure(kHeavy, defaults.latitude_boxes[i]).height);
        const int default_width = forms::text::measure(kHeavy, defaults.latitude_boxes[i]).width;
        const int bound = std::max(room, default_width);
        for (const Words* w : every_language()) {
            const std::string& caption = w->latitude_boxes[i];
            const int width = forms::text::measure(kHeavy, caption).width;
            const std::string name = w->language.empty() ? "default" : w->language;
            if (still_overruns(w->language, i)) {
                EXPECT_GT(width, bound) << name << ", box " << i << ": \"" << caption
                                        << "\" fits now; take it off the list";
                continue;
            }
            EXPECT_LE(width, bound) << name << ", box " << i << ": \"" << caption << "\" is "
                                    << width << " px, the picture begins " << room << " px on";
        }
    }
}

// The sentence in the middle of the latitude panel wraps within its 255 px
// and keeps to its 55 px: three lines of 12 pt.
TEST_F(Fit, ThePanelsSentenceKeepsToItsPlaceInEveryLanguage) {
    for (const Words* w : every_language()) {
        const forms::text::Size size = forms::text::measure(kNote, w->latitude_note, 255);
        EXPECT_LE(size.height, 55) << (w->language.empty() ? "default" : w->language) << ": "
                                   << size.height << " px high";
        EXPECT_LE(size.width, 255) << w->language << ": " << size.width << " px wide";
    }
}

// The months' names in the strip's fixed 69 px labels.
TEST_F(Fit, EveryMonthsNameFitsItsLabel) {
    for (const Words* w : every_language())
        for (const std::string& name : w->months) {
            if (name.empty()) continue;
            EXPECT_LE(forms::text::measure(kStrip, name).width, 69) << w->language << ": " << name;
        }
}

} // namespace
} // namespace kestavar::testing

