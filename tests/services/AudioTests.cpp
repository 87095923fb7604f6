/*
 * Checks AudioManager by stepping simulated frames of 0.1 s and reading the volumes, clips and
 * routines it leaves behind. Make activates a manager, which registers itself, and the static
 * calls such as SwapMusic and PlaySFX then act on that instance. The mute switches are stored as
 * text in PlayerPrefs, which ties the mute tests to the one that reads stored values at start. The
 * last test makes the static calls with no manager at all.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"
#include "services/audio/AudioManager.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using platform::PlayerPrefs;

namespace {

// Makes a one-channel clip at 1000 samples a second, so 0.15 s is 150 samples. Sounds loop unless
// a test turns that off.
std::shared_ptr<AudioObject> Sound(const std::string& name, float seconds, float volume = 1, float fadeIn = 0,
                                   float fadeOut = 0)
{
    auto sound = std::make_shared<AudioObject>();
    sound->audioClip = AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
    sound->defaultVolume = volume;
    sound->fadeInTime = fadeIn;
    sound->fadeOutTime = fadeOut;
    sound->loop = true;
    return sound;
}

// The device is declared before the driver, so it exists first and is destroyed last.
struct AudioFixture : ::testing::Test {
    platform::testing::TestDevice device;
    TestDriver driver{{}, 0.1};
    AudioManager* manager{nullptr};

    // The default music has to be set before activation, which is why the component is added to an
    // inactive object.
    AudioManager* Make(std::shared_ptr<AudioObject> defaultMusic = nullptr)
    {
        auto* go = GameObject::Create("Audio");
        go->SetActive(false);
        manager = go->AddComponent<AudioManager>();
        manager->defaultMusic = std::move(defaultMusic);
        go->SetActive(true);
        return manager;
    }
    // Needs Make to have run, since it goes through the manager pointer.
    AudioSource* music() { return manager->GetMusicSource(); }
};

} // namespace

TEST_F(AudioFixture, DefaultMusicCrossFadesInAndSwapsFollowTheSongsFades)
{
    auto theme = Sound("theme", 60, 0.8f);
    Make(theme);
    ASSERT_NE(music(), nullptr);
    EXPECT_EQ(AudioManager::instance(), manager);
    // Fades of 0.5 s at 0.1 s a frame: the fresh source fades out from 1, then in to the target.
    driver.Advance(2);
    EXPECT_EQ(manager->currentMusic, theme);
    EXPECT_EQ(music()->clip(), theme->audioClip);
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_FLOAT_EQ(manager->mainVolume, 0.8f);
    EXPECT_GE(music()->volume(), 0.8f); // the last step may pass the target
    EXPECT_FALSE(manager->currentFadeRoutine);

    // The same music again does nothing, whatever the arguments.
    AudioManager::SwapMusic(theme, 3.0f, 3.0f, 0.1f);
    // An empty routine shows that no new fade began, and the changed volume argument is ignored as
    // well.
    EXPECT_FALSE(manager->currentFadeRoutine);
    EXPECT_EQ(manager->nextMusic, theme);

    // A fade time of 0 finishes that half in one frame.
    auto coach = Sound("coach", 60, 0.5f, 0, 0);
    // Negative zero must count as a zero fade time rather than as a negative one. The fade out is
    // complete when the call returns, before any frame has run.
    AudioManager::SwapMusic(coach, std::nullopt, -0.0f);
    EXPECT_FLOAT_EQ(music()->volume(), 0);
    driver.Step();
    EXPECT_EQ(manager->currentMusic, coach);
    EXPECT_FLOAT_EQ(music()->volume(), 1); // raised once by 0.1/0.0001, clamped
    driver.Step();
    EXPECT_FALSE(manager->currentFadeRoutine);
}

TEST_F(AudioFixture, SwappingToNoneEndsSilent)
{
    Make(Sound("theme", 60));
    driver.Advance(1);
    // With both fade times at zero, two frames are enough to complete the change to no music.
    AudioManager::SwapMusic(nullptr, 0.0f, 0.0f);
    driver.Steps(2);
    EXPECT_EQ(manager->currentMusic, nullptr);
    EXPECT_FLOAT_EQ(music()->volume(), 0);
}

TEST_F(AudioFixture, MusicSwitchedOffKeepsTheRequestedVolumeForLater)
{
    Make(Sound("theme", 60));
    driver.Advance(1);
    AudioManager::MuteAudio(true);
    EXPECT_EQ(PlayerPrefs::GetString("muteMusic"), "True");
    EXPECT_FALSE(AudioManager::MusicEnabled());
    EXPECT_FLOAT_EQ(music()->volume(), 0);

    auto next = Sound("next", 60);
    // Swapping while muted still changes the track and plays it, but at volume 0. The requested
    // 0.6 is kept in mainVolume and is what unmuting returns to.
    AudioManager::SwapMusic(next, 0.0f, 0.0f, 0.6f);
    driver.Advance(0.5);
    EXPECT_EQ(manager->currentMusic, next);
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_FLOAT_EQ(music()->volume(), 0);
    EXPECT_FLOAT_EQ(manager->mainVolume, 0.6f);

    AudioManager::MuteAudio(true); // a second mute must not lose the volume to return to
    AudioManager::MuteAudio(false);
    EXPECT_EQ(PlayerPrefs::GetString("muteMusic"), "False");
    EXPECT_FLOAT_EQ(music()->volume(), 0.6f);
}

TEST_F(AudioFixture, EffectPoolIsCappedAndReusesFinishedSources)
{
    Make();
    auto shortSound = Sound("click", 0.15f, 0.7f);
    // Sound makes looping clips; a looping effect would never finish and free its source.
    shortSound->loop = false;
    shortSound->defaultPitch = 1.5f;
    shortSound->defaultPriority = 64;
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 10; ++i) {
        auto* source = AudioManager::PlaySFX(shortSound);
        ASSERT_NE(source, nullptr) << i;
        sources.push_back(source);
    }
    EXPECT_FLOAT_EQ(sources[0]->volume(), 0.7f);
    EXPECT_FLOAT_EQ(sources[0]->pitch(), 1.5f);
    EXPECT_EQ(sources[0]->priority(), 64);
    // Ten sources are all busy, so the eleventh request gets null and the pool does not grow.
    EXPECT_EQ(AudioManager::PlaySFX(shortSound), nullptr);
    EXPECT_EQ(manager->SFXSources.size(), 10u);

    driver.Steps(2); // 0.2 s at pitch 1.5: every effect has ended
    // At pitch 1.5 the 0.15 s clip lasts 0.1 s, so two frames are enough. The first finished
    // source is then handed out again.
    ASSERT_FALSE(sources[0]->isPlaying());
    auto* reused = AudioManager::PlaySFX(shortSound);
    EXPECT_EQ(reused, sources[0]);
    EXPECT_EQ(manager->SFXSources.size(), 10u);
}

TEST_F(AudioFixture, EffectsSwitchedOffStopThePoolAndPlayNothing)
{
    Make();
    // Ten seconds long and looping, so if it stops, the mute stopped it.
    auto* playing = AudioManager::PlaySFX(Sound("loop", 10));
    ASSERT_NE(playing, nullptr);
    AudioManager::MuteSFX(true);
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_EQ(PlayerPrefs::GetString("muteSFX"), "True");
    EXPECT_EQ(AudioManager::PlaySFX(Sound("other", 1)), nullptr);
    AudioManager::MuteSFX(false);
    // Effects are on again here, so this null comes from the missing sound and not from the
    // switch.
    EXPECT_EQ(AudioManager::PlaySFX(nullptr), nullptr);
    EXPECT_NE(AudioManager::PlaySFX(Sound("other", 1)), nullptr);
}

TEST_F(AudioFixture, StoredSwitchesAreOnUnlessExactlyTrue)
{
    struct Case {
        const char* stored;
        bool on;
    };
    // Only the exact text "True" switches sound off; lower case, "False" and empty text all leave
    // it on.
    for (auto c : {Case{"True", false}, Case{"true", true}, Case{"False", true}, Case{"", true}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetString("muteMusic", c.stored);
        PlayerPrefs::SetString("muteSFX", c.stored);
        auto* go = GameObject::Create("Probe");
        go->SetActive(false);
        auto* probe = go->AddComponent<AudioManager>();
        // Preset to the opposite of the expected value, so the check passes only if the stored
        // text was really read.
        probe->enableMusic = !c.on;
        go->SetActive(true);
        EXPECT_EQ(probe->enableMusic, c.on);
        EXPECT_EQ(probe->enableSFX, c.on);
        // Removed at once so that the next probe is not refused as a second manager.
        DestroyImmediate(go);
    }
    // With no stored key there is nothing to apply, and the value set before activation stays.
    PlayerPrefs::DeleteKey("muteMusic");
    auto* go = GameObject::Create("Initial");
    go->SetActive(false);
    auto* kept = go->AddComponent<AudioManager>();
    kept->enableMusic = false;
    go->SetActive(true);
    EXPECT_FALSE(kept->enableMusic);
}

TEST_F(AudioFixture, LatestVolumeFadeWinsAndEndsExactly)
{
    Make(Sound("theme", 60));
    driver.Advance(1);
    manager->FadeMusicVolume(1, 0, 1);
    driver.Step();
    // Replaces the first fade after one frame. That one was to last 1 s and would still be running
    // 0.7 s in, so had it survived, it would disturb the exact 0.4 expected below.
    manager->FadeMusicVolume(0.2f, 0.4f, 0.3f);
    driver.Advance(0.6);
    EXPECT_FLOAT_EQ(music()->volume(), 0.4f);
    EXPECT_FALSE(manager->musicVolumeFadeRoutine);
    AudioManager::FadeMusicIn(0.2f);
    driver.Advance(0.5);
    EXPECT_FLOAT_EQ(music()->volume(), manager->mainVolume);
}

TEST_F(AudioFixture, SecondManagerIsRefused)
{
    Make();
    auto* go = GameObject::Create("Another");
    auto* second = go->AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::instance(), manager);
    // A refused manager gets no music source, while the registered one stays in place.
    EXPECT_EQ(second->GetMusicSource(), nullptr);
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "There is already an audio manager in the scene!"));
    // Once the first is gone a later one registers.
    DestroyImmediate(manager->gameObject());
    // Registration happens on activation, so the object is switched off and on again. The manager
    // pointer refers to a destroyed object from here on.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(AudioManager::instance(), second);
}

// Without an instance the static calls must return null or false, or simply do nothing, rather
// than reach through a null pointer.
TEST(AudioWithoutManager, OperationsDoNothing)
{
    platform::testing::TestDevice device;
    TestDriver driver;
    EXPECT_EQ(AudioManager::PlaySFX(std::make_shared<AudioObject>()), nullptr);
    AudioManager::SwapMusic(std::make_shared<AudioObject>());
    AudioManager::FadeMusicOut(1);
    EXPECT_FALSE(AudioManager::MusicEnabled());
}
