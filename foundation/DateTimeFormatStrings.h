#pragma once

#include <string>

// The relative-time texts of one language; each holds {0} for the count.
struct DateTimeFormatStrings {
    std::string SecondAgo, SecondsAgo, MinuteAgo, MinutesAgo, HourAgo, HoursAgo, DayAgo, DaysAgo, MonthAgo,
        MonthsAgo, YearAgo, YearsAgo;
};
