/*
 * Checks PNG decoding into textures, audio playback against the driver's clock, and asynchronous
 * clip loading. Texture tests read fixture files and compare size, pixels and error state. Audio
 * tests build clips of known length, advance time by chosen amounts and read back position, state
 * or output samples, so their numbers follow from samples divided by sample rate.
 */
#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestDriver.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace engine;
using engine::testing::TestDriver;

namespace {
// A file that cannot be opened gives an empty vector, not an exception, so a missing name reaches
// LoadImage as zero bytes.
std::vector<uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(VOXLA_FIXTURES_DIR) + "/ui/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(Texture, DecodesPngWithItsRealSizeAndRoundTrips)
{
    // Starts at a size other than the file's 3 x 2, so the size checked below must come from the
    // decoded data.
    Texture2D tex(2, 2);
    ASSERT_TRUE(tex.LoadImage(ReadFixture("red-corner-3x2.png")));
    EXPECT_EQ(tex.width(), 3);
    EXPECT_EQ(tex.height(), 2);
    // Rows are bottom to top: the file's top-left pixel is (0, 1).
    EXPECT_EQ(tex.GetPixel(0, 1), Color::red());
    EXPECT_EQ(tex.GetPixel(0, 0), Color::blue());

    Texture2D again(1, 1);
    ASSERT_TRUE(again.LoadImage(tex.EncodeToPNG()));
    EXPECT_EQ(again.rgba(), tex.rgba());

    auto sprite = Sprite::Create(std::make_shared<Texture2D>(tex), {0, 0, 3, 2}, {0.5f, 0.5f});
    EXPECT_EQ(sprite->rect().width, 3);
    // No pixels-per-unit value was passed to Create, so this is the default.
    EXPECT_EQ(sprite->pixelsPerUnit(), 100);
}

TEST(Texture, CorruptBytesLeaveTheTextureAndSayWhy)
{
    for (const char* name : {"truncated.png", "missing.png"}) {
        SCOPED_TRACE(name);
        // The size must still be 4 x 4 after the failed load.
        Texture2D tex(4, 4);
        EXPECT_FALSE(tex.LoadImage(ReadFixture(name)));
        EXPECT_EQ(tex.width(), 4);
        EXPECT_FALSE(tex.lastError().empty());
    }
}

TEST(Audio, SourceStopsPlayingAtTheClipsEnd)
{
    TestDriver driver;
    auto* go = GameObject::Create("Sfx");
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Create("beep", 44100 / 2, 1, 44100)); // 0.5 s
    source->Play();
    driver.Advance(0.25);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 0.02);
    // 11025 samples; the margin of 900 is about 0.02 s at 44100 Hz, matching the tolerance on
    // time().
    EXPECT_NEAR(source->timeSamples(), 44100 / 4, 900);
    // Pausing keeps the position, so a whole second passes without moving it.
    source->Pause();
    driver.Advance(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 0.02);
    source->UnPause();
    // 0.25 + 0.3 passes the 0.5 s end, which stops the source and puts its time back to 0.
    driver.Advance(0.3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);

    // Looping wraps instead; pitch speeds it up.
    source->SetLoop(true);
    source->SetPitch(2);
    source->Play();
    // 0.6 s at double pitch plays 1.2 s of sound: two full passes and 0.2 s of a third.
    driver.Advance(0.6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5);
}

TEST(Audio, ClipRequestsCompleteInALaterFrame)
{
    TestDriver driver;
    AudioClipRequest::RegisterStub("/media/line1.ogg", AudioClip::Create("line1", 22050 * 3, 1, 22050));
    auto ok = AudioClipRequest::Get("file:///media/line1.ogg");
    auto missing = AudioClipRequest::Get("file:///media/none.ogg");
    // This file can be read but holds an image, so it must fail at decoding, with a different
    // error from the missing one.
    auto notAudio = AudioClipRequest::Get(std::string(VOXLA_FIXTURES_DIR) + "/ui/red-corner-3x2.png");
    EXPECT_FALSE(ok->isDone());
    driver.Step();
    ASSERT_TRUE(ok->isDone());
    ASSERT_TRUE(ok->clip());
    EXPECT_FLOAT_EQ(ok->clip()->length(), 3);
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->clip());
    EXPECT_NE(missing->error().find("Cannot read"), std::string::npos);
    EXPECT_NE(notAudio->error().find("Cannot decode"), std::string::npos);
}

TEST(Audio, OutputDataFollowsTheClipsSamples)
{
    TestDriver driver;
    auto* source = GameObject::Create("Eq")->AddComponent<AudioSource>();
    auto clip = AudioClip::Create("tone", 1000, 1, 1000);
    // A constant signal, so the result does not depend on the exact playback position.
    std::vector<float> data(1000, 0.5f);
    clip->SetData(data, 0);
    source->SetClip(clip);
    source->SetVolume(0.5f);
    std::array<float, 64> out{};
    source->GetOutputData(out, 0);
    EXPECT_EQ(out[0], 0); // silent while stopped
    source->Play();
    driver.Advance(0.2);
    source->GetOutputData(out, 0);
    // Sample 0.5 times volume 0.5: the output includes the source's volume.
    EXPECT_FLOAT_EQ(out[10], 0.25f);
}
