// Prints the turns the window gives the phase image, one line each:
//   panel BOX WANING MONTH ANGLE   (latitude panel, box 0 = North pole)
//   strip ROW WANING MONTH ANGLE   (month strip, press ROW degrees from the North pole)
// for the sky check to hold against an ephemeris.

#include "map/month_strip.h"
#include "phase/tilt.h"

#include <cstdio>

int main() {
    for (int box = 0; box < kestavar::kLatitudeCount; ++box)
        for (int waning = 0; waning <= 1; ++waning)
            for (int month = 1; month <= 12; ++month)
                std::printf(
                    "panel %d %d %d %d\n", box, waning, month,
                    int(kestavar::latitude_turn(kestavar::Latitude(box), month, waning != 0)));
    for (int row = 0; row <= 180; row += 30)
        for (int waning = 0; waning <= 1; ++waning)
            for (int slot = 0; slot < 12; ++slot)
                std::printf("strip %d %d %d %d\n", row, waning, slot + 1,
                            int(kestavar::strip_slot_turn(row, slot, waning != 0).turn));
    return 0;
}
