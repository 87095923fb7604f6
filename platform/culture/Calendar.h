#pragma once

#include <cstdint>

namespace platform {

// The proleptic Gregorian calendar as days since 0001-01-01, for the date types that count ticks
// from there.
class Calendar {
public:
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static int64_t DaysFromCivil(int year, int month, int day);
    struct Date {
        int year{1};
        int month{1};
        int day{1};
    };
    static Date CivilFromDays(int64_t days);
    // A real date of years 1 to 9999 and a real time of day.
    static bool ValidParts(int year, int month, int day, int hour, int minute, int second);
};

} // namespace platform
