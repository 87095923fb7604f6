/*
 * Plays whole conversations in the role-play scene and checks what the trainee sees, how answers
 * are graded and which records are left for upload. A test takes a ready project or writes a small
 * one, starts the scene through the shared world, and moves on by continuing lines and picking
 * answers while simulated time is advanced. The start of a line's title decides which panel shows
 * it, and a pick's grade goes on to the colours, the score and the feedback lines. Delays matter
 * throughout: a pick holds its menu for a second, so many checks stop just before a deadline and
 * then step just past it.
 */
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "model/records/FeedbackModel.h"
#include "platform/dialogue/AlertPanel.h"
#include "platform/dialogue/ProjectReader.h"
#include "platform/dialogue/ResponseButton.h"
#include "roleplay/ResponseButtonPresenter.h"
#include "roleplay/ResponseButtonPresenterV2.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "roleplay/face/FaceFXControllerScript_Base.h"
#include "services/audio/AudioManager.h"
#include "services/scenes/SceneNames.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "tests/roleplay/DamagedProjects.h"
#include "tests/roleplay/SessionRoleplayWorld.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace session_roleplay_test;
using roleplay::ResponseIndex;

// Gives "content id:raw score" in the order of the records. A missing id becomes an empty string,
// so such a record still shows up in a comparison.
std::vector<std::string> ContentIds(const std::vector<GameScore>& scores)
{
    std::vector<std::string> ids;
    for (const auto& score : scores)
        ids.push_back(score.GameContentfulId.value_or("") + ":" + std::to_string(score.RawScore));
    return ids;
}

// Reads the feedback lines of group 0 as "answer number|best answer". A best pick has nothing
// after the bar, as in " 2|", while a weaker one names the better answer, as in " 1|Text of UC
// 1A". If no line was pushed, the group does not exist and the result is empty.
std::vector<std::string> Lines(const RolePlayFeedbackPresenter& feedback)
{
    std::vector<std::string> lines;
    auto found = feedback.GameFeedbacks().find(0);
    if (found == feedback.GameFeedbacks().end())
        return lines;
    for (const auto& line : found->second.feedbacks)
        lines.push_back(line->gameContent->Value().value_or("") + "|" +
                        line->correctAnswer->Value().value_or(""));
    return lines;
}

// A missing component or group gives -1, which no check expects, so it cannot be taken for a
// transparent group at 0.
float Alpha(engine::Component* on)
{
    auto* group = on ? on->GetComponent<engine::CanvasGroup>() : nullptr;
    return group ? group->alpha() : -1;
}

TEST(SessionRoleplayScene, EachTitleCodeChoosesItsPanelOrPassesTheLineOver)
{
    SessionRoleplayWorld world(SessionProject(1));
    std::vector<std::string> sequences;
    world.Load();
    // The lists are declared before the connections whose handlers write to them, and so outlive
    // them when the test ends.
    auto played =
        world.runtime->sequencePlayed().Connect([&](const std::string& s) { sequences.push_back(s); });
    std::vector<std::pair<std::string, float>> alerts;
    auto alerted = world.runtime->alertShown().Connect(
        [&](const std::string& text, float seconds) { alerts.emplace_back(text, seconds); });
    auto* screen = world.screen;

    // Without briefing screens the briefing ends 0.5 s after the start. Then the interview area
    // fades in after 0.25 s over 0.5 s; the first conversation starts 0.5 s later.
    world.driver.Advance(0.5);
    // Only 0.2 s of the 0.25 s delay have passed, so the area must still be transparent.
    world.driver.Advance(0.2);
    EXPECT_EQ(Alpha(screen), 0);
    // This brings the time since the briefing to 0.8 s, past the fade's end at 0.75 s. The
    // conversation is due at 1.25 s, so it is not running yet, and the 0.6 s allowed below reach
    // to 1.4 s.
    world.driver.Advance(0.6);
    EXPECT_FLOAT_EQ(Alpha(screen), 1);
    EXPECT_FALSE(world.runtime->IsConversationActive());
    ASSERT_TRUE(world.RunToLine("START", 0.6));
    EXPECT_EQ(world.screen->ConversationsVisited(), (std::vector<int>{1}));
    EXPECT_EQ(world.screen->_headerGameName->text(), "Bike shop visit");

    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToLine("E1"));
    EXPECT_EQ(screen->currentSubtitlePanel(), screen->_customerExpo.Get());
    EXPECT_EQ(screen->_customerExpo->lineText()->text(), "Text of E1");
    EXPECT_EQ(screen->_customerExpo->portraitName()->text(), "Ms. Vendrae");
    // An exposition line dims the scene halfway; the customer's response further down is shown
    // with the overlay faded out again.
    EXPECT_FLOAT_EQ(screen->FadingValue(), 0.5f);

    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToLine("PC1"));
    EXPECT_EQ(screen->currentSubtitlePanel(), screen->_playerChoice.Get());
    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToMenu());
    EXPECT_EQ(screen->currentResponseMenu(), screen->_defaultResponseMenuControl.Get());
    // The line shown before the menu becomes the menu's prompt, so its text has to be kept after
    // its own panel has gone.
    EXPECT_EQ(screen->_defaultResponseMenuControl->promptText()->text(), "Text of PC1");

    // The picked answer's own line is passed over 0.01 s after the hold: a sequencer continue.
    ASSERT_TRUE(world.Pick("UC 1A"));
    world.driver.Advance(0.95);
    EXPECT_TRUE(world.runtime->IsResponseMenuActive()) << "the pick holds the menu for a second";
    // The hold ends at 1 s and the picked line is skipped 0.01 s later. From 0.95 s, the 0.1 s
    // allowed here is just enough for both.
    ASSERT_TRUE(world.RunToLine("CR 1A", 0.1));
    EXPECT_NE(std::find(sequences.begin(), sequences.end(), "Continue()@0.01"), sequences.end());
    EXPECT_EQ(screen->currentSubtitlePanel(), screen->_customerResponse.Get());
    EXPECT_EQ(screen->_customerResponse->GetComponent<engine::Image>()->color(), screen->_answerAColor)
        << "coloured by the last grade";
    EXPECT_FALSE(screen->IsFadeIn());

    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToLine("FB 1A"));
    EXPECT_EQ(screen->currentSubtitlePanel(), screen->_feedback.Get());
    EXPECT_FALSE(screen->DeathState());
    EXPECT_EQ(screen->_fadingOverlay->visibleColor, screen->_normalColor);
    EXPECT_FALSE(screen->_textfeedbackTitle->gameObject()->activeSelf());

    // The cross-link into the second conversation: its START is shown and marks it visited.
    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToLine("START"));
    EXPECT_EQ(world.screen->ConversationsVisited(), (std::vector<int>{1, 2}));

    // "N" is an alert of 5 s, "GZ" becomes the green-zone menu's prompt; neither is a line.
    ASSERT_TRUE(world.Continue());
    // No continue is given between START and the menu: the alert and the prompt must pass by
    // themselves within 0.2 s.
    ASSERT_TRUE(world.RunToMenu(0.2));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], std::make_pair(std::string{"Text of N1"}, 5.0f));
    EXPECT_TRUE(screen->alertPanel()->gameObject()->activeSelf());
    EXPECT_EQ(screen->currentResponseMenu(), screen->_greenZoneResponseMenuControl.Get());
    EXPECT_EQ(screen->_greenZoneResponseMenuControl->promptText()->text(), "Text of GZ 2");
    // The alert runs on its own time while the menu waits for a pick, and it closes once its 5 s
    // are over.
    world.driver.Advance(5.1);
    EXPECT_FALSE(screen->alertPanel()->gameObject()->activeSelf());

    ASSERT_TRUE(world.Pick("GZC 2A"));
    ASSERT_TRUE(world.RunToLine("CR 2A", 1.2));
    ASSERT_TRUE(world.PlayToEnd());
    // The play has met the known title codes by now, so this covers the lines that are passed over
    // as well as those that were shown.
    EXPECT_FALSE(world.driver.log().Contains(engine::LogType::Error, "Invalid title of subtitle"));
}

TEST(SessionRoleplayScene, ALineWithoutAKnownCodeIsShownAndReported)
{
    ProjectXml xml;
    xml.Actor(kPlayer, "Player", true).Actor(2, "Vendrae");
    // The second title begins with none of the known codes. Such a line is reported as an error
    // but must still reach a panel, or the trainee would face an empty screen.
    xml.Conversation(1, "Interaction 1",
                     {Line(0, "START", kPlayer, {{1, 1}}).Root(), Line(1, "Hello there", 2, {})});
    SessionRoleplayWorld world(xml.Text());
    ASSERT_TRUE(world.Start());
    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToLine("Hello there"));
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, "Invalid title of subtitle Hello there"));
    EXPECT_EQ(world.screen->currentSubtitlePanel()->lineText()->text(), "Text of Hello there");
    EXPECT_TRUE(world.screen->currentSubtitlePanel()->gameObject()->activeInHierarchy());
}

TEST(SessionRoleplayScene, AnswersAreShuffledBySeedAndKeepTheProjectOrderInCheatMode)
{
    std::set<std::vector<std::string>> orders;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SessionRoleplayWorld world(SessionProject(1));
        ASSERT_TRUE(world.Start());
        // The seed is set after the start, so random numbers drawn while loading cannot shift the
        // sequence. The answers are shuffled later, when their menu is built.
        engine::Random::InitState(seed);
        ASSERT_TRUE(world.PlayTo("UC 1A"));
        // The buttons can still be read after the pick because the menu stays up for its
        // one-second hold.
        orders.insert(world.Buttons());
    }
    // No particular order is expected from a seed, only that eight seeds do not agree on one. The
    // comparison below then makes sure that shuffling neither lost nor doubled an answer.
    EXPECT_GT(orders.size(), 1u) << "the seeds give different orders";
    for (const auto& order : orders)
        EXPECT_EQ(std::multiset<std::string>(order.begin(), order.end()),
                  (std::multiset<std::string>{"UC 1A", "UC 1B", "UC 1C"}));

    SessionRoleplayWorld cheat(SessionProject(1));
    ASSERT_TRUE(cheat.Start());
    // Cheat mode must be on before the menu is built, since that is when the order is decided.
    cheat.presenter->SetCheatMode(true);
    // Three lines come before the first menu: START, E1 and PC1. The loop continues past them one
    // by one and stops early if the menu is already open.
    for (int i = 0; i < 3 && !cheat.runtime->IsResponseMenuActive(); ++i) {
        cheat.Continue();
        cheat.driver.Steps(2);
    }
    ASSERT_TRUE(cheat.RunToMenu());
    EXPECT_EQ(cheat.Buttons(), (std::vector<std::string>{"UC 1A", "UC 1B", "UC 1C"}));
}

TEST(SessionRoleplayScene, APickLocksTheMenuAndTheConversationGoesOnASecondLater)
{
    SessionRoleplayWorld world(SessionProject(1));
    ASSERT_TRUE(world.Start());
    ASSERT_TRUE(world.PlayTo("UC 1B"));
    auto* menu = world.screen->currentResponseMenu();
    for (auto* button : menu->buttons())
        EXPECT_FALSE(button->button()->IsInteractable()) << button->response.destinationEntry->Title();
    // The result is ignored on purpose. The interaction count is what must not move, as a second
    // graded pick would change the score.
    world.Pick("UC 1A");
    EXPECT_EQ(world.screen->Grading().InteractionCount(), 1) << "a locked button takes no pick";
    // The chosen button shows its grade at once; the avatar is highlighted in the grade's colour.
    for (auto* button : menu->buttons())
        if (button->response.destinationEntry->Title() == "UC 1B") {
            auto* look = button->GetComponent<ResponseButtonPresenter>();
            EXPECT_EQ(look->_responseRadioFill->color(), look->_answerBColors.radioFillColor);
        }
    EXPECT_EQ(world.screen->_avatar2DHighlight->color(), world.screen->_answerBColor);
    EXPECT_EQ(Alpha(world.screen->_avatar2DHighlight.Get()), 1);
    // The check at 0.85 s falls inside the hold, and the 0.2 s that follow reach to 1.05 s, just
    // past its end.
    world.driver.Advance(0.85);
    EXPECT_TRUE(world.runtime->IsResponseMenuActive());
    ASSERT_TRUE(world.RunToLine("CR 1B", 0.2));
    EXPECT_EQ(Alpha(world.screen->_avatar2DHighlight.Get()), 0) << "the highlight goes with the hold";
    EXPECT_EQ(world.screen->_customerResponse->GetComponent<engine::Image>()->color(),
              world.screen->_answerBColor);
}

TEST(SessionRoleplayScene, ALineAfterACustomerResponseIsVoicedWithoutItsEmotionFirst)
{
    ProjectXml xml;
    xml.Actor(kPlayer, "Player", true).Actor(2, "Vendrae").Actor(kCoach, "Voxa");
    // Three voiced lines with different emotions follow one another, so a log entry can be tied to
    // its line. The feedback line comes directly after a customer response, which is the case that
    // leaves its emotion out.
    xml.Conversation(1, "Interaction 1",
                     {Line(0, "START", kPlayer, {{1, 1}}).Root(),
                      Line(1, "E1", 2, {{1, 2}}, "Proud", "[Audio/Line_01.wav]"),
                      Line(2, "CR 1", 2, {{1, 3}}, "Happy", "[Audio/Line_02.wav]"),
                      Line(3, "FB 1", kCoach, {}, "Sad", "[Audio/Line_05.wav]")});
    SessionRoleplayWorld world(xml.Text());
    ASSERT_TRUE(world.Start());
    world.Continue();
    ASSERT_TRUE(world.RunToLine("E1"));
    world.driver.Steps(2);
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Log, "Emotion: Proud"));
    world.Continue();
    ASSERT_TRUE(world.RunToLine("CR 1"));
    world.driver.Steps(2);
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Log, "Emotion: Happy"));
    world.Continue();
    ASSERT_TRUE(world.RunToLine("FB 1"));
    world.driver.Steps(2);
    // The clip's entry proves that the line was voiced. Without it, the missing emotion could
    // simply mean that nothing was played.
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Log, "Audio clip name: line_05"));
    EXPECT_FALSE(world.driver.log().Contains(engine::LogType::Log, "Emotion: Sad"));
}

TEST(SessionRoleplayScene, TheOverlayFadesOnceToEachValueAndAFailedFeedbackLineDarkensIt)
{
    SessionRoleplayWorld world(SessionProject(1));
    world.Load();
    auto* overlay = world.screen->_fadingOverlay.Get();
    world.screen->FadeIn(0.5f);
    // A repeated call for the same value must not stack a second tween on the overlay, so the
    // count stays at one. Fading out twice is held to the same rule.
    world.screen->FadeIn(0.5f);
    EXPECT_EQ(engine::tween::Tween::Count(overlay), 1u);
    world.driver.Advance(0.3);
    EXPECT_FLOAT_EQ(overlay->lerpValue, 0.5f);
    world.screen->FadeOut();
    world.screen->FadeOut();
    EXPECT_EQ(engine::tween::Tween::Count(overlay), 1u);
    world.driver.Advance(0.3);
    EXPECT_FLOAT_EQ(overlay->lerpValue, 0);

    // The failed line: its colour, its title and the fail sound.
    auto* audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
    auto fail = std::make_shared<AudioObject>();
    fail->audioClip = engine::AudioClip::Create("fail", 22050, 1, 44100);
    world.screen->_failSimFX = fail;
    ASSERT_TRUE(world.driver.RunUntil([&] { return world.runtime->IsSubtitleActive(); }, 3));
    // The poorest answer leads through its customer response to the failed feedback line, which is
    // where the dark colour, the title and the sound belong.
    ASSERT_TRUE(world.PlayTo("UC 1C"));
    ASSERT_TRUE(world.RunToLine("CR 1C", 1.2));
    world.Continue();
    ASSERT_TRUE(world.RunToLine("FB 1C"));
    EXPECT_TRUE(world.screen->DeathState());
    EXPECT_EQ(overlay->visibleColor, world.screen->_deathColor);
    EXPECT_TRUE(world.screen->_textfeedbackTitle->gameObject()->activeInHierarchy());
    bool played = false;
    // Which source plays the effect is up to the manager, so the sources are searched for one that
    // holds the clip and is playing.
    for (auto& source : audio->SFXSources)
        played = played || (source && source->clip() == fail->audioClip && source->isPlaying());
    EXPECT_TRUE(played);
}

TEST(SessionRoleplayScene, GradedPicksAndTheConversationsNeverReachedBecomeRecordsAndLines)
{
    struct Case {
        const char* name;
        std::vector<std::string> picks;
        std::vector<std::string> records; // per skill, so each twice
        std::vector<std::string> lines;
        int score;
        int maximum;
        int percent;
    };
    // In the first case 1 + 2 points are earned and the unvisited third conversation counts as its
    // best answer: 5 of 6, or 83%. In the second the green-zone C leaves no record, so 2 + 2 of 4
    // gives 100%. In the third, failure turns the conversations never reached into zero scores at
    // full maximum, giving 0 of 6.
    const Case cases[] = {
        {"a lower-case B, then the green zone's best answer; the third conversation unvisited",
         {"UC 1B", "GZC 2A"},
         {"UC 1B:1", "UC 1B:1", "GZC 2A:2", "GZC 2A:2", "UC 3A:2", "UC 3A:2"},
         {" 1|Text of UC 1A", " 2|"},
         5,
         6,
         83},
        {"a green-zone C only counts",
         {"UC 1A", "GZC 2C"},
         {"UC 1A:2", "UC 1A:2", "UC 3A:2", "UC 3A:2"},
         {" 1|"},
         4,
         4,
         100},
        {"a failed feedback line costs what was never reached",
         {"UC 1C"},
         {"UC 1C:0", "UC 1C:0", "UC 2C:0", "UC 2C:0", "UC 3C:0", "UC 3C:0"},
         {" 1|Text of UC 1A"},
         0,
         6,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument brings in the third conversation. Without it, the picks of the first
        // case come to 3 of 4 instead of 5 of 6.
        SessionRoleplayWorld world(SessionProject(1, true));
        ASSERT_TRUE(world.Start());
        for (const auto& pick : c.picks)
            ASSERT_TRUE(world.PlayTo(pick)) << pick;
        ASSERT_TRUE(world.PlayToEnd());
        EXPECT_EQ(world.screen->ScoreSummaryModel().Score(), c.score);
        EXPECT_EQ(world.screen->ScoreSummaryModel().MaxPossibleScore(), c.maximum);
        EXPECT_EQ(world.presenter->PercentComplete(), c.percent);
        EXPECT_EQ(Lines(*world.screen->FeedbackPresenter()), c.lines);
        // The score is known as soon as the play ends, but the records reach the queue a little
        // later.
        ASSERT_TRUE(world.driver.RunUntil([&] { return !world.Waiting().empty(); }, 2));
        const auto& waiting = world.Waiting();
        EXPECT_EQ(ContentIds(waiting), c.records);
        for (const auto& record : waiting) {
            EXPECT_EQ(record.GameID, 77);
            EXPECT_EQ(record.SkillID, 0);
            EXPECT_EQ(record.MaxPossibleRawScore, 2);
            // The records of one play share its overall percentage and its completion time; only
            // the raw score belongs to the single answer.
            EXPECT_EQ(record.CompletedAsPercent, c.percent);
            EXPECT_EQ(record.GameCompletedTime, waiting.front().GameCompletedTime);
        }
        // An answer's records follow one another, one for each of its two skills. The skill is
        // told by its content id, as the numeric id stays 0.
        EXPECT_EQ(waiting[0].SkillContentfulId, std::optional<std::string>{"sk-rapport"});
        EXPECT_EQ(waiting[1].SkillContentfulId, std::optional<std::string>{"sk-needs"});
        EXPECT_EQ(world.screen->FeedbackPresenter()->SimulationName(), "Bike shop visit");
    }
}

// A project that cannot be read, or whose links cannot all be followed (which would end the play
// early and score the conversations never reached as passed), is refused when read: nothing is
// played, scored or posted, and the trainee is told and can only leave.
TEST(SessionRoleplayScene, ADamagedProjectShowsTheAssetErrorAndScoresNothing)
{
    const std::string good = SessionProject(1);
    // Replaces the first match in a copy of the good project. If the text to damage is not found,
    // that is reported and the project stays whole, so a changed sample project cannot quietly
    // turn a case into an ordinary play.
    auto damaged = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    using Case = roleplay_test::DamagedProject;
    std::vector<Case> cases = {
        {"the coach's feedback links to no entry",
         damaged("OriginDialogID=\"9\" DestinationConvoID=\"2\" DestinationDialogID=\"0\"",
                 "OriginDialogID=\"9\" DestinationConvoID=\"2\" DestinationDialogID=\"9\""),
         "Conversation project refused: entry 1:9 \"FB 1A\" links to entry 2:9, which the project does not "
         "hold"},
        {"a customer's response has an id that is no number",
         damaged("<DialogEntry ID=\"6\"", "<DialogEntry ID=\"6x\""),
         "Conversation project refused: entry \"CR 1A\" of conversation 1 has the ID \"6x\", not a number"},
    };
    // The damages shared with other tests are added, so the session scene has to refuse those as
    // well.
    for (auto& c : roleplay_test::DamagedProjects(good))
        cases.push_back(std::move(c));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRoleplayWorld world(c.project);
        engine::SceneManager::RegisterScene(SceneNames::Main, [](engine::Scene&) {});
        world.Load();
        std::vector<std::string> loaded;
        // The handler is connected after Load, so the role-play scene's own load is not in the
        // list and the first name is the one that the popup leads to.
        auto loads = engine::SceneManager::sceneLoaded().Connect(
            [&loaded](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
        // As a trainee would: the best answer, then on to the end.
        const bool started = world.driver.RunUntil([&] { return world.runtime->IsSubtitleActive(); }, 3);
        // Should a damaged project start after all, it is played to its end, so that scores
        // wrongly given or posted would show up in the checks below.
        if (started && world.PlayTo("UC 1A"))
            world.PlayToEnd();
        EXPECT_FALSE(started);
        world.driver.Advance(2);
        EXPECT_TRUE(world.Waiting().empty());
        // The maximum is checked because the score alone could be 0 after a failed play. A maximum
        // of 0 means that no conversation was counted, not even as unvisited.
        EXPECT_EQ(world.screen->ScoreSummaryModel().MaxPossibleScore(), 0);
        auto* result = world.presenter->_resultPassSimsPanel->GetComponent<engine::CanvasGroup>();
        ASSERT_TRUE(result);
        EXPECT_FLOAT_EQ(result->alpha(), 0);
        size_t reasons = 0;
        // Searching backwards from position 0 can match only at the start, so this counts the
        // messages that begin with those words. The count must be one: a single reason for the
        // refusal.
        for (const auto& entry : world.driver.log().Entries(engine::LogType::Error))
            reasons += entry.message.rfind("Conversation project", 0) == 0;
        EXPECT_EQ(reasons, 1u);
        EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, c.error));
        EXPECT_FALSE(world.game->ChatMapperSims);

        // The asset error, whose one button leaves for "Main".
        ASSERT_TRUE(world.presenter->_assetErrorPopup &&
                    world.presenter->_assetErrorPopup->activeInHierarchy());
        ASSERT_TRUE(world.TapWhenFree(world.driver, world.presenter->_assetErrorCloseButton.Get()));
        EXPECT_TRUE(world.driver.RunUntil([&] { return !loaded.empty(); }, 2));
        EXPECT_EQ(loaded, std::vector<std::string>{SceneNames::Main});
        EXPECT_TRUE(world.Waiting().empty());
    }

    // A project that reads shows no such popup.
    SessionRoleplayWorld world(good);
    // The counterpart with the undamaged project: without it, a popup that came up for every
    // project would pass the cases above.
    ASSERT_TRUE(world.Start());
    EXPECT_FALSE(world.presenter->_assetErrorPopup->activeInHierarchy());
}

TEST(SessionRoleplayScene, TheAnswerButtonsShowAnEmptyGradeAsAAndIgnoreAnInvalidOne)
{
    ProjectXml xml;
    xml.Actor(kPlayer, "Player", true).Actor(2, "Vendrae");
    // Three answers to one question carry the grades A, none and X, so the valid, the empty and
    // the invalid grade can be compared in a single menu.
    xml.Conversation(1, "Interaction 1",
                     {Line(0, "START", kPlayer, {{1, 1}}).Root(),
                      Line(1, "PC1", kPlayer, {{1, 2}, {1, 3}, {1, 4}}), Answer(2, "UC 1A", "A", 2, {{1, 5}}),
                      Answer(3, "UC 1B", "", 2, {{1, 5}}), Answer(4, "UC 1C", "X", 2, {{1, 5}}),
                      Line(5, "CR 1", 2, {})});
    SessionRoleplayWorld world(xml.Text());
    ASSERT_TRUE(world.Start());
    // The tap itself succeeds, but the grade X stops it from counting: a warning is logged, the
    // interaction count stays at 0 and the menu remains open for another pick.
    ASSERT_TRUE(world.PlayTo("UC 1C"));
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Warning, "UC 1C"));
    EXPECT_EQ(world.screen->Grading().InteractionCount(), 0);
    for (auto* button : world.screen->currentResponseMenu()->buttons())
        EXPECT_TRUE(button->button()->IsInteractable()) << "the invalid pick went nowhere";

    ASSERT_TRUE(world.Pick("UC 1B"));
    for (auto* button : world.screen->currentResponseMenu()->buttons())
        if (button->response.destinationEntry->Title() == "UC 1B") {
            auto* look = button->GetComponent<ResponseButtonPresenter>();
            // An answer without a grade looks like an A but is not scored as one, which is why the
            // colours here and the maximum of 0 below are both checked.
            EXPECT_EQ(look->_responseButtonImage->color(), look->_answerAColors.buttonResponseColor);
        }
    ASSERT_TRUE(world.RunToLine("CR 1", 1.2));
    EXPECT_EQ(world.screen->ScoreSummaryModel().MaxPossibleScore(), 0) << "an ungraded answer scores nothing";
    EXPECT_TRUE(Lines(*world.screen->FeedbackPresenter()).empty());
    EXPECT_FALSE(world.driver.log().Contains(engine::LogType::Error, "E23787435"));
}

TEST(SessionRoleplayScene, AGreenZoneAnswerShowsItsGradeIconPulsesOnceAndPlaysItsSound)
{
    SessionRoleplayWorld world(SessionProject(1));
    ASSERT_TRUE(world.Start());
    auto* audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
    ASSERT_TRUE(world.PlayTo("UC 1A"));
    // This goes as far as the green zone's menu without picking, so the button can be given its
    // icon and sound before they are used.
    ASSERT_TRUE(world.ReachOffer("GZC 2C"));
    ResponseButtonPresenterV2* look = nullptr;
    for (auto* button : world.screen->currentResponseMenu()->buttons())
        if (button->response.destinationEntry->Title() == "GZC 2C")
            look = button->GetComponent<ResponseButtonPresenterV2>();
    ASSERT_NE(look, nullptr) << "the green zone's buttons carry the icon and the sound";
    auto icon = std::make_shared<engine::Sprite>();
    // Icon and sound are created here and set on this one button, so the checks can compare
    // objects instead of relying on the scene's assets.
    look->_answerCColor.iconResponse = icon;
    auto sound = std::make_shared<AudioObject>();
    sound->audioClip = engine::AudioClip::Create("grade-c", 22050, 1, 44100);
    look->_answerCAudio = sound;
    ASSERT_TRUE(world.Pick("GZC 2C"));

    EXPECT_EQ(look->_reponseIconImage->sprite(), icon);
    EXPECT_EQ(look->_responseRadioFill->color(), look->_answerCColor.radioFillColor);
    bool played = false;
    for (auto& source : audio->SFXSources)
        played = played || (source && source->clip() == sound->audioClip);
    EXPECT_TRUE(played);
    // Out to 1.5 in 0.15 s and back, once.
    auto* ring = look->_responseRadioBorder->transform();
    // The largest size is collected frame by frame, as the peak lies between the two halves of the
    // pulse. Starting from 1 means that a ring that does not grow fails the check.
    float widest = 1;
    for (int i = 0; i < 30; ++i) {
        world.driver.Step();
        widest = std::max(widest, ring->localScale().x);
    }
    // A frame need not fall exactly on the peak or on the end of the way back, hence the
    // tolerance.
    EXPECT_NEAR(widest, 1.5f, 0.05f);
    EXPECT_NEAR(ring->localScale().x, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(look->_reponseIconImage->alpha(), 1);
    const float settled = ring->localScale().x;
    world.driver.Steps(10);
    // Ten more frames must leave the size exactly the same; a looping pulse would have moved it.
    EXPECT_EQ(ring->localScale().x, settled) << "the pulse stops after its second half";
}

TEST(SessionRoleplayScene, ThePlaysPercentageRoundsHalfToEvenAndNothingScoredIsNoPercent)
{
    struct Case {
        int score;
        int maximum;
        int percent;
    };
    // 5 of 8 is 62.5 and goes down to 62, while 3 of 8 is 37.5 and goes up to 38, as halves go to
    // the even neighbour. 0 of 0 must give 0 without dividing by the maximum.
    for (const Case& c : {Case{5, 8, 62}, Case{3, 8, 38}, Case{0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.score) + " of " + std::to_string(c.maximum));
        // The project has actors but no conversations, so the end of the play finds none to add as
        // unvisited and the score stays as set by hand.
        ProjectXml noConversations;
        noConversations.Actor(kPlayer, "Player", true).Actor(2, "Vendrae");
        SessionRoleplayWorld world(noConversations.Text());
        world.Load();
        world.screen->ScoreSummaryModel().AddScore(c.score, c.maximum);
        // The end is called directly, as there is no conversation that could finish by itself.
        world.presenter->OnConversationEnd(nullptr);
        EXPECT_EQ(world.presenter->PercentComplete(), c.percent);
    }
}

} // namespace
