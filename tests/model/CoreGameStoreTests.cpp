#include "engine/testing/TestDriver.h"
#include "model/core/CoreCacheWrites.h"
#include "model/core/CoreGameStore.h"
#include "platform/BackgroundTasks.h"
#include "tests/platform/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

using model::CoreCacheWrites;

platform::Bytes BytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string Contents(const std::string& path)
{
    auto bytes = platform::File::ReadAllBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string{"(none)"};
}

TEST(CoreCacheWrites, OnlyTheNewestGenerationReachesTheFileAndACancelStopsTheOlderOnes)
{
    // Generations are taken in order 1, 2, 3; the steps commit them (or cancel) in another order.
    struct Case {
        const char* name;
        std::vector<int> steps; // a generation commits its own text; 0 cancels what was taken
        std::string file;
    };
    const std::vector<Case> cases = {
        {"in order", {1, 2, 3}, "3"},
        {"the oldest finishing last", {3, 1, 2}, "3"},
        {"a middle one last", {1, 3, 2}, "3"},
        {"cancelled before any commit", {0, 1, 2, 3}, "(none)"},
        {"cancelled after one landed", {1, 0, 3, 2}, "1"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir / "models/core.zarvo";
        CoreCacheWrites writes;
        for (int i = 0; i < 3; ++i)
            writes.Begin();
        for (int step : c.steps) {
            if (step == 0)
                writes.Cancel();
            else
                EXPECT_TRUE(writes.Commit(step, path, BytesOf(std::to_string(step)))) << c.name;
        }
        EXPECT_EQ(Contents(path), c.file) << c.name;
        EXPECT_TRUE(writes.Superseded(1) && writes.Superseded(2)) << c.name;
        EXPECT_EQ(std::filesystem::directory_iterator(dir.path()) == std::filesystem::directory_iterator{},
                  c.file == "(none)")
            << c.name << ": a superseded or cancelled write leaves nothing behind";
    }

    // After a cancel the next save lands again.
    TempDir dir;
    CoreCacheWrites writes;
    writes.Begin();
    writes.Cancel();
    const uint64_t next = writes.Begin();
    EXPECT_FALSE(writes.Superseded(next));
    EXPECT_TRUE(writes.Commit(next, dir / "core.zarvo", BytesOf("after")));
    EXPECT_EQ(Contents(dir / "core.zarvo"), "after");
}

TEST(CoreCacheWrites, AWaitReturnsOnceTheNewestSaveHasLandedOrEverySaveHasEnded)
{
    TempDir dir;
    const std::string path = dir / "core.zarvo";
    CoreCacheWrites writes;
    const uint64_t older = writes.Begin();
    std::thread worker([&] {
        EXPECT_TRUE(writes.Commit(older, path, BytesOf("older")));
        writes.Finish();
    });
    writes.WaitForPending();
    EXPECT_EQ(Contents(path), "older");
    worker.join();

    // An older save still encoding cannot win once a newer one landed: nothing to wait for.
    writes.Begin();
    const uint64_t newer = writes.Begin();
    ASSERT_TRUE(writes.Commit(newer, path, BytesOf("newer")));
    writes.WaitForPending();
    EXPECT_EQ(Contents(path), "newer");
}

// A model large enough that its encoding is still under way when the test acts.
class CoreGameStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.dataFolder = dir.path();
        settings.modelFolder = dir / "combinedModules";
        auto program = std::make_shared<ProgramData>();
        program->Name = "first";
        auto module = std::make_shared<TrainingModuleData>();
        module->DatabaseId = 10;
        for (int s = 0; s < 100; ++s) {
            auto session = std::make_shared<TrainingSessionData>();
            for (int g = 0; g < 10; ++g) {
                auto game = std::make_shared<GameData>();
                game->DatabaseId = s * 100 + g;
                game->Name = "A game with a name long enough to be on the heap " + std::to_string(g);
                game->HowToPlay = {"Read the question at the top.", "Tap the answer you think is right."};
                session->Games.push_back(game);
            }
            module->TrainingSessions.push_back(session);
        }
        program->Modules.push_back(module);
        content.programs.push_back(program);
    }

    std::string ProgramNameInFile() const
    {
        model::CoreContent read;
        model::CoreGameStore store{settings, read};
        if (!store.Load())
            return "(none)";
        return read.programs.empty() ? "(empty)" : read.programs[0]->Name;
    }

    // Frames until the workers have ended and posted what they report, by the wall clock: the
    // encoding takes what it takes on a loaded machine.
    bool WorkersDone()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (platform::BackgroundTasks::Current().running() > 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            driver.Step();
        }
        driver.Steps(2);
        return true;
    }

    engine::testing::TestDriver driver;
    TempDir dir;
    model::CoreSettings settings;
    model::CoreContent content;
};

TEST_F(CoreGameStoreTest, ASaveKeepsTheModelAsItWasWhenAskedAndTheNewestSaveWins)
{
    {
        model::CoreGameStore store{settings, content};
        store.SaveLater();
        // Changed while the worker encodes: the snapshot is the model of the moment it was asked.
        content.programs[0]->Name = "changed after the save";
        content.programs[0]->Modules[0]->TrainingSessions[0]->Games.clear();
        store.WaitForPendingSaves();
        EXPECT_EQ(ProgramNameInFile(), "first");

        // A later save written at once wins over an earlier one still on a worker.
        content.programs[0]->Name = "second";
        store.SaveLater();
        content.programs[0]->Name = "third";
        ASSERT_TRUE(store.Save());
        store.WaitForPendingSaves();
        EXPECT_EQ(ProgramNameInFile(), "third");
        ASSERT_TRUE(WorkersDone());
        EXPECT_EQ(ProgramNameInFile(), "third") << "the older snapshot finishing last does not win";
    }
    model::CoreContent read;
    model::CoreGameStore again{settings, read};
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(read.programs[0]->Modules[0]->TrainingSessions.size(), 100u);
    EXPECT_TRUE(read.programs[0]->Modules[0]->TrainingSessions[0]->Games.empty());
    EXPECT_EQ(read.programs[0]->Modules[0]->TrainingSessions[1]->Games.size(), 10u);
    EXPECT_EQ(driver.log().Count(engine::LogType::Error), 0u);
}

TEST_F(CoreGameStoreTest, AStoreGoingAwayWithASavePendingWritesItFirst)
{
    {
        model::CoreGameStore store{settings, content};
        store.SaveLater();
        content.programs[0]->Name = "newest";
        store.SaveLater();
    }
    // No frame ran and no wait was asked for: the store's end waited for its newest save.
    EXPECT_EQ(ProgramNameInFile(), "newest");
}

TEST_F(CoreGameStoreTest, AResetDuringASaveLeavesNoFileAndLaterSavesLandAgain)
{
    model::CoreGameStore store{settings, content};
    ASSERT_TRUE(store.Save());
    content.programs[0]->Name = "before the reset";
    store.SaveLater();
    store.CancelPendingSaves();
    std::filesystem::remove_all(settings.modelFolder);
    ASSERT_TRUE(WorkersDone());
    EXPECT_FALSE(std::filesystem::exists(settings.modelFolder)) << "the cancelled save did not bring it back";
    EXPECT_EQ(driver.log().Count(engine::LogType::Error), 0u) << "a cancelled save is no failure";

    content.programs[0]->Name = "after the reset";
    store.SaveLater();
    store.WaitForPendingSaves();
    EXPECT_EQ(ProgramNameInFile(), "after the reset");
}

TEST_F(CoreGameStoreTest, AFailedSaveOnAWorkerIsLoggedOnTheMainLoop)
{
    // A file where the model folder belongs: the folder cannot be made.
    ASSERT_TRUE(platform::File::WriteAllText(settings.modelFolder, "not a folder"));
    model::CoreGameStore store{settings, content};
    store.SaveLater();
    EXPECT_EQ(driver.log().Count(engine::LogType::Error), 0u) << "reported when the worker is done";
    ASSERT_TRUE(WorkersDone());
    EXPECT_EQ(driver.log().Count(engine::LogType::Error), 1u);
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Error, "E90310102: Cannot write the core cache: "));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(driver.log().Count(engine::LogType::Error), 2u) << "the one at once reports the same way";
}

} // namespace
