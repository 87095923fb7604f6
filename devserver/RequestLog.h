#pragma once

#include "devserver/ServerTypes.h"

#include <string>
#include <string_view>

namespace devserver {

// The lines of `--request-log`: one JSON object a request, as it was received, with what carries
// a credential left out.
class RequestLog {
public:
    static constexpr std::string_view kLeftOut = "(left out)";

    // {"method", "path", "query", "headers", "body"} and, when the handler left one, "note"; the
    // Authorization value is left out.
    static std::string Line(const Request& request);
    // A JSON body with the values of its credential members ("client_secret", "code",
    // "code_verifier", "refresh_token", "access_token", "password", at any depth) replaced by
    // "(left out)" and every other byte as it came; a body that is not JSON is returned unchanged.
    static std::string RedactedBody(std::string_view body);
};

} // namespace devserver
