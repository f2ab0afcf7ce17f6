#pragma once
// How a crescent is tilted in the sky, which is what the latitude panel and
// the month strip turn the phase image by.
//
// Soon after sunset (waxing) or before sunrise (waning) the lit side of the
// crescent faces the Sun, which lies below the horizon along the ecliptic,
// the Sun's path through the stars. So the crescent leans as the ecliptic
// meets the horizon there. At the poles the ecliptic runs along the horizon and
// the crescent stands upright, lit side level with it; on the Equator the
// celestial equator stands straight up from the horizon and the crescent
// lies on its back like a boat. In between, the celestial equator meets the
// horizon at the colatitude, the observer's distance in degrees from the North
// pole (90° less the latitude). The ecliptic leans from the celestial equator
// by the Earth's axial tilt, to one side or the other depending on the season:
// north of the Equator the evening ecliptic is steepest in March and the
// morning one in September, south of it the other way round.
//
// The model: the colatitude, plus or minus a seasonal term of up to the axial
// tilt that follows the months as a sine (full in March and September, nothing
// in June and December). An ephemeris confirms the course through the year
// (tests/sky).

#include <cstdint>

namespace kestavar {

// The angle between the Earth's axis and the perpendicular to its orbit, in degrees.
constexpr double kAxialTilt = 23.5;

// The seven latitudes of the latitude panel, from the North pole to the South
// pole, 30° apart: an index means one latitude everywhere in the program.
enum class Latitude { NorthPole, North60, North30, Equator, South30, South60, SouthPole };
constexpr int kLatitudeCount = 7;

// The distance from the North pole in degrees: 0 at the North pole, 90 on
// the Equator, 180 at the South pole.
constexpr double colatitude(Latitude latitude) {
    return 30.0 * int(latitude);
}

// How far the phase image is turned, counter-clockwise in degrees and not
// reduced to one turn, to show the crescent as it stands in the sky at the
// given colatitude in a month (1 = January .. 12 = December). The image is lit
// on the right while waxing and on the left while waning; the waxing turn is
// taken from a whole turn, so it lies near 360 - colatitude.
double crescent_tilt(double colatitude, int month, bool waning);

// The latitude panel's turn: crescent_tilt at the latitude, to a whole degree.
std::int16_t latitude_turn(Latitude latitude, int month, bool waning);

} // namespace kestavar
