#include "devserver/SubscriptionRoutes.h"

namespace devserver {

namespace {

Response BadRequest(const std::string& message)
{
    return Response::Json(nlohmann::json{{"message", message}}.dump(), 400);
}

} // namespace

SubscriptionRoutes::SubscriptionRoutes(DevServer& server, std::string basePath) : _base(std::move(basePath))
{
    server.Route("GET", _base + "PackageSubscriptions/GetByUser", [this](const Request& request) {
        auto answer = nlohmann::json::array();
        for (const auto& [id, interested] : Packages(request.Param("userExternalId")))
            answer.push_back(Record(id, interested));
        return Response::Json(answer.dump());
    });
    server.Route("POST", _base + "PackageSubscriptions/New",
                 [this](const Request& request) { return Subscribe(request, true); });
    server.Route("PUT", _base + "PackageSubscriptions/Update",
                 [this](const Request& request) { return Subscribe(request, false); });
    server.Route("GET", _base + "v1/GuidelineStatuses", [this](const Request& request) {
        std::lock_guard lock(_mutex);
        auto answer = nlohmann::json::array();
        const std::string prefix = request.Param("userExternalId") + "/";
        for (const auto& [key, state] : _statuses)
            if (key.starts_with(prefix))
                answer.push_back(state);
        return Response::Json(answer.dump());
    });
    server.Route("POST", _base + "v1/GuidelineStatuses",
                 [this](const Request& request) { return ViewState(request, true); });
    server.Route("PUT", _base + "v1/GuidelineStatuses/UpdateView",
                 [this](const Request& request) { return ViewState(request, false); });
}

nlohmann::json SubscriptionRoutes::Record(const std::string& packageId, bool interested)
{
    return {{"packageExternalId", packageId}, {"isPackageInterested", interested}};
}

std::map<std::string, bool> SubscriptionRoutes::Packages(const std::string& userId) const
{
    std::lock_guard lock(_mutex);
    auto it = _packages.find(userId);
    return it == _packages.end() ? std::map<std::string, bool>{} : it->second;
}

std::vector<std::pair<std::string, nlohmann::json>> SubscriptionRoutes::ViewStates() const
{
    std::lock_guard lock(_mutex);
    return _viewStates;
}

void SubscriptionRoutes::SetGuidelineStatus(const std::string& userId, long long moduleId,
                                            const std::string& guidelineId, bool isView)
{
    std::lock_guard lock(_mutex);
    _statuses[userId + "/" + guidelineId] = {{"extUserId", userId},
                                             {"moduleId", moduleId},
                                             {"guideLineExternalId", guidelineId},
                                             {"isView", isView}};
}

Response SubscriptionRoutes::Subscribe(const Request& request, bool create)
{
    const auto user = request.Param("userExternalId");
    const auto package = request.Param("packageExternalId");
    const auto flag = request.Param("isInterested");
    if (user.empty() || package.empty() || (flag != "True" && flag != "False"))
        return BadRequest("userExternalId, packageExternalId and isInterested are required");
    std::lock_guard lock(_mutex);
    auto& packages = _packages[user];
    if (create == packages.contains(package))
        return BadRequest(create ? "The subscription exists" : "No such subscription");
    packages[package] = flag == "True";
    return Response::Json(Record(package, packages[package]).dump());
}

Response SubscriptionRoutes::ViewState(const Request& request, bool create)
{
    auto state = nlohmann::json::parse(request.body, nullptr, false);
    if (!state.is_object() || !state.contains("extUserId") || !state["extUserId"].is_string() ||
        !state.contains("guideLineExternalId") || !state["guideLineExternalId"].is_string())
        return BadRequest("The view state is not a guideline status");
    const std::string key =
        state["extUserId"].get<std::string>() + "/" + state["guideLineExternalId"].get<std::string>();
    std::lock_guard lock(_mutex);
    if (create == _statuses.contains(key))
        return BadRequest(create ? "The status exists" : "No such status");
    _statuses[key] = state;
    _viewStates.emplace_back(create ? "created" : "updated", state);
    return Response::Text("Success");
}

} // namespace devserver
