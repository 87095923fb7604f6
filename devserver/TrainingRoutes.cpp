/*
 * Answers three GET routes from maps held in memory: a user's basic information, and a module's
 * training data in a v4 and a v2 shape. The setters fill the maps, and the handlers turn what they
 * find into JSON text, or into a 404 when nothing is there. UserInfo goes from token to user to
 * information; both training-data routes share Answer and differ only in the shaping function they
 * pass. One mutex guards the three maps.
 */
#include "devserver/TrainingRoutes.h"

namespace devserver {

namespace {

Response NotFound(const std::string& message)
{
    return Response::Json(nlohmann::json{{"message", message}}.dump(), 404);
}

} // namespace

// The handlers capture this, so the object has to live as long as the server may call them. The
// paths use _base because basePath has already been moved from.
TrainingRoutes::TrainingRoutes(DevServer& server, std::string basePath) : _base(std::move(basePath))
{
    server.Route("GET", _base + "v3/Users/UserInfo",
                 [this](const Request& request) { return UserInfo(request); });
    server.Route("GET", _base + "v4/Modules/GetTrainingData",
                 [this](const Request& request) { return TrainingData(request); });
    server.Route("GET", _base + "v2/Modules/GetTrainingData",
                 [this](const Request& request) { return TrainingDataV2(request); });
}

void TrainingRoutes::AddUser(const std::string& accessToken, const std::string& userId)
{
    std::lock_guard lock(_mutex);
    _usersByToken[accessToken] = userId;
}

void TrainingRoutes::SetBasicInfo(const std::string& userId, nlohmann::json basicInfo)
{
    std::lock_guard lock(_mutex);
    _basicInfo[userId] = std::move(basicInfo);
}

nlohmann::json TrainingRoutes::BasicInfo(const std::string& userId) const
{
    std::lock_guard lock(_mutex);
    auto it = _basicInfo.find(userId);
    return it == _basicInfo.end() ? nlohmann::json() : it->second;
}

void TrainingRoutes::SetTrainingData(long long moduleId, nlohmann::json trainingData)
{
    std::lock_guard lock(_mutex);
    _trainingData[moduleId] = std::move(trainingData);
}

Response TrainingRoutes::UserInfo(const Request& request) const
{
    auto header = request.Header("Authorization").value_or("");
    std::string token = header.starts_with("Bearer ") ? header.substr(7) : std::string();
    std::lock_guard lock(_mutex);
    auto user = _usersByToken.find(token);
    // An unknown token and a user without basic information get the same 404. Testing both here
    // means at() below cannot throw.
    if (user == _usersByToken.end() || !_basicInfo.contains(user->second))
        return NotFound("Can not find user with external id");
    return Response::Json(_basicInfo.at(user->second).dump());
}

Response TrainingRoutes::TrainingData(const Request& request) const
{
    return Answer(request, [](long long, const nlohmann::json& data) { return data; });
}

Response TrainingRoutes::TrainingDataV2(const Request& request) const
{
    return Answer(request, [](long long moduleId, const nlohmann::json& data) {
        // value() returns a copy, so the edit below leaves the stored data and the v4 answer
        // alone. Module 42 gets "databaseId": "42", a string.
        nlohmann::json content = data.value("elx", nlohmann::json::object());
        if (content.is_object() && content.contains("value") && content["value"].is_object())
            content["value"]["databaseId"] = std::to_string(moduleId);
        return content;
    });
}

Response
TrainingRoutes::Answer(const Request& request,
                       const std::function<nlohmann::json(long long, const nlohmann::json&)>& shape) const
{
    long long moduleId = 0;
    try {
        // Text that does not start with a number and a number too large for long long both throw,
        // and both end as a 400.
        moduleId = std::stoll(request.Param("moduleId"));
    } catch (const std::exception&) {
        return Response::Json(nlohmann::json{{"message", "moduleId is not a number"}}.dump(), 400);
    }
    std::lock_guard lock(_mutex);
    auto it = _trainingData.find(moduleId);
    if (it == _trainingData.end())
        return NotFound("No module " + std::to_string(moduleId));
    return Response::Json(shape(moduleId, it->second).dump());
}

} // namespace devserver
