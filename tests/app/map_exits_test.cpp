// Leaving the small map in any direction, slowly or at a jump, with the mouse
// hovering or a finger held down (the page hands a finger on as the mouse
// with its button held): the read-outs, the binoculars and the words show
// the nearest point of the map's edge, and keep it once the map has let the
// mouse go.

#include "app_fixture.h"

#include "platform/forms/accessible.h"

#include <string>

namespace kestavar::testing {
namespace {

// The small map's top-left corner in the window.
constexpr int kMapLeft = 172, kMapTop = 60;

struct Exit {
    const char* direction;
    int start_x, start_y; // where the pointer enters, in the map's pixels
    int step_x, step_y;   // a slow exit: a pixel at a time this way
    int jump_x, jump_y;   // a fast exit: one move to here, in window pixels
    int edge_x, edge_y;   // the map's point shown once the pointer has left, map pixels
    const char* latitude; // the read-outs then
    const char* longitude;
    const char* words; // and what the map says to a screen reader
};

// clang-format off
constexpr Exit kExits[] = {
    // north: out of the window above the map
    {"north",      100,  45,  0, -1,  272,  -40, 100,   1, "89° NB", "80° W",  "89° north, 80° west"},
    // south: onto the month strip
    {"south",      320, 150,  0,  1,  492,  350, 320, 179, "89° SB", "140° E", "89° south, 140° east"},
    // west: onto the disc
    {"west",        10,  45, -1,  0,   80,  105,   1,  45, "45° NB", "179° W", "45° north, 179° west"},
    // east: onto the latitude panel
    {"east",       350, 150,  1,  0,  700,  210, 359, 150, "60° SB", "179° E", "60° south, 179° east"},
    {"north-east", 350,  10,  1, -1,  990,  -20, 359,   1, "89° NB", "179° E", "89° north, 179° east"},
    {"north-west",  10,  10, -1, -1,  -50,  -50,   1,   1, "89° NB", "179° W", "89° north, 179° west"},
    // south-east: onto the binoculars
    {"south-east", 350, 170,  1,  1,  900,  500, 359, 179, "89° SB", "179° E", "89° south, 179° east"},
    // south-west: below the window
    {"south-west",  10, 170, -1,  1,  100,  640,   1, 179, "89° SB", "179° W", "89° south, 179° west"},
};
// clang-format on

class MapExit : public WindowTest {
  protected:
    void post(forms::Event::Type type, int x, int y, int button = 0) {
        host->post(forms::mouse_event(type, x, y, button));
        host->do_events();
    }
    void expect_edge(const Exit& e) {
        EXPECT_EQ(ui().latitude_readout().Caption(), e.latitude);
        EXPECT_EQ(ui().longitude_readout().Caption(), e.longitude);
        // The binoculars show the edge point at the crosshair's corner.
        EXPECT_TRUE(ui().large_map().Visible());
        EXPECT_DOUBLE_EQ(ui().large_map().Left(), 7260 - 90.0 * e.edge_x);
        EXPECT_DOUBLE_EQ(ui().large_map().Top(), 7620 - 90.0 * e.edge_y);
        EXPECT_EQ(forms::AccessibleText(ui().small_map().hWnd()), e.words);
    }
    // Enters the map at the exit's start, held down by a finger if `touch`,
    // then leaves it; true when `fast`, in one move.
    void leave(const Exit& e, bool fast, bool touch) {
        const int button = touch ? forms::vbLeftButton : 0;
        post(forms::Event::Type::MouseMove, kMapLeft + e.start_x, kMapTop + e.start_y, button);
        if (touch)
            post(forms::Event::Type::MouseDown, kMapLeft + e.start_x, kMapTop + e.start_y, button);
        ASSERT_EQ(forms::GetCapture(), ui().small_map().hWnd());
        if (fast) {
            post(forms::Event::Type::MouseMove, e.jump_x, e.jump_y, button);
        } else {
            // Out to the first pixel off the map, then a few more beyond it.
            int x = e.start_x, y = e.start_y, beyond = 0;
            while (beyond < 5) {
                x += e.step_x;
                y += e.step_y;
                post(forms::Event::Type::MouseMove, kMapLeft + x, kMapTop + y, button);
                if (!(x > 0 && x < 360 && y > 0 && y < 180)) ++beyond;
            }
        }
        EXPECT_EQ(forms::GetCapture(), 0u);
        if (touch) post(forms::Event::Type::MouseUp, e.jump_x, e.jump_y, button);
    }
};

TEST_F(MapExit, EveryWayOffTheMapShowsTheNearestPointOfItsEdge) {
    for (const bool touch : {false, true})
        for (const bool fast : {false, true})
            for (const Exit& e : kExits) {
                SCOPED_TRACE(::testing::Message() << e.direction << (fast ? ", fast" : ", slow")
                                                  << (touch ? ", a finger" : ", the mouse"));
                host.reset();
                window.reset();
                start();
                leave(e, fast, touch);
                expect_edge(e);
                // Moving on beyond the map changes nothing: the map has let go.
                post(forms::Event::Type::MouseMove, 5, 605);
                expect_edge(e);
            }
}

} // namespace
} // namespace kestavar::testing
