#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

struct CheckRun {
    int status{-1};
    std::string output;
};

// Runs the include check of scripts/ over a tree, as CI runs it over the repository.
CheckRun RunCheck(const std::string& tree)
{
    const std::string fixtures = VOXLA_FIXTURES_DIR;
    const std::string script = fixtures + "/../../scripts/check-layering";
    const std::string command = "bash '" + script + "' '" + tree + "' 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        run.output += buffer.data();
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

} // namespace

TEST(LayeringCheck, TheRepositoryFollowsTheHousesDirection)
{
    const CheckRun run = RunCheck(std::string(VOXLA_FIXTURES_DIR) + "/../..");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(LayeringCheck, EachWrongDirectionIsNamedByFileAndLine)
{
    const CheckRun run = RunCheck(std::string(VOXLA_FIXTURES_DIR) + "/layering");
    EXPECT_EQ(run.status, 1);
    for (const char* expected : {
             "engine/Clock.h:1: includes \"services/Session.h\"",
             // A port is the way up only into the layers above the port's owner, not out of it.
             "model/ports/Backend.h:1: includes \"services/Session.h\"",
             "services/Session.cpp:2: includes \"scenes/Main.h\": only app/ and tests",
             "devserver/Routes.cpp:2: includes \"model/Store.h\"",
             "training/ and minigames/ include each other",
         })
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    // Allowed: another unit's ports, includes downwards, system and library headers.
    for (const char* allowed : {"services/Session.cpp:1", "model/Store.cpp", "app/Main.cpp"})
        EXPECT_EQ(run.output.find(allowed), std::string::npos) << allowed << "\n" << run.output;
}
