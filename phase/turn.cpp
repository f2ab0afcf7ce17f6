// The turn goes through a world transform on the target, so the copy samples
// the nearest source pixel for every target pixel and never mixes colours:
// the key colours of the chain survive it.

#include "phase/turn.h"

#include "platform/gfx/gdi.h"
#include "platform/gfx/uncleared.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kestavar {

using gfx::round_to_i32;

namespace {

// About the disc's centre, counter-clockwise on screen for positive angles.
gfx::XFORM turn_about_centre(std::int32_t angle, const Disc& disc) {
    const double theta = angle * kPi / 180;
    gfx::XFORM xform;
    xform.eM11 = float(std::cos(-theta));
    xform.eM12 = float(std::sin(-theta));
    xform.eM21 = float(-std::sin(-theta));
    xform.eM22 = float(std::cos(-theta));
    xform.eDx = disc.width / 2;
    xform.eDy = disc.height / 2;
    return xform;
}

// The source is only read; a context needs a bitmap it may point at.
gfx::HDC reading_dc(const gfx::Bitmap& image) {
    return gfx::create_dc(const_cast<gfx::Bitmap*>(&image));
}

} // namespace

void turn_phase_image(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                      gfx::Bitmap& turned) {
    turned.fill(kMagenta);
    const gfx::XFORM xform = turn_about_centre(angle, disc);
    const gfx::HDC src = reading_dc(image);
    const gfx::HDC dst = gfx::create_dc(&turned);
    gfx::SetGraphicsMode(dst, gfx::GM_ADVANCED);
    gfx::SetWorldTransform(dst, &xform);
    const std::int32_t w = round_to_i32(disc.width);
    const std::int32_t h = round_to_i32(disc.height);
    gfx::TransparentBlt(dst, w / -2, h / -2, w, h, src, 0, 0, w, h, kCyan);
    gfx::release_dc(dst);
    gfx::release_dc(src);
}

namespace {

// Where a thumbnail takes each of its pixels from, row by row: an offset into
// the phase image's pixels, or -1 where the turn leaves the ground. It depends
// on the turn and the sizes alone, not on the picture, so it is kept.
struct ThumbnailSources {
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

// A phase update turns the seven thumbnails as the update before did, unless
// the month or the waxing changed; a press turns twelve, and a press at the
// same latitude the same twelve. That many are kept at most, none larger than
// the month strip's slots: 1.6 MB at most.
constexpr std::size_t kKeptSources = 64;
constexpr int kLargestKept = 80;

const ThumbnailSources& thumbnail_sources(const gfx::Bitmap& image, std::int32_t angle,
                                          const Disc& disc, int w, int h, int size) {
    static thread_local std::vector<ThumbnailSources> kept;
    static thread_local ThumbnailSources unkept;
    static thread_local std::uint64_t asked = 0;
    ++asked;
    for (ThumbnailSources& k : kept)
        if (k.is_for(angle, disc, image, size)) {
            k.used = asked;
            return k;
        }
    ThumbnailSources* slot = &unkept; // a larger thumbnail's, worked out every time
    if (size <= kLargestKept && kept.size() < kKeptSources) {
        kept.reserve(kKeptSources);
        slot = &kept.emplace_back();
    } else if (size <= kLargestKept) {
        slot = &*std::min_element(
            kept.begin(), kept.end(),
            [](const ThumbnailSources& a, const ThumbnailSources& b) { return a.used < b.used; });
    }
    ThumbnailSources& k = *slot;
    k.angle = angle;
    k.disc_width = disc.width;
    k.disc_height = disc.height;
    k.image_width = image.width();
    k.image_height = image.height();
    k.size = size;
    k.used = asked;
    k.offsets.resize(std::size_t(size) * std::size_t(size));

    // The shrink reads, in each of its rows and columns, the pixel under the
    // centre of its step; only those pixels of the turn are worked out, by
    // the very copy turn_phase_image makes (a bitmap of the turn's size
    // stands for its target, never drawn on).
    const auto step_centre = [size](std::int32_t length, int i) {
        return int((2LL * i + 1) * length / (2LL * size));
    };
    static thread_local std::vector<int> rows, columns;
    rows.resize(std::size_t(size));
    columns.resize(std::size_t(size));
    for (int i = 0; i < size; ++i) {
        rows[std::size_t(i)] = step_centre(h, i);
        columns[std::size_t(i)] = step_centre(w, i);
    }
    static thread_local gfx::Bitmap turned;
    if (turned.width() != w || turned.height() != h) turned = gfx::Bitmap(w, h);
    const gfx::XFORM xform = turn_about_centre(angle, disc);
    const gfx::HDC src = reading_dc(image);
    const gfx::HDC dst = gfx::create_dc(&turned);
    gfx::SetGraphicsMode(dst, gfx::GM_ADVANCED);
    gfx::SetWorldTransform(dst, &xform);
    k.runs.resize(std::size_t(size));
    if (!gfx::transparent_blt_sources(dst, rows, columns, k.offsets, k.runs, w / -2, h / -2, w, h,
                                      src, 0, 0, w, h))
        std::fill(k.runs.begin(), k.runs.end(), gfx::PickedRun{});
    gfx::release_dc(dst);
    gfx::release_dc(src);
    return k;
}

} // namespace

void draw_turned_thumbnail(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                           gfx::HDC target, int x, int y, int size) {
    const std::int32_t w = round_to_i32(disc.width);
    const std::int32_t h = round_to_i32(disc.height);
    if (w <= 0 || h <= 0 || size <= 0) return;
    const ThumbnailSources& sources = thumbnail_sources(image, angle, disc, w, h, size);
    const gfx::HDC src = reading_dc(image);
    gfx::transparent_blt_picked(target, x, y, size, size, src, sources.offsets, sources.runs, kCyan,
                                kMagenta);
    gfx::release_dc(src);
}

} // namespace kestavar
