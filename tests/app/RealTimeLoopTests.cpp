#include "../model/DownloaderSupport.h"
#include "app/RealTimeLoop.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "engine/testing/TestDriver.h"
#include "model/download/ResumeableDownloader.h"
#include "platform/files/File.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/TestDevice.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

// The app's loop drains the window's UI-thread queue inside its frames: a failing step is logged
// and the steps after it still run in the same frame.
TEST(RealTimeLoop, UiThreadWorkRunsInsideTheFrameUnderItsGuard)
{
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop(driver.engine(), device.device());
    auto& window = device.device().window();
    bool ranInFrame = false;
    window.RunOnUiThread([] { throw std::runtime_error("a step that fails"); });
    window.RunOnUiThread([&] { ranInFrame = driver.engine().inFrame(); });
    EXPECT_NO_THROW(loop.Frame([](RealTimeLoop::Clock::time_point) {}));
    EXPECT_TRUE(ranInFrame);
    EXPECT_EQ(window.PendingUiWork(), 0u);
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Exception, "a step that fails"));
}

TEST(RealTimeLoop, WaitsLongerThanTheClockHoldsStillRunFrames)
{
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop(driver.engine(), device.device());
    for (double seconds : {1e20, 1e300, std::numeric_limits<double>::infinity()}) {
        int frames = 0;
        EXPECT_TRUE(loop.RunUntil([&] { return ++frames > 3; }, seconds)) << seconds;
        EXPECT_EQ(frames, 4) << seconds;
    }
    int frames = 0;
    EXPECT_FALSE(loop.RunUntil([&] { return ++frames > 3; }, 0));
    EXPECT_EQ(frames, 1) << "no time at all: the condition is asked once";
}

// A module download in the app's loop: what arrives while the loop waits goes to the file there,
// so the transport reads on instead of waiting for the frame; the frames still save the count as
// it grows, never past the bytes on disk, and the archive ends the server's, byte for byte.
TEST(RealTimeLoop, ADownloadWritesBetweenFramesAndItsCountNeverPassesTheFile)
{
    const std::string path = "/content/en/M1.zip";
    const std::string archive = model_test::Noise(24 * 1048576, 5);
    devserver::DevServer server;
    devserver::ContentRoutes routes{server};
    routes.ServeArchive(path, archive);
    server.Start();
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop(driver.engine(), device.device());
    // Long waits, so that even a slow build's frames leave the transport time between them.
    driver.engine().application().targetFrameRate = 10;

    const std::string url = "//127.0.0.1:" + std::to_string(server.port()) + path;
    model::ResumeableDownloader downloader("loop");
    downloader.SetAssetProtocol("http:");
    std::string extracted;
    downloader.Download(url, (device.folder() / "combinedModules").string(), {}, [&] {
        if (auto bytes = platform::File::ReadAllBytes(downloader.FilePath()))
            extracted.assign(bytes->begin(), bytes->end());
        return !extracted.empty();
    });
    auto onDisk = [&] {
        std::error_code ec;
        auto size = std::filesystem::file_size(downloader.FilePath(), ec);
        return ec ? int64_t{0} : static_cast<int64_t>(size);
    };
    auto count = [&] {
        auto text = platform::PlayerPrefs::GetString(
            model::ResumeableDownloader::KeyBase("loop", "http:" + url) + "progress");
        return text.empty() ? int64_t{0} : std::stoll(text);
    };
    int grewWhileWaiting = 0;
    int64_t writtenByTheLastWait = 0;
    int frames = 0;
    while (downloader.IsDownloading() && ++frames < 600) {
        loop.Frame([&](RealTimeLoop::Clock::time_point due) {
            EXPECT_LE(count(), onDisk());
            // The frame just run counted what the last wait wrote.
            if (downloader.IsDownloading()) {
                EXPECT_GE(count(), writtenByTheLastWait) << "frame " << frames;
            }
            const int64_t before = onDisk();
            platform::http::HttpClient::Current().Service(due);
            writtenByTheLastWait = onDisk();
            grewWhileWaiting += writtenByTheLastWait > before ? 1 : 0;
        });
        if (downloader.IsDownloading()) {
            EXPECT_LE(count(), onDisk()) << "frame " << frames;
        }
    }
    EXPECT_FALSE(downloader.IsDownloading());
    EXPECT_GT(grewWhileWaiting, 0);
    EXPECT_TRUE(extracted == archive) << "not the server's archive (" << extracted.size() << " bytes)";
}

// A stored download waits while a whole fragment is ready, between frames and in the frame's own
// pump alike, so its owner takes the fragments one at a time and their memory is filled again,
// instead of the transport reading on into fresh memory for every MiB the socket holds. In the
// frame that matters after a wait that did not read (a long frame, the console's input): the
// pump would otherwise drain the whole socket at once.
TEST(RealTimeLoop, AStoredDownloadTakesTheFragmentsOneAtATime)
{
    using namespace std::chrono_literals;
    using platform::http::HttpResponse;
    const std::string path = "/content/en/M2.zip";
    const std::string archive = model_test::Noise(12 * 1048576, 7);
    devserver::DevServer server;
    devserver::ContentRoutes routes{server};
    routes.ServeArchive(path, archive);
    server.Start();
    for (const bool waitReads : {true, false}) {
        SCOPED_TRACE(waitReads ? "the waits read" : "only the frames read");
        engine::testing::TestDriver driver;
        platform::testing::TestDevice device;
        RealTimeLoop loop(driver.engine(), device.device());
        driver.engine().application().targetFrameRate = 10;

        std::string body;
        size_t stores = 0;
        size_t mostStored = 0;
        size_t mostInFrame = 0;
        auto take = [&](HttpResponse& response) {
            auto fragments = response.TakeFragments();
            for (const auto& fragment : fragments)
                body.append(fragment.begin(), fragment.end());
            const size_t count = fragments.size();
            response.RecycleFragments(std::move(fragments));
            return count;
        };
        auto request =
            platform::http::HttpRequest::Create("http://127.0.0.1:" + std::to_string(server.port()) + path);
        request->SetStreamFragmentSize(1048576);
        request->SetFragmentStore([&](HttpResponse& response) {
            const size_t count = take(response);
            stores += count > 0 ? 1 : 0;
            mostStored = std::max(mostStored, count);
            return true;
        });
        request->SetCallback([&](platform::http::HttpRequest&, HttpResponse* response) {
            if (response)
                mostInFrame = std::max(mostInFrame, take(*response));
        });
        request->Send();
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
            if (waitReads) {
                loop.Frame();
            } else {
                // Time for the server to fill the socket, read by nobody until the next frame.
                loop.Frame([](RealTimeLoop::Clock::time_point) { std::this_thread::sleep_for(20ms); });
            }
        }
        EXPECT_EQ(request->state(), platform::http::HttpRequestState::Finished);
        EXPECT_TRUE(body == archive) << "not the server's archive (" << body.size() << " bytes)";
        if (waitReads) {
            EXPECT_GT(stores, 0u);
            EXPECT_EQ(mostStored, 1u);
        }
        EXPECT_LE(mostInFrame, 2u);
    }
}

// An answer that arrives while the loop waits is delivered by a frame at once, not when the frame
// time comes round: a chain of requests goes at the network's pace.
TEST(RealTimeLoop, AnExchangeThatEndsInTheWaitHasItsFrameAtOnce)
{
    devserver::DevServer server;
    server.Route("GET", "/ping", [](const devserver::Request&) { return devserver::Response::Text("pong"); });
    server.Start();
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop(driver.engine(), device.device());
    driver.engine().application().targetFrameRate = 1; // a second a frame

    // Each answer sends the next request from its callback, as a chain of loads does.
    std::vector<std::string> answers;
    std::function<void()> send = [&] {
        platform::http::HttpRequest::Create(
            server.BaseUrl() + "ping", platform::http::HttpMethod::Get,
            [&](platform::http::HttpRequest& r, platform::http::HttpResponse* response) {
                if (!r.IsDone())
                    return;
                answers.push_back(response ? response->bodyText() : "no answer");
                if (answers.size() < 3)
                    send();
            })
            ->Send();
    };
    const auto start = std::chrono::steady_clock::now();
    auto answered = start;
    send();
    EXPECT_TRUE(loop.RunUntil(
        [&] {
            if (answers.size() == 3 && answered == start)
                answered = std::chrono::steady_clock::now();
            return answers.size() == 3;
        },
        10));
    EXPECT_EQ(answers, (std::vector<std::string>{"pong", "pong", "pong"}));
    // Three answers, each a frame later at the frame rate, would take three seconds.
    EXPECT_LT(answered - start, std::chrono::milliseconds(2500));
}

// The loop's frame record, which the console's `frames` prints: the frames since it was last
// taken and the longest of them, the frame's own work without the wait after it.
TEST(RealTimeLoop, TheFrameRecordKeepsTheLongestFrameWithoutTheWaitAfterIt)
{
    using namespace std::chrono_literals;
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop(driver.engine(), device.device());
    device.device().window().RunOnUiThread([] { std::this_thread::sleep_for(40ms); });
    loop.Frame([](RealTimeLoop::Clock::time_point) {});
    bool waited = false;
    loop.Frame([&](RealTimeLoop::Clock::time_point) {
        waited = true;
        std::this_thread::sleep_for(150ms);
    });
    ASSERT_TRUE(waited);
    const RealTimeLoop::FrameRecord record = loop.TakeFrameRecord();
    EXPECT_EQ(record.frames, 2);
    EXPECT_GE(record.longest, 40ms);
    EXPECT_LT(record.longest, 150ms);
    EXPECT_EQ(loop.TakeFrameRecord().frames, 0) << "taking it starts it again";
}

namespace {

// The calling thread's voluntary context switches so far: each is a wait that slept.
long VoluntarySwitches()
{
    std::ifstream status("/proc/thread-self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("voluntary_ctxt_switches:"))
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

} // namespace

// With nothing to receive, the loop sleeps to its next frame in one wait: an idle app wakes once
// a frame, not once for the network's wait and again for what is left of the frame time.
TEST(RealTimeLoop, AnIdleFrameWakesOnce)
{
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    RealTimeLoop loop(driver.engine(), device.device());
    loop.Frame();
    const long before = VoluntarySwitches();
    ASSERT_GE(before, 0);
    constexpr int kFrames = 20;
    for (int i = 0; i < kFrames; ++i)
        loop.Frame();
    EXPECT_LE(VoluntarySwitches() - before, kFrames + 2);
}

// The wait between frames lasts to the frame's time (not to the whole millisecond before it),
// with or without the console's input to watch, and input that comes during it ends it at once.
TEST(RealTimeLoop, TheWaitLastsToItsTimeUnlessInputComes)
{
    using namespace std::chrono_literals;
    using Clock = RealTimeLoop::Clock;
    engine::testing::TestDriver driver;
    auto& client = platform::http::HttpClient::Current();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    for (int fd : {-1, fds[0]}) {
        const auto deadline = Clock::now() + 20ms + 700us;
        EXPECT_FALSE(client.Service(deadline, fd)) << fd;
        EXPECT_GE(Clock::now(), deadline) << fd;
    }
    std::thread typist([&] {
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(::write(fds[1], "screen\n", 7), 7);
    });
    const auto start = Clock::now();
    EXPECT_TRUE(client.Service(start + 30s, fds[0]));
    EXPECT_LT(Clock::now() - start, 20s) << "the input ended the wait";
    typist.join();
    ::close(fds[0]);
    ::close(fds[1]);
}
