#include "devserver/ProgressRoutes.h"

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

constexpr int kGamePlayed = 1;
constexpr int kGamePassed = 2;
constexpr int kModuleStarted = 1;
constexpr int kModuleCompleted = 2;

Response BadRequest(const std::string& message)
{
    return Response::Json(nlohmann::json{{"message", message}}.dump(), 400);
}

// Keys of the backend's answers are matched without regard to case by the client, and sent as
// the records declare them.
const nlohmann::json* Find(const nlohmann::json& object, const std::string& key)
{
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

ProgressRoutes::ProgressRoutes(DevServer& server, std::string basePath)
    : _server(server), _base(std::move(basePath))
{
    _server.Route("GET", _base + "v3/UserProgress/Progress", [this](const Request& request) {
        return Response::Json(Progress(request.Param("userGuid")).dump());
    });
    _server.Route("POST", _base + "UserScores/NewScoresBaseContentful",
                  [this](const Request& request) { return PostScores(request); });
    _server.Route("POST", _base + "UserFeedbacks", [this](const Request& request) {
        auto record = nlohmann::json::parse(request.body, nullptr, false);
        if (!record.is_object())
            return BadRequest("The feedback is not a JSON object");
        std::lock_guard lock(_mutex);
        _feedbacks.push_back(record);
        // The answer to "was it helpful" is kept with the game's progress, so it is asked once.
        auto* user = Find(record, "UserId");
        auto* game = Find(record, "ExternalGameId");
        auto* useful = Find(record, "Useful");
        if (user && user->is_string() && game && game->is_string() && useful && useful->is_number_integer())
            if (auto id = _gameIds.find(game->get<std::string>()); id != _gameIds.end())
                SetFeedback(_users[user->get<std::string>()].progress, id->second, useful->get<int>());
        return Response::Text("Success");
    });
    _server.Route("POST", _base + "v2/UserModuleProcesses/AddModuleProcess",
                  [this](const Request& request) { return ModuleProcess(request, true); });
    _server.Route("PUT", _base + "v2/UserModuleProcesses/UpdateModuleProcess",
                  [this](const Request& request) { return ModuleProcess(request, false); });
    for (auto [flag, param] : {std::pair{"FirstTimePlay", "finished"},
                               {"FTXMinigameCoachMark", "finished"},
                               {"FTXRoleplayAwardCoachMark", "finished"},
                               {"TermsAndPolicy", "accepted"},
                               {"ProfilePicture", "pictureContentfulId"}}) {
        _server.Route("PUT", _base + "Users/" + flag,
                      [this, flag = std::string(flag), param = std::string(param)](const Request& request) {
                          std::lock_guard lock(_mutex);
                          _users[request.Param("extUserId")].flags[flag] = request.Param(param);
                          return Response::Text("Success");
                      });
    }
}

void ProgressRoutes::SetGameIds(std::map<std::string, long long> byContentId)
{
    std::lock_guard lock(_mutex);
    _gameIds = std::move(byContentId);
}

void ProgressRoutes::SetFeedback(nlohmann::json& progress, long long gameId, int useful)
{
    if (useful != 1 && useful != 2)
        return;
    if (!progress.contains("ProgramsInProgress"))
        return;
    for (auto& program : progress["ProgramsInProgress"])
        for (auto& module : program["ModulesInProgress"])
            for (auto& session : module["SessionProgresses"])
                for (auto& game : session["GameProgresses"])
                    if (game.value("GameId", -1LL) == gameId)
                        game["FeedbackStatus"] = useful;
}

namespace {

void CompleteIn(nlohmann::json& node, long long taskId)
{
    if (node.is_array()) {
        for (auto& item : node)
            CompleteIn(item, taskId);
        return;
    }
    if (!node.is_object())
        return;
    for (auto& [key, value] : node.items()) {
        if (key != "MissionsProgress" || !value.is_array()) {
            CompleteIn(value, taskId);
            continue;
        }
        for (auto& mission : value) {
            auto tasks = mission.find("tasks");
            if (tasks == mission.end() || !tasks->is_array())
                continue;
            bool all = !tasks->empty();
            for (auto& task : *tasks) {
                if (task.value("TaskId", 0LL) == taskId)
                    task["Completed"] = true;
                all = all && task.value("Completed", false);
            }
            if (all)
                mission["Completed"] = true;
        }
    }
}

} // namespace

void ProgressRoutes::CompleteMissionTask(const std::string& userId, long long taskId)
{
    std::lock_guard lock(_mutex);
    CompleteIn(_users[userId].progress, taskId);
}

void ProgressRoutes::SetProgress(const std::string& userId, nlohmann::json progress)
{
    std::lock_guard lock(_mutex);
    _users[userId].progress = std::move(progress);
}

nlohmann::json ProgressRoutes::Progress(const std::string& userId) const
{
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    return it == _users.end() ? nlohmann::json::object() : it->second.progress;
}

std::vector<nlohmann::json> ProgressRoutes::Scores(const std::string& userId) const
{
    std::lock_guard lock(_mutex);
    auto it = _users.find(userId);
    return it == _users.end() ? std::vector<nlohmann::json>{} : it->second.scores;
}

std::vector<nlohmann::json> ProgressRoutes::Feedbacks() const
{
    std::lock_guard lock(_mutex);
    return _feedbacks;
}

std::string ProgressRoutes::ProfileFlag(const std::string& userId, const std::string& flag) const
{
    std::lock_guard lock(_mutex);
    auto user = _users.find(userId);
    if (user == _users.end())
        return {};
    auto it = user->second.flags.find(flag);
    return it == user->second.flags.end() ? std::string() : it->second;
}

namespace {

// Whole percent of part out of whole, halves to the even neighbour; 0 out of nothing.
int HalfEvenPercent(long long part, long long whole)
{
    if (whole <= 0)
        return 0;
    return static_cast<int>(std::nearbyint(100.0 * static_cast<double>(part) / static_cast<double>(whole)));
}

} // namespace

Response ProgressRoutes::PostScores(const Request& request)
{
    auto scores = nlohmann::json::parse(request.body, nullptr, false);
    if (!scores.is_array())
        return BadRequest("The scores are not a JSON array");
    for (const auto& score : scores)
        if (!score.is_object())
            return BadRequest("A score is not a JSON object");
    std::lock_guard lock(_mutex);
    User& user = _users[request.Param("userId")];
    // The records of one play share the game and the completion time; a play scores its percentage.
    struct Play {
        long long gameId{0};
        long long raw{0};
        long long max{0};
        bool passed{false};
    };
    std::vector<std::pair<std::pair<long long, long long>, Play>> plays;
    for (const auto& score : scores) {
        user.scores.push_back(score);
        auto* game = Find(score, "GameID");
        if (!game || !game->is_number_integer())
            continue;
        auto number = [&](const char* key) {
            auto* value = Find(score, key);
            return value && value->is_number_integer() ? value->get<long long>() : 0LL;
        };
        auto* passed = Find(score, "IsGamePassed");
        const std::pair<long long, long long> key{game->get<long long>(), number("GameCompletedTime")};
        auto it =
            std::find_if(plays.begin(), plays.end(), [&](const auto& entry) { return entry.first == key; });
        if (it == plays.end()) {
            plays.push_back({key, Play{key.first}});
            it = std::prev(plays.end());
        }
        it->second.raw += number("RawScore");
        it->second.max += number("MaxPossibleRawScore");
        it->second.passed = it->second.passed || (passed && passed->is_boolean() && passed->get<bool>());
    }
    for (const auto& [key, play] : plays)
        // A score that did not pass still means the game was played.
        PlayGame(user.progress, play.gameId, HalfEvenPercent(play.raw, play.max), play.passed);
    return Response::Text("Success");
}

// A played game keeps its best status and percentage. A session completes once every game is at least
// played and its role-play (its first game) is passed; a module completes with all its sessions,
// and is started as soon as one game is played.
void ProgressRoutes::PlayGame(nlohmann::json& progress, long long gameId, int percent, bool passed)
{
    if (!progress.contains("ProgramsInProgress"))
        return;
    for (auto& program : progress["ProgramsInProgress"])
        for (auto& module : program["ModulesInProgress"]) {
            bool touched = false;
            for (auto& session : module["SessionProgresses"]) {
                for (auto& game : session["GameProgresses"])
                    if (game.value("GameId", -1LL) == gameId) {
                        game["ProgressStatus"] =
                            std::max(game.value("ProgressStatus", 0), passed ? kGamePassed : kGamePlayed);
                        game["HighestScore"] = std::max(game.value("HighestScore", 0), percent);
                        touched = true;
                    }
                auto& games = session["GameProgresses"];
                bool allPlayed = !games.empty();
                for (const auto& game : games)
                    allPlayed = allPlayed && game.value("ProgressStatus", 0) >= kGamePlayed;
                bool rolePlayPassed = !games.empty() && games[0].value("ProgressStatus", 0) == kGamePassed;
                session["IsCompleted"] = allPlayed && rolePlayPassed;
            }
            if (!touched)
                continue;
            bool allDone = !module["SessionProgresses"].empty();
            for (const auto& session : module["SessionProgresses"])
                allDone = allDone && session.value("IsCompleted", false);
            module["ProgressStatus"] = allDone ? kModuleCompleted : kModuleStarted;
        }
}

Response ProgressRoutes::ModuleProcess(const Request& request, bool create)
{
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("moduleId") || !body["moduleId"].is_number_integer() ||
        !body.contains("userId") || !body["userId"].is_string())
        return BadRequest("The module process needs moduleId and userId");
    std::lock_guard lock(_mutex);
    User& user = _users[body["userId"].get<std::string>()];
    long long moduleId = body["moduleId"].get<long long>();
    bool exists = user.moduleProcesses.contains(moduleId);
    if (create && exists)
        return BadRequest("The module process exists already");
    if (!create && !exists)
        return Response::Json(R"({"message":"No module process"})", 404);
    user.moduleProcesses.insert(moduleId);
    if (user.progress.contains("ProgramsInProgress"))
        for (auto& program : user.progress["ProgramsInProgress"])
            for (auto& module : program["ModulesInProgress"])
                if (module.value("ModuleId", -1LL) == moduleId)
                    for (auto [from, to] : {std::pair{"isModuleBriefShowed", "IsModuleBriefShowed"},
                                            {"isModuleTrailerPlayed", "IsModuleTrailerPlayed"},
                                            {"isModulePreSurveyShowed", "IsModulePreSurveyShowed"},
                                            {"isModulePostSurveyShowed", "IsModulePostSurveyShowed"}})
                        if (body.contains(from) && body[from].is_boolean())
                            module[to] = body[from];
    return Response::Text("Success");
}

} // namespace devserver
