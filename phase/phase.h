#pragma once
// What a phase value means: which quarter of the cycle it lies in, how much of
// the disc is lit, and which pixels of the visible disc stay dark.
//
// The phase value v is the slider's position, a whole number that counts the
// Moon's cycle in steps of the disc's scale. With S the full-Moon value (the
// scale across the disc: 140, one step per pixel) and R = S / 2 its radius:
//
//   v = 0        new Moon, nothing lit
//   v = R        first quarter, the right half lit
//   v = S        full Moon, the whole disc lit
//   v = S + R    last quarter, the left half lit
//   v = 2S       new Moon again
//
// Waxing (v up to S) the lit limb is on the right, waning on the left. The
// boundary between light and shadow, the terminator, is drawn as half an
// ellipse through the poles, R high and |R - v| wide (|R - (v - S)| waning).
//
// The lit area. While the Moon waxes, the lit part is a half disc less (for a
// crescent) or plus (for a gibbous Moon) half of that ellipse, and an
// ellipse's area is pi times its two half-axes, so
//
//   lit = pi R^2 / 2 - pi R (R - v) / 2 = pi R v / 2
//
// in either case: the lit area grows evenly with v, from nothing to the whole
// disc pi R^2 at v = S. The read-out computes it as the whole disc less an
// unlit term, pi R (S - v) / 2, and shows it in whole per cent of the disc,
// rounded down. Past full Moon the same count goes on, so the lit area it
// gives exceeds the disc, and the read-out shows 200 less the per cent.
//
// In the waxing gibbous and waning crescent quarters the unlit term carries
// an extra -pi R / 2, the area one step of v lights: the lit area there is
// pi R (v + 1) / 2, one step ahead. The read-out has always
// worked this way and pupils see it: at first quarter (v = 70) it reads 49,
// one step later 51, never 50; likewise 51 at the last quarter (v = 210)
// and 49 one step later. The shift stays so that the numbers stay.

#include "phase/disc.h"
#include "platform/gfx/region.h"

#include <optional>

namespace kestavar {

// The four quarters of the cycle. The terminator is an ellipse whose width
// follows the phase; crescents keep less than half of the disc lit.
enum class PhaseClass { WaxingCrescent, WaxingGibbous, WaningGibbous, WaningCrescent };

// One phase as the window shows it, made once from the slider's value and the
// measured disc; the disc, the read-out, the arrows, the thumbnails and the
// words all take it from here.
class Phase {
  public:
    // Nothing to show yet: no disc measured.
    Phase() : Phase(0, Disc{}, 0) {}
    // Phase v of a slider that runs from 0 to `slider_max`.
    Phase(int v, const Disc& disc, int slider_max);

    int value() const { return m_value; }
    PhaseClass phase_class() const { return m_class; }

    // Two rules say "waning", and the window has always kept both. The arrow
    // and the words follow the phase class: full Moon itself (v = S) is still
    // waxing. The thumbnails of the latitude panel and the month strip are
    // turned as waning once the slider's thumb stands past the middle of its
    // range. The two agree whenever the slider runs to 2S, as it does once
    // the disc is measured; they part before that and for any other range,
    // and what is drawn depends on each.
    bool arrow_waxing() const;
    bool thumbnails_waning() const { return m_thumbnails_waning; }

    // The illuminated fraction in whole per cent, as the read-out shows it.
    // Empty while the disc is unmeasured.
    std::optional<int> illumination_percent() const { return m_percent; }

    // The pixels of the disc's square (0, 0 .. S, S) that the dark picture
    // keeps: the unlit part, and everything outside the lit part's ellipse.
    const gfx::Region& unlit() const { return m_unlit; }
    // The lit part of the terminator's ellipse: the bulge of a gibbous Moon
    // past the half, over the rim where it reaches the poles; nothing for a
    // crescent, or when the ellipse's box is too large for a shape.
    const gfx::Region& lit_bulge() const { return m_lit_bulge; }

  private:
    int m_value = 0;
    PhaseClass m_class = PhaseClass::WaxingCrescent;
    bool m_thumbnails_waning = false;
    std::optional<int> m_percent;
    gfx::Region m_lit_bulge;
    gfx::Region m_unlit;
};

} // namespace kestavar
