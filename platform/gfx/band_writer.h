#pragma once
// Appends bands to a region's flat array (top, bottom, count, spans...) and keeps
// it canonical as it goes: empty bands are dropped, touching spans are joined and
// a band equal to the touching band before it is folded into that one.
//
// The writer works on raw words and settles the vector's size once, in finish();
// a combination is one pass with no bookkeeping per word.

#include "platform/gfx/region.h"

#include <algorithm>
#include <cstddef>

namespace gfx::detail {

class BandWriter {
  public:
    // Appends after the bands already in `out`; `last_band` is the offset of the
    // last one, so that a new band equal to it can still be folded in.
    explicit BandWriter(IntStore& out, std::size_t size_hint = 0, std::size_t last_band = 0)
        : m_out(out), m_size(out.size()), m_last(last_band), m_has_last(!out.empty()) {
        m_out.resize(m_size + size_hint);
        m_base = m_out.data();
        m_cap = m_out.size();
    }
    ~BandWriter() { finish(); }
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    // Opens a band with room for `max_spans` spans.
    void begin_band(int top, int bottom, int max_spans) {
        const std::size_t need = 3 + 2 * std::size_t(max_spans);
        if (m_cap - m_size < need) grow(need);
        int* p = m_base + m_size;
        p[0] = top;
        p[1] = bottom;
        m_first = m_cur = p + 3;
    }

    // Spans must come in increasing order of left edge; one that touches or
    // overlaps the previous span extends it.
    void add_span(int left, int right) {
        if (right <= left) return;
        if (m_cur != m_first && left <= m_cur[-1]) {
            if (right > m_cur[-1]) m_cur[-1] = right;
            return;
        }
        m_cur[0] = left;
        m_cur[1] = right;
        m_cur += 2;
    }

    void end_band() {
        int* band = m_base + m_size;
        const std::size_t words = std::size_t(m_cur - m_first);
        if (words == 0 || band[1] <= band[0]) return;
        const int count = int(words / 2);
        band[2] = count;
        if (m_has_last) {
            int* last = m_base + m_last;
            if (last[1] == band[0] && last[2] == count && last[3] == band[3] &&
                last[4] == band[4] && same_spans(last + 5, band + 5, words - 2)) {
                last[1] = band[1];
                return;
            }
        }
        m_last = m_size;
        m_has_last = true;
        m_size += 3 + words;
    }

    // A band of spans that are already canonical (from another region).
    void add_band(int top, int bottom, const int* spans, int count) {
        begin_band(top, bottom, count);
        std::copy(spans, spans + 2 * count, m_first);
        m_cur = m_first + 2 * count;
        end_band();
    }

    // The canonical bands [from, to) of another region, `last` the last of
    // them: only the first can fold into the band before, so the others are
    // copied word for word.
    void add_bands(const int* from, const int* to, const int* last) {
        add_band(from[0], from[1], from + 3, from[2]);
        const int* rest = from + 3 + 2 * from[2];
        if (rest == to) return;
        const std::size_t words = std::size_t(to - rest);
        if (m_cap - m_size < words) grow(words);
        std::copy(rest, to, m_base + m_size);
        m_last = m_size + std::size_t(last - rest);
        m_has_last = true;
        m_size += words;
    }

    // Gives the vector its final size; the destructor does it too.
    void finish() {
        if (m_out.size() != m_size) m_out.resize(m_size);
        m_cap = m_size;
        m_base = m_out.data();
    }

    std::size_t last_band() const { return m_last; }

  private:
    // Bands hold a span or two as a rule; a plain loop beats a call to memcmp.
    static bool same_spans(const int* a, const int* b, std::size_t words) {
        for (std::size_t i = 0; i < words; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    [[gnu::noinline]] void grow(std::size_t need) {
        m_out.resize(std::max({2 * m_cap, m_size + need, std::size_t(64)}));
        m_base = m_out.data();
        m_cap = m_out.size();
    }

    IntStore& m_out;
    int* m_base = nullptr;
    std::size_t m_size = 0, m_cap = 0;
    int* m_first = nullptr;
    int* m_cur = nullptr;
    std::size_t m_last = 0;
    bool m_has_last = false;
};

} // namespace gfx::detail
