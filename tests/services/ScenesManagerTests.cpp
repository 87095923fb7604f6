/*
 * Checks what the scenes manager keeps in preferences and what it holds in memory for the current
 * run. Each fixture test creates the manager under a new engine, makes panel visits, then compares
 * the static getters, which read the stored side, with the instance getters. The last test starts
 * two engines one after the other to show which values end with a run.
 */
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"
#include "services/scenes/ScenesManager.h"

#include <gtest/gtest.h>

namespace {

class ScenesManagerTest : public ::testing::Test {
protected:
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    // Created by the initialiser, so it has to follow driver: the engine must be running before an
    // object can be made.
    ScenesManager* scenes{engine::GameObject::Create("ScenesManager")->AddComponent<ScenesManager>()};
};

} // namespace

TEST_F(ScenesManagerTest, FirstRunDefaults)
{
    EXPECT_EQ(ScenesManager::RecentPanel(), "");
    EXPECT_EQ(ScenesManager::RecentHomePanel(), "");
    // Unlike the other panel names, this one falls back to a usable panel when nothing is stored.
    EXPECT_EQ(ScenesManager::RecentActionLearningPanel(), "ActionLearning");
    EXPECT_EQ(ScenesManager::RecentEpisode(), -1);
    EXPECT_EQ(ScenesManager::RecentEpisodeCarouselIndex(), -1);
    EXPECT_EQ(ScenesManager::WasShowedWifiSlider(), 0);
    EXPECT_EQ(scenes->GetCurrentEpisodeIndex(), -1);
    EXPECT_EQ(scenes->GetCurrentSeasonIndex(), -1);
    EXPECT_EQ(ScenesManager::Instance(), scenes);
}

TEST_F(ScenesManagerTest, APanelVisitKeepsEpisodeAndSeasonUnlessGiven)
{
    scenes->SetCurrentPanel("Program", "all", "Program", 3, 2);
    // Here -1 means not given: episode 3 and season 2 from the visit before stay, while panel and
    // tab are replaced.
    scenes->SetCurrentPanel("Training", "t", "t", -1, -1);
    EXPECT_EQ(ScenesManager::RecentPanel(), "Training");
    EXPECT_EQ(scenes->GetCurrentPanelName(), "Training");
    EXPECT_EQ(scenes->GetCurrentPanelTab(), "t");
    EXPECT_EQ(scenes->GetCurrentEpisodeIndex(), 3);
    EXPECT_EQ(scenes->GetCurrentSeasonIndex(), 2);
    EXPECT_EQ(scenes->GetPageQueue(), (std::vector<std::string>{"Program", "t"}));

    // Only -1 means not given, so -2 is stored as an episode. Badges is no home panel, so Training
    // stays remembered.
    scenes->SetCurrentPanel("Badges", std::nullopt, std::nullopt, -2, -1);
    EXPECT_EQ(ScenesManager::RecentHomePanel(), "Training");
    EXPECT_EQ(ScenesManager::RecentEpisode(), -2);
    scenes->PushPageQueue("");
    EXPECT_EQ(scenes->GetPageQueue().size(), 2u) << "no page, or an empty one, is not kept";

    scenes->SetLastestEpisodeCarouselIndex(-1);
    EXPECT_EQ(scenes->GetCurrentEpisodeCarouselIndex(), -1);
    // The value -1 equals the default, so only the key's presence shows that it was written.
    EXPECT_TRUE(platform::PlayerPrefs::HasKey("RecentEpisodeCarouselIndex"));
    scenes->ResetSessionIndex();
    EXPECT_EQ(scenes->GetCurrentEpisodeIndex(), -1);
    EXPECT_EQ(ScenesManager::RecentEpisode(), -2) << "the preference is not touched";
}

TEST(ScenesManagerRun, TheRolePlayAndScrollMarksBelongToOneRunOnly)
{
    // Outlives both engines, so the defaults below come from the new engine and not from a new
    // device.
    platform::testing::TestDevice device;
    {
        engine::testing::TestDriver driver;
        auto* scenes = engine::GameObject::Create("ScenesManager")->AddComponent<ScenesManager>();
        scenes->JustPlayedRoleplayMission = true;
        scenes->RecentMissionScrollVerticalValue = 0.25f;
    }
    // A second engine in the same process starts clean.
    engine::testing::TestDriver driver;
    auto* scenes = engine::GameObject::Create("ScenesManager")->AddComponent<ScenesManager>();
    EXPECT_FALSE(scenes->JustPlayedRoleplayMission);
    EXPECT_EQ(scenes->RecentMissionScrollVerticalValue, 1);
}
