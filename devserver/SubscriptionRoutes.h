#pragma once

#include "devserver/DevServer.h"
#include "devserver/ServerTypes.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

// The backend's package-interest and guideline view-state routes, per user. A package interest
// is created once and updated afterwards; a guideline's view state likewise.
class SubscriptionRoutes {
public:
    SubscriptionRoutes(DevServer& server, std::string basePath);
    SubscriptionRoutes(const SubscriptionRoutes&) = delete;
    SubscriptionRoutes& operator=(const SubscriptionRoutes&) = delete;

    // Package id to interest, as the backend holds them.
    std::map<std::string, bool> Packages(const std::string& userId) const;
    // Every view state received, in arrival order, with "created" or "updated".
    std::vector<std::pair<std::string, nlohmann::json>> ViewStates() const;
    // A status as another device of the trainee would have left it.
    void SetGuidelineStatus(const std::string& userId, long long moduleId, const std::string& guidelineId,
                            bool isView);

private:
    Response Subscribe(const Request& request, bool create);
    Response ViewState(const Request& request, bool create);
    static nlohmann::json Record(const std::string& packageId, bool interested);

    std::string _base;
    mutable std::mutex _mutex;
    std::map<std::string, std::map<std::string, bool>> _packages;
    std::map<std::string, nlohmann::json> _statuses; // "{user}/{guideline}" -> state
    std::vector<std::pair<std::string, nlohmann::json>> _viewStates;
};

} // namespace devserver
