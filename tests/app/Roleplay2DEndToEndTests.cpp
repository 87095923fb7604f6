// The 2D role-play game played through the console as a trainee would: from its tile in the
// foundation trainee's "Foundations One" (reached through the programme list; its frame texts
// are Chinese) through two rounds and their feedback to the result screen and back to Main.
#include "FoundationTraineeScript.h"

#include <string>

namespace {

// The fixture adds nothing of its own: Play, run and Shows come from its base. The test hands Play
// a script, reads what the app printed through run and Shows, and gets the posted score records
// back from Play. One playthrough is therefore checked from two sides, what the trainee saw and
// what the backend kept.
class Roleplay2DScript : public FoundationTraineeScript {};

// From the first start to the third episode's 2D role-play tile, tapped.
const char* kToTheGame = "wait-until essential 60\n"
                         "wait 2\n"
                         "tap \"培训\"\n"
                         "wait-until text \"Foundations One\" 20\n"
                         "wait 1\n"
                         "tap \"Foundations One\"\n"
                         "wait-until all 60\n"
                         "wait-until text \"集 1\" 20\n"
                         "swipe left\n"
                         "wait-until text \"集 2\" 10\n"
                         "swipe left\n"
                         "wait-until text \"集 3\" 10\n"
                         "wait 0.5\n"
                         "tap \"集 3\"\n"
                         "wait-until text \"Front desk role-play\" 10\n"
                         "wait 0.5\n"
                         "tap \"Front desk role-play\"\n";

} // namespace

// The picks are right and wrong in round 1, then right and right in round 2: 3 of 4, hence the 75%
// expected both on the screen and in the records.
TEST_F(Roleplay2DScript, TheGamePlaysTwoRoundsFromItsTileToItsResultAndPostsOneRecordPerStep)
{
    // The label "开始" is tapped once before round 1's screen and once more in both rounds, so the
    // round taps first wait for the round's own opening text. Waiting for the label alone could
    // match the screen before it.
    std::string script = std::string(kToTheGame) +
                         "wait-until scene Game2DRolePlay 10\n"
                         "wait-until text \"开始\" 5\n"
                         "wait 1\n"
                         "tap \"开始\"\n"
                         // Round 1's screen, then step 1 under its context.
                         "wait-until text \"A guest arrives at the front desk.\" 5\n"
                         "wait 0.3\n"
                         "screen\n"
                         "tap \"开始\"\n"
                         "wait 0.3\n"
                         "screen\n"
                         "tap \"Good morning, how can I help?\"\n"
                         "wait-until text \"The guest asks for a late check-out.\" 5\n"
                         "wait 0.3\n"
                         "screen\n"
                         "tap \"That is not possible.\"\n"
                         "wait-until text \"轮次 1 反馈\" 5\n"
                         "wait 0.3\n"
                         "screen\n"
                         "tap \"下一轮\"\n"
                         "wait-until text \"The desk phone starts to ring.\" 5\n"
                         "tap \"开始\"\n"
                         "wait 0.3\n"
                         "tap \"Excuse me, I will be right with you.\"\n"
                         "wait-until text \"The guest thanks you.\" 5\n"
                         "wait 0.3\n"
                         "tap \"You are welcome, enjoy your stay!\"\n"
                         "wait-until text \"轮次 2 反馈\" 5\n"
                         "wait 0.3\n"
                         "tap \"下一轮\"\n"
                         "wait-until text \"继续\" 10\n"
                         "wait 0.3\n"
                         "screen\n"
                         "tap \"继续\"\n"
                         "wait-until scene Main 10\n"
                         "quit\n";
    auto scores = Play("roleplay2d.txt", script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Shows("\"question1.png\"")) << "the step's banner\n" << run.output;
    EXPECT_TRUE(Shows("\"response2.png\"")) << "the answered step's banner\n" << run.output;
    // The space before the closing quote belongs to the expected text; trimming it here would make
    // the search miss.
    EXPECT_TRUE(Shows("Let me see what I can do. \"")) << "the wrong line's right answer\n" << run.output;
    EXPECT_TRUE(Shows("\"75%\"")) << run.output;
    // The result screen: one row per round, 1 right and 1 wrong, then 2 right and none wrong.
    const auto result = run.output.rfind("GameFeedback\n");
    ASSERT_NE(result, std::string::npos) << run.output;
    // Cutting at the last "GameFeedback" keeps text printed by earlier screens from satisfying the
    // row check.
    const std::string rows = run.output.substr(result);
    // The match depends on line breaks and the eight-space indent, because it ties each label to
    // the value printed under it: round 1, then 1 correct. Searching for the values separately
    // would prove little, as "1" can stand in many places.
    EXPECT_NE(rows.find("RoundResult\n        \"轮次\"\n        \"1\"\n        \"正确\"\n        \"1\"\n"),
              std::string::npos)
        << rows;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    // The count is asserted, not just expected, because scores[1], front() and back() below need
    // these records to exist.
    ASSERT_EQ(scores.size(), 4u) << run.output;
    int raw = 0;
    for (const auto& score : scores) {
        EXPECT_EQ(score["GameID"], 2012);
        // The percentage is the whole game's, so even the wrong step's record carries 75.
        EXPECT_EQ(score["CompletedAsPercent"], 75);
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        raw += score["RawScore"].get<int>();
    }
    // 1 + 0 + 1 + 1, out of four steps worth 1 each.
    EXPECT_EQ(raw, 3);
    EXPECT_EQ(scores[1]["RawScore"], 0);
    EXPECT_EQ(scores.front()["GameContentfulId"], "f-2d-q1");
    EXPECT_EQ(scores.back()["GameContentfulId"], "f-2d-q4");
}
