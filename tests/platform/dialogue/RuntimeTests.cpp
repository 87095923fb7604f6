/*
 * Checks how the dialogue runtime walks a conversation: which lines it shows, when it opens a
 * menu, how it routes links, and when alerts, typing and response timeouts end. Each test builds
 * its own DialogueScene from session.xml or from ProjectXml text, starts a conversation and moves
 * it with continues, clicks or stepped time. Results are read from the recording screen, the end
 * listener and the log. TakeCalls returns the recorded screen calls and empties the record, so
 * each comparison covers what happened since the previous take.
 */
#include "engine/Lifetime.h"
#include "platform/dialogue/AlertPanel.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "platform/dialogue/Typewriter.h"
#include "platform/dialogue/testing/ConversationDriver.h"
#include "tests/platform/dialogue/DialogueScene.h"
#include "tests/platform/dialogue/ProjectXml.h"

#include <gtest/gtest.h>

using namespace dialogue;
using Strings = std::vector<std::string>;

namespace {

// These ids equal the default actor and conversant of ProjectXml::Entry, so entries written
// without To() are addressed to the customer.
constexpr int kPlayer = 1;
constexpr int kCustomer = 2;

// Returned by value as the start of a chain. Conversation then returns a reference into that
// temporary, so tests either copy it with auto or call Text() in the same statement.
ProjectXml Cast()
{
    ProjectXml xml;
    xml.Actor(kPlayer, "Player", true).Actor(kCustomer, "Vendrae", false, "Ms. Vendrae");
    return xml;
}

// The step callback keeps a reference to the scene, so the scene must outlive the returned driver.
dialogue::testing::ConversationDriver DriverFor(DialogueScene& scene)
{
    return dialogue::testing::ConversationDriver(*scene.runtime, [&scene] { scene.driver.Step(); });
}

// Reads the titles from the buttons themselves, in button order, which can differ from the order
// of the links when the screen rearranges answers. A menu must exist, since its pointer is used
// unchecked.
Strings ButtonTargets(const RecordingScreen& screen)
{
    Strings out;
    for (ResponseButton* b : screen.currentResponseMenu()->buttons())
        out.push_back(b->response.destinationEntry->Title());
    return out;
}

// START, the customer's line and the player's line of the session fixture, up to its first menu.
void ToFirstMenu(Runtime& runtime)
{
    // A failed ASSERT here returns from this helper alone; the calling test carries on. A caller
    // that depends on the menu can therefore assert it once more.
    ASSERT_TRUE(runtime.StartConversation("Interaction 1"));
    // Three continues: START to E1, E1 to PC1, PC1 to the menu.
    for (int i = 0; i < 3; ++i)
        runtime.OnContinue();
    ASSERT_TRUE(runtime.IsResponseMenuActive());
}

} // namespace

TEST(DialogueRuntime, TheSessionFixtureRunsLineByLineAndMenuByMenu)
{
    DialogueScene scene(ReadFixture("session.xml"));
    Runtime& runtime = *scene.runtime;
    ASSERT_TRUE(runtime.StartConversation("Interaction 1"));
    EXPECT_TRUE(scene.screen->isOpen());
    EXPECT_EQ(scene.TakeCalls(), Strings{"ShowSubtitle START"});
    EXPECT_TRUE(runtime.IsWaitingForContinue());

    runtime.OnContinue();
    EXPECT_EQ(scene.TakeCalls(), (Strings{"HideSubtitle START", "ShowSubtitle E1"}));
    // The customer's line leads to the player's single line: an auto response, no menu.
    EXPECT_TRUE(runtime.CurrentState()->hasPCAutoResponse);
    // The name for display and the name stored in the project are kept apart; mixing them up would
    // fail one of these two checks.
    EXPECT_EQ(runtime.CurrentState()->subtitle.speakerInfo.name, "Ms. Vendrae");
    EXPECT_EQ(runtime.CurrentState()->subtitle.speakerInfo.nameInDatabase, "Vendrae");
    runtime.OnContinue();
    EXPECT_EQ(scene.TakeCalls(), (Strings{"HideSubtitle E1", "ShowSubtitle PC1"}));
    EXPECT_TRUE(runtime.CurrentState()->subtitle.speakerInfo.isPlayer);
    runtime.OnContinue();
    // The number in the recorded call is the count of answers offered, here the three links that
    // leave PC1.
    EXPECT_EQ(scene.TakeCalls(), (Strings{"HideSubtitle PC1", "ShowResponses 3"}));
    // The line that ended is the menu's prompt; answers keep link order.
    EXPECT_EQ(scene.screen->lastPromptTitle, "PC1");
    EXPECT_EQ(scene.screen->lastResponses, (Strings{"UC 1A", "UC 1B", "UC 1C"}));
    EXPECT_FALSE(runtime.IsWaitingForContinue());
    runtime.OnContinue(); // a continue while a menu is shown does nothing
    EXPECT_TRUE(scene.TakeCalls().empty());

    // Selection through the base's OnClick shows the picked player line.
    const Response picked = runtime.CurrentState()->pcResponses[0];
    // The response was copied out of the state beforehand because this click moves the runtime on
    // to a new state, after which a reference into the old list could not be relied on.
    scene.screen->OnClick(picked);
    EXPECT_EQ(scene.TakeCalls(), (Strings{"OnClick UC 1A", "HideResponses", "ShowSubtitle UC 1A"}));

    auto driver = DriverFor(scene);
    // One title is enough: after UC 1A a single further menu comes up, the one prompted by GZ 2.
    // The driver joins a conversation that is already running.
    driver.Script({"GZC 2A"});
    auto outcome = driver.Run();
    EXPECT_TRUE(outcome.ended) << outcome.error;
    Strings shown;
    for (const DialogueEntry* e : scene.screen->shown)
        shown.push_back(std::to_string(e->conversationID) + " " + e->Title());
    // The link out of FB 1A crosses into conversation 2, whose START is shown like any other line.
    // The conversation id is part of the text because both conversations have an entry with that
    // title.
    EXPECT_EQ(shown, (Strings{"1 START", "1 E1", "1 PC1", "1 UC 1A", "1 CR 1A", "1 FB 1A", "2 START", "2 N1",
                              "2 GZ 2", "2 GZC 2A", "2 CR 2A"}));
    EXPECT_EQ(scene.screen->lastPromptTitle, "GZ 2");
    EXPECT_FALSE(scene.screen->isOpen());
    EXPECT_FALSE(runtime.IsConversationActive());
    // Crossing from conversation 1 into 2 does not count as an end: one notification arrives for
    // the whole run.
    EXPECT_EQ(scene.listener->ends, 1);
    EXPECT_EQ(driver.endNotifications(), 1);
    // Each line after the driver took over played the scene's default sequence.
    EXPECT_EQ(driver.sequences(), Strings(7, "None()"));
}

TEST(DialogueRuntime, TheDriverFollowsTitlesNotPositions)
{
    DialogueScene scene(ReadFixture("session.xml"));
    // The screen reorders the answers: the driver still picks by title.
    scene.screen->reverseResponses = true;
    auto driver = DriverFor(scene);
    ASSERT_TRUE(scene.runtime->StartConversation("Interaction 1"));
    driver.Script({"UC 1C"});
    // Stops as soon as the menu is up, before an answer is picked, so the button order can be
    // read. The bound of 5 makes a stuck runtime fail the next check instead of looping forever.
    for (int i = 0; i < 5 && !scene.runtime->IsResponseMenuActive(); ++i)
        driver.StepOnce();
    EXPECT_EQ(ButtonTargets(*scene.screen), (Strings{"UC 1C", "UC 1B", "UC 1A"}));
    auto outcome = driver.Run();
    EXPECT_TRUE(outcome.ended) << outcome.error;
    EXPECT_EQ(scene.screen->shown.back()->Title(), "FB 1C");
    EXPECT_TRUE(scene.screen->shown.back()->LookupBool("Death State"));

    ASSERT_TRUE(scene.runtime->StartConversation("Interaction 1"));
    // A scripted title that no answer leads to must stop the run with an error; falling back to
    // some other answer would hide a changed conversation from the tests that use the driver.
    driver.Script({"UC 9Z"});
    outcome = driver.Run();
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(outcome.error, "no answer leads to \"UC 9Z\"");
}

TEST(DialogueRuntime, NonPlayerDestinationsComeFirstAndForcedMenusOfferASingleAnswer)
{
    // START links to the player's answer first and to the customer's line second, so showing "CR
    // line" proves that the speaker outweighs link order. "CR line" then has a single player
    // answer, the case in which the force option matters.
    auto xml = Cast().Conversation(1, "C",
                                   {ProjectXml::E(0, "START", kPlayer, {{1, 1}, {1, 2}}).Root(),
                                    ProjectXml::E(1, "PC answer", kPlayer),
                                    ProjectXml::E(2, "CR line", kCustomer, {{1, 3}}),
                                    ProjectXml::E(3, "UC only", kPlayer).Say("Only me")});
    for (bool force : {false, true}) {
        RuntimeOptions options;
        options.alwaysForceResponseMenu = force;
        DialogueScene scene(xml.Text(), options);
        ASSERT_TRUE(scene.runtime->StartConversation("C"));
        scene.runtime->OnContinue();
        EXPECT_EQ(scene.screen->shown.back()->Title(), "CR line") << force;
        EXPECT_EQ(scene.runtime->CurrentState()->hasPCAutoResponse, !force);
        // Drops the calls made so far, so the comparisons below see the effect of one continue.
        scene.TakeCalls();
        scene.runtime->OnContinue();
        // Without forcing, a lone answer is spoken directly as the next line. With forcing, the
        // same answer goes into a menu holding one button.
        if (!force) {
            EXPECT_EQ(scene.TakeCalls(), (Strings{"HideSubtitle CR line", "ShowSubtitle UC only"}));
        } else {
            EXPECT_EQ(scene.TakeCalls(), (Strings{"HideSubtitle CR line", "ShowResponses 1"}));
            EXPECT_EQ(ButtonTargets(*scene.screen), Strings{"UC only"});
        }
    }
}

TEST(DialogueRuntime, GroupsPassthroughsAndPrioritiesRouteTheLinks)
{
    auto xml = Cast().Conversation(
        1, "C",
        {ProjectXml::E(0, "START", kPlayer, {{1, 1}, {1, 2}, {1, 5}}).Root(),
         // A group is never shown; its own destinations count in its place.
         ProjectXml::E(1, "Group", kCustomer, {{1, 3}}).Group(),
         // A false destination that passes through offers its children.
         ProjectXml::E(2, "Gate", kPlayer, {{1, 4}}).Condition("false").Passthrough(),
         ProjectXml::E(3, "UC from group", kPlayer), ProjectXml::E(4, "UC through gate", kPlayer),
         // A false destination that blocks offers nothing.
         ProjectXml::E(5, "Blocked", kPlayer, {{1, 6}}).Condition("false"),
         ProjectXml::E(6, "UC hidden", kPlayer)});
    // Traced from START: link 1 is a group and yields entry 3, link 2 is false but passes through
    // and yields entry 4, link 5 is false and blocks, so entry 6 is not reached. The answers keep
    // the order of START's links.
    DialogueScene scene(xml.Text());
    ASSERT_TRUE(scene.runtime->StartConversation("C"));
    scene.runtime->OnContinue();
    EXPECT_EQ(scene.screen->lastResponses, (Strings{"UC from group", "UC through gate"}));

    auto prioritised = Cast().Conversation(
        1, "P",
        {ProjectXml::E(0, "START", kPlayer, {{1, 1}, {1, 2}, {1, 3}}).Root(),
         ProjectXml::E(1, "UC normal", kPlayer), ProjectXml::E(2, "UC high", kPlayer).Priority("High"),
         ProjectXml::E(3, "UC high but false", kPlayer).Priority("High").Condition("false")});
    // The menu is forced because one answer remains, and a lone answer would otherwise be shown as
    // a line without reaching lastResponses.
    DialogueScene second(prioritised.Text(), {.alwaysForceResponseMenu = true});
    ASSERT_TRUE(second.runtime->StartConversation("P"));
    second.runtime->OnContinue();
    // "UC normal" gives way to the valid entry of higher priority. The false entry is left out
    // even though its priority is high too.
    EXPECT_EQ(second.screen->lastResponses, Strings{"UC high"});
}

// Routing through groups looks at each entry once: a cycle of groups leads nowhere and is logged
// once, an entry reached by two roads is offered once, and no depth stops a long chain.
TEST(DialogueRuntime, RoutingThroughGroupsSeesEachEntryOnce)
{
    using E = ProjectXml::Entry;
    // Group() returns a reference to the temporary made by E, but the lambda's deduced return type
    // is a plain value, so a copy is handed out and nothing dangles.
    auto group = [](int id, std::vector<std::pair<int, int>> links) {
        return ProjectXml::E(id, "Group " + std::to_string(id), kCustomer, std::move(links)).Group();
    };
    auto answer = [](int id, const std::string& title) { return ProjectXml::E(id, title, kPlayer); };
    // One project and its expected outcome: the answers in order, and the number of cycle warnings
    // over both rounds.
    struct Case {
        const char* name;
        std::vector<E> entries; // START is entry 0 and links to entry 1
        Strings offered;
        size_t cycles;
    };
    std::vector<E> chain;
    // Group i links to i + 1, so group 100 leads to entry 101, the answer added after the loop.
    for (int i = 1; i <= 100; ++i)
        chain.push_back(group(i, {{1, i + 1}}));
    chain.push_back(answer(101, "UC end"));
    // Meeting an entry again is a cycle only if the walk is still inside it. With two roads, 1
    // leads to 2 and 3 and both lead to 4: the second arrival at 4 adds nothing and logs nothing.
    // With the gates, 1 leads to 2 and 2 back to 1, which is still open, so that link is logged
    // and the walk goes on to entry 3. START is neither a group nor a passthrough, so a link back
    // to it is offered as an answer.
    const std::vector<Case> cases = {
        {"a group that links to itself and to an answer",
         {group(1, {{1, 1}, {1, 2}}), answer(2, "UC a")},
         {"UC a"},
         1},
        {"two roads to one group",
         {group(1, {{1, 2}, {1, 3}}), group(2, {{1, 4}}), group(3, {{1, 4}}), group(4, {{1, 5}, {1, 6}}),
          answer(5, "UC a"), answer(6, "UC b")},
         {"UC a", "UC b"},
         0},
        {"a chain deeper than any fixed limit", chain, {"UC end"}, 0},
        {"passthroughs that lead back to each other",
         {ProjectXml::E(1, "Gate 1", kPlayer, {{1, 2}}).Condition("false").Passthrough(),
          ProjectXml::E(2, "Gate 2", kPlayer, {{1, 1}, {1, 3}}).Condition("false").Passthrough(),
          answer(3, "UC a")},
         {"UC a"},
         1},
        {"a group that leads back to the line is no cycle",
         {group(1, {{1, 0}, {1, 2}}), answer(2, "UC a")},
         {"START", "UC a"},
         0},
        // Last: walking every road of this one never ends.
        {"a group that links to itself twice",
         {group(1, {{1, 1}, {1, 1}, {1, 2}}), answer(2, "UC a")},
         {"UC a"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<E> entries{ProjectXml::E(0, "START", kPlayer, {{1, 1}}).Root()};
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        // Forcing the menu lets cases with one answer be compared through lastResponses in the
        // same way as those with two.
        DialogueScene scene(Cast().Conversation(1, "C", entries).Text(), {.alwaysForceResponseMenu = true});
        // Twice: the cycle is logged once all the same.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(scene.runtime->StartConversation("C"));
            scene.runtime->OnContinue();
            ASSERT_TRUE(scene.runtime->IsResponseMenuActive());
            ASSERT_EQ(scene.screen->lastResponses, c.offered);
            // Without this stop the second round's StartConversation would be refused, as a
            // conversation would still be running.
            scene.runtime->StopConversation();
        }
        // Counts warnings of any kind over both rounds, so an unrelated warning would fail the
        // case as well.
        EXPECT_EQ(scene.driver.log().Count(engine::LogType::Warning), c.cycles);
        if (c.cycles) {
            EXPECT_TRUE(scene.driver.log().Contains(engine::LogType::Warning,
                                                    "through groups; that link leads nowhere"));
        }
    }
}

TEST(DialogueRuntime, ConditionsAndScriptsAreLoggedOnceAndNotRun)
{
    auto xml =
        Cast().Conversation(1, "C",
                            {ProjectXml::E(0, "START", kPlayer, {{1, 1}}).Root().Script("x = 1"),
                             ProjectXml::E(1, "CR", kCustomer).Condition("Variable[\"met\"] == true")});
    // The condition on entry 1 is neither "true" nor "false". It is not evaluated and the entry
    // counts as valid, so "CR" is shown although no variable is set.
    DialogueScene scene(xml.Text());
    EXPECT_TRUE(scene.runtime->ConversationHasValidEntry("C"));
    EXPECT_FALSE(scene.runtime->ConversationHasValidEntry("Missing"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(scene.runtime->StartConversation("C"));
        scene.runtime->OnContinue();
        EXPECT_EQ(scene.screen->shown.back()->Title(), "CR");
        // "CR" has no links, so this continue ends the conversation and lets the next round start.
        scene.runtime->OnContinue();
    }
    // One warning for the script of 1:0 and one for the condition of 1:1. Two rounds with a
    // warning at every visit would give at least four.
    EXPECT_EQ(scene.driver.log().Count(engine::LogType::Warning), 2u);
    EXPECT_TRUE(scene.driver.log().Contains(engine::LogType::Warning, "user script of entry 1:0 is not run"));
    EXPECT_TRUE(scene.driver.log().Contains(engine::LogType::Warning, "condition of entry 1:1"));

    auto closed =
        Cast().Conversation(1, "Closed", {ProjectXml::E(0, "START", kPlayer).Root().Condition("false")});
    DialogueScene other(closed.Text());
    // START itself is false here, so the conversation exists but offers nowhere to begin.
    EXPECT_FALSE(other.runtime->ConversationHasValidEntry("Closed"));
}

TEST(DialogueRuntime, ASecondStartIsRefusedAndAStopTellsNoListener)
{
    DialogueScene scene(ReadFixture("session.xml"));
    Runtime& runtime = *scene.runtime;
    EXPECT_FALSE(runtime.StartConversation("No such title"));
    EXPECT_TRUE(scene.driver.log().Contains(engine::LogType::Warning, "no conversation \"No such title\""));
    ASSERT_TRUE(runtime.StartConversation("Interaction 1"));
    scene.TakeCalls();
    // Even a valid title is refused while a conversation runs. The checks that follow make sure
    // the running one is untouched: no screen call, and still conversation 1.
    EXPECT_FALSE(runtime.StartConversation("Interaction 2"));
    EXPECT_TRUE(scene.driver.log().Contains(engine::LogType::Warning, "already running"));
    EXPECT_TRUE(scene.TakeCalls().empty());
    EXPECT_EQ(runtime.CurrentState()->subtitle.dialogueEntry->conversationID, 1);

    runtime.StopConversation();
    // A stop hides the current line and closes the screen at once, without any step of the scene.
    EXPECT_EQ(scene.TakeCalls(), Strings{"HideSubtitle START"});
    EXPECT_FALSE(runtime.IsConversationActive());
    EXPECT_FALSE(scene.screen->isOpen());
    EXPECT_EQ(scene.listener->ends, 0);
    // Steps a few frames so that a notification deferred to a later frame would be caught too.
    scene.driver.Steps(3);
    EXPECT_EQ(scene.listener->ends, 0);
    // Afterwards a conversation starts again.
    EXPECT_TRUE(runtime.StartConversation("Interaction 2"));

    // The broadcast reaches every live listener, once each.
    auto* second = scene.listener->gameObject()->AddComponent<EndRecorder>();
    // Registering the same listener twice must not make it hear the broadcast twice; its count of
    // 1 below checks this.
    runtime.AddEndListener(second);
    runtime.AddEndListener(second);
    runtime.BroadcastConversationEnd(scene.listener->gameObject());
    EXPECT_EQ(scene.listener->ends, 1);
    EXPECT_EQ(second->ends, 1);
    // Destroyed while still registered: the next broadcast has to pass over it and still reach the
    // remaining listener, whose count goes from 1 to 2. That broadcast also shows that a null
    // object is accepted.
    engine::DestroyImmediate(second);
    runtime.BroadcastConversationEnd(nullptr);
    EXPECT_EQ(scene.listener->ends, 2);
}

TEST(DialogueRuntime, AnAlertLastsItsDuration)
{
    DialogueScene scene(ReadFixture("session.xml"));
    // Created before the alert so that it can record it.
    auto driver = DriverFor(scene);
    scene.runtime->ShowAlert("Now find out what matters", 5);
    AlertPanel* alert = scene.screen->alertPanel();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->gameObject()->activeSelf());
    EXPECT_EQ(alert->lineText()->text(), "Now find out what matters");
    // The checks sit on both sides of the 5 seconds, at 4.9 and 5.1, so they do not depend on the
    // exact frame in which the alert goes away.
    scene.driver.Advance(4.9);
    EXPECT_TRUE(alert->gameObject()->activeSelf());
    scene.driver.Advance(0.2);
    EXPECT_FALSE(alert->gameObject()->activeSelf());
    EXPECT_EQ(scene.TakeCalls(), (Strings{"ShowAlert Now find out what matters", "HideAlert"}));
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_FLOAT_EQ(driver.alerts()[0].seconds, 5);
}

TEST(DialogueRuntime, ResponseButtonsComeFromTheTemplateAndGoOnHide)
{
    DialogueScene scene(ReadFixture("session.xml"));
    Runtime& runtime = *scene.runtime;
    ToFirstMenu(runtime);
    ResponseMenu* menu = scene.screen->currentResponseMenu();
    // A copy of the list, so the buttons can still be indexed independently of what the menu does
    // to its own list.
    auto buttons = menu->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(ButtonTargets(*scene.screen), (Strings{"UC 1A", "UC 1B", "UC 1C"}));
    for (ResponseButton* b : buttons) {
        EXPECT_EQ(b->target.Get(), scene.screen);
        EXPECT_EQ(b->transform()->parent(), menu->buttonHolder());
        EXPECT_EQ(b->label()->text(), b->response.destinationEntry->LookupValue("Dialogue Text"));
    }
    // The first child of the holder is the first answer's button, so the order on screen follows
    // the order of the list.
    EXPECT_EQ(menu->buttonHolder()->GetChild(0)->gameObject(), buttons[0]->gameObject());

    // With "select on click" off another component submits the pick: a tap alone selects nothing.
    for (ResponseButton* b : buttons)
        b->selectOnClick = false;
    // A press goes through the UI button and obeys selectOnClick; calling OnClick on the response
    // button submits the pick regardless of that flag.
    buttons[1]->button()->Press();
    EXPECT_TRUE(runtime.IsResponseMenuActive());
    buttons[1]->OnClick();
    EXPECT_FALSE(runtime.IsResponseMenuActive());
    EXPECT_EQ(scene.screen->shown.back()->Title(), "UC 1B");
    EXPECT_TRUE(menu->buttons().empty());
    // The menu's list is empty right after the pick, while the button objects are checked after a
    // frame, since their removal may take effect at its end.
    scene.driver.Step();
    EXPECT_EQ(menu->buttonHolder()->childCount(), 0);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
}

TEST(DialogueRuntime, TheContinueButtonFastForwardsTheTypewriter)
{
    RuntimeOptions options;
    options.typewriterCharactersPerSecond = 10;
    DialogueScene scene(ReadFixture("session.xml"), options);
    Runtime& runtime = *scene.runtime;
    ASSERT_TRUE(runtime.StartConversation("Interaction 1"));
    runtime.OnContinue();
    SubtitlePanel* panel = scene.screen->currentSubtitlePanel();
    Typewriter* writer = panel->typewriter();
    ASSERT_TRUE(writer);
    EXPECT_TRUE(writer->IsPlaying());
    // Half a second at 10 characters per second types 5 characters: "Good" and the space after it.
    scene.driver.Advance(0.5);
    EXPECT_EQ(panel->lineText()->text(), "Good ");
    writer->Pause();
    scene.driver.Advance(0.5);
    EXPECT_EQ(panel->lineText()->text(), "Good ");
    writer->Resume();
    // The first press completes the text and stays on E1. The second, with the typewriter
    // finished, moves on to PC1.
    panel->continueButton()->Press();
    EXPECT_FALSE(writer->IsPlaying());
    EXPECT_EQ(panel->lineText()->text(), "Good morning! I am looking for a bike for my daughter.");
    EXPECT_EQ(scene.screen->shown.back()->Title(), "E1");
    panel->continueButton()->Press();
    EXPECT_EQ(scene.screen->shown.back()->Title(), "PC1");
}

TEST(DialogueRuntime, AResponseTimeOutPicksTheFirstAnswer)
{
    RuntimeOptions options;
    options.responseTimeout = 2;
    DialogueScene scene(ReadFixture("session.xml"), options);
    Runtime& runtime = *scene.runtime;
    ToFirstMenu(runtime);
    ASSERT_TRUE(runtime.IsResponseMenuActive());
    // At 1.9 of 2 seconds the menu is still open; another 0.2 passes the limit and the first
    // answer is taken as if it had been picked.
    scene.driver.Advance(1.9);
    EXPECT_TRUE(runtime.IsResponseMenuActive());
    scene.driver.Advance(0.2);
    EXPECT_FALSE(runtime.IsResponseMenuActive());
    EXPECT_EQ(scene.screen->shown.back()->Title(), "UC 1A");
}

TEST(DialogueRuntime, AddingTheProjectAgainLeavesTheMasterDatabaseAsItWas)
{
    const std::string xml = ReadFixture("session.xml");
    DialogueScene scene(xml);
    Runtime& runtime = *scene.runtime;
    auto project = Importer::ReadText(xml);
    // Converted separately from the same text, so it has the same ids as the scene's project but
    // is a distinct object. Adding it twice must not raise the counts of conversations and actors.
    Database again = Importer::Convert(*project);
    runtime.AddDatabase(again);
    runtime.AddDatabase(again);
    EXPECT_EQ(runtime.MasterDatabase().conversations().size(), 2u);
    EXPECT_EQ(runtime.MasterDatabase().actors().size(), 3u);
    // A screen's write to a shown entry lands in the master copy only.
    ASSERT_TRUE(runtime.StartConversation("Interaction 1"));
    runtime.OnContinue();
    // One continue after START the shown entry is 1:1, the same entry looked up below in both
    // databases. If the runtime shared entries with an added database, the write would appear in
    // that one too.
    runtime.CurrentState()->subtitle.dialogueEntry->fields.SetValue("Dialogue Text", "trimmed");
    EXPECT_EQ(runtime.MasterDatabase().GetDialogueEntry(1, 1)->LookupValue("Dialogue Text"), "trimmed");
    EXPECT_NE(again.GetDialogueEntry(1, 1)->LookupValue("Dialogue Text"), "trimmed");
}
