#pragma once

#include "foundation/DateTimeFormatStrings.h"
#include "platform/culture/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class TimeAgoLanguage : uint8_t { ENGLISH = 0, VIETNAMESE = 1 };

class DateTimeHelper {
public:
    // Relative to now: UTC now for a UTC time, local now otherwise (from the engine's clock).
    static std::string TimeAgo(const platform::DateTime& dateTime,
                               TimeAgoLanguage language = TimeAgoLanguage::ENGLISH);
    static std::string TimeAgo(const platform::DateTime& dateTime, const platform::DateTime& relativeTo,
                               TimeAgoLanguage language = TimeAgoLanguage::ENGLISH);
    // Same, with the zone offset used when the two times are of different kinds given.
    // Throws std::invalid_argument for a time more than a second after the reference (within a day).
    static std::string TimeAgo(const platform::DateTime& dateTime, const platform::DateTime& relativeTo,
                               TimeAgoLanguage language, int64_t utcOffsetSeconds);

    // "vi" for VIETNAMESE, "en-GB" for ENGLISH.
    static std::string GetCultureInfo(TimeAgoLanguage language);
    // Vietnamese texts when the culture's language is "vi", else English.
    static const DateTimeFormatStrings& GetFormatString(std::string_view cultureName);
};
