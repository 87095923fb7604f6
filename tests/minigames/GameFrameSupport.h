/*
 * Runs the real game frame around a stub game that only notes the calls it gets. The world first
 * loads the long-lived services, makes the sample game current, and then builds the game scene
 * with the stub on its play screen. Tests tap labels or call the frame, then compare the stub's
 * calls, the visible screens, the analytics events and the scenes loaded since. The order in the
 * constructor matters, because the scene is built only once the services and the current game are
 * there.
 */
#pragma once

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/IGameTemplatePresenter.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/testing/TestDevice.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/session/PersistentService.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace frame_test {

// A game that records what the frame asks of it.
class StubGame : public engine::Component, public IGameTemplatePresenter {
public:
    // Kept in call order, so a test can compare the whole list or count one name. ResetView and
    // HandleContext leave no entry, and a comparison says nothing about them.
    std::vector<std::string> calls;
    void LoadGameData() override { calls.push_back("LoadGameData"); }
    void StartGame() override { calls.push_back("StartGame"); }
    void StepNextRound() override { calls.push_back("StepNextRound"); }
    void StepNextQuestion() override { calls.push_back("StepNextQuestion"); }
    void SetupView() override { calls.push_back("SetupView"); }
    void ResetView() override {}
    void HandleContext() override {}
    void OnGamePaused() override { calls.push_back("OnGamePaused"); }
    void OnGameResume() override { calls.push_back("OnGameResume"); }
    void OnResumeByContext() override { calls.push_back("OnResumeByContext"); }
    void OnGameEnded() override { calls.push_back("OnGameEnded"); }
    size_t Count(const std::string& call) const
    {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

protected:
    // Loading hangs on the component being enabled, so these entries appear when the play screen
    // is first shown, ahead of StartGame. Each further enable would add them again.
    void OnEnable() override
    {
        LoadGameData();
        SetupView();
    }
};

inline std::shared_ptr<GameData> SampleGame()
{
    auto game = std::make_shared<GameData>();
    game->ContentfulId = "g-mc";
    game->DatabaseId = 101;
    game->Name = "Needs";
    game->GameType = GameTypeDefine::MultipleChoiceText;
    game->Objective = {"Find the need", "Name it"};
    // Three pages, which is why the tests leave the instructions with Next, Next, Done. Changing
    // the number breaks those sequences.
    game->HowToPlay = {"p1", "p2", "p3"};
    game->Skill = std::make_shared<SkillData>();
    game->Skill->Category = "Selling";
    game->Skill->BackgroundColor = "#FF8800";
    game->Skill->IconVisitedColor = "#223344";
    return game;
}

// A game scene with the long-lived services kept across loads, the game current, and a "Main" to
// leave for; frames run on the test driver's fake clock.
class FrameWorld {
public:
    explicit FrameWorld(GameSceneBuilder::Options options,
                        std::function<void(GameSceneBuilder::Built&)> edit = {})
    {
        driver.LoadScene("Services", [this](engine::Scene&) {
            auto* analytics = engine::GameObject::Create("Analytics");
            analytics->AddComponent<AnalyticsServiceHelper>();
            // Without this the services would go away with their scene when "Game" is loaded, and
            // `session` would point to a destroyed component.
            engine::DontDestroyOnLoad(analytics);
            auto* sessionObject = engine::GameObject::Create("PersistentService");
            session = sessionObject->AddComponent<PersistentService>();
            engine::DontDestroyOnLoad(sessionObject);
        });
        // Gives the new services a frame to start before the session is used.
        driver.Step();
        session->GetCoreGameModel()->SetCurrentTrainingGame(game);
        // An empty scene is enough: the tests only need the load to succeed and its name to be
        // noted.
        engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {});
        loads =
            engine::SceneManager::sceneLoaded().Connect([this](engine::Scene* scene, engine::LoadSceneMode) {
                if (scene)
                    loaded.push_back(scene->name());
            });
        driver.LoadScene("Game", [this, options, edit](engine::Scene&) {
            built =
                GameSceneBuilder::Build(options, [this](engine::GameObject* play, GameSceneBuilder::Built&) {
                    stub = play->AddComponent<StubGame>();
                });
            // Runs after the scene is built but still inside the load, so a test can change or
            // remove parts before the frames that follow.
            if (edit)
                edit(built);
        });
        // Drops the load of "Game" itself, so `loaded` holds only what a test causes.
        loaded.clear();
        // The loading overlay takes touches until its fade-out at start ends.
        driver.Advance(0.5);
    }

    UIMinigameNavigation* frame() const { return built.frame; }
    engine::GameObject* Screen(const char* tag) const
    {
        for (auto* go : engine::GameObject::FindGameObjectsWithTag(tag))
            return go;
        return nullptr;
    }
    bool Showing(const char* tag) const
    {
        auto* go = Screen(tag);
        // Checks the whole chain of parents, so a screen that is switched on under a hidden parent
        // does not count as showing.
        return go && go->activeInHierarchy();
    }
    // The game-screen events sent so far, by name.
    std::vector<nlohmann::json> Events(const std::string& name) const
    {
        std::vector<nlohmann::json> out;
        // Filters by the event's own name and returns only its properties. A "name" read from the
        // result is therefore a property, such as the game type, and not the event.
        for (auto& call : sdk.CallsOf("LogCustomEvent"))
            if (call["name"] == name)
                out.push_back(call["properties"]);
        return out;
    }
    bool Tap(const std::string& label)
    {
        bool tapped = ui.TapLabel(label);
        // Steps a frame after the tap, so its effects can be checked right away. The result is the
        // driver's answer for the tap, and the frame passes either way.
        driver.Step();
        return tapped;
    }

    // Members are set up in this order: `sdk` needs the folder of `device`, and `ui` needs
    // `driver`. Destruction runs backwards, so `loads` goes before the `loaded` list its handler
    // writes to.
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    engine::testing::UiDriver ui{driver};
    platform::AnalyticsSdk sdk{device.folder().string() + "/analytics", "key"};
    std::shared_ptr<GameData> game{SampleGame()};
    PersistentService* session{nullptr};
    GameSceneBuilder::Built built;
    StubGame* stub{nullptr};
    std::vector<std::string> loaded;
    engine::Connection loads;
};

} // namespace frame_test
