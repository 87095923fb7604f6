#pragma once

#include "devserver/DevServer.h"
#include "devserver/state/BackendState.h"

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace devserver {

// The backend's badge catalogue and per-user unlock records. A view or status change updates the
// user's record of the badge (creating it when the badge had none); an activation creates an
// ACTIVATED record once (400 afterwards). The unlock records live in the backend state.
class BadgeRoutes {
public:
    BadgeRoutes(DevServer& server, std::string basePath,
                std::shared_ptr<BackendState> state = BackendState::InMemory());
    BadgeRoutes(const BadgeRoutes&) = delete;
    BadgeRoutes& operator=(const BadgeRoutes&) = delete;

    // The catalogue every user gets (a JSON array of badge records)...
    void SetCatalogue(nlohmann::json catalogue);
    // ...unless the user has one of their own (their company's).
    void SetCatalogue(const std::string& userId, nlohmann::json catalogue);
    // The user's unlock records (a JSON array).
    void SetUnlocks(const std::string& userId, nlohmann::json unlocks);
    nlohmann::json Unlocks(const std::string& userId) const;

private:
    Response Change(const Request& request, const char* member);
    // The user's record of the badge, made when missing.
    static nlohmann::json& RecordOf(nlohmann::json& unlocks, const std::string& userId, long long badgeId);

    DevServer& _server;
    std::string _base;
    std::shared_ptr<BackendState> _state;
    mutable std::mutex _mutex; // the catalogues
    nlohmann::json _catalogue = nlohmann::json::array();
    std::map<std::string, nlohmann::json> _catalogues;
};

} // namespace devserver
