#pragma once
// The phase image: the disc as it looks at a phase, built off screen from the
// dark and the bright picture so that it can be turned and shrunk into the
// thumbnails. Its lit part has the same shape as the visible disc's.
//
// Three bitmaps of the disc's size make it, each from the one before:
// - the mask: magenta where the disc is lit, cyan everywhere else, with the
//   black rim the base circle leaves on the lit limb;
// - the lit part: the dark picture with the mask's non-cyan pixels over it;
// - the image: the bright picture with every non-magenta pixel of the lit part
//   over it, so bright where lit, dark elsewhere, black on the rim.

#include "phase/disc.h"
#include "phase/phase.h"
#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <vector>

namespace kestavar {

// The rimmed disc is the same at every phase, and draw_circle writes each of
// its pixels whatever the bitmap held: it is drawn once onto cyan, a colour it
// never takes, and from then on the runs of pixels it wrote are copied, for
// as long as the disc and the mask keep their sizes. Benchmark:
// bench/instructions.py, "phase update" 0.75 M instructions drawing the
// circle each time against 0.47 M.
class RimmedDisc {
  public:
    // Paints the rimmed disc onto `mask`, as draw_circle would.
    void paint(gfx::Bitmap& mask, const Disc& disc);
    // The disc as last painted, cyan where it paints nothing.
    const gfx::Bitmap& drawn() const { return m_disc; }

  private:
    struct Run {
        int y, left, right;
    };
    float m_width = 0, m_height = 0;
    int m_mask_width = 0, m_mask_height = 0;
    gfx::Bitmap m_disc;
    std::vector<Run> m_runs;
};

class PhaseImage {
  public:
    // The mask starts cyan; the other two start as their pictures.
    PhaseImage(gfx::Bitmap dark, gfx::Bitmap bright);

    // Paints the mask for the phase and composes the image from it. From one
    // phase to the next of the same disc, only the pixels of each row between
    // the old and the new edges of the unlit part and the bulge change: only
    // those are painted and composed (the same pixels as painting the whole
    // mask and composing the whole image). Benchmark: bench/instructions.py,
    // "phase update" 0.475 M instructions painting and composing every pixel
    // against 0.402 M (the phase image 0.122 M against 0.049 M).
    void show(const Phase& phase, const Disc& disc);

    const gfx::Bitmap& mask() const { return m_mask; }
    const gfx::Bitmap& image() const { return m_image; }

    // Paints the image's surround cyan, as wipe_around_disc does, before a
    // press turns it: the pixels the rings paint depend on the disc and the
    // image's size alone, so their runs are kept and filled. Benchmark:
    // bench/instructions.py, "press on the map" 30 k instructions less than
    // drawing the rings each time. The next show() composes the whole image.
    void wipe_around_disc(const Disc& disc);

  private:
    gfx::Bitmap m_dark, m_bright;
    gfx::Bitmap m_mask, m_lit_part, m_image;
    RimmedDisc m_rim;
    // The runs the rings paint, row by row, for the disc they were found for.
    struct SurroundRun {
        int y, left, right;
    };
    std::vector<SurroundRun> m_surround;
    float m_surround_width = 0, m_surround_height = 0;
    int m_surround_image_width = -1, m_surround_image_height = -1;

    // Where each row of the mask was last painted unlit and bulge, for the
    // disc of the last show(); `m_spans_valid` while the mask and the image
    // are as that show() left them.
    struct Span {
        std::int16_t left, right;
    };
    static constexpr int kRowSpans = 4; // more in a row: the whole mask is painted
    struct RowSpans {
        Span unlit[kRowSpans], bulge[kRowSpans];
        std::uint8_t unlit_count = 0, bulge_count = 0;
    };
    bool record_spans(const Phase& phase, std::vector<RowSpans>& rows) const;
    std::vector<RowSpans> m_spans, m_next_spans;
    bool m_spans_valid = false;
    Disc m_spans_disc{};
};

// Paints the mask for the phase over what it held (only the disc's square is
// drawn), the rim from `rim`.
void paint_phase_mask(gfx::Bitmap& mask, const Phase& phase, const Disc& disc, RimmedDisc& rim);

// Paints everything around the disc cyan, in rings from the rim to the square's
// corners, so that only the disc is turned and copied.
void wipe_around_disc(gfx::Bitmap& image, const Disc& disc);

// The phase image with its surround wiped as a press wipes it, kept apart
// from the image itself, for the month strip that follows the phase: the
// wipe is painted once, and each new image copies only the runs of pixels
// the wipe leaves. The same pixels as wiping a fresh copy of the image.
// Benchmark: bench/instructions.py, "phase update, the strip filled": a
// fresh copy wiped each time cost 83 k instructions of the update's 1.23 M.
class WipedPhaseImage {
  public:
    const gfx::Bitmap& of(const gfx::Bitmap& image, const Disc& disc);

  private:
    struct Run {
        int y, left, right;
    };
    gfx::Bitmap m_wiped;
    float m_disc_width = 0, m_disc_height = 0;
    bool m_made = false;
    std::vector<Run> m_runs; // the pixels the wipe leaves, row by row
};

} // namespace kestavar
