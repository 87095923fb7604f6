// The session role-play's records from the episode's role-play to the backend's score route,
// through the real session.
#include "model/ScenarioBadgesAsset.h"
#include "model/records/TrainingModuleData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/roleplay/SessionRoleplayWorld.h"
#include "tests/training/TrainingWorld.h"
#include "training/EpisodePresenterV2.h"

#include <gtest/gtest.h>

namespace {

using namespace session_roleplay_test;
using training_test::TrainingWorld;

// The percentages are the tiers' upper ends: a score of exactly 50 still belongs to Failure.
// Without that tier there is no mark to pass, which the last case of the test relies on.
std::shared_ptr<const ScenarioBadgesAsset> Tiers(bool withFailure)
{
    auto asset = std::make_shared<ScenarioBadgesAsset>();
    for (auto [tier, percent] :
         {std::pair{BadgeTierType::NeverPlayed, 0}, std::pair{BadgeTierType::Failure, 50},
          std::pair{BadgeTierType::Silver, 79}, std::pair{BadgeTierType::Gold, 100}}) {
        if (tier == BadgeTierType::Failure && !withFailure)
            continue;
        ScenarioBadgeData data;
        data.badgeTier = tier;
        data.percentScore = percent;
        asset->scenarioBadges.push_back(data);
    }
    return asset;
}

// Plays the same game four times in one signed-in session, from launch to the result screen's
// exit, and compares what reached the backend after each play.
TEST(SessionRoleplaySubmission, RecordsPassOnlyAboveTheFailureTierAndSetTheGuidelineToolTips)
{
    struct Case {
        const char* name;
        std::vector<std::string> picks;
        bool withFailureTier;
        int percent;
        bool passed;
        // Does not follow the pass mark: the second case fails at 50 percent and still expects 2,
        // like the passing first case.
        int toolTips; // -1: left as they were
        // Four skills times what counts in the play. Two graded picks give 8; in the second case
        // the green-zone C adds none, leaving 4; in the third, one pick and one unreached
        // conversation give 8 again.
        size_t records;
    };
    // The Failure tier's threshold here is 50.
    const Case cases[] = {
        {"above the threshold", {"UC 1A", "GZC 2A"}, true, 100, true, 2, 8},
        {"at the threshold (a green-zone C scores nothing)", {"UC 1B", "GZC 2C"}, true, 50, false, 2, 4},
        {"below it, with the second conversation never reached", {"UC 1C"}, true, 0, false, 1, 8},
        {"no Failure tier: nothing passes and the tool-tips stay",
         {"UC 1A", "GZC 2A"},
         false,
         100,
         false,
         -1,
         8},
    };
    // Shared by all the cases, so scores and requests pile up from play to play.
    TrainingWorld world;
    ASSERT_NE(world.RunToTraining(), nullptr);
    auto game = world.Core()->FindGameDataById(1000);
    ASSERT_NE(game, nullptr);
    const auto project = world.DataFolder() + "/visit.xml";
    // The temporary stream closes at the end of the statement, so the project is fully written
    // before a launch reads it.
    std::ofstream{project} << SessionProject(1);
    game->XmlChatmapper = std::make_shared<ContentfulAsset>();
    game->XmlChatmapper->filePath = project;
    const std::string trainee = world.backend->TraineeId();
    engine::testing::UiDriver touch{*world.driver};

    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = world.Core()->FindModuleById(TrainingWorld::kSeasonOne);
        ASSERT_NE(module, nullptr);
        // Reset before each play, so a value left by the previous case cannot satisfy the check.
        // The last case expects -1 right after one that sets 1.
        module->SetIsShowAlertTheGuidelinesToolTip(-1);
        module->SetIsShowHintTheGuidelinesToolTip(-1);
        EpisodePresenterV2::LaunchRoleplay(game, 0);
        ASSERT_TRUE(world.RunUntilScene("RoleplayV3", 5));
        // A new player per launch, since the pointers it finds belong to the scene just loaded.
        RoleplayPlayer player;
        player.Attach(*world.driver, touch);
        // Swapped in before the first pick, so the whole play is judged by this case's tiers.
        player.presenter->_badgeDataReference = Tiers(c.withFailureTier);
        ASSERT_TRUE(world.driver->RunUntil([&] { return player.runtime->IsSubtitleActive(); }, 3));
        for (const auto& pick : c.picks)
            ASSERT_TRUE(player.PlayTo(pick)) << pick;
        ASSERT_TRUE(player.PlayToEnd());
        ASSERT_TRUE(player.ExitResult(world)) << "the result screen's exit";
        ASSERT_TRUE(world.RunUntilScene("Main", 5)) << "back on the training road";

        // Each graded pick and each conversation never reached, for the game's four skills.
        ASSERT_TRUE(world.RunUntil([&] { return world.progress.Scores(trainee).size() > seen; }, 10));
        auto scores = world.progress.Scores(trainee);
        // Cuts off the earlier plays' records: after the first two cases 8 + 4 = 12 have been
        // seen, so the third play starts at index 12.
        std::vector<nlohmann::json> play(scores.begin() + static_cast<long>(seen), scores.end());
        seen = scores.size();
        EXPECT_EQ(play.size(), c.records);
        for (const auto& record : play) {
            EXPECT_EQ(record["GameID"], 1000);
            EXPECT_EQ(record["TrainingSessionId"], 100);
            EXPECT_EQ(record["CompletedAsPercent"], c.percent);
            EXPECT_EQ(record["IsGamePassed"], c.passed);
            // Compared with the play's first record, as the actual time is not known beforehand.
            EXPECT_EQ(record["GameCompletedTime"], play.front()["GameCompletedTime"])
                << "one time for the play";
        }
        EXPECT_EQ(module->IsShowAlertTheGuidelinesToolTip(), c.toolTips);
        EXPECT_EQ(module->IsShowHintTheGuidelinesToolTip(), c.toolTips);
    }
    // Each play went up as one batch.
    size_t posts = 0;
    // Runs over the whole session's requests, so a split batch or a repeated upload in any play
    // would push the count above four.
    for (const auto& request : world.server.Requests())
        posts += request.method == "POST" && request.path.ends_with("UserScores/NewScoresBaseContentful");
    EXPECT_EQ(posts, std::size(cases));
}

} // namespace
