#pragma once

#include "devserver/DevServer.h"
#include "devserver/ServerTypes.h"

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace devserver {

// The backend's basic-information and training-data routes, per user. The user is the one the
// bearer token was given to; an unknown token gets the backend's "Can not find user" answer.
class TrainingRoutes {
public:
    // Registers the routes under the API base path (such as "/api/").
    TrainingRoutes(DevServer& server, std::string basePath);
    TrainingRoutes(const TrainingRoutes&) = delete;
    TrainingRoutes& operator=(const TrainingRoutes&) = delete;

    void AddUser(const std::string& accessToken, const std::string& userId);
    // The basic-information answer of a user (profile, programmes, introductory task).
    void SetBasicInfo(const std::string& userId, nlohmann::json basicInfo);
    nlohmann::json BasicInfo(const std::string& userId) const;
    // The training-data answer of a module: {"elx": content, "alx": missions}. The REST road's
    // answer (v2) is made from it: the content alone, its "value" naming the module's id.
    void SetTrainingData(long long moduleId, nlohmann::json trainingData);

private:
    Response UserInfo(const Request& request) const;
    Response TrainingData(const Request& request) const;
    Response TrainingDataV2(const Request& request) const;
    // The module's training data, shaped for its route.
    Response Answer(const Request& request,
                    const std::function<nlohmann::json(long long, const nlohmann::json&)>& shape) const;

    std::string _base;
    mutable std::mutex _mutex;
    std::map<std::string, std::string> _usersByToken;
    std::map<std::string, nlohmann::json> _basicInfo;
    std::map<long long, nlohmann::json> _trainingData;
};

} // namespace devserver
