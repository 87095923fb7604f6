// The session role-play's result screen: built as the scene builds it, filled by a played
// conversation or by lines pushed directly.
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "minigames/frame/FeedbackItem.h"
#include "model/ScenarioBadgesAsset.h"
#include "model/records/FeedbackModel.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "roleplay/RoleplayResultPanel.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/scenes/ScenesManager.h"
#include "services/ui/UiLayout.h"
#include "tests/roleplay/SessionRoleplayWorld.h"
#include "training/TrainingEditorData.h"

#include <gtest/gtest.h>

namespace {

using namespace session_roleplay_test;

// Parents count too: a text that is switched on inside an inactive group is not shown, and neither
// is a missing one.
bool Shown(const engine::Ref<engine::Text>& text)
{
    return text && text->gameObject()->activeInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& text)
{
    return text ? text->text() : std::string{};
}

// The answer's number after its label.
std::string Number(const std::string& text)
{
    // Without a space the search returns npos, and adding one wraps it to zero, so the whole text
    // comes back. A text ending in " 2" gives "2".
    return text.substr(text.find_last_of(' ') + 1);
}

// The rows as "<template>:<answer number>", in the list's order.
std::vector<std::string> Rows(const RolePlayFeedbackPresenter& result)
{
    // The list also holds a marker transform, reported as "end", which makes its position part of
    // the comparison. Children that are neither the marker nor a feedback item are left out, and a
    // missing list gives no rows.
    std::vector<std::string> rows;
    auto* list = result._gameFeedbackList.Get();
    for (int i = 0; list && i < list->childCount(); ++i) {
        auto* row = list->GetChild(i);
        if (row == result._siblingTransform.Get())
            rows.push_back("end");
        else if (auto* item = row->gameObject()->GetComponent<FeedbackItem>())
            rows.push_back(row->gameObject()->name() + ":" + Number(item->_gameContent->text()));
    }
    return rows;
}

std::shared_ptr<FeedbackModel> Line(SimFeedbackType type, int n)
{
    // The first text begins with a space because Number reads what follows the last space. For n =
    // 2 the texts are " 2", "Answer 2", "Best 2" and "Remark 2", so a mix-up between fields shows
    // in the comparison.
    return std::make_shared<FeedbackModel>(type, " " + std::to_string(n), "Answer " + std::to_string(n),
                                           "Best " + std::to_string(n), "Remark " + std::to_string(n));
}

// The result screen alone, on the scene builder's panel, with the app's tiers (Failure 59,
// Silver 79, Gold 100).
struct ResultScreen {
    ResultScreen()
    {
        // The panel is built inside the load callback so that it belongs to the new scene, and the
        // frame stepped afterwards lets it start before a test pushes lines.
        driver.LoadScene("Result", [this](engine::Scene&) {
            result = RoleplayResultPanel::Build(UiLayout::Canvas("Canvas", 0));
        });
        driver.Step();
    }
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    RolePlayFeedbackPresenter* result{nullptr};
};

TEST(SessionRoleplayResult, RowsFollowTheLinesAndAreCountedByKind)
{
    ResultScreen screen;
    auto* result = screen.result;
    // The same shared pointer is pushed twice. Sameness is a matter of the object here, so the
    // test must not build a second line with equal texts.
    auto repeated = Line(SimFeedbackType::Bad, 2);
    result->PushFeedbackRecord(0, Line(SimFeedbackType::Good, 1));
    result->PushFeedbackRecord(0, repeated);
    result->PushFeedbackRecord(0, repeated); // the same line object: one row
    result->PushFeedbackRecord(0, Line(SimFeedbackType::Average, 3));
    result->PushFeedbackRecord(0, Line(SimFeedbackType::Good, 4));
    result->ShowGameFeedback(75);
    screen.driver.Step(3);

    // Rows keep the order of the pushes and are not grouped by kind: the two good answers stay
    // first and fourth, with the marker behind them.
    EXPECT_EQ(Rows(*result), (std::vector<std::string>{"GoodFeedback:1", "BadFeedback:2", "AverageFeedback:3",
                                                       "GoodFeedback:4", "end"}));
    // Five pushes hold four different lines, so the counts add up to 2 + 1 + 1 = 4 and the
    // repeated bad line counts once.
    EXPECT_EQ(result->GoodCount(), 2);
    EXPECT_EQ(result->BadCount(), 1);
    EXPECT_EQ(result->AverageCount(), 1);
    EXPECT_EQ(TextOf(result->_totalGoodAnswer), "2");
    EXPECT_EQ(TextOf(result->_totalAvrAnswer), "1");
    EXPECT_EQ(TextOf(result->_totalBadAnswer), "1");
    // A good row shows no best answer; the others show it under its label.
    auto* bad = result->_gameFeedbackList->GetChild(1)->gameObject()->GetComponent<FeedbackItem>();
    EXPECT_NE(bad->_correctAnswer->text().find("roleplay_result_best_answer:"), std::string::npos)
        << bad->_correctAnswer->text();
    EXPECT_NE(bad->_correctAnswer->text().find("Best 2"), std::string::npos);
    EXPECT_EQ(bad->_reasoning->text(), "Remark 2");
    EXPECT_EQ(result->_gameFeedbackList->GetChild(0)
                  ->gameObject()
                  ->GetComponent<FeedbackItem>()
                  ->_correctAnswer.Get(),
              nullptr);

    result->HideGameFeedback();
    screen.driver.Step();
    // Hiding takes the rows away but must leave the marker, as the list needs it again when it is
    // next filled.
    EXPECT_EQ(Rows(*result), std::vector<std::string>{"end"});
}

TEST(SessionRoleplayResult, ThePercentageChoosesTheTierHeadlineBadgeAndTryAgain)
{
    struct Case {
        float percent;
        const char* text;
        BadgeTierType tier;
        bool tryAgain;
    };
    const auto tiers = TrainingEditorData::ScenarioBadges();
    const auto colour = [&](BadgeTierType type) { return tiers->GetBadgeData(type)->badgeColor; };
    // The cases sit on the edges of the tiers: 59 is still a failure and 60 is already silver.
    // 62.5 is shown as 62%, the even neighbour. 99 and 100 are both gold, yet the chance to try
    // again goes away only at 100.
    for (const Case& c :
         {Case{0, "0%", BadgeTierType::Failure, true}, Case{59, "59%", BadgeTierType::Failure, true},
          Case{60, "60%", BadgeTierType::Silver, true}, Case{62.5f, "62%", BadgeTierType::Silver, true},
          Case{99, "99%", BadgeTierType::Gold, true}, Case{100, "100%", BadgeTierType::Gold, false}}) {
        SCOPED_TRACE(c.text);
        ResultScreen screen;
        auto* result = screen.result;
        result->ShowGameFeedback(c.percent);
        const bool gold = c.tier == BadgeTierType::Gold;
        EXPECT_EQ(Shown(result->_resultFeedbackTryagain), c.tier == BadgeTierType::Failure);
        EXPECT_EQ(Shown(result->_resultFeedbackGoodjob), c.tier == BadgeTierType::Silver);
        EXPECT_EQ(Shown(result->_resultFeedbackGreatJob), gold);
        EXPECT_EQ(Shown(result->_percentGreatPassingComplete), gold);
        EXPECT_EQ(Shown(result->_percentNonPassingComplete), !gold);
        // There are two percentage texts, one for gold and one for the other tiers. The value is
        // read from the one that should be visible.
        EXPECT_EQ(TextOf(gold ? result->_percentGreatPassingComplete : result->_percentNonPassingComplete),
                  c.text);
        EXPECT_EQ(result->_tryAgainButton->gameObject()->activeSelf(), c.tryAgain);
        EXPECT_EQ(result->_greatPassingBadgeBackground->gameObject()->activeSelf(), gold);
        // The badge is white once passed; the percentage takes the tier's colour then.
        const bool failed = c.tier == BadgeTierType::Failure;
        EXPECT_EQ(result->_scenarioBadgeAward->color(), failed ? colour(c.tier) : engine::Color::white());
        // This colour is checked for gold as well, although the text is hidden then: it takes the
        // tier's colour whether or not it is on screen.
        EXPECT_EQ(result->_percentNonPassingComplete->color(),
                  failed ? engine::Color::white() : colour(c.tier));
    }
}

// The scene with analytics and a practise-first flag to clear; "Main" and the reloads are
// counted.
struct PlayedRoleplay : SessionRoleplayWorld {
    // The analytics SDK is a member with an initialiser, so it exists before this body adds the
    // helper. The base class is built earlier still, which is why the SDK can take its folder from
    // the device.
    PlayedRoleplay() : SessionRoleplayWorld(SessionProject(1))
    {
        auto* services = engine::GameObject::Create("Services");
        services->AddComponent<AnalyticsServiceHelper>();
        scenes = services->AddComponent<ScenesManager>();
        engine::DontDestroyOnLoad(services);
        engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {});
        loads =
            engine::SceneManager::sceneLoaded().Connect([this](engine::Scene* scene, engine::LoadSceneMode) {
                if (scene)
                    loaded.push_back(scene->name());
            });
    }
    // Gives the properties of the custom events with this name, in the order they were logged, so
    // a test can check both how often an event was sent and what it carried.
    std::vector<nlohmann::json> Events(const std::string& name) const
    {
        std::vector<nlohmann::json> out;
        for (auto& call : sdk.CallsOf("LogCustomEvent"))
            if (call["name"] == name)
                out.push_back(call["properties"]);
        return out;
    }
    // An acceptable answer, then the green zone's best one: 3 of 4.
    bool PlayThrough()
    {
        if (!Start())
            return false;
        // The list is cleared between the start and the answers, so a scene name found later was
        // loaded after the play had begun.
        loaded.clear();
        return PlayTo("UC 1B") && PlayTo("GZC 2A") && PlayToEnd();
    }

    platform::AnalyticsSdk sdk{device.folder().string() + "/analytics", "key"};
    ScenesManager* scenes{nullptr};
    std::vector<std::string> loaded;
    engine::Connection loads;
};

TEST(SessionRoleplayResult, TheEndShowsTheResultPanelReportsTheScoreAndSubmitsOnce)
{
    PlayedRoleplay world;
    ASSERT_TRUE(world.PlayThrough());
    auto* result = world.Result();
    auto* panel = world.presenter->_resultPassSimsPanel->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(panel->alpha(), 1);
    EXPECT_TRUE(panel->blocksRaycasts());
    EXPECT_TRUE(panel->interactable());
    // The acceptable answer brings 1 of 2 and the best one 2 of 2, together 3 of 4 or 75%. That
    // lies in the silver tier, hence the headline checked next.
    EXPECT_EQ(TextOf(result->_percentNonPassingComplete), "75%");
    EXPECT_TRUE(Shown(result->_resultFeedbackGoodjob));
    EXPECT_EQ(TextOf(result->_simulationDisplayNameText), "BIKE SHOP VISIT");
    world.driver.Step(3);
    EXPECT_EQ(Rows(*result), (std::vector<std::string>{"AverageFeedback:1", "GoodFeedback:2", "end"}));
    EXPECT_TRUE(result->_overallScorePopup->activeSelf()) << "the score popup waits for the upload";

    for (const char* name : {"game_screen_viewed", "mini_game_started"})
        EXPECT_EQ(world.Events(name).size(), 1u) << name;
    auto viewed = world.Events("mini_game_result_screen_viewed");
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0]["score"], 75);
    EXPECT_EQ(viewed[0]["contentful_entry_id_or_url"], world.game->ContentfulId);
    // Records arrive a little after the panel appears, so the wait runs until the queue holds
    // something. Two picks with two skills each make four records, and a second submission would
    // show as eight.
    ASSERT_TRUE(world.driver.RunUntil([&] { return !world.Waiting().empty(); }, 2)) << world.Waiting().size();
    EXPECT_EQ(world.Waiting().size(), 4u) << "two picks for two skills, once";
    EXPECT_TRUE(world.loaded.empty()) << "the trainee stays on the result screen";
}

TEST(SessionRoleplayResult, ExitLoadsMainAndADoubleTapOnTryAgainReloadsOnce)
{
    {
        // The first world lives in its own block so that it is gone before the second is built,
        // since both register scenes and services with the same static managers.
        PlayedRoleplay world;
        ASSERT_TRUE(world.PlayThrough());
        ASSERT_TRUE(world.ExitResult(world.driver));
        world.driver.Step(2);
        EXPECT_EQ(world.loaded, std::vector<std::string>{"Main"});
    }
    PlayedRoleplay world;
    // The flag is raised before the play, so finding it lowered at the end shows that trying again
    // cleared it.
    world.scenes->IsChoosePracticeFirst = true;
    ASSERT_TRUE(world.PlayThrough());
    auto* again = world.Result()->_tryAgainButton.Get();
    ASSERT_TRUE(world.TapWhenFree(world.driver, again));
    EXPECT_FALSE(again->interactable()) << "off at the first tap";
    // The second tap is sent straight to the object while the button is off. It must not start a
    // second reload.
    world.ui.Tap(again->gameObject());
    world.driver.Advance(0.2);
    EXPECT_TRUE(world.loaded.empty()) << "the reload waits 0.3 s";
    // The two waits add up to 0.5 s, past the 0.3 s delay. A reload started by the second tap
    // would be due by then too and would appear in the list.
    world.driver.Advance(0.3);
    world.driver.Step(2);
    EXPECT_EQ(world.loaded, std::vector<std::string>{RoleplayV3Scene::kSceneName});
    EXPECT_FALSE(world.scenes->IsChoosePracticeFirst);
}

TEST(SessionRoleplayResult, TheScorePopupPlaysTheScreensSheen)
{
    ResultScreen screen;
    auto* animator =
        screen.result->_scenarioBadgeAwardSheenFX->gameObject()->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->IsTriggerSet("trigSheenFX"));
    // The effect is requested through the interface, without a popup. The trigger is checked
    // before as well, so opening the screen cannot be what set it.
    static_cast<IRolePlayFeedbackSheen*>(screen.result)->PlaySheenFX();
    EXPECT_TRUE(animator->IsTriggerSet("trigSheenFX"));
}

} // namespace
