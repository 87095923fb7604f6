#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

// One request as it arrived, for handlers and for the request log that tests read.
struct Request {
    std::string method;
    std::string path;   // as sent, still percent-encoded
    std::string query;  // as sent, without the "?"
    std::string target; // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body{};
    std::multimap<std::string, std::string> params; // the decoded query
    // In the server's log: whether an answer was made, and what the handler said about the
    // request (see Response::logNote).
    bool answered{false};
    std::string logNote{};

    // Case-insensitive.
    std::optional<std::string> Header(std::string_view name) const;
    std::string Param(const std::string& name) const;
};

struct Response {
    // 0 lets the server choose: 200, or 206 when the client asked for a range of a blob.
    int status{200};
    std::string body{};
    std::string contentType{"text/plain"};
    std::vector<std::pair<std::string, std::string>> headers;
    // Not sent: a line for the request log, about what the handler did beyond its answer.
    std::string logNote{};

    static Response Text(std::string body, int status = 200);
    static Response Json(std::string body, int status = 200);
    static Response Bytes(std::string body, std::string contentType, int status = 200);
};

using Handler = std::function<Response(const Request&)>;

// What the server does instead of, or on top of, a route's answer.
struct Fault {
    std::optional<int> status{}; // answer this status with the body below instead of the route
    std::string body{};
    std::string contentType{"application/json"};
    double delaySeconds{0};                  // wait before answering
    bool neverAnswer{false};                 // hold the request until the server stops
    std::optional<size_t> dropAfterBytes{};  // close the connection after this many body bytes
    std::optional<size_t> stallAfterBytes{}; // send this many, then hold the connection until the stop
    bool ignoreRange{false};                 // answer a ranged request of a blob with the whole file (200)
    int times{-1};                           // how many requests it applies to; -1 for all
};

} // namespace devserver
