// The four-tile game played from its tile: the card's titles, looks and turn, the wrong-answer
// lines and the records.
#include "engine/animation/Animator.h"
#include "minigames/content/QnAMultipleChoiceBModel.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/games/fourtile/MultipleChoiceBPresenter.h"
#include "minigames/games/fourtile/MultipleChoiceBScene.h"
#include "minigames/games/fourtile/MultipleChoiceFlip.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// `correct` is a Response, whose third argument is the explanation shown after a wrong answer;
// `wrong` is a list of plain strings.
json CardQuestion(const std::string& id, const std::string& question, json correct, json wrong)
{
    return {{"ContentfulId", id},
            {"Question", question},
            {"CorrectResponse", std::move(correct)},
            {"Responses", std::move(wrong)}};
}

class CardWorld : public QuizGameWorld {
public:
    explicit CardWorld(json questions) : QuizGameWorld("MultipleChoiceB", "MultipleChoiceB", questions) {}

    MultipleChoiceBPresenter* Game() const
    {
        return engine::FindObjectOfType<MultipleChoiceBPresenter>(true);
    }
    MultipleChoiceFlip* Card() const { return engine::FindObjectOfType<MultipleChoiceFlip>(true); }
    // Compares texts and not positions, so it does not matter which tile holds which option. It
    // reads the question now current, so call it only after the card has moved on. If no option
    // differs from the correct one, that one is returned even for a wrong pick.
    std::string Pick(bool right) const
    {
        auto question = Game()->CurrentQuestion();
        const std::string correct = question->correctResponse->answer->Value();
        if (!right)
            for (auto& option : question->responses)
                if (option->Value() != correct)
                    return option->Value();
        return correct;
    }
};

// The three cards cover the possible fits to four tiles: c1 has exactly four options, c2 three,
// and c3 five, so one is dropped. c2 also has an empty explanation.
json ThreeCards()
{
    return json::array(
        {CardQuestion("c1", "First?", Response("One", 0, "it comes first"), {"Two", "Three", "Four"}),
         CardQuestion("c2", "Colour of the sky?", Response("Blue", 0, ""), {"Green", "Red"}),
         CardQuestion("c3", "Last?", Response("End", 0, "it closes"),
                      {"Start", "Middle", "Again", "Never"})});
}

} // namespace

TEST(FourTileGame, TurnsTheCardBetweenQuestionsAndRecordsThePercentage)
{
    CardWorld world{ThreeCards()};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    auto* card = world.Card();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(card, nullptr);
    auto* animator = card->CardAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Card/Title"), "QUESTION 1");
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Card/Question"), "First?");
    EXPECT_TRUE(world.ui().FindByLabel("One"));

    world.driver->Advance(0.25);
    ASSERT_TRUE(world.Tap(world.Pick(true)));
    // 0.55 s after the tap is still too early; the next 0.1 s brings it to 0.65 s, past the turn
    // at 0.6 s. Widening either step would loosen the check.
    world.driver->Advance(0.55);
    EXPECT_FALSE(animator->GetBool("IsDown"));
    world.driver->Advance(0.1);
    EXPECT_TRUE(animator->GetBool("IsDown")) << "the card turns 0.6 s after the answer";
    EXPECT_FALSE(card->IsBackShown());
    // The small extra puts the check just after the downward turn has ended, when the back shows
    // but the question must not have changed yet.
    world.driver->Advance(MultipleChoiceBScene::kFlipDownSeconds + 0.02);
    EXPECT_TRUE(card->IsBackShown()) << "face down shows the back";
    EXPECT_FALSE(animator->GetBool("IsDown")) << "and turns it up again";
    EXPECT_EQ(game->QuestionIndex(), 0);
    world.driver->Advance(0.5);
    EXPECT_FALSE(card->IsBackShown());
    EXPECT_EQ(game->QuestionIndex(), 1) << "the next question follows 0.7 s after the turn began";
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Card/Title"), "QUESTION 2");
    EXPECT_FALSE(world.Active("Canvas/GamePlay/Card/Answer4")) << "three options hide the bottom-right tile";
    for (auto& button : game->_answerTiles._buttons) {
        auto* look = button->GetComponent<InfomationResponse>();
        // Each tile is compared with its own selected colour, so the check holds whatever colours
        // the scene gives them. A look left from the last answer would fail here.
        EXPECT_EQ(look->_backgroundColor.Target->color(), look->_backgroundColor.SelectedColor)
            << "a new question shows the select look";
    }

    world.driver->Advance(0.25);
    ASSERT_TRUE(world.Tap(world.Pick(false)));
    // The turn starts at 0.6 s and the next question follows 0.7 s later, so 1.3 s after the tap;
    // 1.4 s is just enough.
    world.driver->Advance(1.4);
    ASSERT_EQ(game->QuestionIndex(), 2);
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Card/Title"), "QUESTION 3");
    EXPECT_TRUE(world.ui().FindByLabel("End")) << "the correct answer stays among the trimmed options";
    world.driver->Advance(0.25);
    ASSERT_TRUE(world.Tap(world.Pick(false)));
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 5));

    std::vector<std::string> wrongLines;
    for (auto* item : engine::FindObjectsOfType<FeedbackItem>())
        if (item->_correctAnswer)
            wrongLines.push_back(item->_correctAnswer->text());
    ASSERT_EQ(wrongLines.size(), 2u);
    bool closes = false;
    bool empty = false;
    // The rows are not taken in a fixed order: each flag is set if one of the two lines fits.
    for (auto& line : wrongLines) {
        closes = closes || line.find(" This answer is it closes") != std::string::npos;
        // "This answer is " has 15 characters with its last space. When the place where it starts
        // plus 15 equals the length, nothing follows it, as expected for c2.
        empty = empty || (line.find("This answer is") != std::string::npos &&
                          line.find("This answer is ") + 15 == line.size());
    }
    EXPECT_TRUE(closes) << wrongLines[0] << " | " << wrongLines[1];
    EXPECT_TRUE(empty) << "an empty explanation leaves its place empty";

    ASSERT_TRUE(world.Posted(3));
    // One of three answers was right, 33.3 percent, and each record carries the whole number 33.
    for (auto& score : world.Scores())
        EXPECT_EQ(score["CompletedAsPercent"], 33);
}
