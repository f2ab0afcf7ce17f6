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

const ThumbnailTurns::Sources& ThumbnailTurns::sources(const gfx::Bitmap& image,
                                                       std::int32_t angle, const Disc& disc,
                                                       int w, int h, int size) {
    ++m_asked;
    for (Sources& k : m_kept)
        if (k.is_for(angle, disc, image, size)) {
            k.used = m_asked;
            return k;
        }
    Sources* slot = &m_unkept;
    if (size <= kLargestKept && m_kept.size() < kKept) {
        m_kept.reserve(kKept);
        slot = &m_kept.emplace_back();
    } else if (size <= kLargestKept) {
        slot = &*std::min_element(m_kept.begin(), m_kept.end(),
                                  [](const Sources& a, const Sources& b) { return a.used < b.used; });
    }
    Sources& k = *slot;
    k.angle = angle;
    k.disc_width = disc.width;
    k.disc_height = disc.height;
    k.image_width = image.width();
    k.image_height = image.height();
    k.size = size;
    k.used = m_asked;
    k.offsets.resize(std::size_t(size) * std::size_t(size));

    // The shrink reads, in each of its rows and columns, the pixel under the
    // centre of its step; only those pixels of the turn are worked out, by
    // the very copy a whole turn of the image makes (a bitmap of the turn's size
    // stands for its target, never drawn on).
    const auto step_centre = [size](std::int32_t length, int i) {
        return int((2LL * i + 1) * length / (2LL * size));
    };
    m_rows.resize(std::size_t(size));
    m_columns.resize(std::size_t(size));
    for (int i = 0; i < size; ++i) {
        m_rows[std::size_t(i)] = step_centre(h, i);
        m_columns[std::size_t(i)] = step_centre(w, i);
    }
    if (m_turned.width() != w || m_turned.height() != h) m_turned = gfx::Bitmap(w, h);
    const gfx::XFORM xform = turn_about_centre(angle, disc);
    const gfx::HDC src = reading_dc(image);
    const gfx::HDC dst = gfx::create_dc(&m_turned);
    gfx::SetGraphicsMode(dst, gfx::GM_ADVANCED);
    gfx::SetWorldTransform(dst, &xform);
    k.runs.resize(std::size_t(size));
    if (!gfx::transparent_blt_sources(dst, m_rows, m_columns, k.offsets, k.runs, w / -2, h / -2, w, h,
                                      src, 0, 0, w, h))
        std::fill(k.runs.begin(), k.runs.end(), gfx::PickedRun{});
    gfx::release_dc(dst);
    gfx::release_dc(src);
    return k;
}

void ThumbnailTurns::draw(const gfx::Bitmap& image, std::int32_t angle, const Disc& disc,
                          gfx::HDC target, int x, int y, int size) {
    const std::int32_t w = round_to_i32(disc.width);
    const std::int32_t h = round_to_i32(disc.height);
    if (w <= 0 || h <= 0 || size <= 0) return;
    const Sources& sources = this->sources(image, angle, disc, w, h, size);
    const gfx::HDC src = reading_dc(image);
    gfx::transparent_blt_picked(target, x, y, size, size, src, sources.offsets, sources.runs, kCyan,
                                kMagenta);
    gfx::release_dc(src);
}

} // namespace kestavar
