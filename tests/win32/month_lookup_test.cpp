// The Windows window names the Gregorian calendar's months, whatever calendar
// the user's locale keeps, with Windows' answers stubbed.

#include "platform/win32/month_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win32;

// Windows as a locale sets it up: its Gregorian calendar's names (empty where
// the calendar call fails), its own calendar and that calendar's names.
class StubWindows : public CalendarQuestions {
  public:
    std::vector<std::string> gregorian;
    std::vector<std::string> own;
    unsigned calendar = kCalendarGregorian;
    std::vector<std::string> asked;

    std::string gregorian_month_name(int month) override {
        asked.push_back("gregorian " + std::to_string(month));
        return gregorian.empty() ? std::string() : gregorian[std::size_t(month - 1)];
    }
    std::string locale_month_name(int month) override {
        asked.push_back("locale " + std::to_string(month));
        return own[std::size_t(month - 1)];
    }
    unsigned locale_calendar() override {
        asked.push_back("calendar");
        return calendar;
    }
};

const std::vector<std::string> kPersianGregorian = {"ژانویه",  "فوریه", "مارس",   "آوریل",
                                                    "مه",      "ژوئن",  "ژوئیه",  "اوت",
                                                    "سپتامبر", "اکتبر", "نوامبر", "دسامبر"};
// The Persian solar calendar's months, from Farvardin: another year's months.
const std::vector<std::string> kPersianSolar = {"فروردین", "اردیبهشت", "خرداد", "تیر",
                                                "مرداد",   "شهریور",   "مهر",   "آبان",
                                                "آذر",     "دی",       "بهمن",  "اسفند"};
const std::vector<std::string> kThai = {"มกราคม",  "กุมภาพันธ์", "มีนาคม",    "เมษายน",
                                        "พฤษภาคม", "มิถุนายน",  "กรกฎาคม",  "สิงหาคม",
                                        "กันยายน",  "ตุลาคม",   "พฤศจิกายน", "ธันวาคม"};
const std::vector<std::string> kHijri = {"محرم",         "صفر",          "ربيع الأول", "ربيع الآخر",
                                         "جمادى الأولى", "جمادى الآخرة", "رجب",        "شعبان",
                                         "رمضان",        "شوال",         "ذو القعدة",  "ذو الحجة"};

TEST(GregorianMonthName, TheGregorianCalendarsNameWinsOverTheLocalesOwnCalendar) {
    StubWindows windows;
    windows.gregorian = kPersianGregorian;
    windows.own = kPersianSolar;
    windows.calendar = kCalendarPersian;
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(gregorian_month_name(m, windows), kPersianGregorian[std::size_t(m - 1)]) << m;
    // The locale's own names are never read when the calendar answers.
    for (const std::string& question : windows.asked)
        EXPECT_TRUE(question.starts_with("gregorian ")) << question;
}

// Where the calendar call gives nothing, the locale's names stand in only
// when they name the same months.
TEST(GregorianMonthName, WithoutTheCalendarsNamesTheLocalesServeOnlyForGregorianMonths) {
    const struct {
        const char* what;
        unsigned calendar;
        const std::vector<std::string>& own;
        bool used;
    } cases[] = {
        {"Gregorian", kCalendarGregorian, kPersianGregorian, true},
        {"Gregorian, US English", kCalendarGregorianUs, kPersianGregorian, true},
        {"Gregorian, Arabic", kCalendarGregorianArabic, kPersianGregorian, true},
        {"Thai Buddhist era", kCalendarThai, kThai, true},
        {"Japanese eras", kCalendarJapanese, kThai, true},
        {"Persian", kCalendarPersian, kPersianSolar, false},
        {"Hijri", kCalendarHijri, kHijri, false},
        {"Umm al-Qura", kCalendarUmAlQura, kHijri, false},
        {"Hebrew", kCalendarHebrew, kHijri, false},
        {"unknown (the question failed)", 0, kThai, false},
    };
    for (const auto& c : cases) {
        StubWindows windows;
        windows.own = c.own;
        windows.calendar = c.calendar;
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(gregorian_month_name(m, windows), c.used ? c.own[std::size_t(m - 1)] : "")
                << c.what << ", month " << m;
    }
}

TEST(GregorianMonthName, AMonthOutsideTheYearHasNoNameAndAsksNothing) {
    StubWindows windows;
    windows.gregorian = kPersianGregorian;
    for (int m : {-1, 0, 13})
        EXPECT_EQ(gregorian_month_name(m, windows), "") << m;
    EXPECT_TRUE(windows.asked.empty());
}

} // namespace
