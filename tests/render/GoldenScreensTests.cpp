// Screens of the sample world drawn by the built app, compared with their stored pictures in
// tests/fixtures/golden/ (see GoldenPicture.h for the tolerance). VOXLA_REGENERATE_GOLDEN=1
// (scripts/regenerate-golden) rewrites the stored pictures instead, after a change meant to show.
#include "tests/app/FoundationTraineeScript.h"
#include "tests/app/TextGameScript.h"
#include "tests/render/GoldenPicture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kGoldenDir = VOXLA_FIXTURES_DIR "/golden/";

} // namespace

class GoldenScreens : public FoundationTraineeScript {
protected:
    // Plays the script as the trainee; "SHOTS" in it names the folder its screenshots go to.
    void Shoot(const std::string& trainee, std::string script)
    {
        const std::string shots = (folder / "shots").string();
        fs::create_directories(shots);
        for (size_t at; (at = script.find("SHOTS")) != std::string::npos;)
            script.replace(at, 5, shots);
        devserver::DevServer server;
        server.Start(0);
        devserver::LocalBackend::Options options;
        options.trainee = trainee;
        auto backend = devserver::LocalBackend::Install(server, options);
        const std::string config = LocalBackendConfig(server, *backend);
        // The answers' order is shuffled: one seed, one order.
        ::setenv("VOXLA_RANDOM_SEED", "7", 1);
        run = Run("--config '" + config + "' --data-dir '" + DataDir() + "' --script '" +
                  Write("script.txt", script + "quit\n") + "'");
        ::unsetenv("VOXLA_RANDOM_SEED");
        server.Stop();
    }

    void ExpectGolden(const std::vector<std::string>& screens)
    {
        ASSERT_EQ(run.status, 0) << run.output;
        for (const std::string& name : screens) {
            auto full = golden::ReadPng((folder / "shots" / (name + ".png")).string());
            ASSERT_NE(full, nullptr) << name << " was not taken\n" << run.output;
            const engine::Texture2D shrunk = golden::Shrunk(*full);
            const std::string stored = kGoldenDir + name + ".png";
            if (golden::Regenerating()) {
                EXPECT_TRUE(golden::WritePng(stored, shrunk)) << stored;
                continue;
            }
            auto want = golden::ReadPng(stored);
            ASSERT_NE(want, nullptr) << stored << " is missing: scripts/regenerate-golden makes it";
            const golden::Difference d = golden::Compare(shrunk, *want);
            if (d.WithinTolerance())
                continue;
            // Kept beside the test's folder, which goes, for a look at what changed.
            const std::string drawn =
                (fs::temp_directory_path() / ("voxla-golden-" + name + ".png")).string();
            golden::WritePng(drawn, shrunk);
            ADD_FAILURE() << name << ": " << d.differing << " of " << d.pixels
                          << " pixels differ from the stored picture (drawn: " << drawn << ")";
        }
    }
};

TEST_F(GoldenScreens, ThePilotTraineesMainGuidelineQuizQuestionAndResult)
{
    // The text game's first question is taken before its first answer, once its tiles have settled.
    std::string game = kTextGameToResult;
    const std::string firstAnswer = "tap \"A price\"\n";
    game.insert(game.find(firstAnswer), "wait 0.5\nscreenshot SHOTS/quiz-question.png\n");
    Shoot("dev-trainee", "wait-until all 60\n"
                         "tap \"Training\"\n"
                         // Once the first visit's hint has closed by itself.
                         "wait-until text \"Read the guidelines of Season One before you start.\" 20\n"
                         "wait 5\n"
                         "screenshot SHOTS/main-pilot.png\n"
                         "tap \"Guidelines\"\n"
                         "wait-until text \"Opening guide\" 10\n"
                         "tap \"Opening guide\"\n"
                         "wait-until text \"Close\" 10\n"
                         "wait 0.6\n"
                         "screenshot SHOTS/guideline-pdf-page.png\n"
                         "back\n"
                         "wait 0.5\n" +
                             game + "wait 1\nscreenshot SHOTS/quiz-result.png\n");
    ExpectGolden({"main-pilot", "guideline-pdf-page", "quiz-question", "quiz-result"});
}

TEST_F(GoldenScreens, TheFoundationTraineesMainAndBadges)
{
    Shoot(kTrainee, std::string(kToFoundationsOne) + "wait 5\n"
                                                     "screenshot SHOTS/main-foundation.png\n"
                                                     "tap \"徽章\"\n"
                                                     "wait 3\n"
                                                     "screenshot SHOTS/badges.png\n");
    ExpectGolden({"main-foundation", "badges"});
}
