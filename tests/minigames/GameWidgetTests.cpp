// The play screens' widgets and the run-time question models.
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "minigames/content/MultipleChoiceModel.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/frame/ScoreAnimation.h"
#include "model/records/GameData.h"
#include "model/records/QnAMultipleChoiceText.h"
#include "tests/engine/UiScene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::GameObject;

// The text is the whole seconds plus one for any positive time: 119.5 gives 119 + 1 = 120, shown
// as 2:00, while exactly 120 gives 121, shown as 2:01. Zero and negative times give 0:00, so the
// player sees 0:00 only when the time is really up.
TEST(ProgressTimeBar, ShowsTheNextWholeSecondUpAndOnlyZeroAsNoTimeLeft)
{
    const std::pair<float, const char*> cases[] = {{120, "2:01"},   {119.5f, "2:00"}, {0.4f, "0:01"},
                                                   {0.01f, "0:01"}, {0, "0:00"},      {-3, "0:00"},
                                                   {59.2f, "1:00"}};
    for (auto [seconds, text] : cases)
        EXPECT_EQ(ProgressTimeBar::TimeText(seconds), text) << seconds;

    engine::testing::TestDriver driver;
    auto* canvas = uitest::MakeCanvas();
    auto* go = uitest::MakeRect("Bar", canvas, 0, 0, 600, 40);
    auto* bar = go->AddComponent<ProgressTimeBar>();
    bar->_progressBar = uitest::MakeRect("Slider", go, 0, 0, 600, 40)->AddComponent<engine::Slider>();
    bar->_timeText = uitest::MakeRect("Time", go, 0, 0, 100, 40)->AddComponent<engine::Text>();
    bar->Init(90);
    // 45 of the 90 seconds given to Init puts the slider at 0.5, while the text reads one second
    // more, 0:46. The slider follows the exact time and only the text is rounded.
    bar->SetCountDownTime(45);
    EXPECT_FLOAT_EQ(bar->_progressBar->value(), 0.5f);
    EXPECT_EQ(bar->_timeText->text(), "0:46");
    // A hundredth of a second still counts as time left, in step with the text, which would read
    // 0:01.
    bar->SetCountDownTime(0.01f);
    EXPECT_FALSE(bar->WasTimeOver());
    // A time below zero is stored as zero, so the slider, the text and WasTimeOver all agree on
    // the end.
    bar->SetCountDownTime(-3);
    EXPECT_EQ(bar->CountDownTime(), 0);
    EXPECT_EQ(bar->_progressBar->value(), 0);
    EXPECT_EQ(bar->_timeText->text(), "0:00");
    EXPECT_TRUE(bar->WasTimeOver());
}

// Timeline: the first copy starts at 0 s and the second at 0.5 s, each living 1.5 s. At 1.55 s one
// copy is left, and at 2.15 s none. The score number is hidden by a new pop and comes back when
// the first copy ends, not when the last one does.
TEST(ScoreAnimation, TwoScoresWithinASecondPopTwoCopiesAndTheNumberReturnsAfterTheFirstFade)
{
    engine::testing::TestDriver driver;
    auto* canvas = uitest::MakeCanvas();
    auto* score = uitest::MakeRect("Score", canvas, 100, 100, 160, 60);
    auto* number = uitest::MakeRect("ScoreNumber", score, 0, 0, 160, 60)->AddComponent<engine::Text>();
    auto* animation = score->AddComponent<ScoreAnimation>();
    animation->_deltaMove = {0, 80};
    // The prefab is a function that builds the copy under the given parent. It needs a Text,
    // because the test reads the "+1" from there.
    animation->_scoreTextPrefab = engine::Prefab([](engine::Transform* parent) {
        auto* pop = GameObject::CreateWith<engine::RectTransform>("Pop", parent);
        pop->AddComponent<engine::Text>();
        return pop;
    });
    // One frame lets the component start. _scoreText was left unset, and the start fills it from
    // the child named ScoreNumber.
    driver.Step();
    EXPECT_EQ(animation->_scoreText.Get(), number) << "found by its child name at start";
    // Collects the texts of the live copies. Children already marked for destruction are left out,
    // since they can still hang under the parent until they are removed.
    auto pops = [&] {
        std::vector<std::string> texts;
        for (size_t i = 0; i < score->childCount(); ++i)
            if (score->child(i)->name() == "Pop" && !score->child(i)->isPendingDestroy())
                texts.push_back(score->child(i)->GetComponent<engine::Text>()->text());
        return texts;
    };
    animation->PlayUpScoreAnimation(1);
    driver.Advance(0.5);
    animation->PlayUpScoreAnimation(1);
    EXPECT_EQ(pops(), (std::vector<std::string>{"+1", "+1"}));
    EXPECT_FALSE(number->enabled());
    driver.Advance(1.05); // the first copy's fade ends at 1.5 s
    EXPECT_EQ(pops().size(), 1u);
    EXPECT_TRUE(number->enabled()) << "shown again while the second copy still fades";
    driver.Advance(0.6);
    EXPECT_TRUE(pops().empty());
}

namespace {

// A tile spanning x 100 to 500 and y 100 to 200, with its three events written to a list in the
// order they arrive. The point (300, 150) is therefore on the tile and (700, 150) off it. The
// handlers capture this, so the struct has to stay where it was constructed.
struct Tile {
    engine::testing::TestDriver driver;
    engine::testing::UiDriver ui{driver};
    GameObject* canvas{uitest::MakeCanvas()};
    engine::Image* image{uitest::MakeImage("Tile", canvas, 100, 100, 400, 100)};
    ResponseButton* button{image->gameObject()->AddComponent<ResponseButton>()};
    std::vector<std::string> events;
    Tile()
    {
        button->OnSelect.Add([this] { events.push_back("select"); });
        button->OnDeselect.Add([this] { events.push_back("deselect"); });
        button->OnClick.Add([this] { events.push_back("click"); });
        // One frame passes so that the button has started before the first press.
        driver.Step();
    }
};

} // namespace

// Sliding back onto the tile raises no second select, yet the press is still held, so a release
// there clicks. A release off the tile ends the press without a click.
TEST(ResponseButton, PressSlideOffSlideBackAndReleaseSelectsDeselectsAndClicks)
{
    Tile tile;
    tile.ui.Press({300, 150});
    tile.ui.Move({700, 150});
    tile.ui.Move({300, 150});
    tile.ui.Release({300, 150});
    EXPECT_EQ(tile.events, (std::vector<std::string>{"select", "deselect", "click"}));

    tile.events.clear();
    tile.ui.Press({300, 150});
    tile.ui.Move({700, 150});
    tile.ui.Release({700, 150});
    EXPECT_EQ(tile.events, (std::vector<std::string>{"select", "deselect"})) << "a release off the tile";

    // Switched off before the press, the tile takes no part in the tap: neither select nor click
    // is raised.
    tile.events.clear();
    tile.button->Interactable = false;
    tile.ui.TapAt({300, 150});
    EXPECT_TRUE(tile.events.empty()) << "a tile that is not interactable raises nothing";
}

// Interactable is tested on press and release but not on slide-off. Switching it off in the middle
// of a press therefore keeps the pressed state, and leaving the tile still raises deselect.
TEST(ResponseButton, APressKeptWhileSwitchedOffStillDeselectsOnSlideOff)
{
    Tile tile;
    tile.ui.Press({300, 150});
    tile.button->Interactable = false;
    tile.ui.Release({300, 150});
    EXPECT_TRUE(tile.button->IsPointerDown()) << "a release while not interactable changes nothing";
    EXPECT_EQ(tile.events, (std::vector<std::string>{"select", "deselect"}))
        << "the lifted finger left the tile";
    // This press adds no select because the tile is still switched off. The second deselect comes
    // from the pressed state left over from the first press.
    tile.ui.Press({300, 150});
    tile.ui.Move({700, 150});
    EXPECT_EQ(tile.events, (std::vector<std::string>{"select", "deselect", "deselect"}))
        << "until a release while interactable, sliding off still deselects";
}

TEST(InfomationResponse, TimeZeroSetsEveryColourAtOnceAndANewEffectStopsTheRunningOne)
{
    engine::testing::TestDriver driver;
    auto* canvas = uitest::MakeCanvas();
    auto* tileObject = uitest::MakeRect("Tile", canvas, 0, 0, 400, 100);
    auto* look = tileObject->AddComponent<InfomationResponse>();
    // Switched off so that starting the component plays no effect of its own and the first colours
    // seen are those the test asks for.
    look->_playNormalOnStart = false;
    auto* background = uitest::MakeImage("Background", tileObject, 0, 0, 400, 100);
    auto* caption = uitest::MakeRect("Text", tileObject, 0, 0, 400, 100)->AddComponent<engine::Text>();
    look->_backgroundColor.Target = background;
    look->_contentText = caption;
    look->_textContentColor.NormalColor = {0, 0, 1, 1};
    driver.Step();
    // The test set only _contentText. The target of the text colour group was filled in from it at
    // start.
    EXPECT_EQ(look->_textContentColor.Target.Get(), caption) << "the caption drives its own group";

    // A duration of zero writes the colours at once, so they can be read without advancing a
    // frame.
    look->PlayGoodEffect(0);
    EXPECT_EQ(background->color(), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(caption->color(), (engine::Color{0, 1, 0, 1}));

    // Two frames into a 0.2 s effect the background is between green and its normal white, so the
    // next effect interrupts tweens that are really running.
    look->PlayNormalEffect(0.2f);
    driver.Step();
    driver.Step();
    const engine::Color midway = background->color();
    EXPECT_NE(midway, engine::Color::white());
    look->PlayBadEffect(0.2f);
    // One tween for the background and one for the caption make two. If the normal effect's pair
    // had been left running, the count would be four and both pairs would write to the same
    // colours.
    EXPECT_EQ(engine::tween::Tween::Count(tileObject), 2u) << "the normal tweens were stopped";
    // 0.3 s outlasts the 0.2 s effect, so both colours have reached their exact end values.
    driver.Advance(0.3);
    EXPECT_EQ(background->color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(caption->color(), (engine::Color{1, 0, 0, 1}));
}

namespace {

// Builds a question record with the correct answer apart from the wrong ones, as the content holds
// them; the model joins the two lists. The id is moved into the record first, so the question text
// has to read it back from there.
std::shared_ptr<QnAMultipleChoiceText> Question(std::string id, std::vector<std::string> wrong,
                                                std::string correct = "right")
{
    auto q = std::make_shared<QnAMultipleChoiceText>();
    q->ContentfulId = std::move(id);
    q->Question = "Q " + q->ContentfulId;
    q->CorrectResponse = std::make_shared<ResponseData>();
    q->CorrectResponse->Answer = std::move(correct);
    q->Responses = std::move(wrong);
    return q;
}

} // namespace

TEST(MultipleChoiceModel, KeepsContentOrderAndShufflesEachQuestionsOptionsWithTheCorrectOneAmongThem)
{
    engine::testing::TestDriver driver;
    // A fixed seed makes the shuffles the same on every run. The checks still avoid naming a
    // particular order of options.
    engine::Random::InitState(7);
    auto game = std::make_shared<GameData>();
    game->Name = "Needs";
    // The three records cover the usual case, a question with no wrong answers, and one whose two
    // wrong answers are equal.
    game->QuestionsAnswers = {Question("q1", {"a", "b", "c"}), Question("q2", {}),
                              Question("q3", {"x", "x"})};
    MultipleChoiceModel model{game};
    model.GetQuestionAnswerData();
    ASSERT_EQ(model.questionAnswers.size(), 3u);
    EXPECT_EQ(model.name->Value(), "Needs");
    std::vector<std::string> ids;
    for (auto& q : model.questionAnswers)
        ids.push_back(q->contentfulId);
    EXPECT_EQ(ids, (std::vector<std::string>{"q1", "q2", "q3"}));
    for (auto& q : model.questionAnswers) {
        auto has = std::find(q->responses.begin(), q->responses.end(), q->correctResponse->answer);
        EXPECT_NE(has, q->responses.end()) << "the correct answer's own reactive text is an option";
    }
    EXPECT_EQ(model.questionAnswers[1]->responses.size(), 1u) << "no wrong answers: the correct one alone";
    // Two wrong answers plus the correct one make three: options with the same wording are not
    // merged.
    EXPECT_EQ(model.questionAnswers[2]->responses.size(), 3u) << "equal wrong answers stay two options";
    EXPECT_FALSE(model.questionAnswers[0]->context) << "no context text is none";
}

// 400 draws over four places average 100 each. The limit of 60 leaves room for chance, yet fails
// for a shuffle that rarely reaches one of the places.
TEST(QnAMultipleChoiceModel, TheShuffleMovesTheCorrectAnswerToEveryPlaceOverManyDraws)
{
    engine::testing::TestDriver driver;
    engine::Random::InitState(11);
    auto record = Question("q", {"a", "b", "c"});
    std::vector<int> seen(4, 0);
    for (int run = 0; run < 400; ++run) {
        // A fresh model for each run puts the correct answer last again, so every draw starts from
        // the same order rather than from the previous shuffle.
        QnAMultipleChoiceModel model{*record};
        EXPECT_EQ(model.responses.back(), model.correctResponse->answer) << "last before the shuffle";
        model.RandomResponses();
        auto at = std::find(model.responses.begin(), model.responses.end(), model.correctResponse->answer);
        // The iterator distance is the correct answer's place, 0 to 3, and serves as the index of
        // its counter.
        seen[static_cast<size_t>(at - model.responses.begin())]++;
    }
    for (int count : seen)
        EXPECT_GT(count, 60) << "every place is reachable and none is much favoured";
}
