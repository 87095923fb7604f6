#pragma once

#include "engine/Lifetime.h"
#include "engine/testing/UiDriver.h"
#include "model/actionlearning/ActionLearningModel.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/webview/WebView.h"
#include "roleplay/RoleplayPresenterV4.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "tests/services/SignInTestSupport.h"
#include "training/missions/MissionItemPresenterV2.h"
#include "training/missions/MissionPresenter.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace missions_test {

using nlohmann::json;

// The pilot trainee of the sample backend, past the introductory task, with the action-learning
// module "Coaching on the job" (three missions, served as the archive "AL1-tasks.zip") and "Store
// visits". The first run signs in and loads into a fresh data folder; each test's runs follow.
class MissionsWorld : public signin_test::SignInWorld {
public:
    // `editBasicInfo` may change the trainee's basic information before the first run.
    explicit MissionsWorld(const std::function<void(json&)>& editBasicInfo = {})
    {
        trainee = backend->TraineeId();
        if (editBasicInfo) {
            json info = backend->training().BasicInfo(trainee);
            editBasicInfo(info);
            backend->training().SetBasicInfo(trainee, info);
        }
        StartRun();
        signedIn = RunUntilScene("Main", 40) && RunUntilAllLoaded();
        EndRun();
        platform::PlayerPrefs::SetString("RecentPanel", "Training");
    }

    bool RunUntilAllLoaded()
    {
        bool loaded = RunUntil([] { return PersistentService::Instance()->IsAllDataWasLoaded(); }, 40);
        Settle(30);
        return loaded;
    }

    // A run of the app until its start-up load has ended, on the Main scene.
    bool RunToMain()
    {
        if (!signedIn) {
            ADD_FAILURE() << "the first run did not sign in and load";
            return false;
        }
        StartRun();
        ui = std::make_unique<engine::testing::UiDriver>(*driver);
        return RunUntilScene("Main", 40) && RunUntilAllLoaded();
    }

    NavigationController* Navigation() const { return NavigationController::Instance(); }
    std::string OpenPanelName() const
    {
        auto* navigation = Navigation();
        auto* panel = navigation ? navigation->currentPanel() : nullptr;
        return panel ? panel->panelName : std::string("none");
    }
    MissionPresenter* Missions() const { return engine::FindObjectOfType<MissionPresenter>(true); }

    bool WaitUntilTappable()
    {
        return RunUntil(
            [] {
                auto* indicator = LoadingIndicatorPresenter::Instance();
                return !indicator || (!indicator->IsPlaying() && !indicator->IsBlockingInput());
            },
            10);
    }

    // Opens ActionLearning and waits for its rows.
    bool OpenActionLearning()
    {
        Navigation()->OpenPanel("ActionLearning");
        return RunUntil([this] { return ui->FindByLabel("Store visits") != nullptr; }, 20) &&
               WaitUntilTappable();
    }

    // Until the Missions panel shows `rows` rows and the indicator has gone.
    bool WaitForMissionRows(int rows)
    {
        bool shown = RunUntil(
            [&] {
                auto* missions = Missions();
                return OpenPanelName() == "Missions" && missions && missions->RowCount() == rows &&
                       missions->Row(rows - 1) && missions->Row(rows - 1)->MissionModel();
            },
            20);
        Settle(5);
        return shown && WaitUntilTappable();
    }

    // Whether a tap at the object's centre reaches it (it is on screen, not clipped or covered).
    bool IsReachable(const engine::GameObject* go) const
    {
        auto* hit = go && go->activeInHierarchy() ? ui->HitAt(ui->CenterOf(go)) : nullptr;
        return hit && hit->transform()->IsChildOf(go->transform());
    }

    // The task page on show once its package has opened, or none.
    platform::WebView* WaitForPage()
    {
        platform::WebView* page = nullptr;
        RunUntil(
            [&] {
                for (auto* view : engine::FindObjectsOfType<platform::WebView>())
                    if (view->IsShown() && !view->Title().empty())
                        page = view;
                return page != nullptr;
            },
            10);
        return page && WaitUntilTappable() ? page : nullptr;
    }

    // Leaves the mission conversation through its pause popup, as the trainee does, back to Main.
    bool QuitConversation()
    {
        auto* header = engine::FindObjectOfType<RoleplayPresenterV4>();
        if (!header)
            return false;
        // The close button takes taps once the start load's overlay is gone.
        return RunUntil(
                   [&] {
                       return ui->Tap(header->_closeButton->gameObject()) &&
                              header->_gamePausePopup->activeSelf();
                   },
                   10) &&
               ui->Tap(header->_gamePauseQuitButton->gameObject()) && RunUntilScene("Main", 10);
    }

    std::string TextsOf(const engine::GameObject* go) const
    {
        std::string out;
        for (auto& text : ui->TextsUnder(go))
            out += (out.empty() ? "" : "|") + text;
        return out;
    }

    std::shared_ptr<ActionLearningModel> ActionLearning() const
    {
        return PersistentService::Instance()->GetActionLearningModel();
    }

    std::unique_ptr<engine::testing::UiDriver> ui;
    std::string trainee;
    bool signedIn{false};
};

} // namespace missions_test
