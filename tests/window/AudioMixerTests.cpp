/*
 * Checks mixed audio sample by sample: clips of one constant value play on sources,
 * AudioMixer::Mix fills a float buffer, and the expected output is plain arithmetic on the
 * volumes. The mixer is built from a frequency and a channel count alone, so sources are never
 * handed to it; it finds the playing ones through the engine that the test's driver sets up. The
 * last test uses no mixer and decodes Ogg bytes into a clip instead.
 */
#include "devserver/MediaMaker.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TestDriver.h"
#include "platform/testing/TestDevice.h"
#include "services/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

namespace {

// A clip holding one value throughout, at the mixer's frequency, so a mix reads it back as is.
std::shared_ptr<AudioClip> Constant(const std::string& name, float value, int frequency = 1000)
{
    // Ten seconds of sound, so a source is still playing after the few hundred frames a test
    // mixes.
    auto clip = AudioClip::Create(name, frequency * 10, 1, frequency);
    clip->SetData(std::vector<float>(static_cast<size_t>(frequency) * 10, value), 0);
    return clip;
}

AudioSource* Playing(const std::string& name, std::shared_ptr<AudioClip> clip, float volume)
{
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->Play();
    return source;
}

// Takes magnitudes, so a result of 0 means silence throughout, negative samples included.
float Peak(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace

TEST(AudioMixer, SourcesAddAtTheirVolumesAndPausedOrMutedOnesAreSilent)
{
    TestDriver driver;
    AudioMixer mixer(1000, 2);
    auto* a = Playing("A", Constant("a", 0.5f), 0.4f);
    auto* b = Playing("B", Constant("b", 0.25f), 1.0f);
    // 100 stereo frames of two floats each, 0.1 s at 1000 Hz.
    std::vector<float> out(200);
    mixer.Mix(out);
    // A mono clip goes to both channels: 0.5 * 0.4 + 0.25 * 1.
    for (float s : out)
        ASSERT_NEAR(s, 0.45f, 1e-5f);

    a->Pause();
    mixer.Mix(out);
    EXPECT_NEAR(out[0], 0.25f, 1e-5f);
    b->SetMute(true);
    mixer.Mix(out);
    EXPECT_EQ(Peak(out), 0.0f);

    // Unpaused, A goes on where it was, not from the start of a new play.
    a->UnPause();
    // B is still muted, so A alone is heard: 0.5 * 0.4 = 0.2.
    mixer.Mix(out);
    EXPECT_NEAR(out[0], 0.2f, 1e-5f);
    a->Stop();
    mixer.Mix(out);
    EXPECT_EQ(Peak(out), 0.0f);
}

TEST(AudioMixer, ResamplesTheClipAndStopsAtItsEndUnlessLooping)
{
    TestDriver driver;
    AudioMixer mixer(2000, 1);
    // 100 samples at 1 kHz: 0.1 s, i.e. 200 output frames.
    auto clip = AudioClip::Create("short", 100, 1, 1000);
    clip->SetData(std::vector<float>(100, 0.5f), 0);
    auto* once = Playing("Once", clip, 1.0f);
    // 0.2 s of output, twice the clip's length: frames 10 and 180 fall inside its 200 frames,
    // frame 300 after its end.
    std::vector<float> out(400);
    mixer.Mix(out);
    EXPECT_NEAR(out[10], 0.5f, 1e-5f);
    EXPECT_NEAR(out[180], 0.5f, 1e-5f);
    EXPECT_EQ(out[300], 0.0f);

    once->Stop();
    auto* looping = Playing("Loop", clip, 1.0f);
    looping->SetLoop(true);
    mixer.Mix(out);
    // Frame 300 is 0.15 s in, halfway through the second pass.
    EXPECT_NEAR(out[300], 0.5f, 1e-5f);
}

TEST(AudioMixer, TheMusicSwitchOffMutesTheMusicOnly)
{
    platform::testing::TestDevice device;
    TestDriver driver{{}, 0.1};
    auto* go = GameObject::Create("Audio");
    auto* manager = go->AddComponent<AudioManager>();
    auto song = std::make_shared<AudioObject>();
    song->audioClip = Constant("theme", 0.5f);
    song->loop = true;
    AudioManager::SwapMusic(song, 0.1f, 0.1f, 1.0f);
    // The swap needs engine time; the mix below expects the song at its full 0.5.
    driver.Advance(1);
    ASSERT_TRUE(manager->GetMusicSource()->isPlaying());
    auto click = std::make_shared<AudioObject>();
    click->audioClip = Constant("click", 0.25f);

    AudioMixer mixer(1000, 1);
    std::vector<float> out(50);
    mixer.Mix(out);
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);

    AudioManager::MuteAudio(true);
    ASSERT_NE(AudioManager::PlaySFX(click), nullptr);
    mixer.Mix(out);
    EXPECT_NEAR(out[0], 0.25f, 1e-5f); // the click alone
    AudioManager::MuteAudio(false);
    // The click's ten seconds are not over, so the music returns on top of it: 0.5 + 0.25.
    mixer.Mix(out);
    EXPECT_NEAR(out[0], 0.75f, 1e-5f);
}

TEST(AudioMixer, AnOggLineDecodesToItsLengthInSamples)
{
    const std::string ogg = devserver::MediaMaker::Ogg(0.5, 440);
    std::string error;
    auto clip = AudioClip::Decode("line", {reinterpret_cast<const uint8_t*>(ogg.data()), ogg.size()}, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), 16000);
    // Half a second at 16000 Hz is 8000 samples.
    EXPECT_EQ(clip->samples(), 8000);
    auto data = clip->data();
    ASSERT_EQ(data.size(), 8000u);
    float peak = 0;
    for (float s : data)
        peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f); // the tone, not silence
}
