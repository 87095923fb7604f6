// The matching game played from its tile: linking by taps and by drags, the judgement a quarter
// second later, rounds in order, content the board cannot hold, and a second play.
#include "engine/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILineRenderer.h"
#include "minigames/content/QnAMatchingModel.h"
#include "minigames/content/RoundModel.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/games/matching/BenefitMatch.h"
#include "minigames/games/matching/FeatureMatch.h"
#include "minigames/games/matching/MatchingModel.h"
#include "minigames/games/matching/MatchingPresenter.h"
#include "model/records/FeedbackModel.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// Pairs of benefit, feature and explanation.
json Round(const std::string& id, const std::vector<std::array<std::string, 3>>& pairs)
{
    json entries = json::array();
    int n = 0;
    // Braced entries are evaluated left to right, so ++n in the id runs before n is read for
    // QuestionNumber and Response: the second pair of "r1" becomes "r1-2" with number 2 in both
    // places.
    for (const auto& [benefit, feature, why] : pairs)
        entries.push_back({{"ContentfulId", id + "-" + std::to_string(++n)},
                           {"Question", benefit},
                           {"QuestionNumber", std::to_string(n)},
                           {"Response", Response(feature, n, why)}});
    return {{"roundId", id}, {"questionsAnswers", entries}};
}

// The texts differ from one another because cards are looked up by text. The third pair of r1 has
// no explanation, which lets the test see an answer line without a "because" part.
json TwoRoundsOfFour()
{
    return json::array({Round("r1", {{"Works all day", "Long battery", "It Lasts A Day"},
                                     {"Easy to carry", "Light body", "Light travels"},
                                     {"Ready at once", "Quick start", ""},
                                     {"Safe for kids", "Child lock", "Locked"}}),
                        Round("r2", {{"Fits any desk", "Small stand", "Little room"},
                                     {"Readable outside", "Bright screen", "Beats glare"},
                                     {"No cables", "Wireless charging", "No cable"},
                                     {"Lasts for years", "Metal case", "Survives knocks"}})});
}

class MatchingWorld : public QuizGameWorld {
public:
    // The question list is empty but not null, so the pairs to play can come only from the rounds.
    explicit MatchingWorld(json rounds)
        : QuizGameWorld("Matching", "Matching", json::array(), std::move(rounds))
    {}

    MatchingPresenter* Game() const { return engine::FindObjectOfType<MatchingPresenter>(true); }
    // Judged cards are passed over, so null means that the text was not dealt or that its card is
    // already gone. The same lookup therefore serves as the check that a card has left the board.
    template <class Card> Card* CardReading(const std::string& text) const
    {
        for (auto* card : engine::FindObjectsOfType<Card>())
            if (!card->WasDone && card->Text() == text)
                return card;
        return nullptr;
    }
    BenefitMatch* Benefit(const std::string& text) const { return CardReading<BenefitMatch>(text); }
    FeatureMatch* Feature(const std::string& text) const { return CardReading<FeatureMatch>(text); }
    // The feature that belongs to the benefit, or another one on the board.
    FeatureMatch* FeatureFor(const std::string& benefit, bool right) const
    {
        // The pair is not checked for null, so the benefit must belong to the round in play.
        auto pair =
            std::static_pointer_cast<QnAMatchingModel>(Game()->CurrentRound()->FindQuestionAnswer(benefit));
        const std::string belongs = pair->response->answer->Value();
        // Comparing the match with right works both ways: true takes the feature that belongs,
        // false the first open one that does not. When the only open feature is the right one,
        // false gives null and Link then fails.
        for (auto* card : engine::FindObjectsOfType<FeatureMatch>())
            if (!card->WasDone && (card->Text() == belongs) == right)
                return card;
        return nullptr;
    }
    std::vector<std::string> BenefitsOnBoard() const
    {
        // Returns copies in card order, so a test can loop over them while its links take cards
        // off the board.
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i)
            if (auto* card = Game()->Benefit(i); card && !card->WasDone)
                out.push_back(card->Text());
        return out;
    }
    bool TapCard(engine::Component* card)
    {
        // A null card counts as a failed tap, though the frame still runs. The step lets the game
        // react before the test looks at the board.
        const bool tapped = card && ui().Tap(card->gameObject());
        driver->Step();
        return tapped;
    }
    // A link by two taps, judged, and the board touchable again.
    bool Link(const std::string& benefit, FeatureMatch* feature)
    {
        // The order matters: features stay greyed until a benefit is selected, and || stops before
        // the second tap when the first one fails.
        if (!TapCard(Benefit(benefit)) || !TapCard(feature))
            return false;
        // 0.6 s spans the 0.25 s judgement and the pause after it, so links can follow one another
        // directly.
        driver->Advance(0.6);
        return true;
    }
    // The feature is chosen before the benefit is tapped, while both cards are still open.
    bool Link(const std::string& benefit, bool right) { return Link(benefit, FeatureFor(benefit, right)); }
    size_t LinePoints() const { return Game()->Line()->points().size(); }
};

} // namespace

TEST(MatchingGame, LinksByTapAndDragAreJudgedAQuarterSecondLaterAndTwoRoundsOfFourGiveEightRecords)
{
    // Seeded before the world is built, so that the random draws repeat from run to run.
    engine::Random::InitState(7);
    MatchingWorld world{TwoRoundsOfFour()};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    // Two rounds of four pairs at one point each.
    EXPECT_EQ(game->MaxRawScore(), 8);
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Round"), "1");
    EXPECT_TRUE(world.Feature("Long battery")->IsGreyed()) << "features wait for a benefit";

    // A tap selects a benefit, a second tap on it deselects it.
    ASSERT_TRUE(world.TapCard(world.Benefit("Works all day")));
    EXPECT_TRUE(world.Benefit("Works all day")->IsSelected);
    EXPECT_FALSE(world.Feature("Long battery")->IsGreyed());
    EXPECT_TRUE(world.Benefit("Easy to carry")->IsGreyed());
    ASSERT_TRUE(world.TapCard(world.Benefit("Works all day")));
    EXPECT_EQ(game->BenefitSelected(), -1);
    EXPECT_FALSE(world.Benefit("Works all day")->IsSelected);
    EXPECT_TRUE(world.Feature("Long battery")->IsGreyed());

    // A right link: a line of two points, judged 0.25 s later, both cards gone, a point.
    ASSERT_TRUE(world.TapCard(world.Benefit("Works all day")));
    ASSERT_TRUE(world.TapCard(world.Feature("Long battery")));
    EXPECT_EQ(world.LinePoints(), 2u);
    world.driver->Advance(0.2);
    // DoneCount runs downwards, whatever its name suggests: it is 4 while four pairs are open and
    // 3 once the first is judged.
    EXPECT_EQ(game->DoneCount(), 4) << "not yet judged";
    world.driver->Advance(0.1);
    EXPECT_EQ(game->DoneCount(), 3);
    EXPECT_EQ(world.LinePoints(), 0u);
    EXPECT_EQ(world.Benefit("Works all day"), nullptr);
    EXPECT_EQ(world.Feature("Long battery"), nullptr);
    EXPECT_EQ(game->Score(), 1);
    auto* feedback = engine::FindObjectOfType<FeedbackPresenter>();
    ASSERT_EQ(feedback->GameFeedbacks().count(0), 1u) << "the first round's lines are under key 0";
    EXPECT_TRUE(feedback->GameFeedbacks().at(0).feedbacks[0]->selectionResult);
    world.driver->Advance(0.3);

    // A drag across a feature and off it takes the line away; released away from every feature,
    // the benefit is let go.
    auto* benefit = world.Benefit("Easy to carry");
    auto* crossed = world.Feature("Child lock");
    world.ui().Press(world.ui().CenterOf(benefit->gameObject()));
    // The press and a short first move come before the feature is reached, so the drag belongs to
    // the benefit.
    world.ui().Move(world.ui().CenterOf(benefit->gameObject()) + engine::Vector2{30, 0});
    world.ui().Move(world.ui().CenterOf(crossed->gameObject()));
    EXPECT_EQ(world.LinePoints(), 2u) << "the drag links the feature under it";
    world.ui().Move(world.ui().CenterOf(crossed->gameObject()) + engine::Vector2{-300, 0});
    EXPECT_EQ(world.LinePoints(), 0u) << "and unlinks it when it leaves";
    world.ui().Release(world.ui().CenterOf(crossed->gameObject()) + engine::Vector2{-300, 0});
    world.driver->Step();
    EXPECT_EQ(game->BenefitSelected(), -1);
    EXPECT_FALSE(game->IsDragging());
    // Waits well past 0.25 s, so a judgement still pending from the crossed feature would show as
    // a DoneCount of 2.
    world.driver->Advance(0.6);
    EXPECT_EQ(game->DoneCount(), 3) << "nothing judged";

    // A drag released on a feature links it: a wrong one, so no point, both cards gone all the same.
    ASSERT_TRUE(world.ui().Drag(benefit->gameObject(), world.Feature("Quick start")->gameObject()));
    world.driver->Advance(0.3);
    EXPECT_EQ(game->DoneCount(), 2);
    EXPECT_EQ(game->Score(), 1);
    // Lines stand in the order of linking, so the second link is at index 1. Its answer line joins
    // the feature and the explanation with "because" and lowers the explanation's first letter:
    // "Light travels" becomes "light travels".
    const auto& wrong = feedback->GameFeedbacks().at(0).feedbacks[1];
    EXPECT_FALSE(wrong->selectionResult);
    EXPECT_EQ(wrong->userSelection->Value(), "Quick start");
    EXPECT_EQ(wrong->correctAnswer->Value(), "Light body because light travels");
    world.driver->Advance(0.3);

    // The rest of round 1, the second by a wrong link without an explanation.
    ASSERT_TRUE(world.Link("Ready at once", world.Feature("Light body")));
    EXPECT_EQ(feedback->GameFeedbacks().at(0).feedbacks[2]->correctAnswer->Value(), "Quick start");
    ASSERT_TRUE(world.Link("Safe for kids", true));
    ASSERT_EQ(game->RoundIndex(), 1) << "the next round at once";
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Round"), "2");
    EXPECT_EQ(world.BenefitsOnBoard().size(), 4u);
    for (const auto& next : world.BenefitsOnBoard())
        ASSERT_TRUE(world.Link(next, true)) << next;
    EXPECT_EQ(feedback->GameFeedbacks().at(1).feedbacks.size(), 4u) << "round 2 under key 1";
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 2));
    // Round 1 gave two right links out of four and round 2 gives four out of four: 6 of 8 is 75%.
    EXPECT_EQ(feedback->_scorePercentage->text(), "75%");

    ASSERT_TRUE(world.Posted(8));
    int raw = 0;
    // A record stands for one pair and is worth at most 1, while its percentage is that of the
    // whole game and so the same on each.
    for (auto& score : world.Scores()) {
        raw += score["RawScore"].get<int>();
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        EXPECT_EQ(score["CompletedAsPercent"], 75);
    }
    EXPECT_EQ(raw, 6);
    // The first link made was the first pair of r1, and its record comes first.
    EXPECT_EQ(world.Scores()[0]["GameContentfulId"], "r1-1");
}

TEST(MatchingGame, AThreePairRoundHidesItsFourthCardsRoundsTheBoardCannotHoldAreSkippedAndAReplayStartsClean)
{
    engine::Random::InitState(3);
    // Five pairs exceed the four cards, and "twice" gives two pairs the same benefit text, so a
    // lookup by benefit could not tell them apart. The playable round stands between the two.
    MatchingWorld world{json::array(
        {Round("five", {{"A", "1", ""}, {"B", "2", ""}, {"C", "3", ""}, {"D", "4", ""}, {"E", "5", ""}}),
         Round("three", {{"Works all day", "Long battery", ""},
                         {"Easy to carry", "Light body", ""},
                         {"Ready at once", "Quick start", ""}}),
         Round("twice", {{"Same", "1", ""}, {"Same", "2", ""}})})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Model()->rounds.size(), 1u);
    EXPECT_EQ(game->Model()->rounds[0]->roundId, "three");
    EXPECT_EQ(game->MaxRawScore(), 3);
    // The spare cards count as done from the start, which keeps them out of BenefitsOnBoard and
    // out of the lookups by text.
    EXPECT_TRUE(game->Benefit(3)->WasDone);
    EXPECT_TRUE(game->Feature(3)->WasDone);
    EXPECT_FALSE(game->Benefit(3)->GetComponent<engine::Image>()->enabled()) << "off the board";
    for (const auto& next : world.BenefitsOnBoard())
        ASSERT_TRUE(world.Link(next, true)) << next;
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 2));
    EXPECT_EQ(engine::FindObjectOfType<FeedbackPresenter>()->_scorePercentage->text(), "100%");

    // Back to the tile and again: a fresh board that takes a link.
    ASSERT_TRUE(world.Posted(3));
    world.WaitUntilTappable();
    ASSERT_TRUE(world.Tap("Continue"));
    ASSERT_TRUE(world.RunUntilScene("Main", 10));
    auto* training = world.WaitForCarousel();
    ASSERT_NE(training, nullptr);
    // From here the test takes the same steps as OpenGame and Play, but from the carousel already
    // on screen instead of through RunToTraining.
    auto tiles = training->CurrentOptionalGames();
    ASSERT_EQ(tiles.size(), 1u);
    ASSERT_TRUE(world.ui().Tap(tiles[0]->_minigameButton->gameObject()));
    ASSERT_TRUE(world.RunUntilScene("Matching", 5));
    world.Settle(5);
    world.WaitUntilTappable();
    ASSERT_TRUE(world.Tap("Go"));
    // The scene was left and loaded again, so the presenter is looked up anew; the earlier pointer
    // belongs to the first play.
    game = world.Game();
    EXPECT_EQ(game->RoundIndex(), 0);
    EXPECT_FALSE(game->isBenefitSelecting || game->isFeatureSelecting || game->releaseLooping);
    ASSERT_TRUE(world.Link(world.BenefitsOnBoard().front(), true));
    // The first play ended with 3 points, so a score of 1 shows that counting began again from
    // zero.
    EXPECT_EQ(game->Score(), 1);
}
