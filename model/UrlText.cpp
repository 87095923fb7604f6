/*
 * Builds URL-ready texts: ids escaped byte by byte in AppendEscaped, and a UTC offset as signed
 * hours, minutes and seconds.
 */
#include "model/UrlText.h"

#include <cstdio>

namespace model {

namespace {

constexpr std::string_view kEscaped = "&;:<>=?/\\!#%+$,{}|^[]@\"'`";

void AppendEscaped(std::string& out, std::string_view text, bool keepEscapes)
{
    for (char ch : text) {
        // Unsigned, so that UTF-8 bytes above 127 are not negative in the range test and print as
        // two hex digits, which buf has room for.
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (keepEscapes && (c == '%' || c == '+')) {
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126 || kEscaped.find(static_cast<char>(c)) != std::string_view::npos) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
}

} // namespace

std::string UrlText::EscapeUserId(std::string_view id)
{
    std::string out;
    AppendEscaped(out, id, false);
    return out;
}

// Keeping "%" and "+" avoids double escaping: "a+b%2fc" stays as it is, where EscapeUserId would
// give "a%2bb%252fc".
std::string UrlText::EscapeEscaped(std::string_view escapedId)
{
    std::string out;
    AppendEscaped(out, escapedId, true);
    return out;
}

std::string UrlText::TimeOffsetText(int64_t offsetSeconds)
{
    const bool negative = offsetSeconds < 0;
    // Adding 1 before negating keeps the lowest int64_t from overflowing. An offset of -19800
    // gives 19800, printed as "-05:30:00".
    uint64_t s =
        negative ? static_cast<uint64_t>(-(offsetSeconds + 1)) + 1 : static_cast<uint64_t>(offsetSeconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02llu:%02llu:%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(s / 3600), static_cast<unsigned long long>(s / 60 % 60),
                  static_cast<unsigned long long>(s % 60));
    return buf;
}

} // namespace model
