#pragma once

#include "devserver/DevServer.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace devserver {

// The backend's badge catalogue and per-user unlock records. A view or status change updates the
// user's record of the badge (creating it when the badge had none); an activation creates an
// ACTIVATED record once (400 afterwards).
class BadgeRoutes {
public:
    BadgeRoutes(DevServer& server, std::string basePath);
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
    nlohmann::json& RecordOf(const std::string& userId, long long badgeId);

    DevServer& _server;
    std::string _base;
    mutable std::mutex _mutex;
    nlohmann::json _catalogue = nlohmann::json::array();
    std::map<std::string, nlohmann::json> _catalogues;
    std::map<std::string, nlohmann::json> _unlocks;
};

} // namespace devserver
