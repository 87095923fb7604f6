// Every quiz kind of the game table gets its own scene: the frame and a game on its play screen,
// never the empty scene the registry falls back to for kinds not built.
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "scenes/GameScenes.h"
#include "training/TrainingEditorData.h"

#include <gtest/gtest.h>

TEST(GameSceneTable, EveryQuizKindOfTheTableBuildsItsFrameAndItsGame)
{
    engine::testing::TestDriver driver;
    GameScenes::Register(TrainingEditorData::GameTable());
    int kinds = 0;
    for (const auto& entry : TrainingEditorData::GameTable()) {
        // The session role-play has its own scene, tested with it.
        if (entry.GameType == GameTypeDefine::Simulation3D)
            continue;
        ++kinds;
        engine::SceneManager::LoadScene(entry.SceneName);
        driver.Steps(2);
        auto* navigation = engine::FindObjectOfType<UIMinigameNavigation>(true);
        ASSERT_NE(navigation, nullptr) << entry.SceneName;
        EXPECT_NE(navigation->Game(), nullptr) << entry.SceneName << " has no game on its play screen";
    }
    EXPECT_EQ(kinds, 12);
}
