// The single-customer dialogue screen, frame by frame: routing by title, the pending hint, the
// passed-through START menu, lines held until continued, the held typewriter, the grading and
// the voice-over sequences.
#include "engine/render/Sprite.h"
#include "platform/dialogue/Typewriter.h"
#include "roleplay/RoleplayScoreSummaryModel.h"
#include "tests/roleplay/SingleCustomerWorld.h"

#include <gtest/gtest.h>

using namespace single_customer_test;

namespace {

// Feeds the dialogue screen in two ways. Hand-made lines go straight into its filter methods to
// check routing, hints and voice-over one call at a time, while whole projects are played through
// the runtime to check timing, scoring and the records left waiting. The direct tests share one
// screen across their cases, so the state left by one line is part of what the next one checks.
struct FakeLine {
    explicit FakeLine(const std::string& title, const std::string& audio = {})
    {
        entry.fields.SetValue("Title", title);
        entry.fields.SetValue(roleplay::fields::kAudioFiles, audio);
        entry.fields.SetValue("Dialogue Text", "Text of " + title);
        // The subtitle points at the entry inside the same object. A copied FakeLine would still
        // point at the source's entry, so the tests keep each one where it was built.
        subtitle.dialogueEntry = &entry;
        subtitle.formattedText.text = "Text of " + title;
    }
    dialogue::DialogueEntry entry;
    dialogue::Subtitle subtitle;
};

// Only the entry's address is stored, so the entry must outlive the response.
dialogue::Response ResponseTo(dialogue::DialogueEntry& entry)
{
    dialogue::Response response;
    response.destinationEntry = &entry;
    return response;
}

// Searches inactive children as well, because the cached popups may be hidden when their text is
// read. A null object or one with no text gives an empty string.
std::string TextUnder(const engine::GameObject* go)
{
    auto* text = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
    return text ? text->text() : std::string{};
}

} // namespace

TEST(SingleCustomerDialogue, TitlesRouteInTheTablesOrder)
{
    SingleCustomerWorld world(ShopProject());
    world.Load();
    auto* screen = world.screen;
    // A null panel means that the line must leave the current NPC panel as it was, not that there
    // is none.
    struct Case {
        const char* title;
        bool passedOver;
        const char* sequence;
        dialogue::SubtitlePanel* panel;
    };
    // Order matters because titles overlap: "GZ CR 3" also contains "CR", yet it must be passed
    // over and not shown as a customer line.
    const Case cases[] = {
        {"INTRO", false, RoleplayEntryPresenter::kNoneSequence, screen->_introductoryPrompt.panel.Get()},
        {"GZ CR 3", true, RoleplayEntryPresenter::kNoneSequence, nullptr},
        {"Interaction root", false, RoleplayEntryPresenter::kNoneSequence, nullptr},
        {"CR 1A", false, RoleplayEntryPresenter::kEndlessDelay, screen->_customerReponse.panel.Get()},
        {"FB 1A", false, RoleplayEntryPresenter::kEndlessDelay, screen->_feedbackPopup.panel.Get()},
        {"HC tip", true, RoleplayEntryPresenter::kNoneSequence, nullptr},
        {"MC 2", false, RoleplayEntryPresenter::kNoneSequence, nullptr},
        {"TR 2", false, RoleplayEntryPresenter::kNoneSequence, screen->_customerReponse.panel.Get()},
        {"Something else", false, RoleplayEntryPresenter::kNoneSequence, nullptr},
    };
    for (const auto& c : cases) {
        FakeLine line(c.title);
        // Every line starts with the same sequence, so the endless delay expected for "CR 1A" and
        // "FB 1A" can only have been put there by the filter.
        line.subtitle.sequence = RoleplayEntryPresenter::kNoneSequence;
        // Read before the filter runs. For "GZ CR 3", for example, this is the introductory panel
        // left by "INTRO", and it must still be current afterwards.
        dialogue::SubtitlePanel* before = screen->NpcPanel();
        EXPECT_EQ(screen->FilterSubtitleEntryNode(line.subtitle), c.passedOver) << c.title;
        EXPECT_EQ(line.subtitle.sequence, c.sequence) << c.title;
        EXPECT_EQ(screen->NpcPanel(), c.panel ? c.panel : before) << c.title;
    }
    // The green-zone question and the hint keep the passed-over lines' texts.
    EXPECT_EQ(TextUnder(screen->_greenZoneQuestionCached.Get()), "Text of GZ CR 3");
    EXPECT_EQ(TextUnder(screen->_hintChoiceCached.Get()), "Text of HC tip");
}

TEST(SingleCustomerDialogue, AHintWaitsUntilFeedbackOrAUserChoiceMenuClearsIt)
{
    SingleCustomerWorld world(ShopProject());
    world.Load();
    auto* screen = world.screen;
    auto* ask = screen->_customerReponse.askTrainerButton.Get();
    FakeLine hint("HC tip"), customer("CR 1"), feedback("FB 1");
    // Held by pointer so that the entry stays at one address while a response refers to it.
    auto menuOf = [](const std::string& title) { return std::make_unique<FakeLine>(title); };

    screen->FilterSubtitleEntryNode(hint.subtitle);
    EXPECT_TRUE(screen->HasHintPopup());
    EXPECT_FALSE(screen->_hintChoiceCached->activeSelf()) << "kept for later, not shown";
    // Green-zone and rush menus leave it pending; every customer line offers it meanwhile.
    for (const char* kind : {"GZC 1A", "RC 1A"}) {
        auto answer = menuOf(kind);
        screen->FilterResponseEntryNode({ResponseTo(answer->entry)});
        // The ask button is refreshed by a customer line, so one follows each menu before the
        // button is checked.
        screen->FilterSubtitleEntryNode(customer.subtitle);
        EXPECT_TRUE(screen->HasHintPopup()) << kind;
        EXPECT_TRUE(ask->gameObject()->activeSelf()) << kind;
    }
    // Asking the trainer brings the popup to the front.
    screen->OnDisplayHintChoicePopup();
    EXPECT_TRUE(screen->_hintChoiceCached->activeSelf());
    auto* siblings = screen->_hintChoiceCached->transform()->parent();
    // Later siblings are drawn over earlier ones, so the last index means nothing covers the
    // popup.
    EXPECT_EQ(screen->_hintChoiceCached->transform()->GetSiblingIndex(), siblings->childCount() - 1);
    for (const char* clearing : {"UC 1A", "TD 1A", "feedback"}) {
        // Each pass ends with the hint cleared, so it has to be made pending again before the next
        // trigger is tried.
        screen->FilterSubtitleEntryNode(hint.subtitle);
        ASSERT_TRUE(screen->HasHintPopup());
        if (std::string{clearing} == "feedback") {
            screen->FilterSubtitleEntryNode(feedback.subtitle);
        } else {
            auto answer = menuOf(clearing);
            screen->FilterResponseEntryNode({ResponseTo(answer->entry)});
        }
        EXPECT_FALSE(screen->HasHintPopup()) << clearing;
        // Clearing the hint is not enough by itself: the next customer line must also stop
        // offering the trainer.
        screen->FilterSubtitleEntryNode(customer.subtitle);
        EXPECT_FALSE(ask->gameObject()->activeSelf()) << clearing;
    }
}

TEST(SingleCustomerDialogue, AOneAnswerMenuToStartIsPassedThroughAndAnyOtherIsShown)
{
    // Only the exact title is passed through. "START again" begins with the same word and is also
    // a single answer, but it must appear as a menu.
    for (const std::string root : {"START", "START again"}) {
        ProjectXml xml = Cast();
        // The customer line of conversation 1 links to entry 0 of conversation 2, a player line,
        // so continuing from "CR a" yields a menu with that root as its one answer.
        xml.Conversation(1, "Interaction 1_Shop",
                         {Line(0, "START", kPlayer, {{1, 1}}).Root(), Line(1, "CR a", kCustomer, {{2, 0}})});
        xml.Conversation(2, "Interaction 2",
                         {Line(0, root, kPlayer, {{2, 1}}).Root(), Line(1, "CR b", kCustomer, {})});
        SingleCustomerWorld world(xml.Text());
        world.Load();
        ASSERT_TRUE(world.driver.RunUntil([&] { return world.runtime->IsWaitingForContinue(); }, 2));
        world.Continue();
        ASSERT_TRUE(world.RunToLine("CR a")) << root;
        world.Continue();
        if (root == "START") {
            EXPECT_FALSE(world.runtime->IsResponseMenuActive());
            EXPECT_TRUE(world.RunToLine("START")) << "entered at once, as its own line";
        } else {
            EXPECT_TRUE(world.runtime->IsResponseMenuActive()) << root;
            EXPECT_EQ(world.Buttons(), std::vector<std::string>{root});
        }
    }
}

TEST(SingleCustomerDialogue, CustomerAndFeedbackLinesStayUntilContinuedWhileTheTypewriterWaitsForTheEmotion)
{
    SingleCustomerWorld world(ShopProject());
    world.Load();
    std::vector<std::string> played;
    auto* writer = world.screen->_customerResponseTypeWriterEffect.Get();
    // Whether the line was held as the runtime started its sequence, right after showing it.
    std::vector<bool> heldAtShow;
    // The typewriter is sampled inside the signal because the hold is short: two steps later it
    // has already been released, and a check from the test body could miss it.
    auto recorded = world.runtime->sequencePlayed().Connect([&](const std::string& s) {
        played.push_back(s);
        heldAtShow.push_back(writer->IsPaused());
    });
    // A slow rate keeps the text typing over many frames, so the writer can still be seen playing
    // after its release.
    world.runtime->options().typewriterCharactersPerSecond = 10;
    ASSERT_TRUE(world.driver.RunUntil([&] { return world.runtime->IsWaitingForContinue(); }, 2));
    world.Continue();
    ASSERT_TRUE(world.RunToLine("IN intro"));
    world.Continue();
    ASSERT_TRUE(world.RunToLine("CR greet"));
    // Guards the call to back() below, which is undefined on an empty vector.
    ASSERT_FALSE(heldAtShow.empty());
    EXPECT_TRUE(heldAtShow.back()) << "held while the emotion plays";
    world.driver.Steps(2);
    EXPECT_FALSE(writer->IsPaused()) << "the sample customer's emotion takes no time before it talks";
    EXPECT_TRUE(writer->IsPlaying());
    EXPECT_EQ(played.back(), RoleplayEntryPresenter::kEndlessDelay);
    // A long wait shows that time alone does not end the line; the endless delay leaves that to
    // the continue.
    world.driver.Advance(30);
    world.driver.Step();
    EXPECT_EQ(world.Line(), "CR greet") << "still up";
    EXPECT_TRUE(world.runtime->IsWaitingForContinue());
}

// An A is worth 2, a B 1 and a C 0, each out of 2. The picks make 2 + 1 + 0 + 2 = 5 of 4 x 2 = 8,
// or 62.5 percent.
TEST(SingleCustomerDialogue, PicksABCAGiveFiveOfEightWithALinePerPick)
{
    SingleCustomerWorld world(FourMenus());
    world.Load();
    ASSERT_TRUE(world.Play({"UC 1A", "UC 2B", "UC 3C", "UC 4A"}));
    auto& summary = world.screen->ScoreSummaryModel();
    EXPECT_EQ(summary.Score(), 5);
    EXPECT_EQ(summary.MaxPossibleScore(), 8);
    EXPECT_FLOAT_EQ(summary.CompletePercent(), 62.5f);
    const auto& lines = world.Result()->GameFeedbacks().at(0).feedbacks;
    ASSERT_EQ(lines.size(), 4u);
    // What is left of the title without its "UC" and its grade letter: "UC 2B" gives " 2", with
    // the space kept.
    const char* contents[] = {" 1", " 2", " 3", " 4"};
    // A best pick has an empty correct answer; a B or C names the text of that menu's A answer.
    // The "?" fallback keeps a missing value distinct from an empty one.
    const char* best[] = {"", "Text of UC 2A", "Text of UC 3A", ""};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i]->gameContent->Value(), contents[i]);
        EXPECT_EQ(lines[i]->correctAnswer->Value().value_or("?"), best[i]) << i;
    }
    EXPECT_EQ(lines[1]->reasoningPhrase->Value(), "Because of UC 2B");
    EXPECT_TRUE(world.screen->IsPassSims()) << "the customer leaf";
}

// The second menu is the mixed one. It does not replace the noted best answer, so the line for "UC
// 2B" still carries the text of "UC 1A"; the third menu is graded and moves it on to "UC 3A".
TEST(SingleCustomerDialogue, AMixedMenuKeepsTheLastGradedMenusBestAnswer)
{
    SingleCustomerWorld world(FourMenus(true));
    world.Load();
    ASSERT_TRUE(world.PlayTo("UC 1B"));
    ASSERT_TRUE(world.PlayTo("UC 2B"));
    // A reference to the live list, so the line added by the third pick can be read through it
    // below.
    const auto& lines = world.Result()->GameFeedbacks().at(0).feedbacks;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->correctAnswer->Value().value_or("?"), "Text of UC 1A");
    world.driver.Advance(1.1);
    ASSERT_TRUE(world.PlayTo("UC 3B"));
    EXPECT_EQ(lines[2]->correctAnswer->Value().value_or("?"), "Text of UC 3A")
        << "a graded menu notes its own";
}

TEST(SingleCustomerDialogue, AFailingLeafScoresEveryConversationNeverReachedAsAPoorAnswer)
{
    SingleCustomerWorld world(ShopProject(1));
    world.Load();
    ASSERT_TRUE(world.Play({"UC 1C"}));
    EXPECT_TRUE(world.screen->DeathState());
    EXPECT_FALSE(world.screen->IsPassSims());
    auto& summary = world.screen->ScoreSummaryModel();
    EXPECT_EQ(summary.Score(), 0);
    // The pick and the two unreached conversations each add 2 to the maximum and nothing to the
    // score: 0 of 3 x 2 = 6.
    EXPECT_EQ(summary.MaxPossibleScore(), 6) << "one pick and two conversations never reached";
    EXPECT_EQ(world.Result()->GameFeedbacks().at(0).feedbacks.size(), 1u) << "no lines for them";
    std::vector<std::pair<std::string, int>> records;
    for (const auto& r : world.Waiting())
        records.emplace_back(r.GameContentfulId.value_or("?"), r.RawScore);
    using R = std::pair<std::string, int>;
    // Each poor answer leaves two records, in conversation order. The unreached conversations are
    // recorded under the ids of their own C answers, "UC 2C" and "UC 3C", although nobody picked
    // them.
    EXPECT_EQ(records, (std::vector<R>{R{"UC 1C", 0}, R{"UC 1C", 0}, R{"UC 2C", 0}, R{"UC 2C", 0},
                                       R{"UC 3C", 0}, R{"UC 3C", 0}}));
    EXPECT_EQ(world.screen->_interruptiveFeedbackBackground->color(), world.screen->_deathStateColor);
}

TEST(SingleCustomerDialogue, UngradedAndInvalidGrades)
{
    // An empty grade costs nothing; another letter is worth 0 of 2 and has no line.
    ProjectXml xml = Cast();
    // Two menus, each offering an ungraded answer and one graded with a letter outside A to C. The
    // second uses a lower-case "d", so both cases of the letter are covered.
    xml.Conversation(1, "Interaction 1_Shop",
                     {Line(0, "START", kPlayer, {{1, 1}}).Root(),
                      Line(1, "CR q", kCustomer, {{1, 2}, {1, 3}}), Answer(2, "UC 1A", "", {{1, 4}}),
                      Answer(3, "UC 1D", "D", {{1, 4}}), Line(4, "CR r", kCustomer, {{1, 5}, {1, 6}}),
                      Answer(5, "UC 2A", "", {{1, 7}}), Answer(6, "UC 2D", "d", {{1, 7}}),
                      Line(7, "CR end", kCustomer, {})});
    for (const char* first : {"UC 1A", "UC 1D"}) {
        SingleCustomerWorld world(xml.Text(), 1);
        world.Load();
        ASSERT_TRUE(world.Play({first, "UC 2D"}));
        const bool invalidFirst = std::string{first} == "UC 1D";
        EXPECT_EQ(world.screen->ScoreSummaryModel().Score(), 0);
        // "UC 1A" then "UC 2D" gives 0 + 2 = 2 possible points and one record; "UC 1D" then "UC
        // 2D" gives 2 + 2 = 4 and two records.
        EXPECT_EQ(world.screen->ScoreSummaryModel().MaxPossibleScore(), invalidFirst ? 4 : 2) << first;
        EXPECT_EQ(world.Waiting().size(), invalidFirst ? 2u : 1u) << first;
        // Either no feedback group or an empty one means no lines. Testing for no group first
        // keeps at(0) from throwing.
        EXPECT_TRUE(world.Result()->GameFeedbacks().empty() ||
                    world.Result()->GameFeedbacks().at(0).feedbacks.empty());
    }
}

// The name is what follows the last underscore: "Day_2_Garage" gives "Garage", not "2_Garage". A
// title without an underscore is used whole.
TEST(SingleCustomerDialogue, TheBackgroundPackageIsConversationOnesOrderName)
{
    for (const auto& [title, order] : std::vector<std::pair<std::string, std::string>>{
             {"Interaction 1_BikeShop", "BikeShop"}, {"Day_2_Garage", "Garage"}, {"Plain", "Plain"}}) {
        ProjectXml xml = Cast();
        xml.Conversation(1, title, {Line(0, "START", kPlayer, {}).Root()});
        SingleCustomerWorld world(xml.Text());
        world.Load();
        world.driver.Step();
        EXPECT_EQ(world.screen->BackgroundOrderName(), order) << title;
        // The scene's packages are "BikeShop" and "Garage"; another name keeps the scene's pictures.
        auto name = [](const engine::Ref<engine::Image>& image) {
            return image && image->sprite() ? image->sprite()->name() : std::string{"-"};
        };
        const bool known = order != "Plain";
        EXPECT_EQ(name(world.screen->_roleplayBackground), known ? order + "-background" : "-");
        EXPECT_EQ(name(world.screen->_greenZoneBackground), known ? order + "-green-zone" : "-");
        // The feedback and hint popups share one picture of the package.
        EXPECT_EQ(name(world.screen->_feedbackPopupBackground), known ? order + "-coach-popup" : "-");
        EXPECT_EQ(name(world.screen->_hintPopupBackground), known ? order + "-coach-popup" : "-");
    }
}

TEST(SingleCustomerDialogue, VoiceOverSequencesSkippableOrHeldUntilTheVoiceEnds)
{
    SingleCustomerWorld world(ShopProject());
    world.Load();
    std::vector<std::string> played;
    auto recorded =
        world.runtime->sequencePlayed().Connect([&](const std::string& s) { played.push_back(s); });
    struct Case {
        const char* audio;
        bool skipable;
        const char* sequence;
    };
    // The clip name is the text inside the brackets without its extension, so "[greeting.wav]"
    // plays "greeting". A null sequence means nothing may be played, whichever way the skip flag
    // is set.
    const Case cases[] = {
        {"[greeting.wav]", true, "AudioWait(greeting)"},
        {"[a1.wav]", false,
         "SetContinueMode(false); AudioWait(a1)->Message(VoiceOverDone); "
         "SetContinueMode(true)@Message(VoiceOverDone);"},
        {"[]", true, nullptr},
        {"", false, nullptr},
        {"[.wav", true, nullptr}, // too short to hold a name: not voiced
    };
    for (const auto& c : cases) {
        // Drops what the runtime or an earlier case played, so the comparison below accepts
        // exactly one sequence, from this call.
        played.clear();
        world.screen->_skipable = c.skipable;
        FakeLine line("CR 1", c.audio);
        world.screen->OnPlayVoiceOverCustomerResponse(line.subtitle);
        if (c.sequence)
            EXPECT_EQ(played, std::vector<std::string>{c.sequence}) << c.audio;
        else
            EXPECT_TRUE(played.empty()) << c.audio;
    }
}
