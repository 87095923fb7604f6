/*
 * Drives an Animator and a VideoPlayer with simulated time and checks what they report and when
 * their callbacks run. In both, a call such as SetBool or Prepare starts something that finishes
 * only as the driver advances, so each check depends on the time passed so far.
 */
#include "engine/animation/Animator.h"
#include "engine/testing/TestDriver.h"
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

TEST(Animator, ParametersLayersAndTimedEvents)
{
    TestDriver driver;
    auto* anim = GameObject::Create("Card")->AddComponent<Animator>();
    anim->AddParameter("IsDown", Animator::ParameterType::Bool);
    anim->AddParameter("trigBounce", Animator::ParameterType::Trigger);
    int face = anim->AddLayer("face");
    anim->AddState(face, "Idle", 1, true);
    anim->AddState(face, "FlipDown", 0.4f);
    std::vector<std::string> calls;
    // Setting IsDown to true enters FlipDown on the face layer at once and calls OnFlippedDown 0.4
    // s later. The false rule does the same with Idle and 0.3 s.
    anim->OnParameter("IsDown", true, face, "FlipDown", "OnFlippedDown", 0.4f);
    anim->OnParameter("IsDown", false, face, "Idle", "OnFlippedUp", 0.3f);
    anim->SetEventHandler("OnFlippedDown", [&] { calls.push_back("down"); });
    anim->SetEventHandler("OnFlippedUp", [&] { calls.push_back("up"); });

    // The parameter is addressed by hash here and by name further down; both reach the same one.
    anim->SetBool(Animator::StringToHash("IsDown"), true);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(face).IsName("FlipDown"));
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(face).length, 0.4f);
    driver.Advance(0.3);
    EXPECT_TRUE(calls.empty());
    // 0.3 + 0.15 = 0.45 s, past the 0.4 s delay, so "down" is raised before IsDown changes back.
    driver.Advance(0.15);
    anim->SetBool("IsDown", false);
    driver.Advance(0.35);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));

    EXPECT_EQ(anim->GetLayerIndex("emotion"), -1);
    anim->SetLayerWeight(face, 0.75f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(face), 0.75f);
    anim->SetTrigger("trigBounce");
    // An undeclared trigger only logs a warning and stays out of the history.
    anim->SetTrigger("nope");
    EXPECT_EQ(anim->triggerHistory(), (std::vector<std::string>{"trigBounce"}));
    EXPECT_TRUE(driver.log().Contains(LogType::Warning, "Parameter 'nope' does not exist."));
}

TEST(VideoPlayer, PreparesPlaysAndReachesTheEnd)
{
    TestDriver driver;
    VideoPlayer::RegisterMedia("/cache/trailer.mp4", 1.0);
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->SetSource(VideoSource::Url);
    player->SetUrl("file:///cache/trailer.mp4");
    int prepared = 0, ended = 0;
    auto c1 = player->prepareCompleted().Connect([&](VideoPlayer*) { ++prepared; });
    auto c2 = player->loopPointReached().Connect([&](VideoPlayer*) { ++ended; });
    player->Prepare();
    // Prepare does not finish within the call; the event and the length come with the following
    // frames.
    EXPECT_FALSE(player->isPrepared());
    driver.Steps(2);
    EXPECT_EQ(prepared, 1);
    EXPECT_DOUBLE_EQ(player->length(), 1.0);
    player->Play();
    // 1.1 s runs past the 1 s length, so the end is raised once and playback stops by itself.
    driver.Advance(1.1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player->isPlaying());
    player->Stop();
    // Stop also discards the preparation, not just the position.
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->time(), 0);

    // An unknown file never prepares and raises nothing.
    player->SetUrl("/cache/missing.mp4");
    player->Prepare();
    driver.Steps(5);
    // Still the 1 from the first file.
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(player->isPrepared());
}
