/*
 * Writes and reads the constant duration text by way of a sign, whole days and the parts of one
 * day. ToString splits the tick count by division; Parse rebuilds it from the parts and also takes
 * looser spellings, such as single-digit hours.
 */
#include "helpernet/json/TimeSpan.h"

#include <cstdio>
#include <limits>

namespace ZarvoHelper::Net {

std::string TimeSpan::ToString() const
{
    // Negating in unsigned arithmetic keeps the lowest int64_t value defined, as its magnitude
    // does not fit in int64_t.
    uint64_t t = _ticks < 0 ? uint64_t(0) - static_cast<uint64_t>(_ticks) : static_cast<uint64_t>(_ticks);
    // For example, 937845000000 ticks give 1 day, then 02, 03, 04 and a fraction of 5000000:
    // "1.02:03:04.5000000".
    uint64_t days = t / kTicksPerDay;
    uint64_t rest = t % kTicksPerDay;
    unsigned hours = unsigned(rest / (3600 * kTicksPerSecond));
    unsigned minutes = unsigned(rest / (60 * kTicksPerSecond) % 60);
    unsigned seconds = unsigned(rest / kTicksPerSecond % 60);
    unsigned fraction = unsigned(rest % kTicksPerSecond);
    char buf[64];
    std::string out = _ticks < 0 ? "-" : "";
    if (days > 0) {
        std::snprintf(buf, sizeof buf, "%llu.", static_cast<unsigned long long>(days));
        out += buf;
    }
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", hours, minutes, seconds);
    out += buf;
    if (fraction > 0) {
        std::snprintf(buf, sizeof buf, ".%07u", fraction);
        out += buf;
    }
    return out;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    size_t i = 0;
    // Reads up to maxDigits digits at i and moves i past them; fails when there are none. Digits
    // beyond the limit stay for the next check to refuse.
    auto number = [&](int maxDigits, uint64_t& out) {
        size_t start = i;
        out = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && int(i - start) < maxDigits)
            out = out * 10 + uint64_t(text[i++] - '0');
        return i > start;
    };
    uint64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (!number(8, first))
        return std::nullopt;
    // The first number is days only when a point follows: "7.01:00:00" has 7 days, "07:01:00" has
    // 7 hours.
    if (i < text.size() && text[i] == '.') {
        days = first;
        ++i;
        if (!number(2, hours))
            return std::nullopt;
    } else {
        hours = first;
    }
    if (i >= text.size() || text[i++] != ':' || !number(2, minutes))
        return std::nullopt;
    if (i >= text.size() || text[i++] != ':' || !number(2, seconds))
        return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        ++i;
        size_t start = i;
        if (!number(7, fraction))
            return std::nullopt;
        // Scales a short fraction to ticks: ".5" reads as 5 with one digit, and six
        // multiplications make it 5000000.
        for (size_t d = i - start; d < 7; ++d)
            fraction *= 10;
    }
    if (i != text.size() || hours > 23 || minutes > 59 || seconds > 59 || days > 10'675'199)
        return std::nullopt;
    int64_t ticks = int64_t(days) * kTicksPerDay + int64_t(hours * 3600 + minutes * 60 + seconds) * kTicksPerSecond +
                    int64_t(fraction);
    return TimeSpan(negative ? -ticks : ticks);
}

} // namespace ZarvoHelper::Net
