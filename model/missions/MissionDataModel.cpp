/*
 * Builds and sends the requests of a mission over the backend port. A method passes Over a lambda
 * that asks the backend for the address, turns any JSON text into bytes and starts the GET, POST
 * or PUT. The methods differ in address, verb and headers; the answer goes back as raw text, and
 * nothing is parsed or kept here.
 */
#include "model/missions/MissionDataModel.h"

#include "model/ports/BackendUnavailable.h"

namespace model {

namespace {

// Makes the request body from the caller's JSON text, which is not checked here.
Backend::Bytes Utf8(std::string_view text)
{
    return WebRequestHelper::Utf8(text);
}

} // namespace

// Calls `send` before returning, which is why the lambdas below may capture their parameters by
// reference. If `send` were stored and run later, those references and string views would dangle.
// Without a backend `send` is not called and the failure arrives through the observable.
template <class Send> MissionDataModel::Answer MissionDataModel::Over(Send send) const
{
    if (!_backend)
        return Answer::Throw(BackendUnavailable());
    return send(*_backend);
}

MissionDataModel::Headers MissionDataModel::AuthorizationHeader() const
{
    // Without a backend there is no token to send, so the result is empty.
    return _backend ? _backend->AuthorizationHeader() : Headers{};
}

MissionDataModel::Headers MissionDataModel::JsonHeaders() const
{
    // The content type is still given without a backend, so callers that add to these headers get
    // the same base.
    return _backend ? _backend->JsonHeaders() : Headers{{"Content-Type", "application/json"}};
}

MissionDataModel::Answer MissionDataModel::GetProfile(std::string_view userId) const
{
    return Over(
        [&](const Backend& backend) { return backend.Get(backend.GetUserProfile(userId), JsonHeaders()); });
}

MissionDataModel::Answer MissionDataModel::PostProfile(std::string_view userId, std::string_view json,
                                                       const Headers& headers) const
{
    // The caller's headers replace the JSON ones and are not merged with them. A caller that wants
    // an extra header starts from JsonHeaders() and adds to it, or the token is left out of what
    // is passed on.
    return Over([&](const Backend& backend) {
        return backend.Post(backend.GetUserProfile(userId), Utf8(json), headers);
    });
}

MissionDataModel::Answer MissionDataModel::PutProfile(std::string_view userId, std::string_view json,
                                                      const Headers& headers) const
{
    return Over([&](const Backend& backend) {
        return backend.Put(backend.GetUserProfile(userId), Utf8(json), headers);
    });
}

MissionDataModel::Answer MissionDataModel::GetMissionData(std::string_view userId, int64_t taskId) const
{
    return Over([&](const Backend& backend) {
        return backend.Get(backend.GetUserMissionData(userId, taskId), JsonHeaders());
    });
}

MissionDataModel::Answer MissionDataModel::PostMissionData(std::string_view userId, int64_t taskId,
                                                           std::string_view json,
                                                           const Headers& headers) const
{
    return Over([&](const Backend& backend) {
        return backend.Post(backend.PostMissionData(userId, taskId), Utf8(json), headers);
    });
}

MissionDataModel::Answer MissionDataModel::PutMissionData(std::string_view userId, int64_t taskId,
                                                          int64_t missionId, std::string_view json,
                                                          const Headers& headers) const
{
    // Both ids go into the address: the task the data belongs to and the mission within it. They
    // share a type, so the compiler does not notice a swap.
    return Over([&](const Backend& backend) {
        return backend.Put(backend.PutMissionData(userId, taskId, missionId), Utf8(json), headers);
    });
}

MissionDataModel::Answer MissionDataModel::PostMessages(std::string_view userId, int64_t missionDataId,
                                                        std::string_view json) const
{
    // This takes the id of the mission data record, not the task id.
    return Over([&](const Backend& backend) {
        return backend.Post(backend.PostMessage(userId, missionDataId), Utf8(json), JsonHeaders());
    });
}

MissionDataModel::Answer MissionDataModel::PostVirtualCoach(std::string_view userId, int64_t taskId,
                                                            std::string_view json,
                                                            const Headers& headers) const
{
    return Over([&](const Backend& backend) {
        return backend.Post(backend.PostVirtualCoach(userId, taskId), Utf8(json), headers);
    });
}

MissionDataModel::Answer MissionDataModel::PutVirtualCoach(std::string_view userId, int64_t dataId,
                                                           std::string_view json) const
{
    // An update names the stored record by its data id, whereas the POST above names the task.
    return Over([&](const Backend& backend) {
        return backend.Put(backend.PutVirtualCoach(userId, dataId), Utf8(json), JsonHeaders());
    });
}

MissionDataModel::Answer MissionDataModel::GetSurveys(Surveys version, std::string_view userId,
                                                      std::string_view taskId,
                                                      std::string_view missionId) const
{
    const std::string url = version == Surveys::V4 ? _backend->GetSurveysV4(userId, taskId, missionId)
                                                   : _backend->GetSurveysV3(userId, taskId, missionId);
    // The version changes only the address; both are a GET with the JSON headers.
    return Over([&](const Backend& backend) { return backend.Get(url, JsonHeaders()); });
}

} // namespace model
