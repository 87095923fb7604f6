#pragma once

#include "devserver/DevServer.h"
#include "devserver/state/BackendState.h"

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

// The backend's per-user statistics and play activity. Posted activity records are kept per user;
// the answer's played count is the number of records received so far. The records live in the
// backend state.
class PerformanceRoutes {
public:
    PerformanceRoutes(DevServer& server, std::string basePath,
                      std::shared_ptr<BackendState> state = BackendState::InMemory());
    PerformanceRoutes(const PerformanceRoutes&) = delete;
    PerformanceRoutes& operator=(const PerformanceRoutes&) = delete;

    // The statistics answer of a user (its "Overall" member is the overall-score answer).
    void SetPerformance(const std::string& userId, nlohmann::json performance);
    // Every activity record posted for the user, in arrival order.
    std::vector<nlohmann::json> ActivityRecords(const std::string& userId) const;

private:
    Response PostActivity(const Request& request);

    DevServer& _server;
    std::string _base;
    std::shared_ptr<BackendState> _state;
    mutable std::mutex _mutex; // the statistics answers
    std::map<std::string, nlohmann::json> _performance;
};

} // namespace devserver
