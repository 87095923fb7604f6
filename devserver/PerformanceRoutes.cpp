/*
 * Serves three per-user routes for play activity and statistics. Posted activity records are
 * checked, appended to the backend state and counted there, and that count shapes the reply to the
 * same post. The two GET routes read the in-memory answers given to SetPerformance, under _mutex,
 * so posting activity does not change what they send. The route handlers capture this, so the
 * object must live as long as the server can call them.
 */
#include "devserver/PerformanceRoutes.h"

#include <regex>

namespace devserver {

namespace {

Response BadRequest(const std::string& message)
{
    return Response::Json(nlohmann::json{{"message", message}}.dump(), 400);
}

} // namespace

PerformanceRoutes::PerformanceRoutes(DevServer& server, std::string basePath,
                                     std::shared_ptr<BackendState> state)
    : _server(server), _base(std::move(basePath)), _state(std::move(state))
{
    _server.Route("POST", _base + "v3/Performances/Activity",
                  [this](const Request& request) { return PostActivity(request); });
    _server.Route("GET", _base + "v4/Performances/UserPerformances", [this](const Request& request) {
        std::lock_guard lock(_mutex);
        auto it = _performance.find(request.Param("userId"));
        return Response::Json(it == _performance.end() ? "{}" : it->second.dump());
    });
    _server.Route("GET", _base + "v3/Performances/OverallScore", [this](const Request& request) {
        std::lock_guard lock(_mutex);
        auto it = _performance.find(request.Param("userId"));
        // On an object without the key, operator[] would add a null member, and on a number or
        // text it would throw, so both cases are answered "{}" before it is used.
        if (it == _performance.end() || !it->second.is_object() || !it->second.contains("Overall"))
            return Response::Json("{}");
        return Response::Json(it->second["Overall"].dump());
    });
}

Response PerformanceRoutes::PostActivity(const Request& request)
{
    // The whole parameter has to match: "-03:00:00" passes, while "3:00" and "+03:00:00" are
    // answered 400.
    static const std::regex offset{R"(-?\d{2}:\d{2}:\d{2})"};
    auto user = request.Param("userId");
    if (user.empty())
        return BadRequest("userId is missing");
    if (!std::regex_match(request.Param("timeoffset"), offset))
        return BadRequest("timeoffset is not [-]HH:MM:SS");
    auto records = nlohmann::json::parse(request.body, nullptr, false);
    if (!records.is_array())
        return BadRequest("The activity is not a JSON array");
    // The whole array is checked before the batch, so one bad record turns the post away with
    // nothing stored.
    for (const auto& record : records)
        if (!record.is_object() || !record.contains("DatePlayed") || !record.contains("TimePlayed"))
            return BadRequest("An activity record needs DatePlayed and TimePlayed");
    size_t kept = 0;
    // The count follows the appends in the same batch: a user holding 3 records who posts 2 more
    // is told 5. An empty array appends nothing and reports the earlier count.
    _state->Batch([&] {
        for (const auto& record : records)
            _state->Append(BackendState::List::Activity, user, 0, record.dump());
        kept = _state->Items(BackendState::List::Activity, user).size();
    });
    nlohmann::json week = nlohmann::json::array();
    for (int day = 0; day < 7; ++day)
        week.push_back({{"Day", day}, {"Status", kept == 0 ? 0 : 1}});
    int played = static_cast<int>(kept);
    return Response::Json(nlohmann::json{
        {"WeekActivities", week},
        {"CurrentStreak", played > 0 ? 1 : 0},
        {"BestStreak", played > 0 ? 1 : 0},
        {"CurrentPlayed", played},
        {"BestPlayed",
         played}}.dump());
}

void PerformanceRoutes::SetPerformance(const std::string& userId, nlohmann::json performance)
{
    std::lock_guard lock(_mutex);
    _performance[userId] = std::move(performance);
}

std::vector<nlohmann::json> PerformanceRoutes::ActivityRecords(const std::string& userId) const
{
    std::vector<nlohmann::json> out;
    for (const auto& text : _state->Items(BackendState::List::Activity, userId))
        out.push_back(nlohmann::json::parse(text));
    return out;
}

} // namespace devserver
