#include "platform/win32/month_lookup.h"

namespace win32 {

bool has_gregorian_months(unsigned calendar) {
    switch (calendar) {
    case kCalendarGregorian:
    case kCalendarGregorianUs:
    case kCalendarJapanese:
    case kCalendarTaiwan:
    case kCalendarKorea:
    case kCalendarThai:
    case kCalendarGregorianMeFrench:
    case kCalendarGregorianArabic:
    case kCalendarGregorianXlitEnglish:
    case kCalendarGregorianXlitFrench:
        return true;
    default:
        return false;
    }
}

std::string gregorian_month_name(int month, CalendarQuestions& windows) {
    if (month < 1 || month > 12) return {};
    std::string name = windows.gregorian_month_name(month);
    if (!name.empty()) return name;
    // The locale's own names are those of its own calendar: only where that
    // counts the Gregorian months are they the names of this month.
    if (has_gregorian_months(windows.locale_calendar())) return windows.locale_month_name(month);
    return {};
}

} // namespace win32
