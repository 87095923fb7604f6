#pragma once

// The core game model against the sample world on a local server, in the app's real-time frame
// loop: what the module benchmarks load a module through.

#include "BenchSupport.h"
#include "app/RealTimeLoop.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/SampleWorld.h"
#include "devserver/TrainingRoutes.h"
#include "engine/testing/TestDriver.h"
#include "model/CoreGameModel.h"
#include "platform/testing/TestDevice.h"
#include "tests/model/ApiServiceSupport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace bench {

class QuietSession : public model::CoreGameSession {
public:
    void OnDownloadFailed(const model::DownloadFailure& failure, std::function<void()>) override
    {
        std::fprintf(stderr, "download failed: %s\n", failure.message.c_str());
        ++failures;
    }
    void PlayFullScreenLoadingIndicator() override {}
    void StopFullScreenLoadingIndicator() override {}
    void RaiseScoreSubmitted() override {}
    void TrackTrainingCompleted(const std::string&, int32_t) override {}
    void TrackModuleCompleted(const std::string&) override {}
    void ResetPersistentData() override {}
    void OnLoadLanguage(const std::string&) override {}
    void OnUserLoggedOut() override {}
    int failures{0};
};

// The longest frame of an engine's loop and the frames counted, from `Restart` on, while it lives.
class FrameWatch {
public:
    explicit FrameWatch(engine::Engine& engine)
        : _hook(engine.AddFrameHook(engine::FramePhase::EndOfFrame, [this] {
              auto now = std::chrono::steady_clock::now();
              longest = std::max(longest, std::chrono::duration<double>(now - _last).count());
              _last = now;
              ++frames;
          }))
    {}
    void Restart() { _last = std::chrono::steady_clock::now(); }

    double longest{0}; // seconds
    int frames{0};

private:
    std::chrono::steady_clock::time_point _last{std::chrono::steady_clock::now()};
    engine::Connection _hook;
};

struct ModuleWorld {
    static constexpr int kModule = 10;
    static constexpr const char* kModuleContentId = "mod-s1";
    const std::string kPassword = "bench-archive-password";

    ModuleWorld()
    {
        server.Start();
        api = model_test::CreateTestApiService(server.BaseUrl());
        devserver::SampleWorld::Install(training, content, MediaHost(), "token-1", kPassword);
        model = std::make_unique<model::CoreGameModel>(device.folder().string(), session,
                                                       model_test::TestBackend());
        model->SetAssetProtocol("http:");
        model->SetArchivePassword(kPassword);
        model->LoadBasicData();
        loop.RunUntil([&] { return model->IsBasicInfoDownloadDone() || session->failures > 0; }, 30);
    }

    std::string MediaHost() const { return "//127.0.0.1:" + std::to_string(server.port()); }
    std::filesystem::path ModelFolder() const { return device.folder() / "combinedModules"; }

    // Serves the first module's training data with this content in "elx".
    // The training-data answer of the module with `elx` as its content, as the server sends it.
    nlohmann::json TrainingAnswer(const nlohmann::json& elx) const
    {
        auto data = devserver::SampleWorld::TrainingData(MediaHost());
        data["elx"] = elx;
        return data;
    }
    void ServeContent(const nlohmann::json& elx) { training.SetTrainingData(kModule, TrainingAnswer(elx)); }

    // Marks the module not done, so that it loads again.
    std::shared_ptr<TrainingModuleData> Fresh()
    {
        auto module = model->FindModuleById(kModule);
        module->DownloadContentDone = false;
        return module;
    }

    bool WaitDone(double seconds)
    {
        int failures = session->failures;
        return loop.RunUntil(
                   [&] { return model->IsDownloadCurrentModuleDone() || session->failures > failures; },
                   seconds) &&
               session->failures == failures;
    }

    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop{driver.engine(), device.device()};
    devserver::DevServer server;
    devserver::TrainingRoutes training{server, "/api/"};
    devserver::ContentRoutes content{server};
    ApiService* api{nullptr};
    std::shared_ptr<QuietSession> session = std::make_shared<QuietSession>();
    std::unique_ptr<model::CoreGameModel> model;
};

} // namespace bench
