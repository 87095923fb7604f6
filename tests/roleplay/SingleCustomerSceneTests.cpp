// The single-customer role-play's scene played frame by frame: the conversation from the scene's
// start, the pass and fail panels, rounding and the pass mark, the records and the auto-win.
#include "tests/roleplay/DamagedProjects.h"
#include "tests/roleplay/SingleCustomerWorld.h"

#include <gtest/gtest.h>

using namespace single_customer_test;

TEST(SingleCustomerScene, TheConversationStartsWithTheSceneAndItsControlsAreUncovered)
{
    // Nothing is tapped in this test: Load alone has to bring the conversation to its root entry,
    // START, and hold it there for the continue button.
    SingleCustomerWorld world(ShopProject());
    world.Load();
    ASSERT_TRUE(world.runtime);
    EXPECT_TRUE(world.runtime->IsConversationActive());
    ASSERT_TRUE(world.driver.RunUntil([&] { return world.runtime->IsWaitingForContinue(); }, 2));
    EXPECT_EQ(world.Line(), "START");
    // The predicate never holds, so this simply lets half a second pass and its result is ignored.
    // The loading overlay needs that time to fade; a hit test made earlier could find the overlay
    // instead of the button.
    world.driver.RunUntil([] { return false; }, 0.5);
    auto* panel = world.screen->currentSubtitlePanel();
    ASSERT_TRUE(panel && panel->continueButton());
    // The hit test asks what a finger would touch at the button's centre, so a control that exists
    // but lies under something else fails here.
    auto* hit = world.ui.HitAt(world.ui.CenterOf(panel->continueButton()->gameObject()));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "ContinueButton")
        << hit->name() << " parent " << (hit->parent() ? hit->parent()->name() : "");
}

namespace {

// A greeting, then one graded menu whose A and B answers lead to a customer leaf and whose C
// answer leads to a failing feedback leaf.
std::string OneMenu()
{
    ProjectXml xml = Cast();
    // Links are {conversation, entry} pairs. A and B both go to {1, 5} and C goes to {1, 6};
    // entries 5 and 6 have no links, so the conversation ends there. The "True" on entry 6 is set
    // after Line's default "False" and has to win for that leaf to count as failing.
    xml.Conversation(1, "Interaction 1_Shop",
                     {Line(0, "START", kPlayer, {{1, 1}}).Root(),
                      Line(1, "CR q", kCustomer, {{1, 2}, {1, 3}, {1, 4}}), Answer(2, "UC 1A", "A", {{1, 5}}),
                      Answer(3, "UC 1B", "B", {{1, 5}}), Answer(4, "UC 1C", "C", {{1, 6}}),
                      Line(5, "CR end", kCustomer, {}),
                      Line(6, "FB end", kCoach, {}).With(roleplay::fields::kDeathState, "True")});
    return xml.Text();
}

// An unset reference counts as not active, and so does an object whose parent is switched off. A
// check for false therefore holds for an absent panel too.
bool Active(const engine::Ref<engine::GameObject>& go)
{
    return go && go->activeInHierarchy();
}

} // namespace

TEST(SingleCustomerScene, ThePanelFollowsThePassFlagOnly)
{
    // Played: a customer leaf passes, a failing leaf fails.
    for (const char* pick : {"UC 1B", "UC 1C"}) {
        SingleCustomerWorld world(OneMenu());
        world.Load();
        ASSERT_TRUE(world.Play({pick})) << pick;
        world.driver.Step();
        // "UC 1B" leads to entry 5, the customer's leaf, and "UC 1C" to entry 6, the leaf with the
        // death state set.
        const bool pass = std::string{pick} == "UC 1B";
        EXPECT_EQ(Active(world.presenter->_resultPassSimsPanel), pass) << pick;
        EXPECT_EQ(Active(world.presenter->_resultFailSimsPanel), !pass) << pick;
        EXPECT_TRUE(Active(world.presenter->_feedbackContinueButton->gameObject()));
    }
    // Whatever the percentage: the flag alone decides.
    struct Case {
        int score, maximum;
        bool flag;
    };
    // Both cases set the flag against the score: 2 of 2 with the flag off must show the fail
    // panel, and 0 of 2 with it on must show the pass panel.
    for (const Case c : {Case{2, 2, false}, Case{0, 2, true}}) {
        SingleCustomerWorld world(OneMenu());
        world.Load();
        world.screen->ScoreSummaryModel().SetScore(c.score);
        world.screen->ScoreSummaryModel().SetMaxPossibleScore(c.maximum);
        world.screen->SetIsPassSims(c.flag);
        // The end handler is called by hand, without playing the conversation, so the values set
        // above are not replaced by those of a real play.
        world.presenter->OnConversationEnd(nullptr);
        EXPECT_EQ(Active(world.presenter->_resultPassSimsPanel), c.flag) << c.score;
        EXPECT_EQ(Active(world.presenter->_resultFailSimsPanel), !c.flag) << c.score;
    }
}

TEST(SingleCustomerScene, ThePassMarkIsARoundedSixtyPercent)
{
    struct Case {
        float percent;
        int rounded;
        bool passed;
    };
    // Rounding comes before the comparison with 60: 59.5 is below the mark but becomes 60 and
    // passes, while 59.4 becomes 59 and fails. Halves go to the even neighbour, so 60.5 gives 60
    // and 62.5 gives 62, where rounding halves up would give 61 and 63.
    for (const Case c :
         {Case{59.5f, 60, true}, Case{60.5f, 60, true}, Case{59.4f, 59, false}, Case{62.5f, 62, true}}) {
        // One skill and the one pick recorded below give a single waiting score, so index 0 is the
        // record to check.
        SingleCustomerWorld world(OneMenu(), 1);
        world.Load();
        world.presenter->RecordGameScore("UC 1A", 0, 2, 2, "sk-rapport");
        world.presenter->OnSubmitScore(c.percent);
        ASSERT_EQ(world.Waiting().size(), 1u);
        EXPECT_EQ(world.Waiting()[0].CompletedAsPercent, c.rounded) << c.percent;
        EXPECT_EQ(world.Waiting()[0].IsGamePassed, c.passed) << c.percent;
    }
}

TEST(SingleCustomerScene, OnePlayGivesARecordPerPickAndSkillWithOneTimeAndOnePercentage)
{
    SingleCustomerWorld world(FourMenus());
    world.Load();
    // The picks are worth 2, 1, 0 and 2 points of 2 each, 5 of 8 together. That is 62.5 percent,
    // which rounds to 62 and is above the pass mark.
    ASSERT_TRUE(world.Play({"UC 1A", "UC 2B", "UC 3C", "UC 4A"}));
    world.driver.Step();
    const auto& records = world.Waiting();
    ASSERT_EQ(records.size(), 8u) << "two skills, four picks";
    std::vector<std::string> ids;
    int raw = 0;
    for (const auto& r : records) {
        EXPECT_EQ(r.GameCompletedTime, records[0].GameCompletedTime) << "one time for the play";
        EXPECT_EQ(r.CompletedAsPercent, 62) << "5 of 8 rounds half to even";
        EXPECT_TRUE(r.IsGamePassed);
        // 88 is the DatabaseId the world gives its game. Its skills get a ContentfulId and nothing
        // else, hence the SkillID of 0 below.
        EXPECT_EQ(r.GameID, 88);
        EXPECT_EQ(r.SkillID, 0);
        EXPECT_EQ(r.MaxPossibleRawScore, 2);
        // The fallbacks make a missing id show up as "?" or "-" in the list comparison below,
        // which also fixes the order: pick by pick, and the skills in game order within a pick.
        ids.push_back(r.GameContentfulId.value_or("?") + "/" + r.SkillContentfulId.value_or("-"));
        raw += r.RawScore;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"UC 1A/sk-rapport", "UC 1A/sk-needs", "UC 2B/sk-rapport",
                                             "UC 2B/sk-needs", "UC 3C/sk-rapport", "UC 3C/sk-needs",
                                             "UC 4A/sk-rapport", "UC 4A/sk-needs"}));
    // A pick's points are stored once per skill, so the 5 points of the play are counted twice
    // here.
    EXPECT_EQ(raw, 10);
    EXPECT_TRUE(Active(world.presenter->_resultPassSimsPanel));
    EXPECT_EQ(world.presenter->PercentComplete(), 62);
}

TEST(SingleCustomerScene, LeavingEarlySubmitsNothing)
{
    SingleCustomerWorld world(OneMenu());
    world.Load();
    // A graded answer has been given by now, so there is something that could be submitted when
    // the trainee quits.
    ASSERT_TRUE(world.PlayTo("UC 1A"));
    ASSERT_TRUE(world.ui.Tap(world.presenter->_closeButton->gameObject()));
    world.driver.Step();
    EXPECT_TRUE(Active(world.presenter->_gamePausePopup));
    ASSERT_TRUE(world.ui.Tap(world.presenter->_gamePauseQuitButton->gameObject()));
    world.driver.Step(2);
    EXPECT_TRUE(world.Waiting().empty());
}

TEST(SingleCustomerScene, TheAutoWinIsADeveloperToolThatSubmitsNothing)
{
    {
        // The enclosing block destroys this world before the next one is built; both find their
        // runtime and their scene objects through global lookups.
        SingleCustomerWorld world(OneMenu());
        world.Load(false, true);
        ASSERT_TRUE(world.presenter->_autoWinButton) << "built in developer builds";
        EXPECT_FALSE(world.presenter->_autoWinButton->gameObject()->activeSelf()) << "hidden from the start";
        // "UC 1C" heads for the failing leaf, so the pass panel and the 100 percent below can come
        // from nowhere but the tool.
        ASSERT_TRUE(world.PlayTo("UC 1C"));
        world.presenter->OnWinGame();
        world.driver.Step();
        EXPECT_EQ(world.presenter->PercentComplete(), 100);
        EXPECT_TRUE(Active(world.presenter->_resultPassSimsPanel));
        EXPECT_FALSE(world.runtime->IsConversationActive()) << "the conversation cannot end the play again";
        world.driver.Advance(2);
        EXPECT_TRUE(world.Waiting().empty()) << "a won-by-tool play reaches no score";
    }
    SingleCustomerWorld world(OneMenu());
    world.Load(false, false);
    EXPECT_FALSE(world.presenter->_autoWinButton);
    // Without the developer tools there is no button, and calling the handler directly must leave
    // the play running as well.
    world.presenter->OnWinGame();
    world.driver.Step();
    EXPECT_FALSE(world.presenter->IsEnded());
    EXPECT_TRUE(world.runtime->IsConversationActive());
}

// A project that cannot be played says so over the scene, with the reason in the log, and its one
// button leaves for "Main" as the pause popup's quit does; the simulator shows the same.
TEST(SingleCustomerScene, ADamagedProjectShowsTheAssetErrorWhoseCloseLeaves)
{
    for (bool simulator : {false, true})
        for (const auto& c : roleplay_test::DamagedProjects(OneMenu())) {
            SCOPED_TRACE(std::string(c.name) + (simulator ? " (simulator)" : ""));
            SingleCustomerWorld world(c.project);
            world.Load(simulator);
            // The two presenter types are unrelated pointers to the conditional operator, so one
            // branch is cast to their common base. A presenter that was not found stays null and
            // is caught by the assertion below.
            SingleCustomerPresenterBase* presenter =
                simulator ? static_cast<SingleCustomerPresenterBase*>(world.simulatorPresenter)
                          : world.presenter;
            ASSERT_TRUE(presenter && presenter->_assetErrorPopup);
            EXPECT_TRUE(presenter->_assetErrorPopup->activeInHierarchy());
            EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, c.error));
            // The log must name the project's own damage and not add a complaint about the
            // customer, which would hide the real reason.
            EXPECT_FALSE(world.driver.log().Contains(engine::LogType::Error, "has no customer"));
            std::vector<std::string> loaded;
            // Connected after Load, so the role-play scene's own loading is not in the list and
            // "Main" must be its sole entry.
            auto loads = engine::SceneManager::sceneLoaded().Connect(
                [&loaded](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
            ASSERT_TRUE(world.TapWhenFree(presenter->_assetErrorCloseButton->gameObject()));
            EXPECT_TRUE(world.driver.RunUntil([&] { return !loaded.empty(); }, 2));
            EXPECT_EQ(loaded, std::vector<std::string>{"Main"});
            EXPECT_TRUE(world.Waiting().empty());
        }

    // The counter-check: with a sound project the popup exists but stays hidden.
    SingleCustomerWorld world(OneMenu());
    world.Load();
    EXPECT_FALSE(world.presenter->_assetErrorPopup->activeInHierarchy());
}
