// The mission conversation's scene, played frame by frame over the local backend.
#include "devserver/ContentWorld.h"
#include "engine/Debug.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "model/records/ContextScreenData.h"
#include "roleplay/ContextInfoElement.h"
#include "roleplay/ContextInfoModel.h"
#include "roleplay/DataUsersInputManager.h"
#include "roleplay/FlashCardPresenter.h"
#include "roleplay/ResponseMultiChoiceAcceptButton.h"
#include "roleplay/RoleplayPresenterV4.h"
#include "roleplay/mission/RoleplayMissionCommon.h"
#include "roleplay/mission/RoleplayVirtualCoach.h"
#include "services/connectivity/RetryInternetConnectionPopup.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "tests/roleplay/DamagedProjects.h"
#include "tests/roleplay/MissionConversationWorld.h"

#include <gtest/gtest.h>

using namespace mission_test;

namespace {

// Reads the whole file into a string. A file that cannot be opened gives an empty string, not an
// error.
std::string SampleCall()
{
    std::ifstream in(devserver::ContentWorld::DefaultFolder() + "/roleplay/call.xml");
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives an empty string when no panel or no line is present, so a comparison fails with a readable
// message and no null pointer is followed.
std::string ShownLine(const MissionWorld& world)
{
    auto* panel = world.screen->currentSubtitlePanel();
    return panel && panel->lineText() ? panel->lineText()->text() : std::string{};
}

} // namespace

// The callback wraps its key in angle brackets, so the result shows exactly which characters the
// scan took as a key. In "{ab{c}" the second brace discards "ab" and only "c" is looked up. An
// empty pair of braces still calls it, with an empty key.
TEST(MissionPlaceholders, TheScanFillsClosedPlaceholdersOnly)
{
    struct Case {
        const char* text;
        const char* filled;
    } cases[] = {
        {"Hi {name}!", "Hi <name>!"},
        {"no braces", "no braces"},
        {"{a}{b}", "<a><b>"},
        {"{ab{c}", "<c>"},   // a second "{" restarts the placeholder
        {"Hi {name", "Hi "}, // never closed: the rest is dropped
        {"a } b", "a } b"},  // a lone "}" is kept
        {"{}", "<>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataUsersInputManager::FillPlaceholders(
                      c.text, [](std::string_view key) { return "<" + std::string(key) + ">"; }),
                  c.filled)
            << c.text;
}

// The sample call mission, every kind of input in turn, as C.1's fixture lays them out.
TEST(MissionConversation, TheCallMissionStoresEveryInputSharesItsMessageAndCompletes)
{
    MissionWorld world(SampleCall());
    ASSERT_TRUE(world.Start());
    ASSERT_TRUE(world.ContinueFrom("START"));
    ASSERT_TRUE(world.RunToLine("CR greet"));
    EXPECT_EQ(ShownLine(world), "Hi Ann Lee! Let us plan your customer call.");
    ASSERT_TRUE(world.Continue());

    // "PI" with one braced placeholder: the stored name to edit; blanks keep "Next" off.
    ASSERT_TRUE(world.Pump([&] { return world.Field()->IsAwaitingInput(); }));
    auto* input = world.Field()->TextInput();
    EXPECT_EQ(input->text(), "Ann Lee");
    EXPECT_TRUE(world.Mission()->IsEditMode());
    input->SetText("   ");
    // The button follows the text over the next frames, so they must run before its state is read.
    world.Frames(2);
    EXPECT_FALSE(world.Field()->_nextButton->interactable());
    // The field is emptied first, so that the blanks do not become part of the typed name.
    input->SetText("");
    ASSERT_TRUE(world.TypeAndNext("Ann Lee-Ray"));
    ASSERT_TRUE(world.RunToLine("CR thanks"));
    // The coach's next line already uses the new name, so the edit is stored when it is submitted
    // and not at the end of the mission.
    EXPECT_EQ(ShownLine(world), "Thanks, Ann Lee-Ray. When will you call?");
    ASSERT_TRUE(world.Continue());

    // "DTP": the page is opened, shown on result "0"; only "done" with data is taken.
    ASSERT_TRUE(world.Pump([&] { return world.Picker()->IsShown(); }, 5));
    EXPECT_EQ(world.Picker()->EvaluatedScripts(), std::vector<std::string>{"window.Kivra.OpenDatepicker()"});
    EXPECT_NE(world.Picker()->Html().find("window.Kivra"), std::string::npos) << "the packaged page";
    EXPECT_FALSE(platform::WebView::FileAccessFromFileURLsRequested());
    // Two messages that must be ignored: the right status without data, and data under another
    // status. Either one closing the picker would end this step early.
    world.PageSends("done", "");
    world.PageSends("picked", R"({"date":"3/4/2024 3:30:00 PM"})");
    world.Frames(5);
    EXPECT_TRUE(world.Picker()->IsShown());
    EXPECT_EQ(world.Title(), "DTP when");
    world.PageSends("done", R"({"date":"3/4/2024 3:30:00 PM"})");
    ASSERT_TRUE(world.RunToLine("CR time"));
    EXPECT_FALSE(world.Picker()->IsShown());
    // The page's date is read month first: "3/4/2024 3:30:00 PM" is 4 March, a Monday, and not 3
    // April.
    EXPECT_EQ(ShownLine(world), "Your call is on Monday, 04 March 2024 at 3:30 PM.");
    ASSERT_TRUE(world.Continue());

    // The whiteboard's title, then the flash card's picture from the card archive.
    ASSERT_TRUE(world.RunToLine("CBD board"));
    EXPECT_EQ(world.screen->_whiteBoardTitle->text(), "Plan");
    // The whiteboard shows at a fading value of 0.75, and the flash card below brings it back to
    // 1.
    EXPECT_EQ(world.screen->FadingValue(), 0.75f);
    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToLine("FC card"));
    EXPECT_EQ(world.screen->currentSubtitlePanel(), world.screen->_flashCardUISubtitleControl.Get());
    ASSERT_NE(world.screen->_flashCardController->_image->sprite(), nullptr);
    // The width of 4 shows that the sprite is backed by the archive's picture.
    EXPECT_EQ(world.screen->_flashCardController->_image->sprite()->texture()->width(), 4);
    EXPECT_TRUE(world.screen->_flashCardController->_description->activeSelf());
    EXPECT_EQ(world.screen->FadingValue(), 1.0f);
    ASSERT_TRUE(world.Continue());

    // "OR" sets the key, "E" sizes the exposition for the two options that follow.
    ASSERT_TRUE(world.RunToLine("E expo"));
    EXPECT_EQ(world.screen->KeySubmit(), "missionData.invitee_name");
    auto* expo = world.screen->_expoAnimationController.Get();
    // Two options of height 100 plus 667, less the panel's starting height of 840, make it grow by
    // 27.
    EXPECT_EQ(expo->DeltaHeight(), 100 * 2 + 667 - 840.0f);
    ASSERT_TRUE(world.Continue());

    // Multi-choice: accept only with an option on; the list goes under the "OR" key.
    ASSERT_TRUE(world.Pump([&] { return world.Answer("PMC Cy") != nullptr; }, 5));
    auto* accept = world.screen->_responseMultiChoiceAcceptButton.Get();
    world.Frames(2);
    EXPECT_FALSE(accept->_acceptButton->interactable());
    // Bob is switched on, off and on again before Cy is added, so the button has to follow the
    // number of options that are on, not the number of taps.
    ASSERT_TRUE(world.Tap("PMC Bob"));
    EXPECT_TRUE(accept->_acceptButton->interactable());
    ASSERT_TRUE(world.Tap("PMC Bob"));
    EXPECT_FALSE(accept->_acceptButton->interactable()) << "switched on and off again";
    ASSERT_TRUE(world.Tap("PMC Bob"));
    ASSERT_TRUE(world.Tap("PMC Cy"));
    ASSERT_TRUE(world.ui.Tap(accept->gameObject()));
    ASSERT_TRUE(world.RunToLine("CR follow"));
    // The accepted options are stored as one value with a newline after each, in place of the
    // earlier invitee. Reading the key gives only the last entry, which is why the mission goes on
    // with "Cy Moss".
    EXPECT_EQ(world.Mission()->Data().Mission().Value("invitee_name").value_or(""), "Bob Ray\nCy Moss\n");
    EXPECT_EQ(world.Mission()->DoRetrieveData("missionData.invitee_name"), "Cy Moss");
    ASSERT_TRUE(world.Continue());

    // A user choice is submitted once, at the end of the pulse's first half.
    ASSERT_TRUE(world.Pump([&] { return world.Answer("UC invitee") != nullptr; }, 5));
    EXPECT_EQ(world.Answer("UC invitee")->label()->text(), "Cy Moss");
    ASSERT_TRUE(world.ui.Tap(world.Answer("UC email")->gameObject()));
    // The tap only begins the pulse, so nothing may be stored yet. Twelve frames later its first
    // half is over and the value is there.
    EXPECT_FALSE(world.Mission()->Data().Mission().Contains("choice"));
    world.Frames(12);
    EXPECT_EQ(world.Mission()->Data().Mission().Value("choice").value_or(""), "Email\n");
    ASSERT_TRUE(world.RunToLine("CR confirm"));
    // Lets the rest of the pulse run out, so a second submit at its end would be caught here.
    world.Frames(30);
    EXPECT_EQ(world.Mission()->Data().Mission().Value("choice").value_or(""), "Email\n") << "stored once";
    ASSERT_TRUE(world.Continue());

    // Yes/no, then the answer that collects the message, and "SM" hands it to the share sheet.
    ASSERT_TRUE(world.Tap("YCR yes"));
    ASSERT_TRUE(world.ContinueFrom("CR how"));
    ASSERT_TRUE(world.Tap("UC send"));
    ASSERT_TRUE(world.RunToLine("CR bye"));
    ASSERT_EQ(world.shareSheet.shared().size(), 1u);
    const std::string& shared = world.shareSheet.shared()[0].text;
    // A find result of 0 means that the text begins with this. The GUID after it differs from run
    // to run, so only the beginning is compared. The name appears twice, plain in the greeting and
    // encoded as "Cy+Moss" in the link.
    EXPECT_EQ(shared.find("Hi Cy Moss, let us talk on Monday, 04 March 2024 at 3:30 PM. Join here: "
                          "https://s.test/f?n=Cy+Moss&surveyguid="),
              0u)
        << shared;
    // Sharing does not use the message up: it is kept until the end of the mission, when it is
    // posted to the backend.
    ASSERT_EQ(world.Mission()->ShareMessages().size(), 1u);

    // The end: profile and mission data, then the message with the stored data's id, then Main.
    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.Pump([&] { return world.InMain(); }));
    // Requests takes a part of the path here, so "/UserProfile" is enough to find the trainee's
    // profile request.
    auto puts = world.Requests("PUT", "/UserProfile");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(puts[0].body)["name"], "Ann Lee-Ray");
    auto posts = world.Requests("POST", "/MissionData");
    ASSERT_EQ(posts.size(), 1u);
    auto messages = world.Requests("POST", "/Message");
    ASSERT_EQ(messages.size(), 1u);
    const std::string id = world.backend->missions().MissionData(world.user, kTaskId)["mission_id"];
    // The message post carries the id of the stored mission data, so it has to wait for the answer
    // to the mission data's POST.
    EXPECT_EQ(messages[0].Param("userMissionDataId"), id);
    // The presenter may be gone after the change to Main, so a missing instance counts as no
    // indicator.
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance() && LoadingIndicatorPresenter::Instance()->IsPlaying());
}

// The exposition panel grows to the multiple-choice menu that follows: 3 buttons of 100 give 967.
TEST(ExpoAnimation, ThePanelGrowsToTheMenuThatFollowsAndHides)
{
    engine::testing::TestDriver driver;
    ExpoAnimationController* expo = nullptr;
    driver.LoadScene("Expo", [&](engine::Scene&) {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Expo");
        go->AddComponent<engine::CanvasGroup>();
        expo = go->AddComponent<ExpoAnimationController>();
        auto* option = engine::GameObject::CreateWith<engine::RectTransform>("Option");
        // The height of this option, 100, is the button height used in the calculation; its width
        // plays no part in it.
        static_cast<engine::RectTransform*>(option->transform())->SetSizeDelta({900, 100});
        expo->_rectResponseButton = static_cast<engine::RectTransform*>(option->transform());
    });
    driver.Steps(30);
    auto* group = expo->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(expo->Height(), 840.0f);
    EXPECT_EQ(group->alpha(), 1.0f) << "faded in";
    // Three buttons of 100 plus 667, less the present height of 840, give a change of 127.
    expo->UpdateInfo(3, "PMC Bob");
    {
        engine::LogCapture log;
        // "CR next" is not a multiple-choice menu, so there is nothing to size the panel for. The
        // call logs one error and leaves the earlier 127 in place. The capture is limited to this
        // block so that it counts this call's errors only.
        expo->UpdateInfo(3, "CR next");
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
    }
    EXPECT_EQ(expo->DeltaHeight(), 127.0f) << "the previous call's change stays";
    // After the click, 30 frames are enough for the growth, 840 + 127 = 967, and for the fade to
    // an alpha of 0.
    expo->OnContinueButtonClick();
    driver.Steps(30);
    EXPECT_EQ(expo->Height(), 967.0f);
    EXPECT_EQ(group->alpha(), 0.0f);
}

namespace {

// START, one line, end: enough to start and complete a task.
std::string ShortProject()
{
    // Entry 0 links to entry 1, which has no links, so continuing from "CR hello" ends the
    // conversation.
    return Project(
        {Entry(0, "START", kPlayer, {1}), Entry(1, "CR hello", kCoach, {}, "Hello {userprofile.name}")});
}

// Asks the conversation runtime itself, so the answer does not depend on what the screen happens
// to show.
bool Started(MissionWorld& world)
{
    return world.runtime->IsConversationActive();
}

} // namespace

// The search for "VC" is case-sensitive and ignores the tag's separators: "S1VCX_2" is a coach
// task, "S1_vc_1" is not. Both classes are tested, so a mission of neither kind would fail as
// well.
TEST(MissionConversation, AVcAnywhereInTheTagChoosesTheVirtualCoach)
{
    struct Case {
        const char* tag;
        bool coach;
    } cases[] = {{"S1_VC_1", true}, {"S1VCX_2", true}, {"S1_vc_1", false}, {"S1_1_1", false}};
    for (const auto& c : cases) {
        MissionWorld world(ShortProject(), c.tag);
        ASSERT_TRUE(world.Start()) << c.tag;
        EXPECT_EQ(dynamic_cast<roleplay::RoleplayVirtualCoach*>(world.Mission()) != nullptr, c.coach)
            << c.tag;
        EXPECT_EQ(dynamic_cast<roleplay::RoleplayMissionCommon*>(world.Mission()) != nullptr, !c.coach)
            << c.tag;
    }
}

// Two things must be finished before the start: the data load and the briefing. Here the data
// comes first and the conversation has to wait for the cards.
TEST(MissionConversation, WithBriefingScreensTheConversationStartsOnceAfterTheDataAndTheLastCard)
{
    MissionWorld world(ShortProject());
    auto screen = std::make_shared<ContextScreenData>();
    screen->Description = "Your first day";
    // The briefing screen must be in the task before Load, which builds the scene from it. The log
    // capture also begins first, so that no start line is missed.
    world.task->ContextScreens.push_back(screen);
    engine::LogCapture log;
    world.Load();
    ASSERT_TRUE(world.Pump([&] { return !world.Requests("GET", "/UserProfile").empty(); }));
    // The wait above ends as soon as the server has seen the request. These 60 frames give the
    // answer time to arrive and be taken in, so that the briefing alone holds the start back.
    world.Frames(60);
    EXPECT_FALSE(Started(world)) << "the data is in, the briefing is not over";

    auto* card = engine::FindObjectOfType<ContextInfoElement>();
    ASSERT_NE(card, nullptr);
    // The condition does the work as well: at each check it taps the continue buttons that are
    // active, until the model reports the end.
    ASSERT_TRUE(world.Pump([&] {
        auto* model = engine::FindObjectOfType<ContextInfoModel>();
        for (auto* element : engine::FindObjectsOfType<ContextInfoElement>())
            if (element->_continueButton->gameObject()->activeInHierarchy())
                world.ui.Tap(element->_continueButton->gameObject());
        return model->HasEnded();
    }));
    ASSERT_TRUE(world.Pump([&] { return Started(world); }, 3));
    // A second end (the runtime would refuse it too) starts nothing more.
    world.controller->OnContextMenuEnd();
    world.Frames(5);
    size_t starts = 0;
    // The start leaves a fixed line in the log. Each comparison adds 1 or 0, so the sum is the
    // number of starts.
    for (const auto& line : log.Entries())
        starts += line.message == "------Start Conversation---------";
    EXPECT_EQ(starts, 1u);
}

TEST(MissionConversation, AFailedStartLoadOffersTheConnectionRetryWhichStartsTheConversation)
{
    MissionWorld world(ShortProject());
    // With times = 1 the fault is used up by the first load, so the retry reaches the real
    // profile.
    world.server.InjectFault("GET", "/v4/UserProfile/" + world.user + "/UserProfile",
                             {.status = 500, .body = R"({"message":"boom"})", .times = 1});
    world.Load();
    auto* popup = engine::FindObjectOfType<RetryInternetConnectionPopup>(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(world.Pump([&] { return popup->HasRetry(); }));
    EXPECT_FALSE(Started(world));
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
    popup->OnTapToRetry();
    ASSERT_TRUE(world.Pump([&] { return Started(world); }));
    // One request for the failed load and one for the retry.
    EXPECT_EQ(world.Requests("GET", "/UserProfile").size(), 2u);
}

// For "TASK_0" the profile goes out as a POST, which creates it, and not as a PUT. No message was
// collected, so no message request follows, and the scene still leaves for Main.
TEST(MissionConversation, TheIntroductoryTaskIsMarkedCompletedAndLeavesForMain)
{
    MissionWorld world(ShortProject(), "TASK_0");
    ASSERT_TRUE(world.Start());
    ASSERT_TRUE(world.ContinueFrom("START"));
    ASSERT_TRUE(world.ContinueFrom("CR hello"));
    ASSERT_TRUE(world.Pump([&] { return world.InMain(); }));
    EXPECT_TRUE(world.task->Completed);
    EXPECT_EQ(world.Requests("POST", "/UserProfile").size(), 1u);
    EXPECT_TRUE(world.Requests("POST", "/Message").empty());
}

TEST(MissionConversation, AFailedMessagePostDropsTheMessagesAndStillLeavesForMain)
{
    // Both answers lead to the "SM" entry, but only "UC send" has "SendMessage" in its
    // description, which is what collects the message. With "UC wait" there would be nothing to
    // post at the end.
    MissionWorld world(
        Project({Entry(0, "START", kPlayer, {1}), Entry(1, "CR ask", kCoach, {2, 3}),
                 Entry(2, "UC send", kPlayer, {4}).With(roleplay::fields::kDescription, "SendMessage"),
                 Entry(3, "UC wait", kPlayer, {4}), Entry(4, "SM share", kCoach, {}, "Hi there")}));
    world.server.InjectFault("POST", "/v3/User/" + world.user + "/Message", {.status = 500, .body = "{}"});
    engine::LogCapture log;
    ASSERT_TRUE(world.Start());
    ASSERT_TRUE(world.ContinueFrom("START"));
    ASSERT_TRUE(world.ContinueFrom("CR ask"));
    ASSERT_TRUE(world.Tap("UC send"));
    ASSERT_TRUE(world.Pump([&] { return world.InMain(); }));
    EXPECT_EQ(world.shareSheet.shared().size(), 1u) << "the \"SM\" entry shares, and is not shown";
    // One request only: the refused post is not tried again. The collected message is dropped with
    // a warning and the way to Main stays open.
    EXPECT_EQ(world.Requests("POST", "/Message").size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "1 messages could not be sent and are dropped"));
    EXPECT_FALSE(LoadingIndicatorPresenter::Instance()->IsPlaying());
}

TEST(MissionConversation, BoardAndCardFallBackSafely)
{
    // Three fallbacks in a row: a board without a title of its own, a card whose text is the empty
    // list "[]", and a card whose picture name leads out of the archive with "../".
    MissionWorld world(Project(
        {Entry(0, "START", kPlayer, {1}), Entry(1, "CBD board", kCoach, {2}),
         Entry(2, "FC hidden", kCoach, {3}, "[]").With(roleplay::fields::kAudioFiles, "[card1.png]"),
         Entry(3, "FC outside", kCoach, {}, "Look").With(roleplay::fields::kAudioFiles, "[../card1.png]")}));
    engine::LogCapture log;
    ASSERT_TRUE(world.Start());
    ASSERT_TRUE(world.ContinueFrom("START"));
    ASSERT_TRUE(world.RunToLine("CBD board"));
    // The board entry has no menu text, so the title falls back to "Example" and the missing field
    // is logged as a warning.
    EXPECT_EQ(world.screen->_whiteBoardTitle->text(), "Example");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Missing field 'Menu Text'"));
    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToLine("FC hidden"));
    auto* card = world.screen->_flashCardController.Get();
    EXPECT_FALSE(card->_description->activeSelf()) << "\"[]\" hides the text";
    // Kept for the comparison on the next card, which must go on showing this picture when its own
    // is refused.
    auto picture = card->_image->sprite();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(world.Continue());
    ASSERT_TRUE(world.RunToLine("FC outside"));
    EXPECT_TRUE(card->_description->activeSelf());
    EXPECT_EQ(card->_image->sprite(), picture) << "no file outside the archive is read";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "is no file of its archive"));
}

namespace {

// A project that cannot be played says so, with the reason in the log, and its one button leaves for
// "Main"; a task without a conversation file does the same.
TEST(MissionConversation, ADamagedOrMissingProjectShowsTheAssetErrorWhoseCloseLeavesForMain)
{
    auto cases = roleplay_test::DamagedProjects(ShortProject());
    // This case uses an undamaged project, so the error can only come from the file path that is
    // cleared below. It must be cleared before Load, when the conversation file is looked up.
    cases.push_back({"without a conversation file", ShortProject(), "Conversation project missing: task 7"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MissionWorld world(c.project);
        if (c.name == std::string{"without a conversation file"})
            world.task->XmlChatmapper()->filePath.clear();
        // Load and not Start, because the conversation is not expected to become active.
        world.Load();
        auto* presenter = engine::FindObjectOfType<RoleplayPresenterV4>(true);
        ASSERT_TRUE(presenter && presenter->_assetErrorPopup);
        ASSERT_TRUE(world.Pump([&] { return presenter->_assetErrorPopup->activeInHierarchy(); }, 2));
        EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, c.error));
        EXPECT_FALSE(world.runtime->IsConversationActive());
        world.Frames(30);
        ASSERT_TRUE(world.ui.Tap(presenter->_assetErrorCloseButton->gameObject()));
        EXPECT_TRUE(world.Pump([&] { return world.InMain(); }, 2));
        // Every request path contains "/", so this covers a POST to any address: closing the error
        // leaves the task without completing it.
        EXPECT_TRUE(world.Requests("POST", "/").empty()) << "nothing is sent";
    }

    // The counterpart with a sound project: the popup exists in the scene but stays hidden, so the
    // checks above do not pass merely because it is shown at every start.
    MissionWorld world(ShortProject());
    ASSERT_TRUE(world.Start());
    EXPECT_FALSE(engine::FindObjectOfType<RoleplayPresenterV4>(true)->_assetErrorPopup->activeInHierarchy());
}

} // namespace
