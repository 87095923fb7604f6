#pragma once

#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// The backend's per-user task, notes and mission-data routes, and the tasks archive of the content
// service. State is per user: completing a task changes the next task list that user is sent, and
// a posted profile or mission data is what that user's next GET reads back, in its member order.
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
    MissionRoutes(DevServer& server, ContentRoutes& content, std::string basePath);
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
    // Heard (outside the routes' lock) for each task a posted mission data completes.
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
    struct User {
        nlohmann::json tasks = nlohmann::json::array();
        nlohmann::json notes = nlohmann::json::object();
        std::map<long long, nlohmann::json> notesV4;
        nlohmann::ordered_json profile = nlohmann::ordered_json::object();
        // By task id: the stored mission data and its id.
        std::map<long long, nlohmann::ordered_json> missionData;
        std::map<long long, long long> missionIds;
        std::map<long long, nlohmann::ordered_json> messages; // by mission-data id: an array
        std::map<long long, nlohmann::ordered_json> virtualCoach;
        std::map<long long, std::string> surveys;
        std::map<long long, long long> virtualCoachIds;
        // The sample world's survey answers: {"v3"|"v4": {"{taskId}/{missionId}": answer}}.
        nlohmann::json surveyAnswers = nlohmann::json::object();
        std::map<long long, nlohmann::ordered_json> coachNotes; // by mission-data id
    };
    Response Answer(const std::string& prefix, const Request& request);
    Response AnswerProfile(const Request& request);
    Response AnswerPost(const Request& request);
    Response AnswerPut(const Request& request);
    // Marks the task completed and files its note; the caller holds the lock.
    static void FileCompletedTask(User& state, long long taskId, long long missionDataId,
                                  const nlohmann::ordered_json& data, bool survey);
    Response AnswerVirtualCoach(const Request& request);
    Response AnswerCoachNote(const Request& request);
    // The id of the user's record for the task, made on first use.
    long long IdFor(std::map<long long, long long>& ids, long long taskId);

    DevServer& _server;
    ContentRoutes& _content;
    std::string _base;
    std::mutex _mutex;
    std::map<std::string, User> _users;
    long long _nextId{1000};
};

} // namespace devserver
