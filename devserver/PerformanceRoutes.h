#pragma once

#include "devserver/DevServer.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

// The backend's per-user statistics and play activity. Posted activity records are kept per user;
// the answer's played count is the number of records received so far.
class PerformanceRoutes {
public:
    PerformanceRoutes(DevServer& server, std::string basePath);
    PerformanceRoutes(const PerformanceRoutes&) = delete;
    PerformanceRoutes& operator=(const PerformanceRoutes&) = delete;

    // The statistics answer of a user (its "Overall" member is the overall-score answer).
    void SetPerformance(const std::string& userId, nlohmann::json performance);
    // Every activity record posted for the user, in arrival order.
    std::vector<nlohmann::json> ActivityRecords(const std::string& userId) const;

private:
    struct User {
        nlohmann::json performance = nlohmann::json::object();
        std::vector<nlohmann::json> records;
    };
    Response PostActivity(const Request& request);

    DevServer& _server;
    std::string _base;
    mutable std::mutex _mutex;
    std::map<std::string, User> _users;
};

} // namespace devserver
