/*
 * Extends the core model fixture with the routes of the sample world, so that a model starting
 * without content can fetch everything from the local server. SetUp installs the routes and then
 * replaces the base fixture's prefilled model; tests start a load and inspect the result in the
 * model, the session or the device folder.
 */
#pragma once

#include "CoreGameModelSupport.h"
#include "devserver/ContentRoutes.h"
#include "devserver/SampleWorld.h"
#include "devserver/TrainingRoutes.h"

#include <filesystem>

namespace model_test {

// The core model against the sample world: basic information, training data, media and the
// module archive, served for the token the API client holds.
class CoreContentTest : public CoreGameModelTest {
protected:
    void SetUp() override
    {
        // Must come first: it starts the server whose port MediaHost puts into the media
        // addresses.
        CoreGameModelTest::SetUp();
        progress.SetProgress(devserver::SampleWorld::kUserId, StartingProgress());
        devserver::SampleWorld::Install(training, content, MediaHost(), "token-1", kPassword);
        session->onReset = [this] { std::filesystem::remove_all(device.folder() / "combinedModules"); };
        model = FreshModel();
    }

    std::string MediaHost() const { return "//127.0.0.1:" + std::to_string(server.port()); }

    std::unique_ptr<model::CoreGameModel> FreshModel()
    {
        auto m = std::make_unique<model::CoreGameModel>(device.folder().string(), session, TestBackend());
        m->SetAssetProtocol("http:");
        m->SetArchivePassword(kPassword);
        return m;
    }

    // Failures and logouts accumulate over a test, so their counts are taken before the load
    // starts. The wait ends on success, a new failure or a new logout, so the caller must check
    // which one happened.
    bool LoadBasicData(model::CoreGameModel& m)
    {
        size_t failures = session->failures.size();
        int loggedOut = session->loggedOut;
        m.LoadBasicData();
        return Pump([&] {
            return m.IsBasicInfoDownloadDone() || session->failures.size() > failures ||
                   session->loggedOut > loggedOut;
        });
    }

    std::filesystem::path ModelFile(const std::string& name) const
    {
        return device.folder() / "combinedModules" / name;
    }

    const std::string kPassword = "sample-archive-pass";
    devserver::TrainingRoutes training{server, "/api/"};
    devserver::ContentRoutes content{server};
};

} // namespace model_test
