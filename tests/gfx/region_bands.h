#pragma once
// A region's bands as vectors, for tests and fuzzers that state or walk them.
// The program walks a region with Region::for_each_span, which builds nothing.

#include "platform/gfx/region.h"

#include <vector>

namespace gfx::test {

struct Band {
    int top, bottom; // bottom is outside
    std::vector<Region::Span> spans;
    bool operator==(const Band&) const = default;
};

inline std::vector<Band> bands(const Region& r) {
    std::vector<Band> out;
    r.for_each_span([&](int top, int bottom, int left, int right) {
        if (out.empty() || out.back().top != top) out.push_back({top, bottom, {}});
        out.back().spans.push_back({left, right});
    });
    return out;
}

} // namespace gfx::test
