#pragma once

#include "devserver/DevServer.h"
#include "devserver/ServerTypes.h"
#include "devserver/state/BackendState.h"

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

// The backend's package-interest and guideline view-state routes, per user. A package interest
// is created once and updated afterwards; a guideline's view state likewise. Both live in the
// backend state.
class SubscriptionRoutes {
public:
    SubscriptionRoutes(DevServer& server, std::string basePath,
                       std::shared_ptr<BackendState> state = BackendState::InMemory());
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
    std::shared_ptr<BackendState> _state;
    mutable std::mutex _mutex; // the view states received
    std::vector<std::pair<std::string, nlohmann::json>> _viewStates;
};

} // namespace devserver
