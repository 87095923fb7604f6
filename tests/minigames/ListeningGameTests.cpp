// The listening game played from its tile: round screens, the audio popup and its clip, the
// frame-step clock and its holds, the answer popup, and the records.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioSource.h"
#include "minigames/frame/PauseProgressTimeBar.h"
#include "minigames/games/listening/ListeningGamePresenter.h"
#include "minigames/games/listening/PlaySoundPresenter.h"
#include "model/CoreGameModel.h"
#include "model/records/GameData.h"
#include "model/records/QnAListening.h"
#include "services/session/PersistentService.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// Stub clips are mono at this rate, so seconds times kHertz gives their length in samples: 1.0 s
// becomes 8000.
constexpr int kHertz = 8000;

// Builds one question. An empty `audio` leaves out both the clip and the avatar, which makes it a
// plain question that opens no round. Responses holds just the wrong answers; the right one comes
// from CorrectResponse, so the default gives three answers in play.
json Listen(const std::string& id, const std::string& audio, json wrong = {"Wrong one", "Wrong two"})
{
    json question = {{"ContentfulId", id},
                     {"Question", "What did they say in " + id + "?"},
                     {"ShortQuestion", "Said in " + id},
                     {"CorrectResponse", Response("Right " + id, 0, "because " + id)},
                     {"Responses", std::move(wrong)}};
    if (!audio.empty()) {
        question["ContextAudioUrl"] = "//media.test/space/" + audio + "/h/" + audio + ".wav";
        question["ContextAvatarUrl"] = "//media.test/space/avatar/h/avatar.png";
    }
    return question;
}

// Binds the shared quiz world to the listening game and swaps its clips for local ones, so that
// the tests decide how long a clip lasts or whether it loads at all.
class ListeningWorld : public QuizGameWorld {
public:
    explicit ListeningWorld(json questions) : QuizGameWorld("Listening", "Listening", questions) {}

    // Objective, then the clips bound to local paths (a stub clip of the given seconds, or a
    // missing file when the seconds are 0), then "Go".
    bool Play(const std::map<std::string, double>& clips)
    {
        // The game has to be open first, because the records changed below belong to the current
        // game data. The paths must be in place before "Go", which starts the play that loads
        // them.
        if (!OpenGame())
            return false;
        auto game = PersistentService::Instance()->GetCoreGameModel()->CurrentGameData();
        // Records may be null, and a question without audio gives no audio object; both are passed
        // over.
        for (auto& record : game->QuestionsAnswers)
            if (auto audio = record ? record->GetContextAudio() : nullptr) {
                audio->filePath = "/nonexistent/listening/" + record->ContentfulId + ".wav";
                // An id that is not in the map counts as 0 seconds: its path is still set, but no
                // stub stands behind it, so loading that clip fails.
                auto seconds = clips.count(record->ContentfulId) ? clips.at(record->ContentfulId) : 0;
                if (seconds > 0)
                    engine::AudioClipRequest::RegisterStub(
                        audio->filePath,
                        engine::AudioClip::Create(record->ContentfulId, static_cast<int>(seconds * kHertz), 1,
                                                  kHertz));
            }
        return Tap("Go") && Showing(MinigameTags::GameScreenTag);
    }
    ListeningGamePresenter* Game() const { return engine::FindObjectOfType<ListeningGamePresenter>(true); }
    PlaySoundPresenter* Sound() const { return engine::FindObjectOfType<PlaySoundPresenter>(true); }
    // Looks for the button on the labelled object or above it. A label that is not found, or that
    // sits outside a button, also reads as false.
    bool Enabled(const std::string& label)
    {
        auto* go = ui().FindByLabel(label);
        auto* button = go ? go->GetComponentInParent<engine::Button>() : nullptr;
        return button && button->IsInteractable();
    }
    bool PopupShowing(const char* name) { return Active(std::string("Canvas/GamePlay/") + name); }
    bool Answer(bool right) { return AnswerWith(Game(), right); }
    int Position() const { return Sound()->_audioSource->timeSamples(); }
};

} // namespace

// l1 and l3 have audio and so open rounds 1 and 2, while l2 and l4 play on in the round already
// open. The one wrong answer, on l2, brings up the answer popup and makes the result 3 of 4.
TEST(ListeningGame, PlaysTwoRoundsWithTheirClipsHoldsTheClockAndRecordsEveryAnswer)
{
    ListeningWorld world{
        json::array({Listen("l1", "a1"), Listen("l2", ""), Listen("l3", "a3"), Listen("l4", "")})};
    ASSERT_TRUE(world.Play({{"l1", 1.0}, {"l3", 1.0}}));
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(world.Showing(MinigameTags::RoundInformTag)) << "round 1 before its audio popup";
    EXPECT_EQ(world.TextAt("Canvas/GameRound/RoundNumber"), "1");
    EXPECT_FALSE(world.PopupShowing("PlaySoundPopup"));
    world.driver->Advance(1.6);
    ASSERT_FALSE(world.Showing(MinigameTags::RoundInformTag));
    ASSERT_TRUE(world.PopupShowing("PlaySoundPopup"));
    // A further 0.1 s lets the clip start. While it plays, both buttons are locked and the clock
    // is held.
    world.driver->Advance(0.1);
    EXPECT_TRUE(world.Sound()->IsWatching());
    EXPECT_FALSE(world.Enabled("Replay"));
    EXPECT_FALSE(world.Enabled("Continue"));
    EXPECT_FALSE(game->IsClockRunning());
    world.driver->Advance(1.0);
    ASSERT_TRUE(world.Enabled("Continue")) << "the clip has played to its end";
    ASSERT_TRUE(world.Tap("Replay"));
    world.driver->Advance(0.1);
    EXPECT_FALSE(world.Enabled("Continue")) << "Replay plays the clip again";
    // The first play started by itself with the popup, and Replay adds the second.
    EXPECT_EQ(world.Sound()->_audioSource->playCount(), 2);
    world.driver->Advance(1.0);
    // Read before the Continue tap, because Tap() also runs a frame in which the released clock
    // could already count. About 3.8 s have gone by since "Go" (1.6 + 0.1 + 1.0 + 0.1 + 1.0), yet
    // the full 90 must still be there.
    const float before = world.Game()->Duration();
    ASSERT_TRUE(world.Tap("Continue"));
    EXPECT_FALSE(world.PopupShowing("PlaySoundPopup"));
    EXPECT_TRUE(game->IsClockRunning());
    EXPECT_FLOAT_EQ(before, 90) << "the clock did not count while held";

    ASSERT_TRUE(world.Answer(true));
    world.driver->Advance(0.65);
    ASSERT_EQ(game->QuestionIndex(), 1);
    EXPECT_FALSE(world.Showing(MinigameTags::RoundInformTag))
        << "no round screen before a question without audio";
    ASSERT_TRUE(world.Answer(false));
    // A wrong answer does not bring its popup up at once: it is still absent after 0.55 s and
    // there after 0.65 s, so the two checks bracket the delay.
    world.driver->Advance(0.55);
    EXPECT_FALSE(world.PopupShowing("QuestionFeedbackPopup"));
    world.driver->Advance(0.1);
    ASSERT_TRUE(world.PopupShowing("QuestionFeedbackPopup"));
    EXPECT_FALSE(game->IsClockRunning());
    // The bar shows a held clock by its pause colour. Next takes that colour off again, even
    // though the screen of round 2 is up by then.
    auto* bar = game->_pauseProgressTimeBar.Get();
    EXPECT_EQ(bar->_progessBarImgage->color(), bar->_pauseColor);
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/QuestionFeedbackPopup/CorrectAnswer"), "Right l2");
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/QuestionFeedbackPopup/Feedback"), "because l2");
    ASSERT_TRUE(world.Tap("Next"));
    EXPECT_TRUE(world.Showing(MinigameTags::RoundInformTag));
    EXPECT_EQ(world.TextAt("Canvas/GameRound/RoundNumber"), "2");
    EXPECT_NE(bar->_progessBarImgage->color(), bar->_pauseColor);
    world.driver->Advance(1.6);
    ASSERT_TRUE(world.PopupShowing("PlaySoundPopup"));

    // A pause while the clip plays holds it where it is; the resume goes on from there.
    world.driver->Advance(0.3);
    ASSERT_TRUE(world.Tap("Exit"));
    // Taken after the Exit tap and its frame, so it is the position at which the clip was stopped.
    // The 0.5 s that follow must not move it.
    const int held = world.Position();
    EXPECT_GT(held, 0);
    world.driver->Advance(0.5);
    EXPECT_EQ(world.Position(), held);
    ASSERT_TRUE(world.Tap("Resume"));
    world.driver->Advance(0.2);
    EXPECT_GT(world.Position(), held);
    EXPECT_FALSE(game->IsClockRunning()) << "the resume keeps the popup's hold";
    // About half of the 1.0 s clip is left after 0.3 s before the pause and 0.2 s after it, so one
    // more second passes its end and unlocks Continue.
    world.driver->Advance(1.0);
    ASSERT_TRUE(world.Tap("Continue"));
    ASSERT_TRUE(world.Answer(true));
    world.driver->Advance(0.65);
    ASSERT_EQ(game->QuestionIndex(), 3);
    ASSERT_TRUE(world.Answer(true));
    world.driver->Advance(0.65);
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag)) << "the game ends at once after the last step";

    ASSERT_TRUE(world.Posted(4));
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 4u);
    std::vector<std::string> ids;
    int raw = 0;
    for (auto& score : scores) {
        // The percentage belongs to the whole game and is repeated on every record: 3 right of 4
        // is 75. RawScore is per question, which is why the sum below is 3.
        EXPECT_EQ(score["CompletedAsPercent"], 75);
        ids.push_back(score["GameContentfulId"]);
        raw += score["RawScore"].get<int>();
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"l1", "l2", "l3", "l4"}));
    EXPECT_EQ(raw, 3);
}

// n2 names a clip that cannot be loaded, and the game then runs out of time on n3. Two of the four
// questions are answered, one of them right.
TEST(ListeningGame, AFailingClipLeavesThePopupPassableAndTimeUpRecordsOnlyTheAnswers)
{
    ListeningWorld world{json::array({Listen("n1", ""), Listen("n2", "missing", {"A", "B", "C", "D"}),
                                      Listen("n3", ""), Listen("n4", "")})};
    ASSERT_TRUE(world.Play({}));
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsClockRunning()) << "a first question without audio or context runs the clock";
    EXPECT_FALSE(world.Showing(MinigameTags::RoundInformTag));
    ASSERT_TRUE(world.Answer(true));
    world.driver->Advance(0.65);
    ASSERT_TRUE(world.Showing(MinigameTags::RoundInformTag));
    world.driver->Advance(1.6);
    ASSERT_TRUE(world.PopupShowing("PlaySoundPopup"));
    world.driver->Advance(0.1);
    // The failed load is logged and unlocks Continue, so the player is not stuck behind a clip
    // that can't reach its end.
    EXPECT_TRUE(world.driver->log().Contains(
        engine::LogType::Error, "Can not load audio from path: file:///nonexistent/listening/n2.wav"));
    ASSERT_TRUE(world.Enabled("Continue"));
    ASSERT_TRUE(world.Tap("Continue"));
    EXPECT_TRUE(game->IsClockRunning());
    // n2 comes with four wrong answers; the right one and two of the wrong ones are kept.
    EXPECT_EQ(game->CurrentAnswers().size(), 3u) << "the extra wrong answers were dropped";
    ASSERT_TRUE(world.Answer(false));
    world.driver->Advance(0.65);
    ASSERT_TRUE(world.Tap("Next"));
    ASSERT_EQ(game->QuestionIndex(), 2);
    EXPECT_TRUE(game->IsClockRunning()) << "Next onto a plain question releases the hold";
    // 95 s is more than the 90 s the clock starts from, so the time runs out with n3 unanswered.
    world.driver->Advance(95, 0.1);
    ASSERT_TRUE(world.Showing(MinigameTags::TimeOverPopupTag));
    ASSERT_TRUE(world.Tap("See results"));
    ASSERT_TRUE(world.Showing(MinigameTags::GameFeedbackTag));
    ASSERT_TRUE(world.Posted(2));
    // Posted() is content as soon as two records are there. Running on a little gives a third one
    // the chance to arrive, so the size check below really shows that n3 and n4 were not recorded.
    world.Settle(10);
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 2u);
    // The unanswered questions still count in the total: 1 right of 4 gives 25, not the 50 that
    // two answered questions would give.
    EXPECT_EQ(scores[0]["CompletedAsPercent"], 25);
}
