// The one way out of a role-play scene: whichever step comes first decides the next scene.
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "platform/testing/TestDevice.h"
#include "roleplay/SceneExit.h"
#include "services/scenes/ScenesManager.h"

#include <gtest/gtest.h>

namespace {

enum class Step { ToMain, ReloadScene, ReplayRoleplay };

// Returns the exit's own answer, which the test reads as true for the step that was taken and
// false for one refused because the exit is already leaving.
bool Take(roleplay::SceneExit& exit, Step step)
{
    switch (step) {
    case Step::ToMain:
        return exit.ToMain();
    case Step::ReloadScene:
        return exit.ReloadScene();
    case Step::ReplayRoleplay:
        return exit.ReplayRoleplay();
    }
    return false;
}

} // namespace

TEST(SceneExit, TheFirstStepLoadsItsSceneAndEveryLaterStepNothing)
{
    struct Case {
        Step first;
        Step second;
        const char* loads;
        // Expected value of the flag, which is set to true before the steps. In the second row a
        // refused replay follows ToMain, so the flag must still be true: a refused step may not
        // clear it.
        bool practiseFirstAfter;
    };
    const Case cases[] = {
        {Step::ToMain, Step::ToMain, "Main", true},
        {Step::ToMain, Step::ReplayRoleplay, "Main", true},
        {Step::ReloadScene, Step::ToMain, "Roleplay", true},
        {Step::ReplayRoleplay, Step::ToMain, "Roleplay", false},
        {Step::ReplayRoleplay, Step::ReplayRoleplay, "Roleplay", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        platform::testing::TestDevice device;
        engine::testing::TestDriver driver;
        engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {});
        ScenesManager* scenes = nullptr;
        driver.LoadScene("Roleplay", [&](engine::Scene&) {
            // This builder runs again when a step reloads "Roleplay"; the check keeps that second
            // run from creating another services object and repointing `scenes`.
            if (scenes)
                return;
            auto* services = engine::GameObject::Create("Services");
            scenes = services->AddComponent<ScenesManager>();
            // The flag is read through `scenes` after the next scene has loaded, so its owner has
            // to survive the change.
            engine::DontDestroyOnLoad(services);
        });
        driver.Step();
        ASSERT_TRUE(scenes);
        scenes->IsChoosePracticeFirst = true;
        std::vector<std::string> loaded;
        // Connected after the first "Roleplay" load, so the list holds just the loads the steps
        // cause.
        auto loads =
            engine::SceneManager::sceneLoaded().Connect([&](engine::Scene* scene, engine::LoadSceneMode) {
                if (scene)
                    loaded.push_back(scene->name());
            });

        roleplay::SceneExit exit;
        EXPECT_FALSE(exit.Leaving());
        EXPECT_TRUE(Take(exit, c.first));
        EXPECT_TRUE(exit.Leaving());
        EXPECT_FALSE(Take(exit, c.second));
        driver.Step(2);
        // Comparing the whole list also fails on a second load, not just on a wrong scene.
        EXPECT_EQ(loaded, std::vector<std::string>{c.loads});
        EXPECT_EQ(scenes->IsChoosePracticeFirst, c.practiseFirstAfter);
    }
}
