// Runs of text drawn by Windows: a font of the system that has the run's
// characters (the fonts Windows ships for each script first, then any other
// installed family), Uniscribe to order and shape it, and GDI to draw it,
// smoothed in grey, into a mask the size of the run.
//
// Like win32.cpp, every header of ours is read before windows.h.

#include "platform/forms/font_fallback.h"
#include "platform/win32/win32_fonts.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"
#include <usp10.h>

namespace win32 {
namespace {

using forms::text::RunImage;
using forms::text::RunStyle;

// The families Windows shows its own text in, for the scripts they cover:
// asked before any other installed font, so that a run looks as the rest of
// Windows does.
const wchar_t* const kPreferredFamilies[] = {
    L"Segoe UI",         L"Tahoma",          L"Microsoft Sans Serif", L"Yu Gothic UI",
    L"Meiryo UI",        L"MS UI Gothic",    L"Microsoft YaHei UI",   L"Microsoft JhengHei UI",
    L"Malgun Gothic",    L"Nirmala UI",      L"Mangal",               L"Leelawadee UI",
    L"Leelawadee",       L"Segoe UI Historic", L"Segoe UI Symbol",    L"Arial Unicode MS",
};

// The largest run mask handed to the text layer, as it allows.
constexpr int kMaxRunPixels = 1 << 22;
constexpr std::size_t kMaxRunLength = 1024;

std::u16string utf16(std::u32string_view text) {
    std::u16string out;
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

bool is_ignorable(char32_t cp) {
    return cp == 0x00AD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF || (cp >= 0xFE00 && cp <= 0xFE0F);
}

HFONT make_font(const std::wstring& family, int px, bool bold) {
    LOGFONTW lf{};
    lf.lfHeight = -px; // the em, not the cell
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY; // grey smoothing: coverage, no colour fringes
    family.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

int CALLBACK note_family(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM list) {
    // Outline fonts only (TrueType and OpenType, whose CFF faces GDI reports
    // as neither kind), and no vertical ones.
    if ((type & RASTER_FONTTYPE) != 0 || font->lfFaceName[0] == L'@') return 1;
    reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(font->lfFaceName);
    return 1;
}

// A family, and its regular face to ask about characters.
struct Family {
    std::wstring name;
    HFONT sample = nullptr; // made when first asked
};

class WindowsFonts final : public forms::text::FontFallback {
  public:
    WindowsFonts() : m_dc(CreateCompatibleDC(nullptr)) {}
    ~WindowsFonts() override {
        for (Family& family : m_families)
            if (family.sample != nullptr) DeleteObject(family.sample);
        if (m_dc != nullptr) DeleteDC(m_dc);
    }
    WindowsFonts(const WindowsFonts&) = delete;
    WindowsFonts& operator=(const WindowsFonts&) = delete;

    bool has_glyph(char32_t cp) override {
        // A space is drawn by whichever family the run's letters choose: it
        // needs none of its own (family_for leaves it out of its question),
        // and a run of several words must keep its spaces.
        if (is_ignorable(cp) || cp == U' ') return true;
        return family_for({&cp, 1}) != nullptr;
    }

    RunImage draw_run(std::u32string_view run, const RunStyle& style) override {
        RunImage image;
        if (m_dc == nullptr || style.pixel_size <= 0) return image;
        std::u32string kept;
        for (char32_t cp : run.substr(0, kMaxRunLength))
            if (is_ignorable(cp) || has_glyph(cp)) kept += cp;
        const std::u16string text = utf16(kept);
        if (text.empty()) return image;
        // One family for the whole run when one has it all; else the first
        // character's, and Uniscribe's own fallback for the rest.
        const Family* family = family_for(kept);
        if (family == nullptr)
            for (char32_t cp : kept)
                if (!is_ignorable(cp) && (family = family_for({&cp, 1})) != nullptr) break;
        if (family == nullptr) return image;

        HFONT font = make_font(family->name, style.pixel_size, style.bold);
        if (font == nullptr) return image;
        const int pad = style.pixel_size; // room for ink beyond the advance
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;

        HGDIOBJ old_font = SelectObject(m_dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_dc, &metrics);
        SCRIPT_CONTROL control{};
        SCRIPT_STATE state{};
        state.uBidiLevel = style.right_to_left ? 1 : 0;
        SCRIPT_STRING_ANALYSIS analysis = nullptr;
        const auto* chars = reinterpret_cast<const wchar_t*>(text.data());
        const int length = int(text.size());
        DWORD flags = SSA_GLYPHS | SSA_FALLBACK;
        if (style.right_to_left) flags |= SSA_RTL;
        if (SUCCEEDED(ScriptStringAnalyse(m_dc, chars, length, length * 3 / 2 + 16, -1, flags, 0,
                                          &control, &state, nullptr, nullptr, nullptr,
                                          &analysis))) {
            const SIZE* size = ScriptString_pSize(analysis);
            const int advance = size != nullptr ? int(size->cx) : 0;
            const int width = advance + 2 * pad;
            const int height = int(metrics.tmHeight) + 2 * pad;
            void* bits = nullptr;
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = -height; // top-down
            HBITMAP bitmap = width > 0 && height > 0 && width <= kMaxRunPixels / height
                                 ? CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                                 : nullptr;
            if (bitmap != nullptr && bits != nullptr) {
                HGDIOBJ old_bitmap = SelectObject(m_dc, bitmap);
                std::fill_n(static_cast<std::uint32_t*>(bits), std::size_t(width) * height, 0u);
                SetTextColor(m_dc, RGB(255, 255, 255));
                SetBkMode(m_dc, TRANSPARENT);
                ScriptStringOut(analysis, pad, pad, 0, nullptr, 0, 0, FALSE);
                GdiFlush();
                image = crop(static_cast<const std::uint32_t*>(bits), width, height);
                image.left -= pad;
                image.top -= pad + int(metrics.tmAscent);
                image.advance = float(advance);
                SelectObject(m_dc, old_bitmap);
            }
            if (bitmap != nullptr) DeleteObject(bitmap);
            ScriptStringFree(&analysis);
        }
        SelectObject(m_dc, old_font);
        DeleteObject(font);
        return image;
    }

  private:
    // The inked part of white text on black, its grey level as coverage.
    static RunImage crop(const std::uint32_t* pixels, int width, int height) {
        RunImage image;
        int left = width, top = height, right = 0, bottom = 0;
        const auto level = [&](int x, int y) {
            const std::uint32_t p = pixels[std::size_t(y) * width + x];
            return std::uint8_t(std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}));
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (level(x, y) != 0) {
                    left = std::min(left, x), right = std::max(right, x + 1);
                    top = std::min(top, y), bottom = std::max(bottom, y + 1);
                }
        if (right <= left || bottom <= top) return image;
        image.left = left, image.top = top;
        image.width = right - left, image.height = bottom - top;
        image.coverage.reserve(std::size_t(image.width) * image.height);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                image.coverage.push_back(level(x, y));
        return image;
    }

    // The installed families in the order they are asked: Windows' own for
    // text first, then the others, sans-serif faces before the rest.
    std::vector<Family>& families() {
        if (m_listed) return m_families;
        m_listed = true;
        std::vector<std::wstring> names;
        LOGFONTW any{};
        any.lfCharSet = DEFAULT_CHARSET;
        if (m_dc != nullptr)
            EnumFontFamiliesExW(m_dc, &any, note_family, reinterpret_cast<LPARAM>(&names), 0);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        const auto rank = [](const std::wstring& name) {
            for (std::size_t i = 0; i < std::size(kPreferredFamilies); ++i)
                if (name == kPreferredFamilies[i]) return int(i);
            const bool sans = name.find(L"Sans") != std::wstring::npos ||
                              name.find(L"Gothic") != std::wstring::npos ||
                              name.find(L" UI") != std::wstring::npos;
            const bool plain = name.find(L"Mono") == std::wstring::npos &&
                               name.find(L"Serif") == std::wstring::npos;
            return int(std::size(kPreferredFamilies)) + (sans && plain ? 0 : 1);
        };
        std::stable_sort(names.begin(), names.end(),
                         [&](const std::wstring& a, const std::wstring& b) { return rank(a) < rank(b); });
        for (std::wstring& name : names)
            m_families.push_back({std::move(name), nullptr});
        return m_families;
    }

    // Whether the family's regular face has a glyph for `cp`, as its
    // character map says (GetGlyphIndicesW: no font linking, no fallback).
    // The glyph set (GetFontUnicodeRanges) would be quicker to search, but
    // Wine reports it incomplete for large collections such as Noto CJK.
    bool has(Family& family, char32_t cp) {
        if (cp > 0xFFFF) return false; // one UTF-16 unit per question
        if (family.sample == nullptr) family.sample = make_font(family.name, 16, false);
        if (family.sample == nullptr) return false;
        HGDIOBJ old = SelectObject(m_dc, family.sample);
        const wchar_t c = wchar_t(cp);
        WORD glyph = 0xFFFF;
        const DWORD done = GetGlyphIndicesW(m_dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
        SelectObject(m_dc, old);
        return done == 1 && glyph != 0xFFFF;
    }

    // The first family that has every character of `text` that needs a glyph.
    const Family* family_for(std::u32string_view text) {
        std::u32string key;
        for (char32_t cp : text)
            if (!is_ignorable(cp) && cp != U' ') key += cp;
        if (key.empty()) return nullptr;
        auto known = m_answers.find(key);
        if (known != m_answers.end()) return known->second;
        const Family* found = nullptr;
        for (Family& family : families()) {
            if (std::all_of(key.begin(), key.end(), [&](char32_t cp) { return has(family, cp); })) {
                found = &family;
                break;
            }
        }
        if (m_answers.size() >= 4096) m_answers.clear();
        m_answers.emplace(std::move(key), found);
        return found;
    }

    HDC m_dc;
    bool m_listed = false;
    std::vector<Family> m_families;
    std::map<std::u32string, const Family*> m_answers;
};

} // namespace

std::unique_ptr<forms::text::FontFallback> make_system_fonts() {
    return std::make_unique<WindowsFonts>();
}

} // namespace win32
