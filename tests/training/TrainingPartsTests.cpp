// The training screens' rules that need no backend.
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "minigames/MiniGamePresenterV2.h"
#include "model/MiniGameLocalModel.h"
#include "model/ScenarioBadgesAsset.h"
#include "model/records/GameData.h"
#include "model/records/MissionItemModel.h"
#include "model/records/ProgramData.h"
#include "training/EpisodePresenterV2.h"
#include "training/ProgramItemPresenter.h"
#include "training/TrainingEditorData.h"

#include <gtest/gtest.h>

// The cases sit on both sides of each band's edge, since an edge moved by one comparison sign is
// the likeliest mistake to go unnoticed.
TEST(GameTileScore, BandsAndShortestText)
{
    ScoreColor colors;
    struct Case {
        float score;
        engine::Color band;
        const char* text;
    };
    // 50 already belongs to the middle bands, while 64 and 79 are the last scores of theirs: 64 is
    // mediumScore2 and 64.5 is mediumScore1, 79 is mediumScore1 and 79.5 is highScore. Whole
    // scores are written without a decimal point.
    const Case cases[] = {
        {49.9f, colors.lowScore, "49.9"}, {50, colors.mediumScore2, "50"},
        {64, colors.mediumScore2, "64"},  {64.5f, colors.mediumScore1, "64.5"},
        {79, colors.mediumScore1, "79"},  {79.5f, colors.highScore, "79.5"},
        {85, colors.highScore, "85"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MiniGamePresenterV2::BandColor(colors, c.score), c.band) << c.score;
        EXPECT_EQ(MiniGamePresenterV2::ScoreText(c.score), c.text);
    }
}

TEST(EpisodeCard, AtMostThreeSkillEntriesEachSkillOnce)
{
    auto skill = [](std::string name) {
        auto s = std::make_shared<SkillData>();
        s->Skill = std::move(name);
        return s;
    };
    struct Case {
        std::vector<std::string> skills;
        std::string text;
    };
    // Only the first three entries are looked at, and repeats and empty names among them still use
    // up a place. From A, A, B, C the first three are A, A, B, so the text lists A and B and never
    // reaches C. Likewise the empty name in the third case keeps D out.
    const Case cases[] = {
        {{"A", "B", "C", "D", "E"}, "\u2022 A\n\u2022 B\n\u2022 C\n"},
        {{"A", "A", "B", "C"}, "\u2022 A\n\u2022 B\n"},
        {{"", "B", "C", "D"}, "\u2022 B\n\u2022 C\n"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        GameData game;
        for (const auto& name : c.skills)
            game.Skills.push_back(skill(name));
        EXPECT_EQ(EpisodePresenterV2::CoreSkillsText(game), c.text);
    }
}

TEST(ProgramList, MissionsBelongToAModuleByTagPrefix)
{
    auto mission = [](std::string tag) {
        auto m = std::make_shared<MissionItemModel>();
        m->Tag = std::move(tag);
        return m;
    };
    // The tags include near misses for "AB": "ABC_1_2" starts with the same letters but has no
    // underscore after them, and "AB" has no underscore at all. Only "AB_1_2" may match.
    const std::vector<std::shared_ptr<MissionItemModel>> missions{
        mission("AB_1_2"), mission("ABC_1_2"), mission("ZXU_1_1"), mission("QJ_1_1"), mission("AB")};
    auto tags = [](const std::vector<std::shared_ptr<MissionItemModel>>& list) {
        std::vector<std::string> out;
        for (const auto& m : list)
            out.push_back(m->Tag);
        return out;
    };
    EXPECT_EQ(tags(ProgramItemPresenter::MissionsOfModule("AB", missions)),
              (std::vector<std::string>{"AB_1_2"}));
    // The module "QJ" is an exception to the plain prefix rule: it gets the mission tagged
    // "ZXU_1_1", and the one that carries its own tag is left out.
    EXPECT_EQ(tags(ProgramItemPresenter::MissionsOfModule("QJ", missions)),
              (std::vector<std::string>{"ZXU_1_1"}));
    EXPECT_TRUE(ProgramItemPresenter::MissionsOfModule("XY", missions).empty());
}

TEST(TrainingEditorData, TheBuiltInTablesAreTheShippedFiles)
{
    const std::string resources = VOXLA_FIXTURES_DIR "/../../resources/";
    std::vector<MiniGameLocalModel::MiniGameReference> shipped;
    ASSERT_TRUE(
        MiniGameLocalModel::ReadTable(resources + std::string{MiniGameLocalModel::TableFileName}, shipped));
    const auto& builtIn = TrainingEditorData::GameTable();
    // The sizes must agree before the loop, which indexes both tables by the shipped one's length.
    // Entries are compared by position, so their order counts as well.
    ASSERT_EQ(builtIn.size(), shipped.size());
    for (size_t i = 0; i < shipped.size(); ++i) {
        EXPECT_EQ(builtIn[i].GameType, shipped[i].GameType);
        EXPECT_EQ(builtIn[i].SceneName, shipped[i].SceneName);
        EXPECT_EQ(builtIn[i].Icon, shipped[i].Icon);
    }
    ScenarioBadgesAsset tiers;
    ASSERT_TRUE(
        ScenarioBadgesAsset::ReadAsset(resources + std::string{ScenarioBadgesAsset::AssetFileName}, tiers));
    const auto builtInTiers = TrainingEditorData::ScenarioBadges();
    // Adding, removing or reordering a tier in the shipped asset needs the same change in the
    // built-in table, or this test fails.
    ASSERT_EQ(builtInTiers->scenarioBadges.size(), tiers.scenarioBadges.size());
    for (size_t i = 0; i < tiers.scenarioBadges.size(); ++i) {
        EXPECT_EQ(builtInTiers->scenarioBadges[i].percentScore, tiers.scenarioBadges[i].percentScore);
        EXPECT_EQ(builtInTiers->scenarioBadges[i].bagdeAwardIcon, tiers.scenarioBadges[i].bagdeAwardIcon);
        EXPECT_EQ(builtInTiers->scenarioBadges[i].badgeColor, tiers.scenarioBadges[i].badgeColor);
    }
}

TEST(ProgramItem, TheNameIsLightOnADarkThemeAndDarkOnALightOne)
{
    engine::testing::TestDriver driver;
    auto* root = engine::GameObject::Create("ProgramItem");
    auto* item = root->AddComponent<ProgramItemPresenter>();
    // The item isn't loaded from a scene here, so the parts that FillHeadlineContent works on are
    // attached by hand before it is called.
    item->_themeBackground = root->AddComponent<engine::Image>();
    item->_nameLabel = engine::GameObject::Create("Name", root->transform())->AddComponent<engine::Text>();
    struct Case {
        const char* theme;
        engine::Color name;
    };
    // The same item is filled again for each case, and the dark theme comes first. The name is
    // therefore white when the light theme is applied, which shows that the colour is set back and
    // not just left at its default.
    const Case cases[] = {{"#2F3F1F", engine::Color::white()},
                          {"#FFE9A0", engine::Text::kDefaultColor},
                          {"", engine::Text::kDefaultColor}}; // no theme: the backdrop shows
    for (const Case& c : cases) {
        ProgramData program;
        program.Name = "Customer Basics";
        program.BackgroundColor = c.theme;
        item->FillHeadlineContent(program);
        EXPECT_EQ(item->_nameLabel->color(), c.name) << c.theme;
        EXPECT_EQ(item->_nameLabel->text(), "Customer Basics");
    }
}
