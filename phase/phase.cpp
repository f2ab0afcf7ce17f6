// The unlit region is built the way the terminator is drawn: a half disc and
// an ellipse through the poles whose half-width is how far the phase is from
// a quarter. Waxing, the lit limb is on the right; waning, on the left.

#include "phase/phase.h"

#include "platform/gfx/gdi.h"

namespace kestavar {

namespace {

int whole(double x) { return gfx::round_to_i32(x); }

PhaseClass classify(int v, const Disc& disc) {
    const double S = disc.scale, R = disc.radius();
    if (v <= S) return v <= R ? PhaseClass::WaxingCrescent : PhaseClass::WaxingGibbous;
    return v - S <= R ? PhaseClass::WaningGibbous : PhaseClass::WaningCrescent;
}

bool waxing(PhaseClass c) {
    return c == PhaseClass::WaxingCrescent || c == PhaseClass::WaxingGibbous;
}

bool crescent(PhaseClass c) {
    return c == PhaseClass::WaxingCrescent || c == PhaseClass::WaningCrescent;
}

// The terminator's ellipse through the poles, from `left` to `right`; a box
// too large for a shape gives none, and the combinations that would use it
// are then skipped, as the handle calls would skip them.
std::optional<gfx::Region> terminator(int v, PhaseClass c, const Disc& disc) {
    const double S = disc.scale;
    // The waning half is mirrored: the ellipse's right edge is how far past full.
    const double d = v - S;
    const int left = waxing(c) ? whole(v) : whole(S - d);
    const int right = waxing(c) ? whole(S - v) : whole(d);
    const int top = whole(S);
    if (!gfx::Region::fits_shape_box(left, top, right, 0)) return std::nullopt;
    return gfx::Region::ellipse(left, top, right, 0);
}

// The unlit term of the read-out (see phase.h): pi R (S - v) / 2, less the
// area of one step, pi R / 2, in the waxing gibbous and waning crescent quarters.
double unlit_area(int v, PhaseClass c, const Disc& disc) {
    const double S = disc.scale, R = disc.radius();
    const double unlit = ((R * kPi) * (S - v)) / 2;
    if (c == PhaseClass::WaxingCrescent || c == PhaseClass::WaningGibbous) return unlit;
    const double one_step = (R * kPi) / 2;
    return unlit - one_step;
}

std::optional<int> percent_lit(int v, PhaseClass c, const Disc& disc) {
    const double R = disc.radius();
    const double whole_disc = R * R * kPi;
    const int divisor = whole(whole_disc);
    if (divisor == 0) return std::nullopt;
    const double lit = whole_disc - unlit_area(v, c, disc);
    const int n = whole(lit * 100) / divisor;
    // Past full Moon the count runs on past the whole disc.
    return v < disc.scale ? n : 200 - n;
}

// A crescent keeps its terminator's inside dark, and its dark half; a gibbous
// Moon lights the inside, and all of its lit half.
gfx::Region unlit_of(PhaseClass c, const std::optional<gfx::Region>& terminator, const Disc& disc) {
    const double S = disc.scale, R = disc.radius();
    const gfx::Region square = gfx::Region::rect(0, 0, whole(S), whole(S));
    const gfx::Region left_half = gfx::Region::rect(0, 0, whole(R), whole(S));
    const gfx::Region right_half = gfx::Region::rect(whole(R), 0, whole(S), whole(S));
    const gfx::Region& dark_half = waxing(c) ? left_half : right_half;
    const gfx::Region& lit_half = waxing(c) ? right_half : left_half;
    if (crescent(c))
        return (terminator ? square.intersected(*terminator) : square).united(dark_half);
    return (terminator ? square.subtracted(*terminator) : square).subtracted(lit_half);
}

} // namespace

Phase::Phase(int v, const Disc& disc, int slider_max)
    : m_value(v), m_class(classify(v, disc)), m_thumbnails_waning(v > slider_max / 2.0),
      m_percent(percent_lit(v, m_class, disc)) {
    const std::optional<gfx::Region> ellipse = terminator(v, m_class, disc);
    m_unlit = unlit_of(m_class, ellipse, disc);
    // The part of the ellipse that is lit: a gibbous Moon's bulge past the
    // half; a crescent's ellipse is all dark.
    if (ellipse) m_lit_bulge = ellipse->subtracted(m_unlit);
}

bool Phase::arrow_waxing() const {
    return waxing(m_class);
}

} // namespace kestavar
