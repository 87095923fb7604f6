#pragma once

#include "devserver/DevServer.h"
#include "devserver/state/BackendState.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

// The backend's per-user progress and upload routes. State changes as the real backend's would:
// a posted score marks its game played, a passing one passes it, which can complete the session and the
// module that the next progress answer reports; a module process can be created once (400 afterwards) and
// updated. A score record the backend holds already (the same trainee, game, question and completion
// time, posted again after a lost answer) is dropped, and the request log says so. What users did
// lives in the backend state.
class ProgressRoutes {
public:
    // Registers the routes under the API base path (such as "/api/").
    ProgressRoutes(DevServer& server, std::string basePath,
                   std::shared_ptr<BackendState> state = BackendState::InMemory());
    ProgressRoutes(const ProgressRoutes&) = delete;
    ProgressRoutes& operator=(const ProgressRoutes&) = delete;

    // The progress tree a user starts with (the shape of the progress answer).
    void SetProgress(const std::string& userId, nlohmann::json progress);
    nlohmann::json Progress(const std::string& userId) const;
    // Marks the task completed in every "MissionsProgress" of the user's progress; a mission whose
    // tasks are all completed is completed too.
    void CompleteMissionTask(const std::string& userId, long long taskId);
    // Every score record posted for the user, in arrival order.
    std::vector<nlohmann::json> Scores(const std::string& userId) const;
    std::vector<nlohmann::json> Feedbacks() const;
    // The games' ids by content id: a feedback names its game by content id, and its answer
    // (1 useful, 2 not) becomes that game's feedback status in the sender's progress.
    void SetGameIds(std::map<std::string, long long> byContentId);
    // Profile flags set by the flag routes ("FirstTimePlay", "TermsAndPolicy", ...), as "True"/"False".
    std::string ProfileFlag(const std::string& userId, const std::string& flag) const;

private:
    Response PostScores(const Request& request);
    Response ModuleProcess(const Request& request, bool create);
    static void SetFeedback(nlohmann::json& progress, long long gameId, int useful);
    static void PlayGame(nlohmann::json& progress, long long gameId, int percent, bool passed);

    void ChangeProgress(const std::string& userId, const std::function<void(nlohmann::json&)>& change);

    DevServer& _server;
    std::string _base;
    std::shared_ptr<BackendState> _state;
    mutable std::mutex _mutex; // the game ids
    std::map<std::string, long long> _gameIds;
};

} // namespace devserver
