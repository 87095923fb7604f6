/*
 * Builds small MP4 files byte by byte and checks the length read from their movie header, then
 * checks how VideoPlayer uses such lengths to become prepared. Be, Box, WideBox and MovieHeader
 * nest into Mp4, and WriteTemp puts the result on disk for the readers that need a path. The
 * player tests step the driver between calls, because preparation completes in a later frame. For
 * web addresses a replaceable probe supplies the length, which lets a test choose when each answer
 * arrives.
 */
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/video/Mp4Duration.h"
#include "engine/video/VideoPlayer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace {

// Big-endian in `bytes` bytes; those above the eighth are zero (a shift by 64 or more is undefined).
std::string Be(uint64_t v, int bytes)
{
    // Goes from the highest byte down, so Be(1000, 4) gives 00 00 03 E8. Widths over 8 serve as
    // zero filler, as in MovieHeader's Be(0, 16).
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += i >= 8 ? '\0' : static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
}

// The size field counts its own 4 bytes and the type's 4 as well as the payload. The type must
// have four characters, since exactly four are copied.
std::string Box(const char* type, const std::string& payload)
{
    return Be(payload.size() + 8, 4) + std::string(type, 4) + payload;
}

// A box with the 64-bit size form.
std::string WideBox(const char* type, const std::string& payload)
{
    // A 32-bit size of 1 says that the real size follows the type in 8 bytes, which makes the
    // header 16 bytes long.
    return Be(1, 4) + std::string(type, 4) + Be(payload.size() + 16, 8) + payload;
}

std::string MovieHeader(int version, uint64_t scale, uint64_t duration)
{
    // The version sits in the top byte of the first word, above the flags. Version 1 widens the
    // two timestamps and the duration to 8 bytes, so the scale moves from offset 12 to 20.
    std::string h = Be(static_cast<uint64_t>(version) << 24, 4);
    if (version == 1)
        h += Be(0, 16) + Be(scale, 4) + Be(duration, 8);
    else
        h += Be(0, 8) + Be(scale, 4) + Be(duration, 4);
    return Box("mvhd", h + std::string(80, '\0'));
}

// By default media data comes ahead of the movie box, so a reader has to step over it by its size.
std::string Mp4(const std::string& moovPayload, const std::string& before = Box("mdat", std::string(64, 'x')))
{
    return Box("ftyp", "isom" + Be(0x200, 4) + "isom") + before + Box("moov", moovPayload);
}

std::string WriteTemp(const std::string& bytes)
{
    // The counter separates calls within a process and the process id separates runs, so parallel
    // tests do not overwrite each other's files.
    static int n = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("voxla-mp4-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".mp4");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

} // namespace

TEST(Mp4Duration, ReadsTheMovieHeaderLengthPastOtherBoxes)
{
    // A file's bytes and the length expected in seconds; no value means that the length cannot be
    // told.
    struct Case {
        const char* name;
        std::string file;
        std::optional<double> length;
    };
    const std::string track = Box("trak", Box("tkhd", std::string(84, '\0')));
    // The length is duration divided by scale: 3000 / 1000 = 3, 720 / 600 = 1.2, 45000 / 90000 =
    // 0.5. A size of 0 marks a last box that runs to the end of the file, and a duration of all
    // one bits means unknown.
    const std::vector<Case> cases = {
        {"version 0 after the media data", Mp4(MovieHeader(0, 1000, 3000) + track), 3.0},
        {"version 1, a wide media-data box", Mp4(MovieHeader(1, 600, 720), WideBox("mdat", "abc")), 1.2},
        {"header after a track", Mp4(track + MovieHeader(0, 90000, 45000)), 0.5},
        {"media data running to the end",
         Box("ftyp", "isom") + Box("moov", MovieHeader(0, 10, 25)) + Be(0, 4) + "mdat" + "rest of the file",
         2.5},
        {"zero time scale", Mp4(MovieHeader(0, 0, 3000)), std::nullopt},
        {"unknown duration", Mp4(MovieHeader(0, 1000, 0xffffffff)), std::nullopt},
        {"no movie header", Mp4(track), std::nullopt},
        {"no movie box", Box("ftyp", "isom") + Box("mdat", "x"), std::nullopt},
        {"movie box cut short", Mp4(MovieHeader(0, 1000, 3000)).substr(0, 60), std::nullopt},
        {"a box longer than the file", Be(4000, 4) + "moov" + MovieHeader(0, 1000, 3000), std::nullopt},
        {"a text file", "sample video stand-in", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        auto fromBytes = Mp4Duration::FromBytes(c.file);
        auto fromFile = Mp4Duration::FromFile(WriteTemp(c.file));
        // Stops the test on a mismatch, because the lengths are dereferenced below.
        ASSERT_EQ(fromBytes.has_value(), c.length.has_value()) << c.name;
        ASSERT_EQ(fromFile.has_value(), c.length.has_value()) << c.name;
        if (c.length) {
            EXPECT_DOUBLE_EQ(*fromBytes, *c.length) << c.name;
            EXPECT_DOUBLE_EQ(*fromFile, *c.length) << c.name;
        }
    }
    EXPECT_FALSE(Mp4Duration::FromFile("/no/such/file.mp4"));
}

TEST(VideoPlayer, ALocalFilePreparesWithItsHeaderLengthAndATextFileNever)
{
    engine::testing::TestDriver driver;
    const std::string video = WriteTemp(Mp4(MovieHeader(0, 1000, 1500)));
    const std::string text = WriteTemp("not a video at all");
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->SetSource(VideoSource::Url);
    int prepared = 0;
    auto c = player->prepareCompleted().Connect([&](VideoPlayer*) { ++prepared; });

    player->SetUrl("file://" + video);
    // Play without Prepare must prepare the source first and then start it. The header's 1500 /
    // 1000 gives the 1.5 s.
    player->Play();
    driver.Steps(2);
    ASSERT_EQ(prepared, 1);
    EXPECT_DOUBLE_EQ(player->length(), 1.5);
    EXPECT_TRUE(player->isPlaying());

    // The new source drops the prepared state. Five steps, where two were enough for the real
    // video, give a wrong completion time to show up.
    player->SetUrl(text);
    player->Prepare();
    driver.Steps(5);
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(player->isPrepared());
    std::remove(video.c_str());
    std::remove(text.c_str());
}

TEST(VideoPlayer, AWebSourceWaitsForTheRemoteProbeAndDropsAnAnswerForAnOldSource)
{
    engine::testing::TestDriver driver;
    // Holds the unanswered callbacks in the order of asked, so the test can answer them late.
    std::vector<std::function<void(std::optional<double>)>> pending;
    std::vector<std::string> asked;
    VideoPlayer::SetRemoteProbe([&](const std::string& url, std::function<void(std::optional<double>)> done) {
        asked.push_back(url);
        pending.push_back(std::move(done));
    });
    auto* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->SetSource(VideoSource::Url);
    int prepared = 0;
    auto c = player->prepareCompleted().Connect([&](VideoPlayer*) { ++prepared; });

    player->SetUrl("https://media.example/old.mp4");
    player->Prepare();
    driver.Steps(3);
    player->SetUrl("https://media.example/new.mp4");
    player->Prepare();
    driver.Steps(3);
    // Three steps passed on each source, yet each address was asked about once.
    ASSERT_EQ(asked,
              (std::vector<std::string>{"https://media.example/old.mp4", "https://media.example/new.mp4"}));
    // Must not prepare the player, which has moved on to new.mp4; otherwise it would report 9 s
    // for the wrong video.
    pending[0](9.0); // the old source's answer arrives late
    driver.Steps(2);
    EXPECT_EQ(prepared, 0);
    pending[1](2.0);
    driver.Steps(2);
    EXPECT_EQ(prepared, 1);
    EXPECT_DOUBLE_EQ(player->length(), 2.0);

    // A source the probe cannot measure never prepares, and is asked about once.
    player->SetUrl("http://media.example/broken.mp4");
    player->Prepare();
    driver.Steps(2);
    // The last callback belongs to broken.mp4, and an empty value is the probe's way of saying it
    // found no length.
    pending.back()(std::nullopt);
    driver.Steps(5);
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(asked.size(), 3u);
}
