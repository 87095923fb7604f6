/*
 * Checks the tables that map a kind of mini game to its scene and icon and a percent score to a
 * badge tier, plus a fixed sample summary. Both tables are tested first with rows built in memory,
 * where order and boundaries can be chosen, and then with the files in the resources folder. Those
 * later tests guard the data itself, so an edit to a resource file can fail here without a change
 * in code.
 */
#include "engine/testing/TestDriver.h"
#include "model/MiniGameLocalModel.h"
#include "model/ScenarioBadgesAsset.h"
#include "model/SumaryModel.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The trailing slash matters, because the tests append bare file names to this path.
const std::string Resources = VOXLA_FIXTURES_DIR "/../../resources/";

// The icon is derived from the scene, so "listen" gives "icon-listen" and a result shows which row
// it came from.
MiniGameLocalModel::MiniGameReference Entry(GameTypeDefine type, std::string scene)
{
    return {type, scene, "icon-" + scene};
}

ScenarioBadgesAsset ExampleTiers()
{
    ScenarioBadgesAsset asset;
    // Each number is the highest score of its tier, not the lowest: 59 is still Failure and 60 is
    // already Silver. The array position doubles as the tier's enum value.
    int32_t thresholds[] = {0, 59, 79, 100};
    for (int32_t tier = 0; tier < 4; ++tier) {
        ScenarioBadgeData entry;
        entry.badgeTier = static_cast<BadgeTierType>(tier);
        entry.percentScore = thresholds[tier];
        asset.scenarioBadges.push_back(entry);
    }
    return asset;
}

} // namespace

TEST(MiniGameLocalModel, TheFirstEntryOfAKindWins)
{
    engine::testing::TestDriver driver;
    auto* object = engine::GameObject::Create("MiniGames");
    auto* table = object->AddComponent<MiniGameLocalModel>();
    table->Models = {Entry(GameTypeDefine::SelectAll, "first"), Entry(GameTypeDefine::Listening, "listen"),
                     Entry(GameTypeDefine::SelectAll, "second")};
    ASSERT_EQ(MiniGameLocalModel::Instance(), table);
    EXPECT_EQ(table->GetMiniGameData(GameTypeDefine::SelectAll)->SceneName, "first");
    EXPECT_EQ(*table->GetGameIcon(GameTypeDefine::Listening), "icon-listen");
    // A kind without a row gives a null pointer, so callers must check the result before using it.
    EXPECT_EQ(table->GetMiniGameData(GameTypeDefine::RankingB), nullptr);
    EXPECT_EQ(table->GetGameIcon(GameTypeDefine::RankingB), nullptr);
    EXPECT_EQ(table->GetMiniGameData(GameTypeDefine::None), nullptr);
    EXPECT_EQ(table->GetMiniGameData(static_cast<GameTypeDefine>(40)), nullptr);
}

TEST(MiniGameLocalModel, TheShippedTableNamesOneSceneForEveryPlayableKind)
{
    std::vector<MiniGameLocalModel::MiniGameReference> models;
    auto status =
        MiniGameLocalModel::ReadTable(Resources + std::string{MiniGameLocalModel::TableFileName}, models);
    ASSERT_TRUE(status) << status.error();
    std::set<GameTypeDefine> kinds;
    for (auto& entry : models) {
        // insert().second is false for a repeat. As the first row of a kind wins, a second one
        // could not be reached by lookup.
        EXPECT_TRUE(kinds.insert(entry.GameType).second) << "a kind listed twice";
        EXPECT_FALSE(entry.SceneName.empty());
        EXPECT_FALSE(entry.Icon.empty());
    }
    for (int kind = 0; kind <= 13; ++kind) {
        if (kind == 10)
            continue; // BuildASentence has no game
        EXPECT_TRUE(kinds.contains(static_cast<GameTypeDefine>(kind))) << "no scene for kind " << kind;
    }
    // Lookup by kind needs only Models, so this table works without a game object.
    MiniGameLocalModel table;
    table.Models = models;
    EXPECT_EQ(table.GetMiniGameData(GameTypeDefine::Simulation3D)->SceneName, "RoleplayV3");

    EXPECT_FALSE(MiniGameLocalModel::ReadTable(Resources + "missing.json", models));
}

TEST(ScenarioBadgesAsset, TiersOnTheirThresholds)
{
    auto asset = ExampleTiers();
    // The played flag matters at zero: unplayed 0 is NeverPlayed, played 0 is Failure. An unplayed
    // 59 still counts as Failure, and 120, past the last threshold, stays Gold.
    struct Case {
        int32_t score;
        bool played;
        BadgeTierType card;
    } cases[] = {
        {0, false, BadgeTierType::NeverPlayed}, {0, true, BadgeTierType::Failure},
        {59, true, BadgeTierType::Failure},     {60, true, BadgeTierType::Silver},
        {79, true, BadgeTierType::Silver},      {80, true, BadgeTierType::Gold},
        {100, true, BadgeTierType::Gold},       {120, true, BadgeTierType::Gold},
        {59, false, BadgeTierType::Failure},
    };
    for (auto& c : cases) {
        EXPECT_EQ(asset.GetBadgeData(c.score, c.played)->badgeTier, c.card)
            << c.score << " played " << c.played;
        // The result screen's lookup takes no played flag, so only the played rows apply to it.
        if (c.played) {
            EXPECT_EQ(asset.GetBadgeDataForResultScreen(c.score)->badgeTier, c.card) << c.score;
        }
    }
    EXPECT_EQ(asset.GetBadgeWithCaseFail()->percentScore, 59);

    // With its row gone, Gold gives null instead of falling back to a lower tier.
    asset.scenarioBadges.pop_back();
    EXPECT_EQ(asset.GetBadgeData(BadgeTierType::Gold), nullptr);

    ScenarioBadgesAsset empty;
    EXPECT_EQ(empty.GetBadgeData(50, true), nullptr);
    EXPECT_EQ(empty.GetBadgeDataForResultScreen(50), nullptr);
}

TEST(ScenarioBadgesAsset, TheShippedTiersRead)
{
    ScenarioBadgesAsset asset;
    auto status =
        ScenarioBadgesAsset::ReadAsset(Resources + std::string{ScenarioBadgesAsset::AssetFileName}, asset);
    ASSERT_TRUE(status) << status.error();
    ASSERT_EQ(asset.scenarioBadges.size(), 4u);
    for (size_t i = 0; i < asset.scenarioBadges.size(); ++i) {
        // A row's position must equal its tier number, and thresholds must rise strictly, or two
        // tiers would share an upper bound.
        EXPECT_EQ(static_cast<size_t>(asset.scenarioBadges[i].badgeTier), i);
        if (i > 0) {
            EXPECT_LT(asset.scenarioBadges[i - 1].percentScore, asset.scenarioBadges[i].percentScore);
        }
    }
    auto& gold = asset.scenarioBadges[3];
    EXPECT_EQ(gold.BadgeColorText(), "#FFC107FF");
    EXPECT_EQ(gold.badgeAwardIconSize, (engine::Vector2{220, 220}));
}

TEST(SumaryModel, TheSampleIsFixed)
{
    SumaryModel summary;
    EXPECT_TRUE(summary.GameCharts.empty());
    summary.GetData();
    // The second call must replace the sample; appending would leave six charts instead of three.
    summary.GetData();
    ASSERT_EQ(summary.GameCharts.size(), 3u);
    EXPECT_EQ(summary.TotalScore, 10000);
    EXPECT_EQ(summary.GameCharts[1].Name, "Identify Needs");
    EXPECT_EQ(summary.GameCharts[1].Scores.size(), 5u);
    EXPECT_EQ(summary.GameCharts[2].Scores, std::vector<int32_t>{5590});
}
