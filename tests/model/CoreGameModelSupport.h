/*
 * Provides the shared ground for core model tests: a local server with progress routes, a
 * temporary device folder and a session that records calls instead of acting on them. SetUp starts
 * the server, creates the API client for its address and builds a model with matching content and
 * progress. Tests then trigger work on the model and use Pump or Await to drive it until the
 * result arrives.
 */
#pragma once

#include "ApiServiceSupport.h"
#include "DownloaderSupport.h"
#include "devserver/DevServer.h"
#include "devserver/ProgressRoutes.h"
#include "engine/GameObject.h"
#include "model/CoreGameModel.h"
#include "model/ports/CoreGameSession.h"
#include "platform/testing/TestDevice.h"
#include "services/ApiService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace model_test {

// Records what the model asked of the session.
class RecordingSession : public model::CoreGameSession {
public:
    void OnDownloadFailed(const model::DownloadFailure& failure, std::function<void()> retry) override
    {
        failures.push_back(failure);
        // Kept but not run, so a test decides when, or whether, the download is tried again.
        lastRetry = std::move(retry);
    }
    // The depth returns to 0 when starts and stops are balanced, while the second counter only
    // grows and shows whether the indicator appeared at all.
    void PlayFullScreenLoadingIndicator() override { ++indicatorDepth, ++indicatorShown; }
    void StopFullScreenLoadingIndicator() override { --indicatorDepth; }
    void RaiseScoreSubmitted() override { ++scoreSubmitted; }
    void TrackTrainingCompleted(const std::string& moduleName, int32_t day) override
    {
        events.push_back("training_completed " + moduleName + " " + std::to_string(day));
    }
    void TrackModuleCompleted(const std::string& moduleName) override
    {
        events.push_back("module_completed " + moduleName);
    }
    void ResetPersistentData() override
    {
        ++resets;
        // The hook is optional; without one a reset is only counted.
        if (onReset)
            onReset();
    }
    void OnUserLoggedOut() override { ++loggedOut; }
    void OnLoadLanguage(const std::string& code) override { languages.push_back(code); }
    std::vector<std::string> languages;
    std::vector<model::DownloadFailure> failures;
    std::function<void()> lastRetry;
    std::vector<std::string> events;
    std::function<void()> onReset;
    int resets{0};
    int loggedOut{0};
    int indicatorDepth{0};
    int indicatorShown{0};
    int scoreSubmitted{0};
};

// One programme, module 10 "Season One" with sessions 100 (games 1000, the role-play, and 1001)
// and 101 (game 1010).
inline nlohmann::json StartingProgress()
{
    return nlohmann::json::parse(R"({"ProgramsInProgress":[{"Id":1,"ModulesInProgress":[
        {"ModuleId":10,"ProgressStatus":1,"SessionProgresses":[
          {"SessionId":100,"IsCompleted":false,"GameProgresses":[{"GameId":1000,"ProgressStatus":0},{"GameId":1001,"ProgressStatus":1}]},
          {"SessionId":101,"IsCompleted":false,"GameProgresses":[{"GameId":1010,"ProgressStatus":0}]}]}]}]})");
}

// Program 1, module 10 and sessions 100 and 101 carry the same ids as StartingProgress. Both must
// change together, or progress would refer to content the model does not have.
inline std::vector<std::shared_ptr<ProgramData>> SampleContent()
{
    auto module = std::make_shared<TrainingModuleData>();
    module->DatabaseId = 10;
    module->Name = "Season One";
    for (auto [id, order] : {std::pair{100, 1}, {101, 2}}) {
        auto session = std::make_shared<TrainingSessionData>();
        session->DatabaseId = id;
        session->SortOrder = order;
        module->TrainingSessions.push_back(session);
    }
    auto program = std::make_shared<ProgramData>();
    program->DatabaseId = 1;
    program->Modules.push_back(module);
    return {program};
}

class CoreGameModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        // Needs the address of the running server, so it cannot move above Start.
        api = CreateTestApiService(server.BaseUrl());
        progress.SetProgress(kUser, StartingProgress());
        model = MakeModel();
    }

    // Models made in one test share the device folder and the session, so a second one behaves
    // like a restart of the app and can read what the first one saved.
    std::unique_ptr<model::CoreGameModel> MakeModel()
    {
        auto m = std::make_unique<model::CoreGameModel>(device.folder().string(), session, TestBackend());
        auto profile = std::make_shared<UserProfile>();
        profile->ExtUserId = kUser;
        m->SetUserProfile(profile);
        m->SetPrograms(SampleContent());
        return m;
    }

    bool Pump(const std::function<bool()>& done) { return PumpUntil(driver, done); }

    // Waits for a stream's value or error.
    template <class T> std::pair<std::optional<T>, std::exception_ptr> Await(engine::rx::Observable<T> stream)
    {
        // Result and flag live on the heap and are shared with the callbacks, so a stream that
        // answers after the wait has given up does not write into a finished stack frame. If
        // neither value nor error arrives, the test fails and both parts of the pair stay empty.
        auto result = std::make_shared<std::pair<std::optional<T>, std::exception_ptr>>();
        auto ended = std::make_shared<bool>(false);
        stream.Subscribe([result, ended](const T& v) { result->first = v, *ended = true; },
                         [result, ended](std::exception_ptr e) { result->second = e, *ended = true; });
        EXPECT_TRUE(Pump([&] { return *ended; }));
        return *result;
    }

    GameScore Score(int32_t gameId, bool passed) const
    {
        GameScore s;
        s.GameID = gameId;
        s.IsGamePassed = passed;
        s.RawScore = 7;
        return s;
    }

    const std::string kUser = "u1";
    // Declaration order matters: the routes are built on the server, so it has to come first.
    // Members are destroyed in reverse, so the model goes before the session, folder, driver and
    // server it was working with.
    devserver::DevServer server;
    devserver::ProgressRoutes progress{server, "/api/"};
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    ApiService* api{nullptr};
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
    std::unique_ptr<model::CoreGameModel> model;
};

} // namespace model_test
