/*
 * Round-trips generated Ogg clips through the engine's audio decoder, comparing the decoded length
 * with the requested one. It also checks that lengths outside the accepted range are refused.
 */
#include "devserver/MediaMaker.h"
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <gtest/gtest.h>
#include <span>
#include <stdexcept>

namespace {

std::shared_ptr<engine::AudioClip> Decode(const std::string& bytes, std::string* error)
{
    return engine::AudioClip::Decode(
        "line", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        error);
}

} // namespace

TEST(OggMedia, WrittenFilesDecodeWithTheirLength)
{
    for (double seconds : {0.05, 0.5, 1.0, 2.75}) {
        for (double hertz : {0.0, 330.0}) {
            SCOPED_TRACE(std::to_string(seconds) + " s at " + std::to_string(hertz) + " Hz");
            std::string bytes = devserver::MediaMaker::Ogg(seconds, hertz);
            ASSERT_TRUE(bytes.starts_with("OggS"));
            std::string error;
            auto clip = Decode(bytes, &error);
            ASSERT_TRUE(clip) << error;
            EXPECT_EQ(clip->channels(), 1);
            EXPECT_EQ(clip->frequency(), 16000);
            // The allowed error is one sample at 16000 Hz, 0.0000625 s, because a clip holds a
            // whole number of samples.
            EXPECT_NEAR(clip->length(), seconds, 1.0 / 16000);
        }
    }
    // The same request gives the same bytes, so archives built from them stay stable.
    EXPECT_EQ(devserver::MediaMaker::Ogg(0.3, 440), devserver::MediaMaker::Ogg(0.3, 440));
    // NaN has its own entry because it compares false with both limits, so a plain "too small or
    // too large" test would let it through.
    for (double bad : {0.0, -1.0, 10.5, std::nan("")})
        EXPECT_THROW(devserver::MediaMaker::Ogg(bad, 440), std::invalid_argument);
}
