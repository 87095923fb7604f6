#pragma once

#include "devserver/BadgeRoutes.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/IdentityService.h"
#include "devserver/LearningRoutes.h"
#include "devserver/MissionRoutes.h"
#include "devserver/PerformanceRoutes.h"
#include "devserver/ProgressRoutes.h"
#include "devserver/SubscriptionRoutes.h"
#include "devserver/TrainingRoutes.h"

#include <memory>
#include <string>

namespace devserver {

// The whole local backend over one sample world: the identity service and every route set. Both
// `voxla-devserver` and the app's embedded backend come through here, so they serve the same thing.
// The identity service's trainee is the sample world's trainee: a token it issues gets that
// trainee's basic information.
class LocalBackend {
public:
    // The development archive password: the sample archives are built with it and the app opens
    // them with it. Not a real secret; a configured archivePassword replaces it.
    static constexpr const char* kDevelopmentArchivePassword = "voxla-dev-archives";

    struct Options {
        // Its subject is replaced by the sample trainee's id.
        IdentityService::Options identity{};
        std::string archivePassword{kDevelopmentArchivePassword};
    };

    // Adds every route to a started server (the sample media URLs carry its port). The server
    // must outlive the backend and stop before it is destroyed.
    static std::unique_ptr<LocalBackend> Install(DevServer& server, Options options);

    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    const std::string& TraineeId() const { return _traineeId; }
    const std::string& ArchivePassword() const { return _archivePassword; }
    IdentityService& identity() { return _identity; }
    TrainingRoutes& training() { return _training; }
    ContentRoutes& content() { return _content; }
    MissionRoutes& missions() { return _missions; }
    // The tasks archive of the sample trainee's language, below the server.
    const std::string& TasksArchivePath() const { return _tasksArchivePath; }

private:
    LocalBackend(DevServer& server, Options options);
    Response UserInfo(const Request& request) const;

    std::string _traineeId;
    std::string _archivePassword;
    IdentityService _identity;
    ContentRoutes _content;
    TrainingRoutes _training;
    ProgressRoutes _progress;
    SubscriptionRoutes _subscriptions;
    BadgeRoutes _badges;
    PerformanceRoutes _performance;
    LearningRoutes _learning;
    MissionRoutes _missions;
    std::string _tasksArchivePath;
};

} // namespace devserver
