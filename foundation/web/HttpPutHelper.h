#pragma once

#include "engine/rx/Rx.h"
#include "platform/http/Transfer.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A PUT over the lower-level HTTP client.
class HttpPutHelper {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // Sent when subscribed. Any HTTP status delivers the body text; a transport failure delivers a
    // WebError; time-outs and other ends deliver an error with their message. Disposing first
    // releases the request and delivers nothing.
    static engine::rx::Observable<std::string> Put(std::string url, std::optional<platform::http::Bytes> body,
                                                   Headers headers);
};
