// The read-outs' and the month strip's captions in the original words:
// the map model's numbers with their hemispheres and their word.

#include "app/catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace kestavar::testing {
namespace {

using Captions = std::array<const char*, 12>;

// The window's maps: 360 x 180 and 2160 x 1080 pixels; the crosshair at 484, 508.
const MapLayout layout{360, 180, 2160, 1080, 484, 508};

// The read-outs' captions for a point of a map of the given size.
std::optional<std::string> read_latitude(float y, double map_height) {
    const auto latitude = map_latitude(y, map_height);
    if (!latitude) return std::nullopt;
    return latitude_caption(original_words(), *latitude);
}
std::string read_longitude(float x, double map_width, const std::string& separator) {
    return longitude_caption(original_words(), map_point(x, 0, map_width, 180).longitude, separator);
}

TEST(ReadOuts, DocumentedPoints) {
    struct Case {
        float x, y;
        const char* latitude;
        const char* longitude;
    } cases[] = {
        {0, 0, "90° NB", "180° W"},      {1, 1, "89° NB", "179° W"},
        {100, 45, "45° NB", "80° W"},    {160, 60, "30° NB", "20° W"},
        {179, 89, "1° NB", "1° W"},      {180, 90, "Equator", "0° E"},
        {181, 91, "1° SB", "1° E"},      {320, 150, "60° SB", "140° E"},
        {359, 179, "89° SB", "179° E"},  {360, 90, "Equator", "180° E"},
        {-1, -1, "91° NB", "181° W"},    {180, 180, "90° SB", "0° E"},
        {-20, 45, "45° NB", "200° W"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_latitude(c.y, 180), c.latitude) << c.x << ", " << c.y;
        EXPECT_EQ(read_longitude(c.x, 360, "."), c.longitude) << c.x << ", " << c.y;
    }
}

TEST(ReadOuts, EveryRowAndColumnReadsWholeDegrees) {
    for (int row = 0; row < 180; ++row) {
        const std::string expected = row < 90    ? std::to_string(90 - row) + "° NB"
                                     : row == 90 ? "Equator"
                                                 : std::to_string(row - 90) + "° SB";
        ASSERT_EQ(read_latitude(float(row), 180), expected) << row;
    }
    for (int column = 0; column < 360; ++column) {
        const std::string expected = column < 180 ? std::to_string(180 - column) + "° W"
                                                  : std::to_string(column - 180) + "° E";
        ASSERT_EQ(read_longitude(float(column), 360, "."), expected) << column;
    }
}

TEST(ReadOuts, LongitudeUsesTheLocaleDecimalSeparator) {
    EXPECT_EQ(read_longitude(0.5f, 360, ","), "179,5° W"); // half a pixel in from the left
    EXPECT_EQ(read_longitude(0.5f, 360, "٫"), "179٫5° W");
}

TEST(ReadOuts, RowsFarOffTheMapReadAsTheirDegrees) {
    // The mouse held beyond the map can report any row; the rounding stops at
    // the 32-bit range and the caption counts on from there.
    EXPECT_EQ(read_latitude(-1e12f, 180), "2147483738° NB");
    EXPECT_EQ(read_latitude(1e12f, 180), "2147483557° SB");
    EXPECT_EQ(read_latitude(-3000, 180), "3090° NB");
}

TEST(ReadOuts, MapTooSmallForARowPerDegreeLeavesTheLatitude) {
    // Half a pixel per degree rounds to none (ties go to even); a little more to one.
    EXPECT_FALSE(read_latitude(10, 80).has_value());
    EXPECT_FALSE(read_latitude(10, 90).has_value());
    EXPECT_EQ(read_latitude(10, 91), "80° NB");
}

TEST(SlotCaption, EquatorAndSixtyNorth) {
    struct Case {
        double y;
        bool waning;
        Captions captions;
    } cases[] = {
        {90, false, {"Degree 101.75", "Degree 110.35", "Degree 113.5", "Degree 110.35",
                       "Degree 101.75", "Degree 90", "Degree 78.25", "Degree 69.65", "Degree 66.5",
                       "Degree 69.65", "Degree 78.25", "Degree 90"}},
        {90, true, {"Degree 78.25", "Degree 69.65", "Degree 66.5", "Degree 69.65",
                      "Degree 78.25", "Degree 90", "Degree 101.75", "Degree 110.35",
                      "Degree 113.5", "Degree 110.35", "Degree 101.75", "Degree 90"}},
        {30, false, {"Degree 41.75", "Degree 50.35", "Degree 53.5", "Degree 50.35", "Degree 41.75",
                      "Degree 30", "Degree 18.25", "Degree 9.65", "Degree 6.5", "Degree 9.65",
                      "Degree 18.25", "Degree 30"}},
        {30, true, {"Degree 18.25", "Degree 9.65", "Degree 6.5", "Degree 9.65", "Degree 18.25",
                     "Degree 30", "Degree 41.75", "Degree 50.35", "Degree 53.5", "Degree 50.35",
                     "Degree 41.75", "Degree 30"}},
    };
    for (const Case& c : cases)
        for (int slot = 0; slot < kMonthSlots; ++slot)
            EXPECT_EQ(slot_caption(original_words(), strip_slot_turn(c.y, slot, c.waning), "."), c.captions[slot])
                << "y " << c.y << ", waning " << c.waning << ", month " << slot + 1;
}

TEST(SlotCaption, TopAndBottomRowsNeverReadMinusZero) {
    auto caption = [](double y, int slot, bool waning) {
        return slot_caption(original_words(), strip_slot_turn(y, slot, waning), ".");
    };
    EXPECT_EQ(caption(0, 0, false), "Degree 11.75");
    EXPECT_EQ(caption(0, 2, false), "Degree 23.5");
    EXPECT_EQ(caption(0, 5, false), "Degree 0");
    EXPECT_EQ(caption(0, 11, false), "Degree 0");
    EXPECT_EQ(caption(0, 0, true), "Degree -11.75");
    EXPECT_EQ(caption(0, 2, true), "Degree -23.5");
    EXPECT_EQ(caption(0, 5, true), "Degree 0");
    EXPECT_EQ(caption(0, 11, true), "Degree 0");
    EXPECT_EQ(caption(179, 6, false), "Degree 167.25");
}

TEST(SlotCaption, UsesTheLocaleDecimalSeparator) {
    EXPECT_EQ(slot_caption(original_words(), strip_slot_turn(90, 0, false), ","), "Degree 101,75");
    EXPECT_EQ(slot_caption(original_words(), strip_slot_turn(90, 5, false), ","), "Degree 90");
}

// What the read-outs and the binoculars show for a pointer at (x, y): the
// captions of the point nearest_on_map gives, and whether the magnifier
// shows it.
struct Shown {
    std::string latitude, longitude;
    bool magnified;
};
Shown shown_for(float x, float y) {
    const MapPosition p = nearest_on_map(x, y, 360, 180);
    const MapPoint point = map_point(p.x, p.y, 360, 180);
    return {latitude_caption(original_words(), *point.latitude),
            longitude_caption(original_words(), point.longitude, "."),
            magnify(layout, p.x, p.y).over_map};
}

TEST(NearestOnMap, APointOnTheMapIsItself) {
    // Every point the magnifier shows, a fractional one among them.
    for (float y = 1; y < 180; y += 7)
        for (float x = 1; x < 360; x += 11) {
            const MapPosition p = nearest_on_map(x, y, 360, 180);
            ASSERT_EQ(p.x, x);
            ASSERT_EQ(p.y, y);
        }
    const MapPosition half = nearest_on_map(0.5f, 179.5f, 360, 180);
    EXPECT_EQ(half.x, 0.5f);
    EXPECT_EQ(half.y, 179.5f);
}

TEST(NearestOnMap, BeyondTheMapTheReadOutsShowTheNearestPointOfItsEdge) {
    // Exits in every direction: slow ones (the first position outside, one
    // pixel beyond the edge or on its outer row or column) and fast ones
    // (far beyond, as when the mouse jumps onto the strip, the disc or out
    // of the window); each shows a place on the map, magnified.
    struct Case {
        float x, y;
        const char* latitude;
        const char* longitude;
    } cases[] = {
        // north: the top row, just above it, far above (the window's top and beyond)
        {100, 0, "89° NB", "80° W"},    {100, -1, "89° NB", "80° W"},
        {100, -60, "89° NB", "80° W"},  {100, -1e9f, "89° NB", "80° W"},
        // south: the row below the map, the strip, the binoculars, below the window
        {320, 180, "89° SB", "140° E"}, {320, 242, "89° SB", "140° E"},
        {320, 400, "89° SB", "140° E"}, {320, 1e9f, "89° SB", "140° E"},
        // west: the left column, the disc, out of the window
        {0, 45, "45° NB", "179° W"},    {-1, 45, "45° NB", "179° W"},
        {-92, 45, "45° NB", "179° W"},  {-172, 45, "45° NB", "179° W"},
        // east: the column right of the map, the latitude panel, out of the window
        {360, 150, "60° SB", "179° E"}, {361, 150, "60° SB", "179° E"},
        {500, 150, "60° SB", "179° E"}, {1e9f, 150, "60° SB", "179° E"},
        // the corners, and past them
        {-5, -5, "89° NB", "179° W"},   {400, -5, "89° NB", "179° E"},
        {-5, 300, "89° SB", "179° W"},  {400, 300, "89° SB", "179° E"},
        // along the Equator and the middle meridian
        {-30, 90, "Equator", "179° W"}, {180, -30, "89° NB", "0° E"},
        // what the read-outs used to show off the map: 91° NB 181° W, 90° SB
        {-1, -1, "89° NB", "179° W"},   {180, 180, "89° SB", "0° E"},
        // the "200° SB", "145° NB", "272° W", "504° W"
        {180, 290, "89° SB", "0° E"},   {180, -55, "89° NB", "0° E"},
        {-92, 90, "Equator", "179° W"}, {-324, 90, "Equator", "179° W"},
    };
    for (const Case& c : cases) {
        const Shown s = shown_for(c.x, c.y);
        EXPECT_EQ(s.latitude, c.latitude) << c.x << ", " << c.y;
        EXPECT_EQ(s.longitude, c.longitude) << c.x << ", " << c.y;
        EXPECT_TRUE(s.magnified) << c.x << ", " << c.y;
    }
}

TEST(NearestOnMap, NoNumberAndNoRoomGiveADefinedPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const MapPosition a = nearest_on_map(nan, nan, 360, 180);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(a.y, 1);
    const MapPosition b = nearest_on_map(inf, -inf, 360, 180);
    EXPECT_EQ(b.x, 359);
    EXPECT_EQ(b.y, 1);
    // A map with no column or row inside its edges has no nearest point: the
    // pointer's place stays, and the magnifier's test says it is off the map.
    const MapPosition c = nearest_on_map(-4, 7, 1.5, 180);
    EXPECT_EQ(c.x, -4);
    EXPECT_EQ(c.y, 7);
    const MapPosition d = nearest_on_map(5, 5, 360, 0);
    EXPECT_EQ(d.x, 5);
    EXPECT_EQ(d.y, 5);
}

} // namespace
} // namespace kestavar::testing
