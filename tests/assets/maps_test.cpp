// The two world maps: equirectangular, 180 W at the left edge and 90 N at the top, one and six
// pixels per degree. The magnifier finds a place on the large map by multiplying the small map's
// position by six, so the maps must show the same land at the same place.

#include "assets/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

namespace {

using gfx::COLORREF;

enum class Kind { Sea, Land, Ink };

void PrintTo(Kind k, std::ostream* os) {
    *os << (k == Kind::Sea ? "sea" : k == Kind::Land ? "land" : "ink");
}

std::map<COLORREF, int> histogram(const gfx::Bitmap& b) {
    std::map<COLORREF, int> h;
    for (COLORREF c : b.pixels())
        ++h[c];
    return h;
}

COLORREF most_frequent(const gfx::Bitmap& b) {
    auto h = histogram(b);
    return std::max_element(h.begin(), h.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

// Reads a map as sea, land (a country colour) or ink (ticks, graticule, numbers). The sea is the
// most common colour; the country colours are those of the small map other than sea and ticks.
class MapReader {
  public:
    MapReader(gfx::Bitmap bitmap, int per_degree, COLORREF sea, std::set<COLORREF> land)
        : m_bitmap(std::move(bitmap)), m_scale(per_degree), m_sea(sea), m_land(std::move(land)) {}

    Kind at_pixel(int x, int y) const {
        COLORREF c = m_bitmap.pixel(x, y);
        if (c == m_sea) return Kind::Sea;
        return m_land.count(c) ? Kind::Land : Kind::Ink;
    }
    // The pixel that covers the given place; latitude north and longitude east positive.
    Kind at_place(double lat, double lon) const {
        return at_pixel(int(std::floor((lon + 180) * m_scale)),
                        int(std::floor((90 - lat) * m_scale)));
    }
    const gfx::Bitmap& bitmap() const { return m_bitmap; }

  private:
    gfx::Bitmap m_bitmap;
    int m_scale;
    COLORREF m_sea;
    std::set<COLORREF> m_land;
};

class Maps : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        gfx::Bitmap small = assets::load(assets::Id::WorldSmall).pixels;
        gfx::Bitmap large = assets::load(assets::Id::WorldLarge).pixels;
        s_sea = most_frequent(small);
        s_tick = small.pixel(30, 0);
        std::set<COLORREF> land;
        for (auto [c, n] : histogram(small))
            if (c != s_sea && c != s_tick) land.insert(c);
        s_small = new MapReader(std::move(small), 1, s_sea, land);
        s_large = new MapReader(std::move(large), 6, s_sea, land);
    }
    static void TearDownTestSuite() {
        delete s_small;
        delete s_large;
    }

    static inline COLORREF s_sea = 0;
    static inline COLORREF s_tick = 0;
    static inline MapReader* s_small = nullptr;
    static inline MapReader* s_large = nullptr;
};

TEST_F(Maps, LargeIsExactlySixTimesSmall) {
    EXPECT_EQ(s_small->bitmap().width(), 360);
    EXPECT_EQ(s_small->bitmap().height(), 180);
    EXPECT_EQ(s_large->bitmap().width(), 6 * 360);
    EXPECT_EQ(s_large->bitmap().height(), 6 * 180);
}

TEST_F(Maps, UseAtMost64Colours) {
    EXPECT_LE(histogram(s_small->bitmap()).size(), 64u);
    EXPECT_LE(histogram(s_large->bitmap()).size(), 64u);
}

TEST_F(Maps, ShareOnePaleLavenderSea) {
    EXPECT_EQ(most_frequent(s_large->bitmap()), s_sea);
    int r = gfx::GetRValue(s_sea), g = gfx::GetGValue(s_sea), b = gfx::GetBValue(s_sea);
    EXPECT_GT(std::min({r, g, b}), 190) << "pale";
    EXPECT_GT(b, r);
    EXPECT_GT(b, g);
    EXPECT_NE(s_tick, s_sea);
}

struct Place {
    const char* name;
    double lat, lon;
    Kind kind;
};

// Points chosen away from the graticule and its numbers.
constexpr Place kPlaces[] = {
    {"Gulf of Guinea", -2.5, -2.5, Kind::Sea},
    {"central Australia", -24.5, 134.5, Kind::Land},
    {"Caspian Sea", 42.5, 50.5, Kind::Sea},
    {"Caspian Sea, south", 39.5, 51.5, Kind::Sea},
    {"Sahara", 23.5, 12.5, Kind::Land},
    {"Amazon", -8.5, -55.5, Kind::Land},
    {"Greenland", 72.5, -40.5, Kind::Land},
    {"Siberia", 64.5, 99.5, Kind::Land},
    {"Antarctica", -82.5, 20.5, Kind::Land},
    {"South Pole", -89.5, 10.5, Kind::Land},
    {"North Pole", 89.5, 10.5, Kind::Sea},
    {"North Pacific", 20.5, -140.5, Kind::Sea},
    {"North Atlantic", 40.5, -40.5, Kind::Sea},
    {"Indian Ocean", -20.5, 75.5, Kind::Sea},
    {"Mediterranean", 34.5, 18.5, Kind::Sea},
    {"Hudson Bay", 57.5, -85.5, Kind::Sea},
    {"Canada", 55.5, -110.5, Kind::Land},
    {"India", 22.5, 78.5, Kind::Land},
    {"Chukotka, east of 180", 66.5, -173.5, Kind::Land},
    {"Fiji side of 180", -16.5, 179.1, Kind::Land},
};

TEST_F(Maps, ShowKnownPlacesWhereTheyAre) {
    for (const Place& p : kPlaces) {
        // Fiji is too small for one pixel per degree; it is checked on the large map only.
        if (p.lat != -16.5) {
            EXPECT_EQ(s_small->at_place(p.lat, p.lon), p.kind) << p.name << " on the small map";
        }
        EXPECT_EQ(s_large->at_place(p.lat, p.lon), p.kind) << p.name << " on the large map";
    }
}

TEST_F(Maps, AgreeAtSixTimesTheScale) {
    int compared = 0, agreed = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 360; ++x) {
            Kind small = s_small->at_pixel(x, y);
            Kind large = s_large->at_pixel(6 * x + 3, 6 * y + 3);
            if (small == Kind::Ink || large == Kind::Ink) continue;
            ++compared;
            agreed += small == large;
        }
    }
    EXPECT_GT(compared, 360 * 180 * 9 / 10);
    EXPECT_GE(double(agreed) / compared, 0.98) << agreed << " of " << compared;
}

TEST_F(Maps, HaveTicksEvery30DegreesOnAllFourEdges) {
    struct Reader {
        const MapReader* map;
        int step;
    };
    for (auto [map, step] : {Reader{s_small, 30}, Reader{s_large, 180}}) {
        const gfx::Bitmap& b = map->bitmap();
        for (int x = step; x < b.width(); x += step) {
            EXPECT_EQ(b.pixel(x, 0), s_tick) << "top, column " << x;
            EXPECT_EQ(b.pixel(x, b.height() - 1), s_tick) << "bottom, column " << x;
        }
        for (int y = step; y < b.height(); y += step) {
            EXPECT_EQ(b.pixel(0, y), s_tick) << "left, row " << y;
            EXPECT_EQ(b.pixel(b.width() - 1, y), s_tick) << "right, row " << y;
        }
    }
}

TEST_F(Maps, LargeMapHasUnbrokenGraticuleLines) {
    const gfx::Bitmap& b = s_large->bitmap();
    int breaks = 0;
    for (int x = 180; x < b.width(); x += 180)
        for (int y = 0; y < b.height(); ++y)
            breaks += s_large->at_pixel(x, y) != Kind::Ink;
    for (int y = 180; y < b.height(); y += 180)
        for (int x = 0; x < b.width(); ++x)
            breaks += s_large->at_pixel(x, y) != Kind::Ink;
    EXPECT_EQ(breaks, 0);
}

TEST_F(Maps, SmallMapHasNoLinesInsideTheTickBands) {
    // Away from the four-pixel tick bands, every pixel is sea or a country.
    int ink = 0;
    for (int y = 4; y < 176; ++y)
        for (int x = 4; x < 356; ++x)
            ink += s_small->at_pixel(x, y) == Kind::Ink;
    EXPECT_EQ(ink, 0);
}

} // namespace
