#pragma once
// Turning the phase image for the thumbnails (how far: phase/tilt.h).

#include "phase/disc.h"
#include "platform/gfx/gdi.h"
#include "platform/gfx/uncleared.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestavar {

// Draws the phase image turned and shrunk into thumbnails, keeping for the
// turns drawn last where each thumbnail takes its pixels from: that depends on
// the angle and the sizes alone, not on the picture, and a phase update mostly
// draws the very turns of the update before, on a new picture (seven at the
// latitudes), a press at the same latitude the same twelve. The window owns
// one for all its thumbnails. Benchmark: bench/instructions.py, "phase update"
// 0.75 M instructions without keeping them against 0.47 M, "press on the map"
// 2.50 M against 1.87 M.
class ThumbnailTurns {
  public:
    // Draws the phase image turned by `angle` and shrunk into the size x size
    // square at (x, y) of `target`, magenta left out: the same pixels as
    // turning the whole image with turn_phase_image and shrinking it, but only
    // the pixels the shrink samples are turned.
    void draw(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc, gfx::HDC target,
              int x, int y, int size);

    // A phase update turns the seven thumbnails as the update before did,
    // unless the month or the waxing changed; a press turns twelve, and a press
    // at the same latitude the same twelve. That many are kept at most, none
    // larger than the month strip's slots: 1.6 MB at most.
    static constexpr std::size_t kKept = 64;
    static constexpr int kLargestKept = 80;

  private:
    // Where a thumbnail takes each of its pixels from, row by row: an offset
    // into the phase image's pixels, or -1 where the turn leaves the ground.
    struct Sources {
        std::int32_t angle;
        float disc_width, disc_height;
        int image_width, image_height, size;
        std::uint64_t used; // when last asked for, to let the longest unused go
        gfx::UnclearedVector<std::int32_t> offsets;
        std::vector<gfx::PickedRun> runs; // where in each row the offsets lie

        // A disc that is not a number never gets here: it has no whole size.
        bool is_for(std::int32_t a, const Disc& disc, const gfx::Bitmap& image, int s) const {
            return angle == a && disc_width == disc.width && disc_height == disc.height &&
                   image_width == image.width() && image_height == image.height() && size == s;
        }
    };
    const Sources& sources(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc, int w,
                           int h, int size);

    std::vector<Sources> m_kept;
    Sources m_unkept{}; // a larger thumbnail's, worked out every time
    std::uint64_t m_asked = 0;
    // Worked out anew for each turn not kept, kept only so as not to be allocated again.
    std::vector<int> m_rows, m_columns;
    gfx::Bitmap m_turned;
};

} // namespace kestavar
