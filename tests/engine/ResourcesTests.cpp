/*
 * Fills an engine's Resources registry with a prefab, audio clips, a clip factory and an animation
 * length, then reads them back by path. The first driver lives in an inner block, so its engine is
 * gone before the second is made and any item left over would show up there.
 */
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Resources, RegisteredItemsLoadByPathAndEachEngineHasItsOwn)
{
    {
        engine::testing::TestDriver driver;
        Resources* resources = Resources::Current();
        ASSERT_TRUE(resources);
        EXPECT_EQ(resources, &driver.engine().Extension<Resources>());

        resources->RegisterPrefab("RolePlay/Characters/Vendrae", Prefab([](Transform* parent) {
                                      return GameObject::Create("Vendrae", parent);
                                  }));
        // Two seconds of mono sound: 88200 samples at 44100 per second, which is the length
        // checked below.
        resources->RegisterAudioClip("Audio/greeting", AudioClip::Create("greeting", 44100 * 2, 1, 44100));
        int made = 0;
        // The factory runs at each load, not at registration. It captures the counter by
        // reference, so it must not be called after this block ends.
        resources->RegisterAudioClipFactory("Audio/fresh", [&] {
            ++made;
            return AudioClip::Create("fresh", 100, 1, 100);
        });
        resources->RegisterAnimationLength("Animations/wave", 1.25f);

        GameObject* go = Instantiate(resources->LoadPrefab("RolePlay/Characters/Vendrae"));
        ASSERT_TRUE(go);
        EXPECT_EQ(go->name(), "Vendrae");
        EXPECT_FLOAT_EQ(resources->LoadAudioClip("Audio/greeting")->length(), 2.0f);
        // Two loads give two separate clips, which brings the counter to 2.
        EXPECT_NE(resources->LoadAudioClip("Audio/fresh"), resources->LoadAudioClip("Audio/fresh"));
        EXPECT_EQ(made, 2);
        EXPECT_EQ(resources->AnimationLength("Animations/wave"), 1.25f);

        // Unknown paths: nothing, and paths are exact.
        EXPECT_FALSE(resources->LoadPrefab("RolePlay/Characters/Hollit"));
        EXPECT_EQ(resources->LoadAudioClip("audio/greeting"), nullptr);
        // The result is an optional, so an unknown path differs from a length of zero.
        EXPECT_FALSE(resources->AnimationLength("Animations/none").has_value());

        resources->Unregister("Audio/greeting");
        EXPECT_FALSE(resources->Contains("Audio/greeting"));
        EXPECT_TRUE(resources->Contains("Animations/wave"));
    }
    engine::testing::TestDriver next;
    EXPECT_FALSE(Resources::Current()->Contains("Animations/wave"));
}
