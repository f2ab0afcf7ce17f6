#include "platform/system/system_services.h"
#include "platform/system/month_names.h"

#include <cstdlib>
#include <ctime>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

// The locale name in force for one category, by the POSIX precedence:
// LC_ALL, then the category's own variable, then LANG, then "C".
std::string locale_name(const char* category_variable) {
    for (const char* var : {"LC_ALL", category_variable, "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

// A locale object for one category, named by the environment as it is now,
// together with the character set of the same name so that its text can be
// converted. Owning it here keeps the process's global locale untouched.
class ScopedLocale {
  public:
    ScopedLocale(int category_mask, const char* category_variable) {
        const int mask = category_mask | LC_CTYPE_MASK;
        m_locale = newlocale(mask, locale_name(category_variable).c_str(), locale_t(0));
        if (m_locale == locale_t(0)) // not installed, or a malformed name
            m_locale = newlocale(mask, "C", locale_t(0));
    }
    ~ScopedLocale() {
        if (m_locale != locale_t(0)) freelocale(m_locale);
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool valid() const { return m_locale != locale_t(0); }
    std::string item(nl_item what) const {
        const char* s = valid() ? nl_langinfo_l(what, m_locale) : nullptr;
        return s ? std::string(s) : std::string();
    }
    std::string codeset() const { return item(CODESET); }

  private:
    locale_t m_locale = locale_t(0);
};

bool is_utf8_name(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

bool is_ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// What is left when a conversion is impossible: the ASCII part, and a
// replacement character for each byte that cannot be read.
std::string ascii_or_replacement(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else
            out += "\xEF\xBF\xBD";
    }
    return out;
}

std::string to_utf8(const std::string& text, const std::string& codeset) {
    if (text.empty() || is_ascii(text) || is_utf8_name(codeset)) return text;
    iconv_t cd = iconv_open("UTF-8", codeset.c_str());
    if (cd == iconv_t(-1)) return ascii_or_replacement(text);

    std::string out(text.size() * 4 + 16, '\0');
    char* in_ptr = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (result == std::size_t(-1)) return ascii_or_replacement(text);
    out.resize(out.size() - out_left);
    return out;
}

class SystemServices final : public sys::Services {
  public:
    int current_month() override { return local_month(std::time(nullptr)); }

    std::string month_name(int month) override {
        if (month < 1 || month > 12) return {};
        const ScopedLocale locale(LC_TIME_MASK, "LC_TIME");
        // The standalone form ("Январь"), not the one used inside a date ("января").
        std::string name = locale.item(ALTMON_1 + (month - 1));
        if (name.empty()) name = locale.item(MON_1 + (month - 1));
        return month_names::shown(month, to_utf8(name, locale.codeset()));
    }

    std::string decimal_separator() override {
        const ScopedLocale locale(LC_NUMERIC_MASK, "LC_NUMERIC");
        const std::string radix = to_utf8(locale.item(RADIXCHAR), locale.codeset());
        return radix.empty() ? std::string(".") : radix;
    }
};

} // namespace

int local_month(std::time_t when) {
    std::tm local{};
    if (when == std::time_t(-1) || localtime_r(&when, &local) == nullptr) return 1;
    return local.tm_mon + 1;
}

std::unique_ptr<sys::Services> make_system_services() {
    return std::make_unique<SystemServices>();
}
