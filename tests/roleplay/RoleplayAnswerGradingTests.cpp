/*
 * Runs the grader on a small dialogue project built in memory and checks what it reports. The
 * fixture writes the project as XML, converts it to a database, loads skills into the grader and
 * hooks its callbacks, so score records, feedback lines and avatar highlights collect in vectors
 * in the order they arrive. A test sets a menu's answers, records picks from them and compares the
 * vectors with the running score summary. Conversations nobody visited are scored by a separate
 * closing call, which relies on visited marks set before it.
 */
#include "engine/testing/TestDriver.h"
#include "model/Percentage.h"
#include "model/records/GameData.h"
#include "model/records/SkillData.h"
#include "platform/dialogue/Database.h"
#include "platform/dialogue/DialogueEntry.h"
#include "platform/dialogue/Importer.h"
#include "platform/dialogue/Response.h"
#include "roleplay/RolePlayFields.h"
#include "roleplay/RoleplayAnswerGrading.h"
#include "roleplay/RoleplayScoreSummaryModel.h"
#include "tests/platform/dialogue/ProjectXml.h"

#include <gtest/gtest.h>

using roleplay::ResponseIndex;
using roleplay::RoleplayAnswerGrading;

namespace {

// The feedback is made from the title, so a test can tell which entry a reasoning phrase came
// from: "UC 1B" gives "Why UC 1B".
ProjectXml::Entry Answer(int id, const std::string& title, const std::string& grade, const std::string& text)
{
    return ProjectXml::E(id, title, 1)
        .Say(text)
        .With(roleplay::fields::kResponseScore, grade)
        .With(roleplay::fields::kInteractionFeedback, "Why " + title);
}

// Two conversations: three graded answers in the first, a green zone in the second, and a third
// conversation that nobody reaches.
struct GradingFixture {
    // Declared first, so it is built before the other members and destroyed after them.
    engine::testing::TestDriver driver;
    dialogue::Database database;
    // Its callbacks capture the fixture's address, so the fixture must not be copied or moved once
    // built.
    RoleplayAnswerGrading grading;
    struct Recorded {
        std::string contentId;
        int raw;
        int max;
        std::optional<std::string> skill;
    };
    std::vector<Recorded> records;
    std::vector<std::shared_ptr<FeedbackModel>> lines;
    std::vector<ResponseIndex> highlights;

    // The number of skills decides how many records a graded pick gives; with 0 the picks are
    // graded but leave no records.
    explicit GradingFixture(int skills = 2)
    {
        ProjectXml xml;
        xml.Actor(1, "Player", true).Actor(2, "Vendrae");
        xml.Conversation(1, "Interaction 1",
                         {ProjectXml::E(0, "START", 1).Root(), Answer(1, "UC 1A", "A", "Best"),
                          Answer(2, "UC 1B", "b", "Fair"), Answer(3, "UC 1C", "C", "Poor"),
                          Answer(4, "UC 1E", "", "Ungraded"), Answer(5, "UC 1X", "Q", "Odd")});
        xml.Conversation(2, "Interaction 2",
                         {ProjectXml::E(0, "START", 1).Root(), Answer(1, "GZC 2A", "A", "Green best"),
                          Answer(2, "GZC 2C", "C", "Green poor")});
        xml.Conversation(3, "Interaction 3", {ProjectXml::E(0, "START", 1).Root()});
        auto project = dialogue::Importer::ReadText(xml.Text());
        database = dialogue::Importer::Convert(*project);

        // This object dies with the constructor, so the grader has to take the skills out of it
        // during GetRoleplaySkills.
        GameData game;
        for (int i = 0; i < skills; ++i) {
            auto skill = std::make_shared<SkillData>();
            skill->ContentfulId = "skill-" + std::to_string(i + 1);
            game.Skills.push_back(skill);
        }
        grading.GetRoleplaySkills(&game);
        grading.recordScore = [this](const std::string& id, int raw, int max,
                                     const std::optional<std::string>& s) {
            records.push_back({id, raw, max, s});
        };
        // Another key than 0 fails the running test, but the line is still kept.
        grading.pushFeedback = [this](int key, std::shared_ptr<FeedbackModel> line) {
            EXPECT_EQ(key, 0);
            lines.push_back(std::move(line));
        };
        grading.highlightAvatar = [this](ResponseIndex index) { highlights.push_back(index); };
    }

    // The check is not fatal: an unknown id fails the test and still returns a response with a
    // null entry. The entry belongs to the database, so the response must not outlive the fixture.
    dialogue::Response R(int conversation, int entry)
    {
        dialogue::Response response;
        response.destinationEntry = database.GetDialogueEntry(conversation, entry);
        EXPECT_NE(response.destinationEntry, nullptr);
        return response;
    }

    // A menu of the first conversation, shown in a shuffled order.
    void ShowFirstMenu() { grading.SetCorrectAnswer({R(1, 3), R(1, 2), R(1, 1)}); }
};

TEST(RoleplayScoreSummaryModel, PercentRoundsHalfToEvenAndNeverDividesByZero)
{
    struct Case {
        int score, max, rounded;
    };
    // 5/8 is 62.5 and goes down to the even 62; 3/8 is 37.5 and goes up to the even 38.
    for (Case c : {Case{5, 8, 62}, Case{3, 8, 38}, Case{4, 4, 100}, Case{0, 0, 0}}) {
        RoleplayScoreSummaryModel summary{0, 0};
        summary.AddScore(c.score, c.max);
        EXPECT_EQ(Percentage::RoundHalfToEven(summary.CompletePercent()), c.rounded)
            << c.score << "/" << c.max;
    }
    // From 1 of 2, skill 7 adds 2 of 2 and 1 of 2, which makes 4 of 6. The skill's own sum is 3,
    // because the starting point belongs to no skill.
    RoleplayScoreSummaryModel summary{1, 2};
    summary.AddScore(7, 2, 2);
    summary.AddScore(7, 1, 2);
    EXPECT_EQ(summary.Score(), 4);
    EXPECT_EQ(summary.MaxPossibleScore(), 6);
    EXPECT_EQ(summary.SimScoreSkillSummary().at(7), 3);
}

TEST(RoleplayAnswerGrading, PicksABCGiveHalfMarksLinesAndARecordPerSkill)
{
    GradingFixture f;
    // With all three conversations marked, the closing call finds nothing left to score and the
    // totals come from the picks alone.
    f.grading.MarkVisited(1);
    f.grading.MarkVisited(2);
    f.grading.MarkVisited(3);
    // The menu lists C, B, A, so the best answer has to be found by its grade and not by its
    // place.
    for (int entry : {1, 2, 3}) {
        f.ShowFirstMenu();
        f.grading.OnRecordUserChoice(f.R(1, entry), false);
    }
    f.grading.OnRecordRemainUserChoice(false, f.database);

    // A, B and C give 2, 1 and 0 points out of 2 each: 3 of 6.
    EXPECT_EQ(f.grading.ScoreSummary().Score(), 3);
    EXPECT_EQ(f.grading.ScoreSummary().MaxPossibleScore(), 6);
    EXPECT_EQ(Percentage::RoundHalfToEven(f.grading.ScoreSummary().CompletePercent()), 50);
    ASSERT_EQ(f.lines.size(), 3u);
    const SimFeedbackType kinds[] = {SimFeedbackType::Good, SimFeedbackType::Average, SimFeedbackType::Bad};
    // Picking the best answer leaves the correction empty; the other two picks carry the A
    // answer's text.
    const char* correct[] = {"", "Best", "Best"};
    const char* chosen[] = {"Best", "Fair", "Poor"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.lines[i]->simFeedbackType, kinds[i]);
        EXPECT_EQ(f.lines[i]->gameContent->Value(), " " + std::to_string(i + 1));
        EXPECT_EQ(f.lines[i]->userSelection->Value(), chosen[i]);
        EXPECT_EQ(f.lines[i]->correctAnswer->Value(), correct[i]);
    }
    EXPECT_EQ(f.lines[1]->reasoningPhrase->Value(), "Why UC 1B");
    EXPECT_EQ(f.highlights, (std::vector<ResponseIndex>{ResponseIndex::AnswerA, ResponseIndex::AnswerB,
                                                        ResponseIndex::AnswerC}));

    // Three picks times two skills. Each skill gets the pick's full points, not a share of them.
    ASSERT_EQ(f.records.size(), 6u);
    const char* ids[] = {"UC 1A", "UC 1A", "UC 1B", "UC 1B", "UC 1C", "UC 1C"};
    const int raws[] = {2, 2, 1, 1, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f.records[i].contentId, ids[i]);
        EXPECT_EQ(f.records[i].raw, raws[i]);
        EXPECT_EQ(f.records[i].max, 2);
        EXPECT_EQ(f.records[i].skill, i % 2 ? "skill-2" : "skill-1");
    }
}

TEST(RoleplayAnswerGrading, GreenZoneCChangesOnlyTheCount)
{
    GradingFixture f;
    f.grading.SetCorrectAnswer({f.R(2, 2), f.R(2, 1)});
    f.grading.OnRecordUserChoice(f.R(2, 2), true);
    EXPECT_EQ(f.grading.ScoreSummary().MaxPossibleScore(), 0);
    EXPECT_TRUE(f.lines.empty());
    EXPECT_TRUE(f.records.empty());
    EXPECT_EQ(f.grading.ChoiceType(), ResponseIndex::AnswerC);

    f.grading.OnRecordUserChoice(f.R(2, 1), true);
    ASSERT_EQ(f.lines.size(), 1u);
    // The C pick gave no line but was counted, so this line is number 2.
    EXPECT_EQ(f.lines[0]->gameContent->Value(), " 2");
    EXPECT_EQ(f.grading.ScoreSummary().Score(), 2);
    EXPECT_EQ(f.grading.ScoreSummary().MaxPossibleScore(), 2);
}

TEST(RoleplayAnswerGrading, UnvisitedConversationsScoreByTheDeathFlag)
{
    struct Case {
        bool dead;
        int score;
        const char* id;
    };
    // Conversations 2 and 3 are unvisited and worth 2 points each, so the maximum is 4 either way.
    // Conversation 3 counts although it holds no answers.
    for (Case c : {Case{false, 4, "UC 2A"}, Case{true, 0, "UC 2C"}}) {
        GradingFixture f{1};
        f.grading.MarkVisited(1);
        f.grading.OnRecordRemainUserChoice(c.dead, f.database);
        EXPECT_EQ(f.grading.ScoreSummary().Score(), c.score);
        EXPECT_EQ(f.grading.ScoreSummary().MaxPossibleScore(), 4);
        ASSERT_EQ(f.records.size(), 2u);
        // No entry is titled "UC 2A"; conversation 2 holds GZC titles. The id is formed from the
        // conversation's number and the grade that the flag selects.
        EXPECT_EQ(f.records[0].contentId, c.id);
        // Index 3 is the conversation digit, so "UC 2A" becomes "UC 3A".
        EXPECT_EQ(f.records[1].contentId, std::string{c.id}.replace(3, 1, "3"));
        EXPECT_TRUE(f.grading.ConversationsVisited().empty());
    }
}

TEST(RoleplayAnswerGrading, EmptyGradeIsUngradedAndOtherGradesCostTwoPoints)
{
    GradingFixture f;
    f.ShowFirstMenu();
    f.grading.OnRecordUserChoice(f.R(1, 4), false);
    EXPECT_EQ(f.grading.ScoreSummary().MaxPossibleScore(), 0);
    EXPECT_EQ(f.grading.InteractionCount(), 0);
    EXPECT_TRUE(f.records.empty());
    EXPECT_TRUE(f.driver.log().Contains(engine::LogType::Warning, "has no grade"));
    EXPECT_FALSE(f.driver.log().Contains(engine::LogType::Error, RoleplayAnswerGrading::kInvalidGrade));

    // The ungraded pick added nothing, so the maximum of 2 and both records, one per skill, come
    // from this pick.
    f.grading.OnRecordUserChoice(f.R(1, 5), false);
    EXPECT_TRUE(f.driver.log().Contains(engine::LogType::Error, RoleplayAnswerGrading::kInvalidGrade));
    EXPECT_EQ(f.grading.ScoreSummary().Score(), 0);
    EXPECT_EQ(f.grading.ScoreSummary().MaxPossibleScore(), 2);
    EXPECT_TRUE(f.lines.empty());
    EXPECT_TRUE(f.highlights.empty());
    ASSERT_EQ(f.records.size(), 2u);
    EXPECT_EQ(f.records[0].contentId, "UC 1X");
    EXPECT_EQ(f.records[0].raw, 0);
}

TEST(RoleplayAnswerGrading, WithoutSkillsPicksAreGradedButNotRecorded)
{
    GradingFixture f{0};
    f.ShowFirstMenu();
    f.grading.OnRecordUserChoice(f.R(1, 1), false);
    EXPECT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.grading.ScoreSummary().Score(), 2);
    EXPECT_TRUE(f.records.empty());

    // Null game data is accepted and gives an empty skill list.
    f.grading.GetRoleplaySkills(nullptr);
    EXPECT_TRUE(f.grading.Skills().empty());
}

} // namespace
