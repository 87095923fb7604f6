/*
 * Answers three GET routes from JSON kept per user in maps that the setters fill. The two
 * whole-user routes share Answer, while the learning data route has its own lookup by user and
 * module. Handlers and setters take the same mutex, so an answer can be replaced while the server
 * runs. The handlers hold a pointer to this object, which must therefore outlive their use.
 */
#include "devserver/LearningRoutes.h"

namespace devserver {

LearningRoutes::LearningRoutes(DevServer& server, std::string basePath)
    : _server(server), _base(std::move(basePath))
{
    _server.Route("GET", _base + "v4/ActiveLearning/GetAskVoxaData", [this](const Request& request) {
        // Built once, on the first request. It keeps each group present but empty, so a user
        // without data gets the same shape as one with data.
        static const nlohmann::json empty = {{"VirtualCoaches", nlohmann::json::array()},
                                             {"Guidelines", nlohmann::json::array()},
                                             {"VirtualCoachNotes", nlohmann::json::array()},
                                             {"UserMissionData", nlohmann::json::object()}};
        return Answer(_knowledgeBase, request, empty);
    });
    _server.Route("GET", _base + "v3/ActiveLearning/GetLearningModules", [this](const Request& request) {
        static const nlohmann::json empty = {{"Task0", nullptr}, {"ActionModules", nlohmann::json::array()}};
        return Answer(_learningModules, request, empty);
    });
    _server.Route("GET", _base + "v3/ActiveLearning/GetLearningData", [this](const Request& request) {
        auto user = request.Param("userGuid");
        long long id = 0;
        try {
            size_t used = 0;
            const auto text = request.Param("actionModuleId");
            // stoll stops at the first character that is no digit: "12abc" gives 12 with used at 2
            // of 5, which the next check refuses. Empty text and numbers out of range throw by
            // themselves and end in the same 400.
            id = std::stoll(text, &used);
            if (used != text.size())
                throw std::invalid_argument("trailing text");
        } catch (const std::exception&) {
            return Response::Json(R"({"message":"actionModuleId is not a number"})", 400);
        }
        if (user.empty())
            return Response::Json(R"({"message":"userGuid is missing"})", 400);
        std::lock_guard lock(_mutex);
        // The key is the pair, so two users can hold different missions for the same module.
        auto it = _learningData.find({user, id});
        return Response::Json(it == _learningData.end() ? "[]" : it->second.dump());
    });
}

// Takes the map by reference and reads it only after locking, so callers pass the member without
// holding the mutex.
Response LearningRoutes::Answer(const std::map<std::string, nlohmann::json>& byUser, const Request& request,
                                const nlohmann::json& empty) const
{
    auto user = request.Param("userGuid");
    if (user.empty())
        return Response::Json(nlohmann::json{{"message", "userGuid is missing"}}.dump(), 400);
    std::lock_guard lock(_mutex);
    auto it = byUser.find(user);
    return Response::Json((it == byUser.end() ? empty : it->second).dump());
}

void LearningRoutes::SetKnowledgeBase(const std::string& userId, nlohmann::json answer)
{
    std::lock_guard lock(_mutex);
    _knowledgeBase[userId] = std::move(answer);
}

nlohmann::json LearningRoutes::KnowledgeBase(const std::string& userId) const
{
    std::lock_guard lock(_mutex);
    auto it = _knowledgeBase.find(userId);
    // Returns a copy; changing it does not change what the route answers.
    return it == _knowledgeBase.end() ? nlohmann::json() : it->second;
}

void LearningRoutes::SetLearningModules(const std::string& userId, nlohmann::json answer)
{
    std::lock_guard lock(_mutex);
    _learningModules[userId] = std::move(answer);
}

void LearningRoutes::SetLearningData(const std::string& userId, long long actionModuleId,
                                     nlohmann::json missions)
{
    std::lock_guard lock(_mutex);
    _learningData[{userId, actionModuleId}] = std::move(missions);
}

} // namespace devserver
