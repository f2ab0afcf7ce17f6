#include "platform/system/system_services.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the locale variables for one test and restores them afterwards.
class LocaleEnvironment {
  public:
    explicit LocaleEnvironment(const char* all) : LocaleEnvironment("LC_ALL", all) {}
    LocaleEnvironment(const char* variable, const char* value, const char* variable2 = nullptr,
                      const char* value2 = nullptr) {
        for (const char* var : kVars) {
            const char* old = std::getenv(var);
            m_saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(var);
        }
        setenv(variable, value, 1);
        if (variable2 != nullptr) setenv(variable2, value2, 1);
    }
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(kVars); ++i) {
            if (m_saved[i])
                setenv(kVars[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }

  private:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<std::string>> m_saved;
};

struct LocaleCase {
    const char* locale;
    const char* months[12];
    const char* separator;
};

const LocaleCase kCases[] = {
    {"C",
     {"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"},
     "."},
    {"ru_RU.UTF-8",
     {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь",
      "Ноябрь", "Декабрь"},
     ","},
    // A locale whose text is not UTF-8: the names still arrive as UTF-8.
    {"ru_RU.KOI8-R",
     {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь",
      "Ноябрь", "Декабрь"},
     ","},
    // Locales whose own names are lower case get the same capital as everywhere else.
    {"pl_PL.UTF-8",
     {"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec", "Sierpień", "Wrzesień",
      "Październik", "Listopad", "Grudzień"},
     ","},
    {"uk_UA.UTF-8",
     {"Січень", "Лютий", "Березень", "Квітень", "Травень", "Червень", "Липень", "Серпень",
      "Вересень", "Жовтень", "Листопад", "Грудень"},
     ","},
    // Scripts the embedded fonts lack: the names come as the locale writes them.
    {"ja_JP.UTF-8",
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     "."},
    {"ar_EG.UTF-8",
     {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر",
      "نوفمبر", "ديسمبر"},
     "."},
    {"ar_SA.UTF-8",
     {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر",
      "نوفمبر", "ديسمبر"},
     "."},
    {"hi_IN.UTF-8",
     {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्तूबर", "नवंबर",
      "दिसंबर"},
     "."},
    // Locales whose people also keep another calendar (the Persian solar one,
    // the Hebrew one, the Hijri one, the Thai Buddhist era): glibc names the
    // Gregorian months, January first.
    {"fa_IR.UTF-8",
     {"ژانویه", "فوریه", "مارس", "آوریل", "مه", "ژوئن", "ژوئیه", "اوت", "سپتامبر", "اكتبر",
      "نوامبر", "دسامبر"},
     "."},
    {"he_IL.UTF-8",
     {"ינואר", "פברואר", "מרץ", "אפריל", "מאי", "יוני", "יולי", "אוגוסט", "ספטמבר", "אוקטובר",
      "נובמבר", "דצמבר"},
     "."},
    {"th_TH.UTF-8",
     {"มกราคม", "กุมภาพันธ์", "มีนาคม", "เมษายน", "พฤษภาคม", "มิถุนายน", "กรกฎาคม", "สิงหาคม", "กันยายน",
      "ตุลาคม", "พฤศจิกายน", "ธันวาคม"},
     "."},
    // A locale that is not installed answers as "C" does.
    {"xx_NOWHERE.UTF-8",
     {"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"},
     "."},
};

class SystemServicesByLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemServicesByLocale, MonthNamesAreFullStandaloneUtf8) {
    const LocaleEnvironment env(GetParam().locale);
    const auto services = make_system_services();
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(services->month_name(m), GetParam().months[m - 1]) << "month " << m;
}

TEST_P(SystemServicesByLocale, DecimalSeparatorFollowsTheLocale) {
    const LocaleEnvironment env(GetParam().locale);
    EXPECT_EQ(make_system_services()->decimal_separator(), GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(Locales, SystemServicesByLocale, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.locale;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(SystemServices, ReadsTheEnvironmentAtEachQuestion) {
    const auto services = make_system_services();
    {
        const LocaleEnvironment env("C");
        EXPECT_EQ(services->month_name(1), "January");
    }
    {
        const LocaleEnvironment env("ru_RU.UTF-8");
        EXPECT_EQ(services->month_name(1), "Январь");
    }
}

TEST(SystemServices, EachQuestionFollowsItsOwnCategory) {
    const LocaleEnvironment env("LC_TIME", "ru_RU.UTF-8", "LC_NUMERIC", "C");
    const auto services = make_system_services();
    EXPECT_EQ(services->month_name(2), "Февраль");
    EXPECT_EQ(services->decimal_separator(), ".");
}

TEST(SystemServices, LangAppliesWhenNoCategoryIsSet) {
    const LocaleEnvironment env("LANG", "ru_RU.UTF-8");
    const auto services = make_system_services();
    EXPECT_EQ(services->month_name(12), "Декабрь");
    EXPECT_EQ(services->decimal_separator(), ",");
}

TEST(SystemServices, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    {
        const LocaleEnvironment env("ru_RU.UTF-8");
        const auto services = make_system_services();
        services->month_name(3);
        services->decimal_separator();
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST(SystemServices, MonthOutsideTheYearHasNoName) {
    const auto services = make_system_services();
    for (int m : {-1, 0, 13, 1000})
        EXPECT_EQ(services->month_name(m), "") << m;
}

TEST(SystemServices, CurrentMonthIsTheLocalClocksMonth) {
    const auto services = make_system_services();
    const int month = services->current_month();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A month boundary between the two readings is the only way these differ.
    EXPECT_TRUE(month == local.tm_mon + 1 || month % 12 + 1 == local.tm_mon + 1) << month;
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
}

// Sets TZ for one test and restores it afterwards.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_saved = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> m_saved;
};

// The month is the local date's Gregorian month, across the turn of the year
// and in locales whose people also keep another calendar (25 March 2025 is
// 5 Farvardin, the Persian year's first month; 23 September 2025 is 1 Tishrei).
TEST(SystemServices, TheMonthIsTheLocalDatesGregorianMonth) {
    const struct {
        const char* zone;
        const char* locale;
        std::time_t when;
        int month;
    } cases[] = {
        {"UTC", "fa_IR.UTF-8", 1767225599, 12},              // 2025-12-31 23:59:59 UTC
        {"Asia/Tehran", "fa_IR.UTF-8", 1767225599, 1},       // 2026-01-01 03:29:59 there
        {"UTC", "fa_IR.UTF-8", 1767225600, 1},               // 2026-01-01 00:00:00 UTC
        {"America/New_York", "he_IL.UTF-8", 1767225600, 12}, // 2025-12-31 19:00 there
        {"Asia/Tehran", "fa_IR.UTF-8", 1742904000, 3},       // 2025-03-25 15:30 there
        {"Asia/Jerusalem", "he_IL.UTF-8", 1758628800, 9},    // 2025-09-23 15:00 there
        {"Asia/Riyadh", "ar_SA.UTF-8", 1742904000, 3},
        {"Asia/Bangkok", "th_TH.UTF-8", 1767225599, 1},
    };
    for (const auto& c : cases) {
        const TimeZone zone(c.zone);
        const LocaleEnvironment env(c.locale);
        EXPECT_EQ(local_month(c.when), c.month) << c.zone << " " << c.locale << " " << c.when;
    }
}

} // namespace
