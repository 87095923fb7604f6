#pragma once

#include "engine/Ref.h"
#include "model/ports/BadgesSession.h"
#include "model/ports/CoreGameSession.h"
#include "model/ports/DownloadErrorRoute.h"
#include "model/ports/NotesSession.h"
#include "model/ports/PerformanceSession.h"
#include "model/ports/TasksSession.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

class PersistentService;

namespace session_ports {

// Which model reported a failed download: the route depends on it.
enum class FailureSource { Core, Badges, Performance, Tasks, Notes };

// Gives each port its own download-error entry, so that one bridge can tell its models apart.
template <class Port, FailureSource Source> class RoutedPort : public Port {
public:
    void OnDownloadFailed(const model::DownloadFailure& failure, std::function<void()> retry) final
    {
        RouteFailure(Source, failure, std::move(retry));
    }

protected:
    virtual void RouteFailure(FailureSource source, const model::DownloadFailure& failure,
                              std::function<void()> retry) = 0;
};

} // namespace session_ports

// What the data models hold of the session object: every model port, forwarded to the live
// PersistentService through a handle that reads as none once the session is gone (then each call
// does nothing and each question gets an empty answer). The models keep it as a weak_ptr.
class PersistentServicePorts final
    : public session_ports::RoutedPort<model::CoreGameSession, session_ports::FailureSource::Core>,
      public session_ports::RoutedPort<model::BadgesSession, session_ports::FailureSource::Badges>,
      public session_ports::RoutedPort<model::PerformanceSession, session_ports::FailureSource::Performance>,
      public session_ports::RoutedPort<model::TasksSession, session_ports::FailureSource::Tasks>,
      public session_ports::RoutedPort<model::NotesSession, session_ports::FailureSource::Notes> {
public:
    // Where a reported failure goes, and what the route is told of it.
    enum class Route { DataDownload, ContentDownload };
    struct RoutedFailure {
        Route route{Route::DataDownload};
        // A WebError for failures at the HTTP level (status 0 without an answer), else a plain
        // error naming the failure; never the answer's body.
        std::exception_ptr error;
    };

    explicit PersistentServicePorts(PersistentService* session);

    // HTTP failures of data requests (badges, performance, tasks and notes) go to the data route,
    // which signs out on 401 and offers the retry otherwise; answers that cannot be read, archive
    // and media transfers, and every failure of the core model go to the content route, which
    // always offers the retry.
    static RoutedFailure Classify(session_ports::FailureSource source, const model::DownloadFailure& failure);

    // CoreGameSession
    void PlayFullScreenLoadingIndicator() override;
    void StopFullScreenLoadingIndicator() override;
    void RaiseScoreSubmitted() override;
    void TrackTrainingCompleted(const std::string& moduleName, int32_t day) override;
    void TrackModuleCompleted(const std::string& moduleName) override;
    void ResetPersistentData() override;
    void OnLoadLanguage(const std::string& languageCode) override;
    void OnUserLoggedOut() override;

    // BadgesSession and PerformanceSession
    std::string ExtUserId() const override;
    void SetLoadingBreadcrumb(const std::string& text) override;
    void RaiseShowNotificationNewBadgeAwarded(const std::vector<std::shared_ptr<BadgeData>>& badges) override;
    void RaiseNewBadgeAwarded(const std::vector<std::shared_ptr<BadgeData>>& badges) override;
    int32_t CurrentModuleId() const override;
    void ResetAppTick() override;
    bool HasRemindPlayToDayGameListeners() const override;
    void RaiseRemindPlayToDayGame(bool remind) override;

    // TasksSession and NotesSession
    std::string UserId() const override;
    std::string ContentBaseUrl() const override;
    std::string ContentArchivePassword() const override;
    std::shared_ptr<TasksModel> SessionTasksModel() const override;
    std::shared_ptr<NotesModel> SessionNotesModel() const override;
    void SetSessionNotesModel(std::shared_ptr<NotesModel> notes) override;

protected:
    void RouteFailure(session_ports::FailureSource source, const model::DownloadFailure& failure,
                      std::function<void()> retry) override;

private:
    engine::Ref<PersistentService> _session;
};
