#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace model {

// The texts that go into backend URLs, shared by the models' records and the backend client.
class UrlText {
public:
    // The URL escaping of user ids: UTF-8 bytes; a space becomes "+"; control bytes, bytes above
    // 126 and & ; : < > = ? / \ ! # % + $ , { } | ^ [ ] @ " ' ` become "%xx" in lower-case hex.
    static std::string EscapeUserId(std::string_view id);
    // An id escaped already: what escaping produced ("%xx", "+") stays, anything that could still
    // end a path segment or a query value is escaped. Identical for escaped ids.
    static std::string EscapeEscaped(std::string_view escapedId);
    // The device's offset from UTC as "[-]HH:MM:SS".
    static std::string TimeOffsetText(int64_t offsetSeconds);
};

} // namespace model
