#pragma once

#include "engine/rx/Rx.h"
#include "model/ports/Backend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct TaskItemModel;

namespace model {

// The requests of a mission: the trainee's mission profile, a task's mission data, the shared
// messages, the virtual coach's records, the surveys and the page packages. The mission
// conversations, the task pages and the notes pages send through it (the pages' requests are the
// conversations', so they share one model); what they load and send, and when, is theirs. Every request
// carries the JSON headers (the token current at the call and "Content-Type: application/json")
// unless the caller passes its own. User ids come escaped (EscapeUserId); bodies are JSON text.
//
// It also hands the opened task over: the card, row or command that opens a task names it here
// (OpenTask, its one writer) before the mission scene or task page loads, and that scene or page
// reads it when it is built (OpenedTask).
class MissionDataModel {
public:
    using Headers = Backend::Headers;
    using Answer = engine::rx::Observable<std::string>;

    // Without a backend port every request fails (BackendUnavailable) and the URLs are empty.
    explicit MissionDataModel(std::shared_ptr<const Backend> backend) : _backend(std::move(backend)) {}

    void OpenTask(std::shared_ptr<TaskItemModel> task) { _openedTask = std::move(task); }
    const std::shared_ptr<TaskItemModel>& OpenedTask() const { return _openedTask; }

    // "Authorization" with the token current now; and with "Content-Type: application/json".
    Headers AuthorizationHeader() const;
    Headers JsonHeaders() const;

    // GET, POST and PUT "{0}v4/UserProfile/{1}/UserProfile".
    Answer GetProfile(std::string_view userId) const;
    Answer PostProfile(std::string_view userId, std::string_view json, const Headers& headers) const;
    Answer PutProfile(std::string_view userId, std::string_view json, const Headers& headers) const;
    // GET "{0}v4/User/{1}/MissionData/{2}".
    Answer GetMissionData(std::string_view userId, int64_t taskId) const;
    // POST "{0}v3/User/{1}/MissionData?taskId={2}"; PUT with "&missionId={3}".
    Answer PostMissionData(std::string_view userId, int64_t taskId, std::string_view json,
                           const Headers& headers) const;
    Answer PutMissionData(std::string_view userId, int64_t taskId, int64_t missionId, std::string_view json,
                          const Headers& headers) const;
    // POST "{0}v3/User/{1}/Message?userMissionDataId={2}".
    Answer PostMessages(std::string_view userId, int64_t missionDataId, std::string_view json) const;
    // POST "{0}v3/VirtualCoach/{1}?taskId={2}"; PUT "...?dataId={2}".
    Answer PostVirtualCoach(std::string_view userId, int64_t taskId, std::string_view json,
                            const Headers& headers) const;
    Answer PutVirtualCoach(std::string_view userId, int64_t dataId, std::string_view json) const;
    // GET "{0}v3/User/{1}/Surveys/{2}?missionId={3}" or its v4.
    enum class Surveys { V3, V4 };
    Answer GetSurveys(Surveys version, std::string_view userId, std::string_view taskId,
                      std::string_view missionId) const;

    // A task or notes page's package (an archive of the page's files), fetched without a token.
    static engine::rx::Observable<Backend::Request> DownloadPackage(const std::string& url)
    {
        return Backend::Download(url);
    }

private:
    std::shared_ptr<TaskItemModel> _openedTask;
    // The request of `send` over the port, or a failure without one.
    template <class Send> Answer Over(Send send) const;

    std::shared_ptr<const Backend> _backend;
};

} // namespace model
