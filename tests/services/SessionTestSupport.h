#pragma once

#include "devserver/SampleWorld.h"
#include "model/CoreGameModel.h"
#include "services/session/PersistentService.h"
#include "tests/services/SignInTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace session_test {

// The app against the whole local backend, with what the session tests look at: the session
// object, the sample trainee's basic information to vary, and the loading steps seen frame by frame.
class SessionWorld : public signin_test::SignInWorld {
public:
    static PersistentService& Session() { return *PersistentService::Instance(); }

    // The sample basic information, changed by `edit` (for another company kind), served from now on.
    void EditBasicInfo(const std::function<void(nlohmann::json&)>& edit)
    {
        nlohmann::json info = backend->training().BasicInfo(devserver::SampleWorld::kUserId);
        edit(info);
        backend->training().SetBasicInfo(devserver::SampleWorld::kUserId, info);
    }
    void SetCompany(const char* key, nlohmann::json value)
    {
        EditBasicInfo([&](nlohmann::json& info) { info["UserProfile"]["Company"][key] = std::move(value); });
    }

    // Starts a run and drives frames until "Main" is up, noting each new loading step.
    bool StartToMain()
    {
        StartRun();
        steps.clear();
        return Drive([&] { return ActiveScene() == "Main"; });
    }
    // Drives frames (noting the loading steps) until `done`.
    bool Drive(const std::function<bool()>& done, double realSeconds = 15)
    {
        return RunUntil(
            [&] {
                NoteStep();
                return done();
            },
            realSeconds);
    }
    bool DriveUntilAllLoaded(double realSeconds = 15)
    {
        return Drive([] { return Session().IsAllDataWasLoaded(); }, realSeconds);
    }
    // Signs in, loads everything and lets the last answers settle.
    bool StartToAllLoaded()
    {
        if (!StartToMain() || !DriveUntilAllLoaded())
            return false;
        Settle();
        return true;
    }
    void NoteStep()
    {
        auto step = Session().Step();
        if (steps.empty() || steps.back() != step)
            steps.push_back(step);
    }

    std::vector<PersistentService::LoadStep> steps;
};

} // namespace session_test
