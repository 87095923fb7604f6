/*
 * Checks how sequence text is parsed and how its commands run beside a conversation. The parser is
 * tested on plain strings; the other tests start a two-line conversation, then step time and look
 * at the line on screen. A sequence enters in two ways: the onShowSubtitle hook writes it into a
 * subtitle as the line is shown, or PlaySequence starts it directly. The first kind belongs to its
 * line and stops with it, while the second runs on by itself. Commands are timed by "@", which
 * delays a start, and by "->Message", which announces an end.
 */
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "platform/dialogue/ITextInputUi.h"
#include "platform/dialogue/SequenceParser.h"
#include "platform/dialogue/testing/ConversationDriver.h"
#include "tests/platform/dialogue/DialogueScene.h"
#include "tests/platform/dialogue/ProjectXml.h"

#include <cfloat>
#include <gtest/gtest.h>

using namespace dialogue;

namespace {

// One player START and one customer line, so a line is on screen to continue.
std::string TwoLines()
{
    // "CR line" has no links, so a continue from it ends the conversation; several tests use that
    // as their sign that a continue took effect.
    ProjectXml xml;
    xml.Actor(1, "Player", true).Actor(2, "Vendrae");
    xml.Conversation(1, "C", {ProjectXml::E(0, "START", 1, {{1, 1}}).Root(), ProjectXml::E(1, "CR line", 2)});
    return xml.Text();
}

std::string Title(DialogueScene& scene)
{
    const ConversationState* state = scene.runtime->CurrentState();
    // Also gives "(none)" when a state exists but no subtitle is active, so a menu is not mistaken
    // for the line before it.
    return state && scene.runtime->IsSubtitleActive() ? state->subtitle.dialogueEntry->Title() : "(none)";
}

// Stands in for a text field: it records the request and keeps the callback, so the test decides
// when typing is finished. A maxLength of -1 means no request has come yet.
class FakeTextInput : public engine::Component, public ITextInputUi {
public:
    std::string label, text;
    int maxLength{-1};
    int cancels{0};
    std::function<void(const std::string&)> accepted;

    void StartTextInput(const std::string& l, const std::string& t, int max,
                        std::function<void(const std::string&)> done) override
    {
        label = l;
        text = t;
        maxLength = max;
        accepted = std::move(done);
    }
    void CancelTextInput() override { ++cancels; }
};

} // namespace

TEST(DialogueSequencer, CommandsAndTheirTimingAreParsed)
{
    std::vector<std::string> errors;
    auto commands =
        SequenceParser::Parse("SetContinueMode(false); AudioWait(Audio/greeting)->Message(VoiceOverDone); "
                              "SetContinueMode(true)@Message(VoiceOverDone); Continue()@0.01;"
                              " TextInput(Text Field UI, Your name,  textInput , 0, clear) ;;"
                              "Broken(; NoParens; Delay(2)@soon",
                              &errors);
    // The five well-formed commands survive the bad ones around them. The three errors are the
    // unclosed "Broken(", "NoParens" without parentheses, and "@soon", which is no time. The empty
    // piece in ";;" is no error.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].name, "SetContinueMode");
    EXPECT_EQ(commands[0].args, std::vector<std::string>{"false"});
    EXPECT_FALSE(commands[0].startAfter);
    EXPECT_EQ(commands[1].endMessage, "VoiceOverDone");
    EXPECT_EQ(commands[1].args, std::vector<std::string>{"Audio/greeting"});
    EXPECT_EQ(commands[2].startOnMessage, "VoiceOverDone");
    EXPECT_DOUBLE_EQ(commands[3].startAfter.value(), 0.01);
    // Arguments are split at commas and trimmed, while spaces inside them stay, so "Text Field UI"
    // remains one argument.
    EXPECT_EQ(commands[4].args,
              (std::vector<std::string>{"Text Field UI", "Your name", "textInput", "0", "clear"}));
    EXPECT_EQ(errors.size(), 3u);

    auto both = SequenceParser::Parse("Delay(1)@0.5->Message(A)");
    ASSERT_EQ(both.size(), 1u);
    EXPECT_DOUBLE_EQ(both[0].startAfter.value(), 0.5);
    EXPECT_EQ(both[0].endMessage, "A");

    // What our code writes for the largest single-precision value is endless.
    for (std::string text : {std::string("3.402823E+38"), std::to_string(FLT_MAX), std::string("inf")})
        EXPECT_TRUE(SequenceParser::IsEndless(SequenceParser::ParseSeconds(text).value())) << text;
    EXPECT_FALSE(SequenceParser::IsEndless(SequenceParser::ParseSeconds("3600").value()));
    EXPECT_FALSE(SequenceParser::ParseSeconds("soon"));
    EXPECT_FALSE(SequenceParser::ParseSeconds("-1"));
}

TEST(DialogueSequencer, ContinueAtATimeRunsInTheFirstFrameAtOrAfterIt)
{
    // With frames of 0.004 s the times are 0.004, 0.008 and 0.012, so the continue is due in the
    // third frame, the first at or after 0.01.
    DialogueScene scene(TwoLines(), {}, 0.004);
    ASSERT_TRUE(scene.runtime->StartConversation("C"));
    const double start = engine::Time::timeAsDouble();
    scene.runtime->PlaySequence("Continue()@0.01");
    EXPECT_EQ(Title(scene), "START"); // never within the call
    EXPECT_TRUE(scene.runtime->HasPendingContinue());
    EXPECT_FALSE(scene.runtime->IsWaitingForContinue());
    double continuedAt = -1;
    // Bounded, so that a continue which does not come leaves continuedAt at -1 and fails the check
    // below.
    for (int i = 0; i < 10 && continuedAt < 0; ++i) {
        scene.driver.Step();
        if (Title(scene) != "START")
            continuedAt = engine::Time::timeAsDouble() - start;
    }
    // The small tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(continuedAt, 0.01 - 1e-9);
    EXPECT_LT(continuedAt, 0.01 + 0.004);
    EXPECT_EQ(Title(scene), "CR line");
    EXPECT_FALSE(scene.runtime->HasPendingContinue());

    // "@0" still waits for the next frame.
    scene.runtime->PlaySequence("Continue()@0");
    EXPECT_EQ(Title(scene), "CR line");
    scene.driver.Step();
    EXPECT_FALSE(scene.runtime->IsConversationActive());
}

TEST(DialogueSequencer, DelayNoneAndTheContinueModes)
{
    RuntimeOptions never;
    never.continueMode = ContinueMode::Never;
    {
        // In a scene whose lines end with their sequence, None() ends the line in the next frame.
        DialogueScene scene(TwoLines(), never);
        // The hook runs before the line's sequence starts, so what it writes here is what gets
        // played.
        scene.screen->onShowSubtitle = [](Subtitle& s) { s.sequence = "None();"; };
        ASSERT_TRUE(scene.runtime->StartConversation("C"));
        EXPECT_EQ(Title(scene), "START");
        scene.driver.Step();
        EXPECT_EQ(Title(scene), "CR line");
    }
    {
        // An endless delay holds the line until a continue.
        DialogueScene scene(TwoLines(), never);
        scene.screen->onShowSubtitle = [](Subtitle& s) {
            s.sequence = "Delay(" + std::to_string(FLT_MAX) + ")";
        };
        ASSERT_TRUE(scene.runtime->StartConversation("C"));
        scene.driver.Advance(30);
        EXPECT_EQ(Title(scene), "START");
        EXPECT_TRUE(scene.runtime->IsWaitingForContinue());
        scene.runtime->OnContinue();
        EXPECT_EQ(Title(scene), "CR line");
    }
    {
        // A plain delay ends the line when it runs out.
        DialogueScene scene(TwoLines(), never);
        scene.screen->onShowSubtitle = [](Subtitle& s) { s.sequence = "Delay(0.5)"; };
        ASSERT_TRUE(scene.runtime->StartConversation("C"));
        // Checks at 0.45 and 0.55 seconds, on either side of the 0.5 second delay.
        scene.driver.Advance(0.45);
        EXPECT_EQ(Title(scene), "START");
        scene.driver.Advance(0.1);
        EXPECT_EQ(Title(scene), "CR line");
    }
    {
        // By default a line waits for a continue, whatever its sequence does.
        DialogueScene scene(TwoLines());
        ASSERT_TRUE(scene.runtime->StartConversation("C"));
        scene.driver.Advance(2);
        EXPECT_EQ(Title(scene), "START");
        EXPECT_TRUE(scene.runtime->IsWaitingForContinue());
    }
}

TEST(DialogueSequencer, AudioWaitLastsTheClipAndTheVoiceOverChainHoldsContinueTaps)
{
    DialogueScene scene(TwoLines());
    // 22050 samples at 44100 per second, in one channel, last 0.5 seconds, the length measured
    // below.
    engine::Resources::Current()->RegisterAudioClip("Audio/greeting",
                                                    engine::AudioClip::Create("greeting", 22050, 1, 44100));
    scene.screen->onShowSubtitle = [](Subtitle& s) {
        if (s.dialogueEntry->Title() == "START")
            s.sequence = "SetContinueMode(false); AudioWait(Audio/greeting)->Message(VoiceOverDone); "
                         "SetContinueMode(true)@Message(VoiceOverDone);";
    };
    ASSERT_TRUE(scene.runtime->StartConversation("C"));
    EXPECT_FALSE(scene.runtime->continueTapsAllowed());
    EXPECT_TRUE(scene.runtime->audioSource()->isPlaying());
    EXPECT_EQ(scene.runtime->audioSource()->clip()->name(), "greeting");

    auto driver = dialogue::testing::ConversationDriver(*scene.runtime, [&] { scene.driver.Step(); });
    double elapsed = 0;
    // Taps in every frame until the end message of the voice turns taps back on. The limit of 2
    // seconds ends the loop if that message does not come.
    while (!scene.runtime->continueTapsAllowed() && elapsed < 2) {
        driver.TapContinue(); // ignored while the voice plays
        EXPECT_EQ(Title(scene), "START");
        scene.driver.Step();
        elapsed += scene.driver.frameStep();
    }
    EXPECT_EQ(Title(scene), "START");
    EXPECT_GE(elapsed, 0.5 - 1e-6);
    // Time is counted in whole frames, so the end may be noticed late; two frames of slack are
    // allowed.
    EXPECT_LE(elapsed, 0.5 + 2 * scene.driver.frameStep() + 1e-6);
    EXPECT_FALSE(scene.runtime->audioSource()->isPlaying());
    driver.TapContinue();
    EXPECT_EQ(Title(scene), "CR line");

    // A clip that is not registered: a warning, and the command ends at once.
    scene.runtime->PlaySequence("AudioWait(missing)->Message(Gone); Continue()@Message(Gone)");
    // No step is needed: the failed command ends within the call, its message releases the
    // continue, and since "CR line" is the last line the conversation is over.
    EXPECT_FALSE(scene.runtime->IsConversationActive());
    EXPECT_TRUE(
        scene.driver.log().Contains(engine::LogType::Warning, "AudioWait(missing): no such audio clip"));
}

TEST(DialogueSequencer, TextInputAsksTheNamedObjectAndWritesTheVariable)
{
    DialogueScene scene(TwoLines());
    // The command finds its target by this object name, so the name must match the first argument
    // exactly.
    auto* field = engine::GameObject::Create("Text Field UI")->AddComponent<FakeTextInput>();
    scene.runtime->sequencer().variables()["textInput"] = "before";
    ASSERT_TRUE(scene.runtime->StartConversation("C"));
    int id = scene.runtime->PlaySequence(
        "TextInput(Text Field UI, Your name, textInput, 12, keep)->Message(Typed)");
    EXPECT_EQ(field->label, "Your name");
    EXPECT_EQ(field->text, "before");
    EXPECT_EQ(field->maxLength, 12);
    scene.driver.Advance(1);
    // The command has no duration of its own; it lasts until the accepted callback is called.
    EXPECT_TRUE(scene.runtime->sequencer().IsPlaying(id));
    ASSERT_TRUE(field->accepted);
    field->accepted("Bob");
    EXPECT_EQ(scene.runtime->sequencer().variables()["textInput"], "Bob");
    scene.driver.Step();
    EXPECT_FALSE(scene.runtime->sequencer().IsPlaying(id));

    // "clear" starts from an empty text; a line's input is cancelled when the line ends.
    scene.screen->onShowSubtitle = [](Subtitle& s) {
        s.sequence = "TextInput(Text Field UI, Again, textInput, 0, clear)";
    };
    // The hook was set after START appeared, so "CR line" is the first line to use it.
    scene.runtime->OnContinue();
    EXPECT_EQ(field->label, "Again");
    EXPECT_EQ(field->text, "");
    scene.runtime->OnContinue();
    // The count is 1 because the first request was already accepted; the one still open when "CR
    // line" ended is the one cancelled.
    EXPECT_EQ(field->cancels, 1);
}

TEST(DialogueSequencer, ALineSequenceStopsWithItsLineAndAPlayedOneRunsOn)
{
    DialogueScene scene(TwoLines());
    scene.screen->onShowSubtitle = [](Subtitle& s) { s.sequence = "Delay(5)"; };
    ASSERT_TRUE(scene.runtime->StartConversation("C"));
    // The two ids tell the line's own sequence from the one played beside it. Both last 5 seconds,
    // so after the continue the difference comes from ownership, not from time.
    int line = scene.runtime->subtitleSequenceId();
    int free = scene.runtime->PlaySequence("Delay(5)");
    EXPECT_TRUE(scene.runtime->sequencer().IsPlaying(line));
    scene.runtime->OnContinue();
    EXPECT_FALSE(scene.runtime->sequencer().IsPlaying(line));
    EXPECT_TRUE(scene.runtime->sequencer().IsPlaying(free));
    scene.driver.Advance(5.1);
    EXPECT_FALSE(scene.runtime->sequencer().IsPlaying(free));
}

TEST(DialogueSequencer, AnUnknownCommandIsWarnedAndSkipped)
{
    DialogueScene scene(TwoLines());
    ASSERT_TRUE(scene.runtime->StartConversation("C"));
    scene.runtime->PlaySequence("Camera(Closeup, speaker); Continue()@0.01");
    EXPECT_TRUE(scene.driver.log().Contains(engine::LogType::Warning,
                                            "unknown command Camera(Closeup, speaker) skipped"));
    // The continue behind the skipped command still runs, so one unknown command does not discard
    // the rest of the sequence.
    scene.driver.Steps(2);
    EXPECT_EQ(Title(scene), "CR line");
}
