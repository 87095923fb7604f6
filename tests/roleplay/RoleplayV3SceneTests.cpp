/*
 * Registers the game scenes from a table that names the role-play scene, loads it and checks that
 * the real scene was built, with its dialogue runtime, its options and a loading overlay.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "platform/dialogue/Runtime.h"
#include "roleplay/RoleplayV3Scene.h"
#include "scenes/GameScenes.h"
#include "services/loading/LoadingIndicatorPresenter.h"

#include <gtest/gtest.h>

namespace {

TEST(RoleplayV3Scene, RegisteredBeforeTheEmptyFallbackWithRuntimeAndOverlay)
{
    engine::testing::TestDriver driver;
    std::vector<MiniGameLocalModel::MiniGameReference> table(1);
    // The table row carries the same name as the real scene, so both could claim it; finding the
    // dialogue manager below shows which one won.
    table[0].SceneName = RoleplayV3Scene::kSceneName;
    GameScenes::Register(table);
    engine::SceneManager::LoadScene(RoleplayV3Scene::kSceneName);
    driver.Steps(2);

    auto* manager = driver.Find(RoleplayV3Scene::kDialogueManagerName);
    ASSERT_NE(manager, nullptr) << "the empty fallback scene was built instead";
    auto* runtime = manager->GetComponent<dialogue::Runtime>();
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(runtime->options().continueMode, dialogue::ContinueMode::Always);
    EXPECT_FALSE(runtime->options().alwaysForceResponseMenu);
    EXPECT_EQ(runtime->options().defaultSequence, "None()");
    EXPECT_EQ(runtime->options().responseTimeout, 0);
    EXPECT_NE(engine::GameObject::FindWithTag(LoadingIndicatorPresenter::kObjectTag), nullptr);
}

} // namespace
