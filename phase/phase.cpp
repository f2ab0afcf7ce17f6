// The unlit region is built the way the terminator is drawn: a half disc and
// an ellipse through the poles whose half-width is how far the phase is from
// a quarter. Waxing, the lit limb is on the right; waning, on the left.

#include "phase/phase.h"

#include "platform/gfx/gdi.h"

namespace kestavar {

namespace {

int whole(double x) { return gfx::round_to_i32(x); }

// The terminator's ellipse; a box too large for a shape gives nothing, and the
// combination that would use it is then skipped, as the handle calls would.
std::optional<gfx::Region> terminator(int left, int right, const Disc& disc) {
    const int top = whole(disc.scale);
    if (!gfx::Region::fits_shape_box(left, top, right, 0)) return std::nullopt;
    return gfx::Region::ellipse(left, top, right, 0);
}

// The unlit term of the read-out (see phase.h): pi R (S - v) / 2, less the
// area of one step, pi R / 2, in the waxing gibbous and waning crescent quarters.
double unlit_area(int v, const Disc& disc) {
    const double S = disc.scale, R = disc.radius();
    const double unlit = ((R * kPi) * (S - v)) / 2;
    switch (phase_class(v, disc)) {
    case PhaseClass::WaxingCrescent:
    case PhaseClass::WaningGibbous:
        return unlit;
    case PhaseClass::WaxingGibbous:
    case PhaseClass::WaningCrescent:
        break;
    }
    const double one_step = (R * kPi) / 2;
    return unlit - one_step;
}

} // namespace

PhaseClass phase_class(int v, const Disc& disc) {
    const double S = disc.scale, R = disc.radius();
    if (v <= S) return v <= R ? PhaseClass::WaxingCrescent : PhaseClass::WaxingGibbous;
    return v - S <= R ? PhaseClass::WaningGibbous : PhaseClass::WaningCrescent;
}

std::optional<int> illumination_percent(int v, const Disc& disc) {
    const double R = disc.radius();
    const double whole_disc = R * R * kPi;
    const int divisor = whole(whole_disc);
    if (divisor == 0) return std::nullopt;
    const double lit = whole_disc - unlit_area(v, disc);
    const int n = whole(lit * 100) / divisor;
    // Past full Moon the count runs on past the whole disc.
    return v < disc.scale ? n : 200 - n;
}

gfx::Region unlit_region(int v, const Disc& disc) {
    const double S = disc.scale, R = disc.radius();
    gfx::Region square = gfx::Region::rect(0, 0, whole(S), whole(S));
    const gfx::Region left_half = gfx::Region::rect(0, 0, whole(R), whole(S));
    const gfx::Region right_half = gfx::Region::rect(whole(R), 0, whole(S), whole(S));
    const double d = v - S;
    switch (phase_class(v, disc)) {
    case PhaseClass::WaxingCrescent:
        if (auto e = terminator(whole(v), whole(S - v), disc)) square = square.intersected(*e);
        return square.united(left_half);
    case PhaseClass::WaxingGibbous:
        if (auto e = terminator(whole(v), whole(S - v), disc)) square = square.subtracted(*e);
        return square.subtracted(right_half);
    case PhaseClass::WaningGibbous:
        if (auto e = terminator(whole(S - d), whole(d), disc)) square = square.subtracted(*e);
        return square.subtracted(left_half);
    case PhaseClass::WaningCrescent:
        if (auto e = terminator(whole(S - d), whole(d), disc)) square = square.intersected(*e);
        return square.united(right_half);
    }
    return square;
}

} // namespace kestavar
