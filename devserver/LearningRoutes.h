#pragma once

#include "devserver/DevServer.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace devserver {

// The backend's knowledge-base and action-learning answers, per user. A user without data gets
// empty groups and no modules.
class LearningRoutes {
public:
    LearningRoutes(DevServer& server, std::string basePath);
    LearningRoutes(const LearningRoutes&) = delete;
    LearningRoutes& operator=(const LearningRoutes&) = delete;

    void SetKnowledgeBase(const std::string& userId, nlohmann::json answer);
    // The user's knowledge-base answer as set (null when none).
    nlohmann::json KnowledgeBase(const std::string& userId) const;
    void SetLearningModules(const std::string& userId, nlohmann::json answer);
    // The missions of one action-learning module (a JSON array); an unknown module gets none.
    void SetLearningData(const std::string& userId, long long actionModuleId, nlohmann::json missions);

private:
    Response Answer(const std::map<std::string, nlohmann::json>& byUser, const Request& request,
                    const nlohmann::json& empty) const;

    DevServer& _server;
    std::string _base;
    mutable std::mutex _mutex;
    std::map<std::string, nlohmann::json> _knowledgeBase;
    std::map<std::string, nlohmann::json> _learningModules;
    std::map<std::pair<std::string, long long>, nlohmann::json> _learningData;
};

} // namespace devserver
