#include "devserver/LocalBackend.h"

#include "devserver/SampleWorld.h"

#include <stdexcept>

namespace devserver {

namespace {

// The API base is the server's root: the app's endpoint set points every region there.
constexpr const char* kApiBase = "/";

IdentityService::Options ForTrainee(IdentityService::Options options)
{
    options.subject = SampleWorld::kUserId;
    return options;
}

} // namespace

std::unique_ptr<LocalBackend> LocalBackend::Install(DevServer& server, Options options)
{
    if (server.port() == 0)
        throw std::logic_error("LocalBackend: start the server first");
    return std::unique_ptr<LocalBackend>(new LocalBackend(server, std::move(options)));
}

LocalBackend::LocalBackend(DevServer& server, Options options)
    : _traineeId(SampleWorld::kUserId),
      _archivePassword(std::move(options.archivePassword)),
      _identity(ForTrainee(std::move(options.identity))),
      _content(server),
      _training(server, kApiBase),
      _progress(server, kApiBase),
      _subscriptions(server, kApiBase),
      _badges(server, kApiBase),
      _performance(server, kApiBase),
      _learning(server, kApiBase),
      _missions(server, _content, kApiBase)
{
    _identity.Install(server);
    server.Route("GET", "/NetworkHelper/ping", [](const Request&) { return Response::Text("pong"); });

    const std::string mediaHost = "//127.0.0.1:" + std::to_string(server.port());
    // The sample world's fixed token is never issued; the real tokens come from the identity service.
    SampleWorld::Install(_training, _content, mediaHost, std::string(), _archivePassword, _traineeId);

    nlohmann::json tasks = nlohmann::json::array(
        {{{"ContentfulId", "task-1"}, {"TaskId", 1}, {"Tag", "P_1_1"}, {"MissionName", "First call"},
          {"Completed", false}}});
    _missions.SetTasks(_traineeId, tasks);
    _tasksArchivePath =
        _missions.PublishTasksArchive("/content/", SampleWorld::kLanguage, tasks, {}, _archivePassword);

    // Replaces the training routes' own answer: the user is whoever the identity service gave a
    // still-valid access token to, and that is always the sample trainee.
    server.Route("GET", std::string(kApiBase) + "v3/Users/UserInfo",
                 [this](const Request& request) { return UserInfo(request); });
}

Response LocalBackend::UserInfo(const Request& request) const
{
    auto header = request.Header("Authorization").value_or("");
    std::string token = header.starts_with("Bearer ") ? header.substr(7) : std::string();
    nlohmann::json info = _training.BasicInfo(_traineeId);
    if (token.empty() || !_identity.IsAccessTokenValid(token) || info.is_null())
        return Response::Json(R"({"message":"Can not find user with external id"})", 404);
    return Response::Json(info.dump());
}

} // namespace devserver
