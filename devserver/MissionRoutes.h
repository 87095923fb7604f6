#pragma once

#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/state/BackendState.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// The backend's per-user task, notes and mission-data routes, and the tasks archive of the content
// service. State is per user: completing a task changes the next task list that user is sent, and
// a posted profile or mission data is what that user's next GET reads back, in its member order.
// What users did lives in the backend state; the survey answers are the sample world's.
class MissionRoutes {
public:
    // Registers "{base}v4/User/{id}/Tasks", "{base}v3/User/{id}/Notes",
    // "{base}v4//User/{id}/Notes/{moduleId}", GET, POST and PUT "{base}v4/UserProfile/{id}/UserProfile",
    // GET "{base}v4/User/{id}/MissionData/{taskId}", POST "{base}v3/User/{id}/MissionData?taskId=",
    // PUT "{base}v3/User/{id}/MissionData?taskId=&missionId=", GET "{base}v3/User/{id}/Surveys/{taskId}"
    // and "{base}v4/User/{id}/Surveys/{taskId}" (by "missionId" for the sample world's answers),
    // "{base}v3/User/{id}/Message?userMissionDataId=", "{base}v3/VirtualCoach/{id}?taskId=" and PUT
    // "{base}v3/VirtualCoach/{id}?dataId=" (ids percent-decoded).
    //
    // A posted mission data completes its task: the task list marks it, OnTaskCompleted hears it,
    // and it is filed as a note by its tag's task (3 a review, 4 a meeting, mission 5's task 1 an
    // action plan, a task posted with a "surveyUrl" header a survey), with the data under its id
    // in the notes' "userMissionData".
    MissionRoutes(DevServer& server, ContentRoutes& content, std::string basePath,
                  std::shared_ptr<BackendState> state = BackendState::InMemory());
    MissionRoutes(const MissionRoutes&) = delete;
    MissionRoutes& operator=(const MissionRoutes&) = delete;

    // The task list (a JSON array of task records) the user is sent.
    void SetTasks(const std::string& userId, nlohmann::json tasks);
    // Marks the user's task with this content id completed.
    void CompleteTask(const std::string& userId, const std::string& contentfulId);
    void SetNotes(const std::string& userId, nlohmann::json notes);
    void SetNotesV4(const std::string& userId, long long moduleId, nlohmann::json notes);
    nlohmann::json Notes(const std::string& userId);
    // The survey results a task's survey pages are sent (both versions); a default answer
    // ({"taskId": n, "version": 3 or 4, "results": []}) until one is set.
    void SetSurveys(const std::string& userId, long long taskId, std::string answer);
    // Heard, in the same transaction, for each task a posted mission data completes.
    std::function<void(const std::string& userId, long long taskId)> OnTaskCompleted;

    // The mission profile (a flat object; GET answers "{}" until one is set or posted).
    void SetProfile(const std::string& userId, nlohmann::ordered_json profile);
    nlohmann::ordered_json Profile(const std::string& userId);
    // The task's mission data; a stored one carries its id as the text "mission_id".
    void SetMissionData(const std::string& userId, long long taskId, nlohmann::ordered_json data);
    nlohmann::ordered_json MissionData(const std::string& userId, long long taskId);
    // The messages posted for one stored mission data, in arrival order.
    nlohmann::ordered_json Messages(const std::string& userId, long long missionDataId);
    // The survey results by version ("v3", "v4") and "{task id}/{mission id}"; an unknown pair
    // answers 404.
    void SetSurveyAnswers(const std::string& userId, nlohmann::json answers);
    // The last coach note PUT for the mission data (null when none).
    nlohmann::ordered_json CoachNote(const std::string& userId, long long dataId);
    // The last virtual-coach record posted for the task (null when none).
    nlohmann::ordered_json VirtualCoachRecord(const std::string& userId, long long taskId);

    // Builds "tasks.zip" ("tasks.json" and the media files) and serves it at
    // "{archiveBase}{language}/tasks.zip"; returns the path served.
    std::string PublishTasksArchive(const std::string& archiveBase, const std::string& language,
                                    const nlohmann::json& tasks,
                                    const std::vector<std::pair<std::string, std::string>>& files,
                                    const std::string& password);

private:
    // What the sample world and the tests give a user's surveys.
    struct Surveys {
        std::map<long long, std::string> byTask;
        // {"v3"|"v4": {"{taskId}/{missionId}": answer}}.
        nlohmann::json answers = nlohmann::json::object();
    };
    Response Answer(const std::string& prefix, const Request& request);
    Response AnswerSurvey(const std::string& user, bool v3, const std::string& task, const Request& request);
    Response AnswerProfile(const Request& request);
    Response AnswerPost(const Request& request);
    Response AnswerPut(const Request& request);
    // Marks the task completed and files its note, in the caller's transaction.
    void FileCompletedTask(const std::string& userId, long long taskId, long long missionDataId,
                           const nlohmann::ordered_json& data, bool survey);
    Response AnswerVirtualCoach(const Request& request);
    Response AnswerCoachNote(const Request& request);
    // Stores the record under the id the user's record of the task has, or a new one; returns it.
    long long Store(BackendState::Record kind, const std::string& userId, long long taskId,
                    const nlohmann::ordered_json& record);
    nlohmann::json Tasks(const std::string& userId);
    // A stored JSON text, or the fallback.
    template <typename Json> static Json Parsed(const std::optional<std::string>& text, Json fallback)
    {
        return text ? Json::parse(*text) : std::move(fallback);
    }

    DevServer& _server;
    ContentRoutes& _content;
    std::string _base;
    std::shared_ptr<BackendState> _state;
    std::mutex _mutex; // the surveys
    std::map<std::string, Surveys> _surveys;
};

} // namespace devserver
