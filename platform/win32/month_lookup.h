#pragma once
// Where the Windows window finds a month's name. The strip is the Gregorian
// year, so the name is the Gregorian calendar's, asked for by name: a
// locale's own month names (LOCALE_SMONTHNAME1..12) belong to the locale's
// own calendar, which for fa-IR is the Persian one and for ar-SA the Hijri
// one, whose months start and end at other days. Plain C++ behind a small
// interface, so that the rule can be tested on any machine.

#include <string>

namespace win32 {

// Windows' calendar identifiers (CALID) that the rule tells apart.
enum CalendarId : unsigned {
    kCalendarGregorian = 1,             // CAL_GREGORIAN
    kCalendarGregorianUs = 2,           // CAL_GREGORIAN_US
    kCalendarJapanese = 3,              // CAL_JAPAN: the emperors' eras, the Gregorian months
    kCalendarTaiwan = 4,                // CAL_TAIWAN
    kCalendarKorea = 5,                 // CAL_KOREA
    kCalendarHijri = 6,                 // CAL_HIJRI
    kCalendarThai = 7,                  // CAL_THAI: the Buddhist era, the Gregorian months
    kCalendarHebrew = 8,                // CAL_HEBREW
    kCalendarGregorianMeFrench = 9,     // CAL_GREGORIAN_ME_FRENCH
    kCalendarGregorianArabic = 10,      // CAL_GREGORIAN_ARABIC
    kCalendarGregorianXlitEnglish = 11, // CAL_GREGORIAN_XLIT_ENGLISH
    kCalendarGregorianXlitFrench = 12,  // CAL_GREGORIAN_XLIT_FRENCH
    kCalendarPersian = 22,              // CAL_PERSIAN
    kCalendarUmAlQura = 23,             // CAL_UMALQURA
};

// What the rule asks Windows, about the user's locale. Each name is UTF-8,
// empty when Windows has none.
class CalendarQuestions {
  public:
    virtual ~CalendarQuestions() = default;
    // GetCalendarInfoEx(CAL_GREGORIAN, CAL_SMONTHNAME1 + month - 1).
    virtual std::string gregorian_month_name(int month) = 0;
    // GetLocaleInfoEx(LOCALE_SMONTHNAME1 + month - 1): a month of the locale's own calendar.
    virtual std::string locale_month_name(int month) = 0;
    // GetLocaleInfoEx(LOCALE_ICALENDARTYPE): the locale's own calendar; 0 when unknown.
    virtual unsigned locale_calendar() = 0;
};

// Whether the months of `calendar` are the Gregorian ones, whatever it calls
// its years (the Japanese eras and the Thai Buddhist era count the same
// months as the Gregorian calendar).
bool has_gregorian_months(unsigned calendar);

// The name of Gregorian month 1..12 in the user's language, as Windows gives
// it (before the shared display rule): the Gregorian calendar's own; where
// Windows gives none, the locale's month name if the locale's calendar has
// the Gregorian months; else empty, for which the English name is shown.
// Empty, with nothing asked, for any other month number.
std::string gregorian_month_name(int month, CalendarQuestions& windows);

} // namespace win32
