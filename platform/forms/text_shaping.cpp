// A small part of what a text shaper and the Unicode bidirectional algorithm
// do, enough for single words and short phrases: Arabic joining through the
// presentation forms most fonts carry, and the reordering of resolved levels
// (rule L2) with levels found the simple way: right-to-left letters one level
// up, numbers and left-to-right words inside them one more.

#include "platform/forms/text_shaping.h"

#include <algorithm>
#include <cstdint>

namespace forms::text {
namespace {

// How a letter joins: to the letter before it only (alef, dal, reh, waw...),
// to both sides, or not at all (hamza).
enum class Joining : std::uint8_t { None, Right, Dual };

struct ArabicLetter {
    char32_t letter;
    Joining joining;
    char32_t isolated; // then final, initial, medial in order, as the blocks lay them out
};

// The letters of Arabic and Persian month names, with their first
// presentation form.
constexpr ArabicLetter kLetters[] = {
    {0x0621, Joining::None, 0xFE80},  {0x0622, Joining::Right, 0xFE81},
    {0x0623, Joining::Right, 0xFE83}, {0x0624, Joining::Right, 0xFE85},
    {0x0625, Joining::Right, 0xFE87}, {0x0626, Joining::Dual, 0xFE89},
    {0x0627, Joining::Right, 0xFE8D}, {0x0628, Joining::Dual, 0xFE8F},
    {0x0629, Joining::Right, 0xFE93}, {0x062A, Joining::Dual, 0xFE95},
    {0x062B, Joining::Dual, 0xFE99},  {0x062C, Joining::Dual, 0xFE9D},
    {0x062D, Joining::Dual, 0xFEA1},  {0x062E, Joining::Dual, 0xFEA5},
    {0x062F, Joining::Right, 0xFEA9}, {0x0630, Joining::Right, 0xFEAB},
    {0x0631, Joining::Right, 0xFEAD}, {0x0632, Joining::Right, 0xFEAF},
    {0x0633, Joining::Dual, 0xFEB1},  {0x0634, Joining::Dual, 0xFEB5},
    {0x0635, Joining::Dual, 0xFEB9},  {0x0636, Joining::Dual, 0xFEBD},
    {0x0637, Joining::Dual, 0xFEC1},  {0x0638, Joining::Dual, 0xFEC5},
    {0x0639, Joining::Dual, 0xFEC9},  {0x063A, Joining::Dual, 0xFECD},
    {0x0641, Joining::Dual, 0xFED1},  {0x0642, Joining::Dual, 0xFED5},
    {0x0643, Joining::Dual, 0xFED9},  {0x0644, Joining::Dual, 0xFEDD},
    {0x0645, Joining::Dual, 0xFEE1},  {0x0646, Joining::Dual, 0xFEE5},
    {0x0647, Joining::Dual, 0xFEE9},  {0x0648, Joining::Right, 0xFEED},
    {0x0649, Joining::Right, 0xFEEF}, {0x064A, Joining::Dual, 0xFEF1},
    {0x067E, Joining::Dual, 0xFB56},  {0x0686, Joining::Dual, 0xFB7A},
    {0x0698, Joining::Right, 0xFB8A}, {0x06A9, Joining::Dual, 0xFB8E},
    {0x06AF, Joining::Dual, 0xFB92},  {0x06CC, Joining::Dual, 0xFBFC},
};

constexpr char32_t kTatweel = 0x0640; // joins on both sides, has no forms of its own
constexpr char32_t kLam = 0x0644;

const ArabicLetter* arabic_letter(char32_t cp) {
    for (const ArabicLetter& l : kLetters)
        if (l.letter == cp) return &l;
    return nullptr;
}

// Vowel marks and the like sit on a letter and do not break its joins.
bool is_transparent(char32_t cp) {
    return (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 || (cp >= 0x06D6 && cp <= 0x06ED);
}

bool joins_forward(char32_t cp) { // to the letter after it
    if (cp == kTatweel) return true;
    const ArabicLetter* l = arabic_letter(cp);
    return l != nullptr && l->joining == Joining::Dual;
}

bool joins_backward(char32_t cp) { // to the letter before it
    if (cp == kTatweel) return true;
    const ArabicLetter* l = arabic_letter(cp);
    return l != nullptr && l->joining != Joining::None;
}

// Lam followed by one of these alefs becomes one ligature: its isolated form,
// the final form following it.
char32_t lam_alef(char32_t alef) {
    switch (alef) {
    case 0x0622:
        return 0xFEF5;
    case 0x0623:
        return 0xFEF7;
    case 0x0625:
        return 0xFEF9;
    case 0x0627:
        return 0xFEFB;
    default:
        return 0;
    }
}

std::vector<char32_t> join_arabic(std::span<const char32_t> in) {
    auto neighbour = [&](std::size_t i, int step) -> char32_t {
        for (std::ptrdiff_t j = std::ptrdiff_t(i) + step; j >= 0 && j < std::ptrdiff_t(in.size());
             j += step)
            if (!is_transparent(in[j])) return in[j];
        return 0;
    };
    std::vector<char32_t> out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t cp = in[i];
        const ArabicLetter* letter = arabic_letter(cp);
        if (letter == nullptr) {
            out.push_back(cp);
            continue;
        }
        const bool after_joiner = joins_forward(neighbour(i, -1));
        const bool joined_before = after_joiner && letter->joining != Joining::None;
        if (cp == kLam) {
            // The next letter, vowel marks skipped: an alef makes the ligature.
            std::size_t next = i + 1;
            while (next < in.size() && is_transparent(in[next]))
                ++next;
            if (next < in.size()) {
                if (const char32_t ligature = lam_alef(in[next])) {
                    out.push_back(ligature + (joined_before ? 1 : 0));
                    for (std::size_t k = i + 1; k < next; ++k)
                        out.push_back(in[k]); // the marks on the lam
                    i = next;
                    continue;
                }
            }
        }
        const bool joined_after =
            letter->joining == Joining::Dual && joins_backward(neighbour(i, +1));
        int form = 0; // isolated
        if (letter->joining == Joining::Dual) {
            if (joined_before && joined_after)
                form = 3;
            else if (joined_after)
                form = 2;
            else if (joined_before)
                form = 1;
        } else if (joined_before) {
            form = 1;
        }
        out.push_back(letter->isolated + char32_t(form));
    }
    return out;
}

enum class Kind : std::uint8_t { LeftToRight, RightToLeft, Number, Neutral };

Kind kind_of(char32_t cp) {
    if (is_right_to_left(cp)) {
        // Arabic-Indic digits are numbers inside the block.
        if ((cp >= 0x0660 && cp <= 0x0669) || (cp >= 0x06F0 && cp <= 0x06F9)) return Kind::Number;
        return Kind::RightToLeft;
    }
    if (cp >= U'0' && cp <= U'9') return Kind::Number;
    if (cp < 0x80) {
        const bool letter = (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z');
        return letter ? Kind::LeftToRight : Kind::Neutral;
    }
    if ((cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x00A0 && cp <= 0x00BF) || cp == 0x00D7 ||
        cp == 0x00F7)
        return Kind::Neutral;
    return Kind::LeftToRight;
}

} // namespace

bool is_right_to_left(char32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFF && cp != 0xFEFF) || (cp >= 0x10800 && cp <= 0x10FFF) ||
           (cp >= 0x1E800 && cp <= 0x1EFFF);
}

std::vector<char32_t> visual_line(std::span<const char32_t> logical) {
    if (std::none_of(logical.begin(), logical.end(), is_right_to_left))
        return {logical.begin(), logical.end()};
    std::vector<char32_t> text = join_arabic(logical);

    // The paragraph's direction is that of its first strong letter.
    int base = 0;
    for (char32_t cp : text) {
        const Kind k = kind_of(cp);
        if (k == Kind::LeftToRight) break;
        if (k == Kind::RightToLeft) {
            base = 1;
            break;
        }
    }
    // Levels: strong letters and numbers first; a neutral takes the level of
    // its neighbours when both sides agree, else the paragraph's.
    const std::size_t n = text.size();
    std::vector<int> level(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        switch (kind_of(text[i])) {
        case Kind::RightToLeft:
            level[i] = 1;
            break;
        case Kind::LeftToRight:
            level[i] = base == 1 ? 2 : 0;
            break;
        case Kind::Number:
            level[i] = base == 1 ? 2 : 0;
            break;
        case Kind::Neutral:
            break;
        }
    }
    // Numbers inside right-to-left text of a left-to-right paragraph still read left to right.
    if (base == 0) {
        for (std::size_t i = 0; i < n; ++i) {
            if (kind_of(text[i]) != Kind::Number) continue;
            int before = 0;
            for (std::size_t j = i; j-- > 0;) {
                const Kind k = kind_of(text[j]);
                if (k == Kind::RightToLeft || k == Kind::LeftToRight) {
                    before = k == Kind::RightToLeft ? 1 : 0;
                    break;
                }
            }
            if (before == 1) level[i] = 2;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (level[i] >= 0) continue;
        std::size_t end = i;
        while (end < n && level[end] < 0)
            ++end;
        const int left = i > 0 ? level[i - 1] : base;
        const int right = end < n ? level[end] : base;
        // Between two of one direction they take it; else the paragraph's.
        const int resolved =
            i > 0 && end < n && (left % 2) == (right % 2) ? std::min(left, right) : base;
        for (std::size_t k = i; k < end; ++k)
            level[k] = resolved;
        i = end - 1;
    }
    // Rule L2: from the highest level down to the lowest odd one, reverse
    // every run at that level or above.
    const int highest = *std::max_element(level.begin(), level.end());
    for (int at = highest; at >= 1; --at) {
        for (std::size_t i = 0; i < n;) {
            if (level[i] < at) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < n && level[end] >= at)
                ++end;
            std::reverse(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(end));
            std::reverse(level.begin() + std::ptrdiff_t(i), level.begin() + std::ptrdiff_t(end));
            i = end;
        }
    }
    return text;
}

} // namespace forms::text
