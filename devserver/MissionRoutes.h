#pragma once

#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"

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
    // "{base}v3/User/{id}/Message?userMissionDataId=" and "{base}v3/VirtualCoach/{id}?taskId=",
    // GET "{base}v3/User/{id}/Surveys/{taskId}?missionId=" and its "v4" twin, PUT
    // "{base}v3/VirtualCoach/{id}?dataId=" (ids percent-decoded).
    MissionRoutes(DevServer& server, ContentRoutes& content, std::string basePath);
    MissionRoutes(const MissionRoutes&) = delete;
    MissionRoutes& operator=(const MissionRoutes&) = delete;

    // The task list (a JSON array of task records) the user is sent.
    void SetTasks(const std::string& userId, nlohmann::json tasks);
    // Marks the user's task with this content id completed.
    void CompleteTask(const std::string& userId, const std::string& contentfulId);
    void SetNotes(const std::string& userId, nlohmann::json notes);
    void SetNotesV4(const std::string& userId, long long moduleId, nlohmann::json notes);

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
    void SetSurveys(const std::string& userId, nlohmann::json surveys);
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
        std::map<long long, long long> virtualCoachIds;
        nlohmann::json surveys = nlohmann::json::object();
        std::map<long long, nlohmann::ordered_json> coachNotes; // by mission-data id
    };
    Response Answer(const std::string& prefix, const Request& request);
    Response AnswerProfile(const Request& request);
    Response AnswerPost(const Request& request);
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
