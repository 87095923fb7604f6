#include <array>
#include <cstdio>
#include <gtest/gtest.h>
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

TEST(LayeringCheck, IncludesReadEveryWayTheCompilerReadsThem)
{
    const CheckRun run = RunCheck(std::string(VOXLA_FIXTURES_DIR) + "/layering");
    EXPECT_EQ(run.status, 1);
    for (
        const char* expected : {
            // Resolved against the including file's folder, as the compiler does.
            "model/Relative.cpp:1: includes \"../services/ApiService.h\" (services/ApiService.h): model/ may "
            "not include services/",
            "model/Angle.cpp:2: includes <services/ApiService.h>: model/ may not include services/",
            // A port serves the layers at or above its owner only.
            "engine/Time.h:1: includes \"model/ports/Backend.h\": engine/ may not include model/'s ports",
            "model/Lister.cpp:2: includes \"training/ports/Host.h\": model/ may not include training/'s "
            "ports",
            // Whoever includes a port takes in what it includes.
            "training/ports/Detail.h:3: includes \"training/Slide.h\": a port includes only lower layers and "
            "ports",
            // The screens send nothing to the backend themselves.
            "roleplay/Screen.cpp:3: includes \"services/ApiService.h\": the screens reach the backend "
            "through "
            "the models",
            "webviews/Page.cpp:2: includes <foundation/web/WebRequestHelper.h>: the screens reach the "
            "backend",
        })
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    // Allowed: a same-folder header whose path starts like another unit, a port's own ports and lower
    // layers, and another screen folder's port (no edge between the two).
    for (const char* allowed : {"engine/render/Canvas.cpp", "webviews/Page.cpp:1",
                                "training/ports/Detail.h:1", "training/ports/Detail.h:2",
                                "roleplay/Screen.cpp:1", "roleplay/Screen.cpp:2", "roleplay/ and training/"})
        EXPECT_EQ(run.output.find(allowed), std::string::npos) << allowed << "\n" << run.output;
}
