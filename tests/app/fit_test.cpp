// Every word fits its place, in every language: measured with the toolkit's
// own text layout and the machine's fonts for the scripts the embedded fonts
// lack, as the window draws them.

#include "app/catalogue.h"
#include "app/languages.h"
#include "platform/fonts_fc/system_fonts.h"
#include "platform/forms/font_fallback.h"
#include "platform/forms/text.h"

#include <gtest/gtest.h>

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
        std::vector<Words> list{document_words()};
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
