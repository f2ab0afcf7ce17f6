#include "platform/fonts_fc/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Files larger than this are not fonts we want to hold in memory.
constexpr std::streamoff kMaxFontFileBytes = 64 << 20;

// The language of the locale the month names come from: "ja" for
// ja_JP.UTF-8, "zh-tw" for zh_TW; empty for C and POSIX.
std::string locale_language() {
    const char* names[] = {"LC_ALL", "LC_TIME", "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string locale(value);
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale == "C" || locale == "POSIX") return {};
        for (char& c : locale) {
            if (c == '_') c = '-';
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        }
        return locale;
    }
    return {};
}

class FontconfigFallback final : public forms::text::FontFallback {
  public:
    FontconfigFallback() : m_config(FcInitLoadConfigAndFonts()), m_language(locale_language()) {}
    ~FontconfigFallback() override {
        if (m_config != nullptr) FcConfigDestroy(m_config);
    }
    FontconfigFallback(const FontconfigFallback&) = delete;
    FontconfigFallback& operator=(const FontconfigFallback&) = delete;

    std::optional<forms::text::SystemFont> font_for(char32_t cp, bool bold) override {
        if (m_config == nullptr || cp > 0x10FFFF) return std::nullopt;
        std::string path;
        int index = 0;
        if (!find(cp, bold, path, index)) return std::nullopt;
        auto data = read(path);
        if (!data) return std::nullopt;
        return forms::text::SystemFont{data, index, path + '#' + std::to_string(index)};
    }

  private:
    // The best font for the pattern that really has the character.
    bool find(char32_t cp, bool bold, std::string& path, int& index) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* wanted = FcCharSetCreate();
        if (pattern == nullptr || wanted == nullptr) {
            if (pattern) FcPatternDestroy(pattern);
            if (wanted) FcCharSetDestroy(wanted);
            return false;
        }
        FcCharSetAddChar(wanted, FcChar32(cp));
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (!m_language.empty())
            FcPatternAddString(pattern, FC_LANG,
                               reinterpret_cast<const FcChar8*>(m_language.c_str()));
        FcConfigSubstitute(m_config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);

        bool found = false;
        FcResult result = FcResultNoMatch;
        FcFontSet* fonts = FcFontSort(m_config, pattern, FcTrue, nullptr, &result);
        for (int i = 0; fonts != nullptr && i < fonts->nfont && !found; ++i) {
            FcPattern* font = fonts->fonts[i];
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int face = 0;
            FcBool scalable = FcFalse;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, FcChar32(cp)))
                continue;
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
                continue;
            if (FcPatternGetInteger(font, FC_INDEX, 0, &face) != FcResultMatch) face = 0;
            path = reinterpret_cast<const char*>(file);
            index = face & 0xFFFF; // the upper bits name a variable font's instance
            found = true;
        }
        if (fonts != nullptr) FcFontSetDestroy(fonts);
        FcCharSetDestroy(wanted);
        FcPatternDestroy(pattern);
        return found;
    }

    std::shared_ptr<const std::vector<std::uint8_t>> read(const std::string& path) {
        auto known = m_files.find(path);
        if (known != m_files.end()) return known->second;
        std::shared_ptr<const std::vector<std::uint8_t>> data;
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (in) {
            const std::streamoff size = in.tellg();
            if (size > 0 && size <= kMaxFontFileBytes) {
                auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::size_t(size));
                in.seekg(0);
                if (in.read(reinterpret_cast<char*>(bytes->data()), size)) data = std::move(bytes);
            }
        }
        m_files.emplace(path, data); // a file that cannot be read is not tried again
        return data;
    }

    FcConfig* m_config;
    std::string m_language;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> m_files;
};

} // namespace

std::unique_ptr<forms::text::FontFallback> make_system_font_fallback() {
    return std::make_unique<FontconfigFallback>();
}
