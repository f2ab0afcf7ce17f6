#pragma once
// What a phase value means: which quarter of the cycle it lies in, how much of
// the disc is lit, and which pixels of the visible disc stay dark.

#include "phase/disc.h"
#include "platform/gfx/region.h"

#include <optional>

namespace kestavar {

// The four quarters of the cycle. The terminator is an ellipse whose width
// follows the phase; crescents keep less than half of the disc lit.
enum class PhaseClass { WaxingCrescent, WaxingGibbous, WaningGibbous, WaningCrescent };

PhaseClass phase_class(int v, const Disc& disc);
inline bool waxing(PhaseClass c) {
    return c == PhaseClass::WaxingCrescent || c == PhaseClass::WaxingGibbous;
}

// The illuminated fraction in whole per cent, as the read-out shows it. Empty
// while the disc is unmeasured.
std::optional<int> illumination_percent(int v, const Disc& disc);

// The pixels of the disc's square (0, 0 .. scale, scale) that the dark picture
// keeps: the unlit part, and everything outside the lit part's ellipse.
gfx::Region unlit_region(int v, const Disc& disc);

} // namespace kestavar
