/*
 * Answers the badge requests of the development server with JSON held in two places. The
 * catalogues are members guarded by the mutex; the unlock records live as one JSON text per user
 * in the backend state, so each change reads the user's whole list, edits a copy and puts it back.
 * Those three steps run inside one Batch call of the state. The handlers capture this object, so
 * it has to live as long as the server may call them.
 */
#include "devserver/BadgeRoutes.h"

namespace devserver {

namespace {

Response BadRequest(const std::string& message)
{
    return Response::Json(nlohmann::json{{"message", message}}.dump(), 400);
}

// The whole text has to be a number: "12" gives 12, while "12abc" stops after two of five
// characters and is refused. Empty or overflowing text throws inside stoll and ends up as false.
// After a false result the value of out means nothing.
bool ParseNumber(const std::string& text, long long& out)
{
    try {
        size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

} // namespace

BadgeRoutes::BadgeRoutes(DevServer& server, std::string basePath, std::shared_ptr<BackendState> state)
    : _server(server), _base(std::move(basePath)), _state(std::move(state))
{
    // The base path is joined as it stands, so it has to end with a slash: "/api/" gives
    // "/api/v3/Badges/User".
    _server.Route("GET", _base + "v3/Badges/User", [this](const Request& request) {
        const auto user = request.Param("userExtId");
        if (user.empty())
            return BadRequest("userExtId is missing");
        std::lock_guard lock(_mutex);
        auto own = _catalogues.find(user);
        return Response::Json((own == _catalogues.end() ? _catalogue : own->second).dump());
    });
    _server.Route("GET", _base + "v3/BadgeUnlocks", [this](const Request& request) {
        return Response::Json(Unlocks(request.Param("userId")).dump());
    });
    _server.Route("PUT", _base + "v3/BadgeUnlocks/ViewStatus",
                  [this](const Request& request) { return Change(request, "BadgeView"); });
    _server.Route("PUT", _base + "v3/BadgeUnlocks/Status",
                  [this](const Request& request) { return Change(request, "BadgeStatus"); });
    _server.Route("POST", _base + "v3/BadgeUnlocks/AddNewActionBadgeUnlock", [this](const Request& request) {
        long long badgeId = 0;
        auto user = request.Param("extUserId");
        if (user.empty() || !ParseNumber(request.Param("badgeId"), badgeId))
            return BadRequest("extUserId and badgeId are required");
        bool activated = false;
        // The check for an existing record and the write share one Batch. Returning early leaves
        // the list unwritten and activated false, which becomes the 400 below. A record counts by
        // being there, whatever its status.
        _state->Batch([&] {
            auto list = Unlocks(user);
            for (const auto& record : list)
                if (record.value("BadgeId", 0LL) == badgeId)
                    return;
            RecordOf(list, user, badgeId)["BadgeStatus"] = 0;
            SetUnlocks(user, std::move(list));
            activated = true;
        });
        if (!activated)
            return BadRequest("The badge is already activated");
        return Response::Text("Success");
    });
}

nlohmann::json& BadgeRoutes::RecordOf(nlohmann::json& list, const std::string& userId, long long badgeId)
{
    if (!list.is_array())
        list = nlohmann::json::array();
    // The reference returned points into the caller's list, so it must be used before the list
    // grows or is moved away. A new record starts with status -1 and view 0, and the caller then
    // sets the member it came for.
    for (auto& record : list)
        if (record.value("BadgeId", 0LL) == badgeId)
            return record;
    list.push_back({{"CreatedAt", "2026-01-01T00:00:00Z"},
                    {"UpdatedAt", ""},
                    {"BadgeId", badgeId},
                    {"UserId", userId},
                    {"ZarvoModuleId", 0},
                    {"BadgeView", 0},
                    {"BadgeStatus", -1},
                    {"GameId", 0},
                    {"UnlockTier", 0}});
    return list.back();
}

Response BadgeRoutes::Change(const Request& request, const char* member)
{
    long long badgeId = 0;
    long long value = 0;
    auto user = request.Param("extUserId");
    if (user.empty() || !ParseNumber(request.Param("badgeId"), badgeId) ||
        !ParseNumber(request.Param("newStatus"), value))
        return BadRequest("extUserId, badgeId and newStatus are required");
    _state->Batch([&] {
        auto list = Unlocks(user);
        RecordOf(list, user, badgeId)[member] = value;
        SetUnlocks(user, std::move(list));
    });
    return Response::Text("Success");
}

void BadgeRoutes::SetCatalogue(nlohmann::json catalogue)
{
    std::lock_guard lock(_mutex);
    _catalogue = std::move(catalogue);
}

void BadgeRoutes::SetCatalogue(const std::string& userId, nlohmann::json catalogue)
{
    std::lock_guard lock(_mutex);
    _catalogues[userId] = std::move(catalogue);
}

void BadgeRoutes::SetUnlocks(const std::string& userId, nlohmann::json unlocks)
{
    _state->Put(BackendState::Document::BadgeUnlocks, userId, 0, unlocks.dump());
}

nlohmann::json BadgeRoutes::Unlocks(const std::string& userId) const
{
    // A user without a stored document gets an empty array, so callers can loop or append without
    // a check.
    auto text = _state->Get(BackendState::Document::BadgeUnlocks, userId);
    return text ? nlohmann::json::parse(*text) : nlohmann::json::array();
}

} // namespace devserver
