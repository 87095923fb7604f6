/*
 * Checks three support pieces on their own: a tree of named loggers, a queue that carries work
 * from other threads to the engine loop, and runners for callback-style tasks. Log lines are
 * captured and compared as text. Queue work is followed frame by frame through a TestDriver, and
 * most of the runners' tasks stay open until the test finishes them by index, so the order of
 * starts and the number of reports can be checked at each point.
 */
#include "helpernet/Async.h"
#include "helpernet/K4Logs.h"
#include "helpernet/MainThreadQueue.h"

#include "engine/testing/TestDriver.h"

#include <gtest/gtest.h>
#include <thread>

using namespace ZarvoHelper;
using engine::LogType;
using engine::testing::TestDriver;

TEST(NamedLoggers, TreeNamesAndLineFormats)
{
    engine::LogCapture capture;
    auto net = K4Logs::Get().Net;
    EXPECT_EQ(K4Logs::Get().NetSocket->FullName(), "k4-Net-Socket");
    EXPECT_EQ(K4Logs::Get().NetSocket->Name(), "Socket");
    int added = 0;
    auto c = Log::OnLoggerAdded().Connect([&](std::shared_ptr<Log>) { ++added; });
    // Asking for a child that exists returns the same logger, so the added event does not fire.
    EXPECT_EQ(net->Child("Socket"), K4Logs::Get().NetSocket);
    EXPECT_EQ(added, 0);

    auto root = K4Logs::Get().Default;
    root->WithDebug();
    // Formatted only with arguments; printed once, through the nearest admitting logger.
    net->Debug("{0}", 7);
    net->Error("braces {0} kept");
    net->Error("a {0} b {1}", "x", 2.5);
    net->Error("bad {3}", 1); // a mismatched format prints the raw message
    // K4Logs::Get() hands out shared loggers, so the debug level set above would otherwise carry
    // over into later tests.
    root->WithError();
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].message, "k4-Net: 7");
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[1].message, "k4-Net: braces {0} kept");
    EXPECT_EQ(entries[1].type, LogType::Error);
    EXPECT_EQ(entries[2].message, "k4-Net: a x b 2.5");
    EXPECT_EQ(entries[3].message, "k4-Net: bad {3}");

    auto bare = Log::GetLogger("bare-test");
    // With the name switched off, the line loses its "name: " prefix and starts with the error
    // text itself.
    bare->ShowName(false).Error(NetError("c", "m"));
    EXPECT_EQ(capture.Entries().back().message, "NetError. Code:'c'. Message:'m'");
    // No level has been set on this logger yet, and it admits errors but not warnings.
    EXPECT_TRUE(bare->IsError());
    EXPECT_FALSE(bare->IsWarn());
    EXPECT_TRUE(bare->WithTrace().IsTrace());
    // A child starts at its parent's level and keeps it afterwards.
    auto child = bare->Child("kid");
    bare->WithError();
    EXPECT_EQ(child->Level(), LogLevel::TRACE);
}

TEST(MainThreadQueue, HandsWorkToTheLoopInOrder)
{
    TestDriver driver;
    std::vector<int> ran;
    // Without a queue object the work runs inline.
    MainThreadQueue::DeferDone([&] { ran.push_back(0); });
    EXPECT_EQ(ran, std::vector<int>{0});

    engine::GameObject::Create("Queue")->AddComponent<MainThreadQueue>();
    std::thread worker([&] {
        MainThreadQueue::DeferCallback<int>([&](std::optional<int> v) { ran.push_back(*v); }, 1);
        MainThreadQueue::DeferDone([&] { throw std::runtime_error("boom"); });
        MainThreadQueue::DeferDone([&] {
            // The nested item is queued while the drain is running and has to wait for the second
            // step, so work that keeps deferring more work cannot hold up a frame.
            ran.push_back(2);
            MainThreadQueue::DeferDone([&] { ran.push_back(3); });
        });
    });
    // After the join the worker's three items are queued, so a size of 1 shows that none of them
    // ran on the worker thread.
    worker.join();
    EXPECT_EQ(ran.size(), 1u);
    driver.Step();
    // The failing item is logged and the drain goes on; work deferred during it waits a frame.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(driver.log().Contains(LogType::Exception, "boom"));
    driver.Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

namespace {

// Tasks that call back when the test says so.
struct Pending {
    // Callbacks are kept in the order of starting, so an index names the task that was started at
    // that place.
    std::vector<Callback<NetError>> waiting;
    int started{0};
    Async::Tasks Make(int n)
    {
        Async::Tasks tasks;
        for (int i = 0; i < n; ++i)
            tasks.push_back([this](Callback<NetError> cb) {
                // Starting only stores the callback, and the task stays open until Finish calls
                // it. The lambda captures this, so the Pending object must outlive the run.
                ++started;
                waiting.push_back(cb);
            });
        return tasks;
    }
    // Finishing a task that has not started throws from at, so a wrong assumption about the limit
    // fails the test.
    void Finish(size_t i, std::optional<NetError> err = std::nullopt) { waiting.at(i)(std::move(err)); }
};

} // namespace

TEST(Async, SeriesAndParallelLimits)
{
    {
        Pending p;
        int reports = 0;
        std::optional<NetError> result;
        Async::SeriesAndStopOnError(p.Make(3), [&](std::optional<NetError> e) {
            ++reports;
            result = e;
        });
        // One task at a time: finishing the first starts the second, and the error from the second
        // ends the run.
        EXPECT_EQ(p.started, 1);
        p.Finish(0);
        EXPECT_EQ(p.started, 2);
        p.Finish(1, NetError("x", "second"));
        EXPECT_EQ(p.started, 2); // the third never starts
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(result->message, "second");
    }
    {
        Pending p;
        int reports = 0;
        std::optional<NetError> result;
        Async::ParallelAndStopOnError(p.Make(12), [&](std::optional<NetError> e) {
            ++reports;
            result = e;
        });
        // Ten of the twelve tasks start at once; finishing one frees a place for the eleventh.
        EXPECT_EQ(p.started, 10);
        p.Finish(0);
        EXPECT_EQ(p.started, 11);
        p.Finish(1, NetError("a", "first"));
        // The run has already been reported as failed, so this error is dropped and the first one
        // stands.
        p.Finish(2, NetError("b", "later"));
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(result->message, "first");
    }
    {
        Pending p;
        std::optional<std::vector<NetError>> errs;
        int reports = 0;
        Async::ParallelAndDontStopOnError(p.Make(6), [&](std::optional<std::vector<NetError>> e) {
            ++reports;
            errs = e;
        });
        // Finishing index 5 first works only because the six tasks have already started. Errors
        // are collected in the order of finishing, so 5 comes before 2.
        for (size_t i : {5u, 0u, 1u, 2u, 3u, 4u})
            p.Finish(i, i == 2 || i == 5 ? std::optional<NetError>(NetError("e", std::to_string(i))) : std::nullopt);
        EXPECT_EQ(reports, 1);
        ASSERT_EQ(errs->size(), 2u);
        EXPECT_EQ((*errs)[0].message, "5");
        EXPECT_EQ((*errs)[1].message, "2");
    }
    // Synchronous tasks and the empty run report once, before the call returns.
    int reports = 0;
    Async::Tasks sync(5, [](Callback<NetError> cb) { cb(std::nullopt); });
    Async::ParallelAndDontStopOnError(sync, [&](std::optional<std::vector<NetError>> e) {
        ++reports;
        // A run without errors gives an empty optional, not an empty vector.
        EXPECT_FALSE(e);
    });
    Async::SeriesAndStopOnError({}, [&](std::optional<NetError> e) {
        ++reports;
        EXPECT_FALSE(e);
    });
    EXPECT_EQ(reports, 2);
    // Refused by an exception at the call, not by a report through the callback.
    EXPECT_THROW(Async::Execute({}, 0, true, [](auto) {}), std::invalid_argument);
}
