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

// The backend's per-user task and notes routes, and the tasks archive of the content service.
// State is per user: completing a task changes the next task list that user is sent.
class MissionRoutes {
public:
    // Registers "{base}v4/User/{id}/Tasks", "{base}v3/User/{id}/Notes" and
    // "{base}v4//User/{id}/Notes/{moduleId}" (ids percent-decoded).
    MissionRoutes(DevServer& server, ContentRoutes& content, std::string basePath);
    MissionRoutes(const MissionRoutes&) = delete;
    MissionRoutes& operator=(const MissionRoutes&) = delete;

    // The task list (a JSON array of task records) the user is sent.
    void SetTasks(const std::string& userId, nlohmann::json tasks);
    // Marks the user's task with this content id completed.
    void CompleteTask(const std::string& userId, const std::string& contentfulId);
    void SetNotes(const std::string& userId, nlohmann::json notes);
    void SetNotesV4(const std::string& userId, long long moduleId, nlohmann::json notes);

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
    };
    Response Answer(const std::string& prefix, const Request& request);

    DevServer& _server;
    ContentRoutes& _content;
    std::string _base;
    std::mutex _mutex;
    std::map<std::string, User> _users;
};

} // namespace devserver
