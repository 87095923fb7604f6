/*
 * Turns dates into day counts and back by whole 400-year cycles, with years that begin in March so
 * that the leap day falls last. Day 0 is 0001-01-01, and the two conversions undo each other for
 * real dates. Neither conversion checks its input; ValidParts does.
 */
#include "platform/culture/Calendar.h"

namespace platform {

bool Calendar::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Calendar::DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, which ValidParts tests before it calls here.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Howard Hinnant's algorithm, shifted to year 1.
int64_t Calendar::DaysFromCivil(int year, int month, int day)
{
    const auto m = static_cast<unsigned>(month);
    const auto d = static_cast<unsigned>(day);
    int64_t y = year;
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0001-01-01 has y 0 and doy 306, and 306 - 719468 + 719162 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162; // 719162: 0001-01-01 to 1970-01-01
}

Calendar::Date Calendar::CivilFromDays(int64_t days)
{
    int64_t z = days - 719162 + 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    auto doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    Date date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March, so 10 and 11 are January and February and belong to the next calendar
    // year.
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(y + (date.month <= 2));
    return date;
}

bool Calendar::ValidParts(int year, int month, int day, int hour, int minute, int second)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 59;
}

} // namespace platform
