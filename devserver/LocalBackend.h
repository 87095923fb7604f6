#pragma once

#include "devserver/BadgeRoutes.h"
#include "devserver/ContentRoutes.h"
#include "devserver/ContentWorld.h"
#include "devserver/DevServer.h"
#include "devserver/IdentityService.h"
#include "devserver/LearningRoutes.h"
#include "devserver/MissionRoutes.h"
#include "devserver/PerformanceRoutes.h"
#include "devserver/ProgressRoutes.h"
#include "devserver/SubscriptionRoutes.h"
#include "devserver/TrainingRoutes.h"
#include "devserver/state/BackendState.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// The whole local backend over the sample world read from its sources (devserver/content by
// default): the identity service and every route set, with every trainee's answers, media and
// archives. Both `voxla-devserver` and the app's embedded backend come through here, so they
// serve the same thing. The identity service signs in one trainee of the world (the pilot
// company's unless told otherwise): a token it issues gets that trainee's basic information.
// Every backend route answers 401 unless the request carries "Bearer {token}" with a still-valid
// access token of the identity service, and 403 when it names another trainee's id; the identity
// routes, the connectivity probe, media files and content archives stay open (the app fetches
// those without headers). What trainees do is kept in the backend state: in memory, or in a
// database file that the sample world seeds once per trainee and never overwrites.
class LocalBackend {
public:
    // The development archive password: the sample archives are built with it and the app opens
    // them with it. Not a real secret; a configured archivePassword replaces it.
    static constexpr const char* kDevelopmentArchivePassword = "voxla-dev-archives";
    // What the app's settings screen is given with the embedded backend: a feedback mail
    // address and the backend's own help-centre page (below its base URL).
    static constexpr const char* kFeedbackAddress = "feedback@voxla.local";
    static constexpr const char* kHelpCentrePath = "help-centre";

    struct Options {
        // Its subject, e-mail and region claim are the signed-in trainee's.
        IdentityService::Options identity{};
        std::string archivePassword{kDevelopmentArchivePassword};
        // The folder of the world's sources.
        std::string contentFolder{ContentWorld::DefaultFolder()};
        // The trainee the identity service signs in; empty for the world's default.
        std::string trainee{};
        // Bytes of an extra incompressible entry in every archive, so that downloads of the small
        // sample archives last long enough to be cut, killed and resumed midway.
        size_t archivePadding{0};
        // The database of what trainees did, kept across runs; empty: in memory only.
        std::string stateFile{};
        // The refresh-token file of earlier versions: its digests move into the database.
        std::string formerRefreshTokenFile{};
    };

    // Adds every route to a server that has its port (started or reserved: the sample media URLs
    // carry the port). The server must outlive the backend and stop before it is destroyed. Throws
    // ContentError for missing or malformed sources, std::invalid_argument for a trainee the world
    // does not have and std::runtime_error for a state file that cannot be made.
    static std::unique_ptr<LocalBackend> Install(DevServer& server, Options options);
    // Reserves the port (0: a free one), installs every route, then starts serving, so the port
    // refuses connections until the whole backend answers; an early client never gets an empty
    // answer. Throws as Install and Start do.
    static std::unique_ptr<LocalBackend> Serve(DevServer& server, int port, Options options);

    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // Every access token issued so far stops working at once; refresh tokens keep working, so a
    // client sees 401, renews and goes on.
    void ExpireAccessTokens() { _identity.ExpireAccessTokens(); }

    const std::string& TraineeId() const { return _traineeId; }
    // The one error line of a state file set aside as unusable; empty when none was.
    const std::string& StateNotice() const { return _state->SetAsideNotice(); }
    const ContentWorld& world() const { return _world; }
    const std::string& ArchivePassword() const { return _archivePassword; }
    IdentityService& identity() { return _identity; }
    TrainingRoutes& training() { return _training; }
    ContentRoutes& content() { return _content; }
    MissionRoutes& missions() { return _missions; }
    ProgressRoutes& progress() { return _progress; }
    SubscriptionRoutes& subscriptions() { return _subscriptions; }
    BadgeRoutes& badges() { return _badges; }
    PerformanceRoutes& performance() { return _performance; }
    LearningRoutes& learning() { return _learning; }
    // The tasks archive of the sample trainee's language, below the server.
    const std::string& TasksArchivePath() const { return _tasksArchivePath; }

private:
    // The archives come built (path, bytes), so that nothing here throws once routes are added.
    LocalBackend(DevServer& server, Options options, ContentWorld world,
                 std::vector<std::pair<std::string, std::string>> archives,
                 std::shared_ptr<BackendState> state);
    void Serve(const ContentWorld::Trainee& trainee);
    Response UserInfo(const Request& request) const;
    // A refusal for a backend request without a valid bearer token; none for what stays open.
    std::optional<Response> CheckBearer(const Request& request) const;

    ContentWorld _world;
    std::string _traineeId;
    std::string _archivePassword;
    std::shared_ptr<BackendState> _state;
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
