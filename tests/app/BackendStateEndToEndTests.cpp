// The embedded backend's database beside the data folder, across starts of the built app.
#include "tests/app/FollowUpsScript.h"
#include "tests/app/TextGameScript.h"
#include "tests/app/VoxlaBinaryTest.h"

#include <functional>

namespace {

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// gives an empty string.
std::string BytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// Four starts share one data folder, and each relies on what the earlier ones stored: a game is
// played, its tile is checked, a task is completed, and the mission is found one step further. The
// test process then opens the same database itself.
TEST_F(VoxlaBinary, TheEmbeddedBackendKeepsAPlaysPercentageAndACompletedTaskAcrossStarts)
{
    std::string play = Write("play.txt", std::string(kTextGameToResult) + "tap \"Continue\"\n"
                                                                          "wait-until scene Main 10\n"
                                                                          "wait-until text \"67\" 10\n"
                                                                          "quit\n");
    RunResult first = Run("--data-dir '" + DataDir() + "' --script '" + play + "'");
    // An assertion, because the later starts have nothing to show if this play failed.
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(fs::exists(DataDir() + ".local-backend.sqlite"))
        << "the database lives beside the data folder";

    // On the next start the tile still shows the play.
    std::string task = Write("task.txt", "wait-until all 60\n"
                                         "wait 2\n"
                                         "tap \"Training\"\n"
                                         "wait 1\n"
                                         "tap \"Episode 1\"\n"
                                         "wait-until text \"67\" 10\n"
                                         "screen\n"
                                         "quit\n");
    RunResult second = Run("--data-dir '" + DataDir() + "' --script '" + task + "'");
    ASSERT_EQ(second.status, 0) << second.output;
    // The last mention of Main skips the output of the earlier steps, so the tile is looked up in
    // the final picture.
    auto main = second.output.rfind("scene Main");
    ASSERT_NE(main, std::string::npos) << second.output;
    auto tile = second.output.find("button \"Game g-choice\"", main);
    ASSERT_NE(tile, std::string::npos) << second.output.substr(main);
    // The left side is the opening quote of the first "67" after the tile, the right side the
    // first quote after the tile's line break. Equal positions mean that the next quoted text is
    // the percentage; a 67 further down would not do.
    EXPECT_EQ(second.output.find("\"67\"", tile), second.output.find('"', second.output.find('\n', tile)))
        << "the percentage right under the tile\n"
        << second.output.substr(main);

    // Module 10's task "Send a summary", from the season that the episode above leads back to.
    std::string page = Write("page.txt", "wait-until all 60\n"
                                         "wait 1\n"
                                         "tap \"Training\"\n"
                                         "wait 2\n"
                                         "tap \"Back\"\n"
                                         "wait-until text \"Season One\" 10\n"
                                         "wait 2\n" +
                                             std::string(kCarouselToFollowUpsDetails) +
                                             "tap \"Play\"\n"
                                             "wait-until text \"Task 3: your answer\" 10\n"
                                             "wait 1\n"
                                             "page send mission2-task3-done '{\"answer\": 1}'\n"
                                             "wait 1\n"
                                             "page send task-close\n"
                                             "wait-until text \"What to do in: Plan the next visit\" 10\n"
                                             "quit\n");
    // The script plays the part of the task's page: it sends the done message with the answer,
    // then the close message, and quits only once the following task's text is shown.
    RunResult third = Run("--data-dir '" + DataDir() + "' --script '" + page + "'");
    ASSERT_EQ(third.status, 0) << third.output;

    // The next start shows the mission at the task after the completed one.
    std::string detail = Write("detail.txt", "wait-until all 60\n"
                                             "wait 1\n"
                                             "tap \"Training\"\n"
                                             "wait-until text \"Plan the next visit\" 10\n"
                                             "screen\n"
                                             "quit\n");
    RunResult fourth = Run("--data-dir '" + DataDir() + "' --script '" + detail + "'");
    ASSERT_EQ(fourth.status, 0) << fourth.output;
    // The quotes belong to the searched text, so a longer label that merely contains these words
    // does not pass.
    EXPECT_NE(fourth.output.find("\"Step 4 of Follow ups\""), std::string::npos) << fourth.output;

    // What the task page posted is in the database the app left: the mission data and the task's
    // completion in the progress.
    devserver::DevServer server;
    devserver::LocalBackend::Options options;
    // Points the backend in this process at the file the app used, after the last start has ended.
    // The checks below therefore read what was stored, not what a screen showed.
    options.stateFile = DataDir() + ".local-backend.sqlite";
    auto backend = devserver::LocalBackend::Serve(server, 0, options);
    // A missing answer reads as 0 and fails against the 1 that the script sent.
    EXPECT_EQ(backend->missions().MissionData("dev-trainee", 14).value("answer", 0), 1);
    // The task's record in the missions' progress, wherever the progress holds them.
    std::function<bool(const nlohmann::json&)> completed = [&](const nlohmann::json& node) {
        // The object check must come first, since value() throws on other kinds of JSON. The
        // defaults 0 and false make an object without these keys a plain mismatch.
        if (node.is_object() && node.value("TaskId", 0) == 14 && node.value("Completed", false))
            return true;
        // Structured means array or object, and the loop visits an object's values, so the search
        // goes down through all levels. The lambda is held in a std::function so that it can call
        // itself by name.
        if (node.is_structured())
            for (const auto& item : node)
                if (completed(item))
                    return true;
        return false;
    };
    EXPECT_TRUE(completed(backend->progress().Progress("dev-trainee")));
    server.Stop();
}

// The damaged file is there before the app first runs, so that start has to set it aside, report
// it and still reach Main. The second start shows that the report does not come back.
TEST_F(VoxlaBinary, ADamagedBackendDatabaseIsKeptAsideWithOneErrorLineAndTheAppReachesMain)
{
    const std::string database = DataDir() + ".local-backend.sqlite";
    // A real SQLite header has a zero byte after this text; here 0x7f follows, so the file begins
    // like a database without being one.
    const std::string damage = "SQLite format 3" + std::string(5000, '\x7f');
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the app starts.
    std::ofstream(database, std::ios::binary) << damage;
    std::string script = Write("main.txt", "wait-until scene Main 60\nscreen\nquit\n");
    RunResult run = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scene Main"), std::string::npos) << run.output;

    // Ends at the opening bracket, which leaves the wording of the reason free.
    const std::string line = "voxla: The local backend's database " + database + " cannot be used (";
    const auto at = run.output.find(line);
    ASSERT_NE(at, std::string::npos) << run.output;
    // Searching from one past the first hit finds any repeat of the line.
    EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << "one line\n" << run.output;
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("data.local-backend.sqlite.damaged-"))
            aside.push_back(entry.path());
    // Must stop the test on failure, because aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u) << run.output;
    EXPECT_EQ(BytesOf(aside[0]), damage) << "kept as it was";
    EXPECT_NE(run.output.find(aside[0].string()), std::string::npos) << run.output;

    // The new database is the one the next start uses, without a word.
    RunResult again = Run("--data-dir '" + DataDir() + "' --script '" + script + "'");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("cannot be used"), std::string::npos) << again.output;
}
